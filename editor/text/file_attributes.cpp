// DOS file attributes at the editor level: read and set, giving up after a critical error.
#include "editor/text/file_attributes.hpp"

#include "editor/state/critical_error.hpp"
#include "platform/files.hpp"

int16_t get_attributes(const char* name, int16_t& attributes) {
    if (critical_error.failed == -1)
        return -1;
    int16_t result = read_file_attributes(name, attributes);
    return critical_error.failed == -1 ? -1 : result;
}

int16_t set_attributes(const char* name, int16_t attributes) {
    if (critical_error.failed == -1)
        return -1;
    int16_t result = write_file_attributes(name, attributes);
    return critical_error.failed == -1 ? -1 : result;
}
