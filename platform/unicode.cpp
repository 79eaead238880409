// Character facts from utf8proc.
#include "platform/unicode.hpp"

#include <utf8proc.h>

namespace {
bool valid(char32_t c) {
    return utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(c));
}
} // namespace

int char_cells(char32_t c) {
    if (c < 0x300) // below the first combining mark: one cell, the common case at once
        return 1;
    if (!valid(c))
        return 1;
    const auto cp = static_cast<utf8proc_int32_t>(c);
    const int width = utf8proc_charwidth(cp);
    if (width >= 2)
        return 2;
    if (width == 1)
        return 1;
    // Width 0: combining marks, joiners and variation selectors draw with the character
    // before them; what utf8proc leaves without a width (controls, unassigned) takes a cell.
    switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_CF:
        return 0;
    default:
        return 1;
    }
}

char32_t fold_case(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (!valid(c))
        return c;
    // Simple case folding: the lower case of the upper case maps the few letters whose
    // lower case has no upper case of its own back together (final sigma, long s).
    const auto cp = static_cast<utf8proc_int32_t>(c);
    return static_cast<char32_t>(utf8proc_tolower(utf8proc_toupper(cp)));
}

char32_t upper_case(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    return valid(c) ? static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))) : c;
}

char32_t lower_case(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return valid(c) ? static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))) : c;
}

bool is_letter(char32_t c) {
    if (c < 0x80)
        return (c | 32) >= 'a' && (c | 32) <= 'z';
    if (!valid(c))
        return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
        return true;
    default:
        return false;
    }
}
