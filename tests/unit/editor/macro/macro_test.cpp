// Keystroke macros in the editor: which key readers record and which take keys from a
// playing macro, prompts fed by macros, and the free-stroke bookkeeping.
#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "common/macro_store.hpp"
#include "common/names.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/macro/clear_macro.hpp"
#include "editor/macro/playback.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/screen.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
int16_t key(const char* name) {
    return static_cast<int16_t>(KEY_BREAK + key_index_of_name(name));
}

std::vector<std::string> numbered_lines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells[row])
        text += static_cast<char>(cell.character);
    return text;
}

// The KeyCodes of a key's macro.
std::vector<int16_t> macro_of(const char* name) {
    std::vector<int16_t> keys;
    int r = macro_buffer.first_stroke[key(name) - KEY_BREAK];
    for (int steps = 0; is_record(r) && steps < MACRO_STROKES; ++steps) {
        keys.push_back(macro_buffer.stroke[r].keycode);
        r = macro_buffer.stroke[r].next;
    }
    return keys;
}

struct Macros : ::testing::Test {
    void SetUp() override {
        reset_editor_state();
        bind_macro_keys();
    }

    // The editor loop's read and dispatch, one key.
    void loop_step() {
        EditorStatus& es = editor_status;
        WindowInfo* window = es.current_window;
        es.key = read_key(KEY_RECORDED, window->bottom_row);
        int16_t command = translate_key(es.key);
        es.control_break = 0;
        if (command >= 0 && command < FUNCTION_COUNT) {
            es.command = command;
            ::run_command(command, window);
        }
    }

    // Runs script through the loop from a+f3 (which it must start with) until the recording
    // it starts has stopped.
    void record(const std::string& script) {
        ASSERT_TRUE(use_test_keys(script));
        loop_step();
        ASSERT_EQ(mode_settings.RecordingMode, 1);
        for (int i = 0; i < 100 && mode_settings.RecordingMode == 1; ++i)
            loop_step();
        ASSERT_EQ(mode_settings.RecordingMode, 0);
    }

    // Gives the key a macro of these strokes, built as a recording would build it.
    void set_macro(const char* name, const std::vector<int16_t>& strokes) {
        int index = key(name) - KEY_BREAK;
        free_chain(macro_buffer, index);
        ASSERT_TRUE(begin_chain(macro_buffer, index));
        bool took = false;
        for (int16_t stroke : strokes)
            ASSERT_TRUE(append_stroke(macro_buffer, index, stroke, took));
        bind_macro_keys();
    }

    void play(const char* name) {
        editor_status.key = key(name);
        PlayBack(editor_status.current_window);
    }
};
} // namespace

// The loop's keys and prompt answers are recorded and prompt answers come from the playing
// macro; one-key questions, warnings, window sizing and help read the keyboard and are not
// recorded.
TEST_F(Macros, EachKindOfKeyReaderGetsItsRules) {
    make_window(make_file(numbered_lines(30), "upper.txt"), 0, 11);
    WindowInfo* lower = make_window(make_file(numbered_lines(30), "lower.txt"), 12, 23);
    record("a+f3 a+f"
           " down"                   // the loop: 1
           " c+g \"5\" enter"        // a prompt: 1 + 2
           " f1 \"h\""               // help: 1, its key is not recorded
           " s+f9 up enter"          // window sizing: 1
           " \"y\""                  // typing: 1
           " f3 \"n\""               // a yes/no question: 1
           " c+g \"99\" enter \"w\"" // a warning after a prompt: 1 + 3
           " a+f3");
    EXPECT_EQ(macro_of("a+f"),
              (std::vector<int16_t>{key("down"), key("c+g"), int16_t{'5'}, KEY_ENTER, key("f1"),
                                    key("s+f9"), 'y', key("f3"), key("c+g"), '9', '9', KEY_ENTER}));

    place_cursor(lower, 1, 0);
    lower->file->modified = 0;
    ASSERT_TRUE(use_test_keys(""));
    play("a+f");
    // Help, sizing, the question and the warning each took one key from the keyboard; the
    // prompts took theirs from the macro.
    EXPECT_EQ(test_keys_read(), 4);
    EXPECT_TRUE(window_on_line(lower, 5));
    EXPECT_EQ(file_lines(lower->file)[4], "yyline 5"); // one y from the recording run
    EXPECT_EQ(editor_status.macro_playing, 0);
}

