#include "common/printable.hpp"

#include <gtest/gtest.h>

TEST(Printable, EscapesEveryControlAndKeepsText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"tab\there", "tab\\x09here"},
        {"\x7f", "\\x7f"},
        {"\x9b" "31m", "\\x9b31m"},         // C1 CSI as a byte
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"}, // and as UTF-8
        {"caf\xc3\xa9", "caf\xc3\xa9"},      // é
        {"\xe2\x9c\x93", "\xe2\x9c\x93"},    // ✓: its 9Ch continues a sequence
        {"\xc2\xa0", "\xc2\xa0"},            // no-break space
        {"x\x80", "x\\x80"},                 // a stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable(c.in), c.out) << c.in;
}
