// The user's locale: whether its character set is UTF-8.
#pragma once

// Asked without changing the program's locale: setlocale(LC_CTYPE, "") and nl_langinfo
// (CODESET); where the locale is not installed, the name in LC_ALL, LC_CTYPE or LANG.
bool locale_is_utf8();