TEST_F(Macros, APromptTakesItsAnswerFromTheMacroAndIsCancelledWhenItRunsOut) {
    struct Case {
        std::vector<int16_t> macro;
        int32_t line_after;
    };
    const int16_t jump = key("c+g");
    const Case cases[] = {
        {{jump, '1', '2', KEY_ENTER}, 12},
        {{jump, '1', '2'}, 1}, // no Enter: the prompt gets AbortCommand
        {{jump, '1', '2', key("left"), '5', KEY_ENTER}, 15},
        {{jump, '3', KEY_ENTER, key("down"), jump, '9', KEY_ENTER}, 9}, // two prompts in turn
    };
    for (const Case& c : cases) {
        SetUp();
        WindowInfo* window = make_window(make_file(numbered_lines(40)));
        set_macro("a+f", c.macro);
        ASSERT_TRUE(use_test_keys("\"999\" enter"));
        play("a+f");
        EXPECT_TRUE(window_on_line(window, c.line_after)) << c.line_after;
        EXPECT_EQ(test_keys_read(), 0);
    }
}

TEST_F(Macros, AMacroKeyTypedIntoAPromptTypesItsMacroThere) {
    WindowInfo* window = make_window(make_file(numbered_lines(40)));
    record("a+f3 a+f \"3\" a+f3"); // types a 3 into the text, too
    record("a+f3 a+b c+g a+f \"1\" enter a+f3");
    // Neither the macro key nor its keys went into the recording.
    EXPECT_EQ(macro_of("a+b"), (std::vector<int16_t>{key("c+g"), int16_t{'1'}, KEY_ENTER}));
    EXPECT_TRUE(window_on_line(window, 31));
}

TEST_F(Macros, AMacroKeyMetByAPromptEndsItUnchangedAndPlaysNext) {
    make_window(make_file(numbered_lines(10)));
    record("a+f3 a+f \"x\" a+f3");
    ASSERT_TRUE(use_test_keys(""));
    // A recorded macro whose prompt answer is interrupted by a macro key.
    macro_buffer.first_stroke[key("a+b") - KEY_BREAK] = 900;
    macro_buffer.stroke[900] = {key("c+g"), 901};
    macro_buffer.stroke[901] = {'7', 902};
    macro_buffer.stroke[902] = {key("a+f"), END_OF_CHAIN};
    bind_macro_keys();
    editor_status.macro_playing = 1;
    editor_status.macro_record = 900;
    EXPECT_EQ(read_key(KEY_RECORDED | KEY_FROM_MACRO), '7');
    EXPECT_EQ(read_key(KEY_RECORDED | KEY_FROM_MACRO), key("a+f"));
    EXPECT_EQ(editor_status.macro_record, 901); // the macro key is left for playback
    editor_status.macro_record = 902;
    EXPECT_EQ(read_key(KEY_RECORDED | KEY_FROM_MACRO), KEY_ESC); // no next record: cancel
    EXPECT_EQ(read_key(KEY_PLAIN), KEY_ESC); // the test console's answer to every read
    EXPECT_EQ(test_keys_read(), 1);
}

TEST_F(Macros, TheFreeCountFollowsEveryRecordTakenAndGiven) {
    make_window(make_file(numbered_lines(10)));
    const int16_t shipped_free = editor_status.strokes_free;
    ASSERT_EQ(shipped_free, count_free_records(macro_buffer));
    struct Step {
        const char* script;
        int change; // of strokes_free from the start
        bool bound;
    };
    const Step steps[] = {
        {"a+f3 a+f a+f3", 0, false},                  // empty: nothing taken, key unbound
        {"a+f3 a+f \"a\" a+f3", -1, true},            // the placeholder took the stroke
        {"a+f3 a+f \"y\" \"abc\" a+f3", -3, true},    // overwritten: the old record given back
        {"a+f3 a+f \"y\" \"ab\" a+f a+f3", -3, true}, // its own key, recorded once
        {"a+f3 a+f \"y\" a+f3", 0, false},            // emptied again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        record(s.script);
        EXPECT_EQ(editor_status.strokes_free, shipped_free + s.change);
        EXPECT_EQ(editor_status.strokes_free, count_free_records(macro_buffer));
        EXPECT_EQ(key_table.function[key("a+f") - KEY_BREAK] == PLAY_BACK, s.bound);
    }
    EXPECT_EQ(macro_of("a+f"), std::vector<int16_t>{});
}

