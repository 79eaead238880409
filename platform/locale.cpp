// The user's locale: whether its character set is UTF-8.
#include "platform/locale.hpp"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {
bool names_utf8(const char* text) {
    return strcasestr(text, "utf-8") != nullptr || strcasestr(text, "utf8") != nullptr;
}
} // namespace

bool locale_is_utf8() {
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        utf8 = names_utf8(nl_langinfo(CODESET));
    } else {
        // The locale is not installed: believe its name.
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            if (value != nullptr && *value != 0) {
                utf8 = names_utf8(value);
                break;
            }
        }
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}
