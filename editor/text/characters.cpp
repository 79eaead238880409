// Whether a file's text reads as UTF-8.
#include "editor/text/characters.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"

bool utf8_text(const FileInfo* file) {
    return file != nullptr && file->encoding == ENCODING_UTF8; // a binary file never is
}

bool utf8_current() {
    return utf8_text(editor_status.current_file);
}
