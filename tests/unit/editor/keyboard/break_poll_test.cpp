// The break key as long commands see it, on the headless console: SIGINT, or c+c as the next
// key of the script, which then reads as the 0000h reading; c+c read as a key stays a key.
#include "common/key_codes.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"
#include "platform/headless_console.hpp"
#include "platform/key_script.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {
void use_headless_keys(const char* script) {
    std::vector<BiosReading> keys;
    std::string error;
    ASSERT_TRUE(parse_key_script(script, keys, error)) << error;
    set_console(open_headless_console(std::move(keys), ""));
}
} // namespace

class BreakPoll : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
    void TearDown() override {
        editor_status.control_break = 0;
        use_test_keys(""); // the headless console ends the program once its keys run out
    }
};

TEST_F(BreakPoll, NextKeyOfTheScript) {
    // Each step: 'p' polls (expecting the letter after it: b break, n none), 'k' reads a key.
    // A break is reported once per key.
    struct Case {
        const char* script;
        const char* steps;
        std::vector<int> keys;
    } cases[] = {
        {"c+c \"x\"", "pb k pn k", {KEY_BREAK, 'x'}},
        {"\"x\" c+c \"y\"", "pn k pb pn k k", {'x', KEY_BREAK, 'y'}},
        {"c+c \"x\"", "k k", {433, 'x'}}, // nobody polled: Control-C is a key
        {"\"x\" c+c", "k pb k", {'x', KEY_BREAK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        use_headless_keys(c.script);
        std::vector<int> read;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'p') {
                ++step;
                EXPECT_EQ(console().poll_break(), *step == 'b') << "poll at " << read.size();
            } else if (*step == 'k') {
                read.push_back(get_key());
            }
        }
        EXPECT_EQ(read, c.keys);
    }
}

TEST_F(BreakPoll, InterruptSignal) {
    use_headless_keys("\"x\"");
    std::raise(SIGINT); // caught: a break, not the end of the program
    EXPECT_TRUE(console().poll_break());
    EXPECT_FALSE(console().poll_break());
    EXPECT_EQ(get_key(), KEY_BREAK);
    EXPECT_EQ(get_key(), 'x');
}

TEST_F(BreakPoll, StaysPressedUntilTheLoopClearsIt) {
    use_headless_keys("c+c \"x\"");
    editor_status.control_break = 0;
    EXPECT_TRUE(break_pressed());
    EXPECT_TRUE(break_pressed()); // the key is taken, the flag stays
    editor_status.control_break = 0;
    EXPECT_FALSE(break_pressed());
    EXPECT_EQ(get_key(), KEY_BREAK);
    EXPECT_EQ(get_key(), 'x');
}
