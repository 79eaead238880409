// Text encodings of files: UTF-8 or code page 437, and the default a new or ASCII file takes.
#include "editor/state/text_encoding.hpp"

#include "platform/locale.hpp"

namespace {
int16_t chosen = -1; // -1: not set, the locale's
} // namespace

int16_t default_encoding() {
    if (chosen < 0)
        chosen = locale_is_utf8() ? ENCODING_UTF8 : ENCODING_CP437;
    return chosen;
}

void set_default_encoding(int16_t encoding) {
    chosen = encoding;
}
