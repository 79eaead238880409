// Keys for in-process tests: a headless console that hands out the keys of a script.
#include "tests/support/key_feed.hpp"

#include "platform/headless_console.hpp"
#include "platform/key_script.hpp"

#include <gtest/gtest.h>

void feed_keys(const std::string& script) {
    std::vector<BiosReading> keys;
    std::string error;
    if (!parse_key_script(script, keys, error))
        ADD_FAILURE() << "key script: " << error;
    set_console(open_headless_console(std::move(keys), ""));
}