TEST_F(Macros, AFullBufferKeepsWhatFitAndSaysSo) {
    make_window(make_file(numbered_lines(10)));
    ClearMacro(nullptr);
    set_macro("a+b", std::vector<int16_t>(MACRO_STROKES - 1, 'x'));
    ASSERT_EQ(editor_status.strokes_free, 1);
    // "b" finds no room: the warning takes "k", and nothing else is lost from the macro.
    record("a+f3 a+f \"ab\" \"k\" a+f3");
    EXPECT_EQ(macro_of("a+f"), std::vector<int16_t>{'a'});
    EXPECT_EQ(editor_status.strokes_free, 0);
    const std::string warning = "Warning: No more room in recording buffer: press a key";
    EXPECT_EQ(row_text(screen_before_key(4), 23), warning + std::string(80 - warning.size(), ' '));
    // With no record left a recording cannot start.
    ASSERT_TRUE(use_test_keys("a+f3 a+f \"k\""));
    loop_step();
    EXPECT_EQ(mode_settings.RecordingMode, 0);
    EXPECT_EQ(test_keys_read(), 3); // the key asked for, and the warning's
    EXPECT_EQ(macro_of("a+f"), std::vector<int16_t>{'a'});
}

// What a set of macros types when the first is played, from a file of one empty line.
TEST_F(Macros, NestedCallsReturnToTheirCallersAndPlaybackEndsWhereItMust) {
    const int16_t a = key("a+f"), b = key("a+b"), c = key("a+n");
    const int16_t clear = key("c+esc");
    // a+f and a+b calling each other nest 256 calls deep, then the overflow stops them.
    std::string ping_pong;
    for (int i = 0; i <= MACRO_STACK_SIZE; ++i)
        ping_pong += i % 2 == 0 ? '1' : '2';
    struct Case {
        const char* what;
        std::vector<std::vector<int16_t>> macros; // for a+f, a+b, a+n
        std::string typed;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"a nested macro returns to its caller", {{'x', b, 'z'}, {'y'}, {}}, "xyz", 0},
        {"callers whose last stroke was a call end together",
         {{'1', b}, {'2', c}, {'3'}},
         "123",
         0},
        {"a call back to the first nests, it does not restart",
         {{'1', b, '4'}, {'2', a}, {}},
         ping_pong,
         1},
        {"ClearMacro under the playing macro ends playback", {{'x', clear, 'y'}, {}, {}}, "x", 0},
        {"a call to a key without a macro ends playback", {{'x', c, 'y'}, {}, {}}, "x", 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        WindowInfo* window = make_window(make_file({""}));
        const char* names[] = {"a+f", "a+b", "a+n"};
        for (int i = 0; i < 3; ++i)
            if (!t.macros[i].empty())
                set_macro(names[i], t.macros[i]);
        // a+n is bound to PlayBack even when it has no macro, as a loaded file might leave it.
        key_table.function[c - KEY_BREAK] = PLAY_BACK;
        ASSERT_TRUE(use_test_keys(""));
        play("a+f");
        EXPECT_EQ(file_lines(window->file)[0], t.typed);
        EXPECT_EQ(test_keys_read(), t.warnings); // each warning waits for a key
        EXPECT_EQ(editor_status.macro_playing, 0);
    }
}

TEST_F(Macros, PlaybackNeverFollowsAFreeOrOutOfRangeRecord) {
    const int16_t free_record = 1000; // far from the shipped macros and a+f's two records
    for (int16_t bad_next : {free_record, int16_t{1500}, int16_t{-7}}) {
        SCOPED_TRACE(bad_next);
        SetUp();
        WindowInfo* window = make_window(make_file({""}));
        set_macro("a+f", {'p', 'q'});
        int head = macro_buffer.first_stroke[key("a+f") - KEY_BREAK];
        macro_buffer.stroke[head].next = bad_next;
        ASSERT_EQ(macro_buffer.stroke[free_record].next, NO_MACRO);
        ASSERT_TRUE(use_test_keys(""));
        play("a+f");
        EXPECT_EQ(file_lines(window->file)[0], "p");
        EXPECT_EQ(editor_status.macro_playing, 0);
    }
}
