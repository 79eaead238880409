// File names: the parts of a path that the editor looks at.
#include "editor/text/file_name.hpp"

#include <cstring>

const char* file_extension(const char* name) {
    const char* slash = std::strrchr(name, '/');
    const char* base = slash == nullptr ? name : slash + 1;
    const char* dot = std::strrchr(base, '.');
    return dot == nullptr || dot == base ? nullptr : dot;
}
