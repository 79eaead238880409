// A console for unit tests: keys from a script, and Esc once the script has run out.
#pragma once

#include <string_view>

// Installs a console that delivers the keys of script (the key-script notation), then Esc
// for every further read; it reports a colour display unless colour is false. Returns false
// when the script does not parse.
bool use_test_keys(std::string_view script, bool colour = true);
// How many keys were read since the last use_test_keys.
int test_keys_read();

struct Screen;
// Video memory as it was when key n (0-based) was read: what the user saw before pressing it.
const Screen& screen_before_key(int n);
