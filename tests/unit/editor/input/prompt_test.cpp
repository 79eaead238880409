// The line-input prompt, the single-key questions, warnings and messages.
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// KeyCodes of the named keys the tests use.
constexpr int LEFT = 331, RIGHT = 333, UP = 328, DOWN = 336, F1 = 315, F3 = 317;
constexpr int BACKSPACE = 265;

void bind(int keycode, int function) {
    key_table.function[keycode - 256] = static_cast<uint8_t>(function);
}

const int ROW = 23;
} // namespace

class Prompt : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        set_names_utf8(false);
        use_distinct_colors();
        std::memset(key_table.function, 0, sizeof key_table.function);
        bind(LEFT, CHAR_LEFT);
        bind(RIGHT, CHAR_RIGHT);
        bind(BACKSPACE, BACK_SPACE);
        bind(DOWN, DELETE_CHAR);
        bind(UP, DELETE_LINE);
        bind(F3, BEG_OF_LINE);
        bind(F1, TOGGLE_SEARCH_CASE);
    }

    // Runs read_line on a default answer with the keys given; returns the status.
    int16_t ask(const char* keys, std::string& answer,
                const char* prompt = "Name: ", size_t size = 80) {
        EXPECT_TRUE(use_test_keys(keys)) << keys;
        char buffer[512] = {};
        answer.copy(buffer, sizeof buffer - 1);
        int16_t status = read_line(prompt, ROW, buffer, size, distinct(ColorEntry::MessageLine));
        answer = buffer;
        return status;
    }
};

TEST_F(Prompt, FirstKeyDecidesAboutTheDefault) {
    struct Case {
        const char* keys;
        const char* answer;
    } cases[] = {
        {"\"x\" enter", "x"},        // typing first replaces the default
        {"left \"x\" enter", "abx"}, // a movement first keeps it; typing overwrites
        {"enter", "abc"},
        {"f3 \"XY\" enter", "XYc"},
        {"right right \"de\" enter", "abcde"}, // right stops at the end, typing extends
        {"backspace enter", "ab"},
        {"left left down enter", "ac"},
        {"left left left backspace enter", "abc"}, // nothing left of the start
        {"up \"q\" enter", "q"},
        {"f1 \"z\" enter", "abcz"}, // a key with no text first keeps the default too
    };
    for (const Case& c : cases) {
        std::string answer = "abc";
        EXPECT_EQ(ask(c.keys, answer), 0) << c.keys;
        EXPECT_EQ(answer, c.answer) << c.keys;
    }
}

TEST_F(Prompt, EscCancelsWhateverTheKeyTableSays) {
    bind(KEY_ESC, RTURN);
    std::string answer = "abc";
    EXPECT_EQ(ask("\"xyz\" esc", answer), -1);
    EXPECT_EQ(answer, "abc");
    // A key bound to AbortCommand cancels as well.
    bind(F3, ABORT_COMMAND);
    EXPECT_EQ(ask("\"xyz\" f3", answer), -1);
    EXPECT_EQ(answer, "abc");
}

TEST_F(Prompt, EnterAcceptsWhateverTheKeyTableSays) {
    bind(KEY_ENTER, ABORT_COMMAND);
    std::string answer;
    EXPECT_EQ(ask("\"new\" enter", answer), 0);
    EXPECT_EQ(answer, "new");
}

TEST_F(Prompt, RowIsShownWhileEditingAndRestoredAfter) {
    put_string("under the prompt", ROW, 0, 0x5A);
    std::string answer = "abc";
    EXPECT_TRUE(use_test_keys("left"));
    char buffer[80] = "abc";
    // The test console answers Esc once the keys run out.
    EXPECT_EQ(read_line("Name: ", ROW, buffer, sizeof buffer, distinct(ColorEntry::Text)), -1);
    EXPECT_EQ(screen_text(ROW, 0, 15), "under the prompt");
    EXPECT_EQ(attribute_at(ROW, 0), 0x5A);
    EXPECT_EQ(editor_status.prompt_row, ROW);
    EXPECT_EQ(editor_status.prompt_col, 6);
}

TEST_F(Prompt, RowShowsTheEditsInTheirColours) {
    std::string answer = "abcd";
    EXPECT_EQ(ask("left left backspace up \"x\" enter", answer), 0);
    EXPECT_EQ(answer, "x");
    const uint8_t typed = distinct(ColorEntry::MessageLine);
    const uint8_t text = distinct(ColorEntry::Text);
    // Before the first key: prompt and default in the prompt's colour, the rest in Text.
    const Screen& start = screen_before_key(0);
    std::string row0;
    for (int col = 0; col < 12; ++col)
        row0 += static_cast<char>(start.cells[ROW][col].character);
    EXPECT_EQ(row0, "Name: abcd  ");
    EXPECT_EQ(start.cells[ROW][9].attribute, typed);
    EXPECT_EQ(start.cells[ROW][10].attribute, text);
    // After backspace: the rest moved left, the freed column blank in Text.
    const Screen& after = screen_before_key(3);
    EXPECT_EQ(after.cells[ROW][7].character, 'c');
    EXPECT_EQ(after.cells[ROW][8].character, 'd');
    EXPECT_EQ(after.cells[ROW][8].attribute, typed);
    EXPECT_EQ(after.cells[ROW][9].character, ' ');
    EXPECT_EQ(after.cells[ROW][9].attribute, text);
    EXPECT_EQ(after.cursor_col, 7);
    // After DeleteLine the answer is empty and the row blank from the answer on.
    const Screen& emptied = screen_before_key(4);
    EXPECT_EQ(emptied.cells[ROW][6].character, ' ');
    EXPECT_EQ(emptied.cells[ROW][6].attribute, text);
    EXPECT_EQ(emptied.cursor_col, 6);
}

TEST_F(Prompt, ToggleSearchCaseKeepsTheAnswer) {
    mode_settings.InitialCaseMode = 1;
    paint_status_line();
    std::string answer = "needle";
    EXPECT_EQ(ask("f1 enter", answer, "String to find: "), 0);
    EXPECT_EQ(answer, "needle");
    EXPECT_EQ(mode_settings.InitialCaseMode, 2);
    EXPECT_EQ(screen_text(display_info.mode_line_row, 40, 45), "Match ");
    EXPECT_EQ(ask("f1 esc", answer, "String to find: "), -1);
    EXPECT_EQ(mode_settings.InitialCaseMode, 1);
    EXPECT_EQ(screen_text(display_info.mode_line_row, 40, 45), "Ignore");
}

TEST_F(Prompt, AnswerIsBoundedByItsBufferNotByTheRow) {
    struct Case {
        size_t prompt_length;
        size_t size;
        size_t typed;
        size_t kept;
    } cases[] = {
        {6, 4, 8, 3},                       // the buffer and its terminator
        {70, 80, 16, 16},                   // 9 columns shown, the answer scrolls inside them
        {20, 512, 95, 95},                  // a long path at "File name to edit : "
        {6, 512, 600, 511}, {79, 80, 3, 0}, // a prompt that fills the row leaves no room at all
    };
    for (const Case& c : cases) {
        std::string prompt(c.prompt_length, 'p');
        std::string typed;
        for (size_t i = 0; i < c.typed; ++i)
            typed += static_cast<char>('a' + i % 26);
        std::string answer;
        EXPECT_EQ(ask(("\"" + typed + "\" enter").c_str(), answer, prompt.c_str(), c.size), 0);
        EXPECT_EQ(answer, typed.substr(0, c.kept)) << c.prompt_length << " " << c.typed;
    }
}

TEST_F(Prompt, EditsReachCharactersScrolledOutOfSight) {
    std::string answer;
    std::string prompt(70, 'p');
    // Typed past the field, then edited at its start and at its end.
    EXPECT_EQ(ask("\"0123456789abcdef\" f3 down right \"X\" backspace backspace \"Y\" enter",
                  answer, prompt.c_str()),
              0);
    EXPECT_EQ(answer, "Y456789abcdef"); // the prompt overwrites
}

TEST_F(Prompt, UntouchedLongDefaultIsHandedBackWhole) {
    std::string name(100, 'n');
    EXPECT_EQ(ask("left right enter", name, "Name: ", 128), 0);
    EXPECT_EQ(name.size(), 100u);
    // Edited, all of it is kept, not only what the row showed.
    EXPECT_EQ(ask("backspace enter", name, "Name: ", 128), 0);
    EXPECT_EQ(name.size(), 99u);
}

TEST_F(Prompt, KeysAboveTheCharactersAreIgnored) {
    std::string answer = "abc";
    EXPECT_EQ(ask("f1 down enter", answer), 0); // f1 toggles, down deletes nothing at the end
    EXPECT_EQ(answer, "abc");
    key_table.function[F3 - 256] = 0;
    EXPECT_EQ(ask("f3 \"d\" enter", answer), 0);
    EXPECT_EQ(answer, "abcd");
}

TEST_F(Prompt, YesNoWaitsForItsLetters) {
    struct Case {
        const char* keys;
        int16_t result;
        int read;
    } cases[] = {
        {"enter \"x\" \"Y\"", 1, 3}, {"\"n\"", 2, 1},     {"\"N\"", 2, 1},
        {"enter esc", -1, 2},        {"\"q\" f3", -1, 2},
    };
    bind(F3, ABORT_COMMAND);
    for (const Case& c : cases) {
        ASSERT_TRUE(use_test_keys(c.keys));
        EXPECT_EQ(ask_yes_no(), c.result) << c.keys;
        EXPECT_EQ(test_keys_read(), c.read) << c.keys;
    }
}

TEST_F(Prompt, OtherQuestionsAndTheirAnswers) {
    struct Case {
        int16_t (*ask)();
        const char* keys;
        int16_t result;
    } cases[] = {
        {ask_left_right, "\"L\"", 1},       {ask_left_right, "\"x\" \"r\"", 2},
        {ask_left_right, "esc", -1},        {ask_begin_current, "\"b\"", 1},
        {ask_begin_current, "\"C\"", 2},    {ask_begin_current, "esc", -1},
        {ask_overwrite_append, "\"O\"", 6}, {ask_overwrite_append, "\"a\"", 7},
        {ask_overwrite_append, "esc", 63},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(use_test_keys(c.keys));
        EXPECT_EQ(c.ask(), c.result) << c.keys;
    }
}

TEST_F(Prompt, SortOrderAndReplaceDirectionAskOnTheBottomRow) {
    WindowInfo* w = make_window(make_file({"x"}), 0, 12);
    put_string("row twelve", 12, 0, 0x5A);
    int16_t direction = 0;
    ASSERT_TRUE(use_test_keys("\"x\" \"D\""));
    EXPECT_EQ(ask_sort_order(w, direction), 0);
    EXPECT_EQ(direction, 2);
    ASSERT_TRUE(use_test_keys("\"a\""));
    EXPECT_EQ(ask_sort_order(w, direction), 0);
    EXPECT_EQ(direction, 1);
    ASSERT_TRUE(use_test_keys("esc"));
    direction = 0;
    EXPECT_EQ(ask_sort_order(w, direction), -1);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(screen_text(12, 0, 9), "row twelve");
    EXPECT_EQ(attribute_at(12, 0), 0x5A);

    ASSERT_TRUE(use_test_keys("\"F\""));
    EXPECT_EQ(ask_replace_direction(w), 1);
    ASSERT_TRUE(use_test_keys("enter \"b\""));
    EXPECT_EQ(ask_replace_direction(w), 2);
    ASSERT_TRUE(use_test_keys("esc"));
    EXPECT_EQ(ask_replace_direction(w), -1);
    EXPECT_EQ(screen_text(12, 0, 9), "row twelve");
}

TEST_F(Prompt, ShowTextClearsTheRowAndPlacesTheCursor) {
    put_string("old text that is long", 5, 0, 0x5A);
    show_text("Saving 'a'", 5);
    EXPECT_EQ(screen_text(5, 0, 21), "Saving 'a'            ");
    EXPECT_EQ(attribute_pattern(5, 0, 79, distinct(ColorEntry::MessageLine), 0),
              std::string(80, '.'));
    EXPECT_EQ(video_memory().cursor_row, 5);
    EXPECT_EQ(video_memory().cursor_col, 10);
}

TEST_F(Prompt, Concat3IsBounded) {
    char small[8];
    concat3(small, sizeof small, "file '", "name.txt", "'too big");
    EXPECT_STREQ(small, "file 'n");
    char big[64];
    concat3(big, sizeof big, "file '", "a b", "'too big");
    EXPECT_STREQ(big, "file 'a b'too big");
}

TEST_F(Prompt, WarningWaitsForOneKeyAndRestoresTheRow) {
    put_string("text row", 7, 0, 0x5A);
    ASSERT_TRUE(use_test_keys("f3 \"x\""));
    warning(7, "out of memory");
    EXPECT_EQ(test_keys_read(), 1);
    EXPECT_EQ(screen_text(7, 0, 7), "text row");
    EXPECT_EQ(attribute_at(7, 0), 0x5A);
}

TEST_F(Prompt, WarningErasesWrapped) {
    paint_status_line();
    show_search_status("wrapped...", distinct(ColorEntry::Wrapped));
    editor_status.search_message_shown = 1;
    warning(7, "not found");
    EXPECT_EQ(editor_status.search_message_shown, 0);
    const int row = display_info.mode_line_row;
    EXPECT_EQ(screen_text(row, 67, 76), "          ");
    EXPECT_EQ(attribute_pattern(row, 67, 76, distinct(ColorEntry::ModeLine), 0),
              std::string(10, '.'));
}

TEST_F(Prompt, MessageRowIsTheWindowsBottomRow) {
    EXPECT_EQ(message_row(nullptr), display_info.last_row);
    WindowInfo* w = make_window(make_file({}), 0, 11);
    EXPECT_EQ(message_row(w), 11);
}

TEST_F(Prompt, DefaultIsReadNoFurtherThanItsBuffer) {
    // A default without its terminator inside the buffer: only answer_size bytes are read.
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    char guard[4] = "xyz";
    ASSERT_TRUE(use_test_keys("enter"));
    EXPECT_EQ(read_line("Name: ", ROW, buffer, 4, distinct(ColorEntry::Text)), 0);
    EXPECT_EQ(std::string(buffer, 8), "abcdefgh"); // accepted untouched: left as it was
    ASSERT_TRUE(use_test_keys("\"q\" enter"));
    EXPECT_EQ(read_line("Name: ", ROW, buffer, 4, distinct(ColorEntry::Text)), 0);
    EXPECT_EQ(std::string(buffer, 4), std::string("q\0cd", 4));
    EXPECT_STREQ(guard, "xyz");
    // No room at all: nothing is written.
    ASSERT_TRUE(use_test_keys("\"q\" enter"));
    EXPECT_EQ(read_line("Name: ", ROW, guard, 0, distinct(ColorEntry::Text)), 0);
    EXPECT_STREQ(guard, "xyz");
}

// In a UTF-8 locale answers are UTF-8 and edited by characters.
class Utf8Prompt : public Prompt {
protected:
    void SetUp() override {
        Prompt::SetUp();
        set_names_utf8(true);
    }
    void TearDown() override { set_names_utf8(false); }
};

TEST_F(Utf8Prompt, AnswersAreEditedByCharacters) {
    struct Case {
        size_t size;
        const char* answer;
        const char* keys;
        const char* kept;
    } cases[] = {
        {80, "", "\"é\" enter", "\xC3\xA9"},                   // in code page 437: typed as UTF-8
        {80, "", "\"€中\" enter", "\xE2\x82\xAC\xE4\xB8\xAD"}, // beyond it: the reading's text
        {80, "añb", "left backspace enter", "ab"},
        {80, "a日b", "left left down enter", "ab"},      // DeleteChar
        {80, "a日b", "left left \"x\" enter", "axb"},    // typing replaces the whole character
        {80, "ab", "left \"日\" enter", "a日"},          // and a byte by three
        {80, "e\xCC\x81x", "left backspace enter", "x"}, // a mark goes with its character
        {4, "", "\"aé€\" enter", "aé"},                  // a character that does not fit whole
        {6, "ééé", "backspace enter", "é"},              // a cut default keeps whole ones
    };
    for (const Case& c : cases) {
        std::string answer = c.answer;
        EXPECT_EQ(ask(c.keys, answer, "Name: ", c.size), 0) << c.keys;
        EXPECT_EQ(answer, c.kept) << c.answer << " " << c.keys;
    }
}

TEST_F(Utf8Prompt, AnswerIsShownInCells) {
    std::string answer = "x";
    EXPECT_EQ(ask("\"日é\" left", answer), -1); // Esc once the keys run out
    const Screen& seen = screen_before_key(3);
    EXPECT_EQ(seen.cells[ROW][6].character, unicode_cell(U'日'));
    EXPECT_EQ(seen.cells[ROW][7].character, WIDE_TAIL);
    EXPECT_EQ(seen.cells[ROW][8].character, unicode_cell(U'é'));
    EXPECT_EQ(seen.cells[ROW][9].character, U' ');
    EXPECT_EQ(seen.cursor_col, 8);
    // Scrolled by whole characters: 37 wide ones in a field of 73 cells show the last 36.
    std::string wide;
    for (int i = 0; i < 37; ++i)
        wide += "中";
    EXPECT_EQ(ask(("\"" + wide + "\"").c_str(), answer, "Name: ", 512), -1);
    const Screen& scrolled = screen_before_key(37);
    EXPECT_EQ(scrolled.cells[ROW][6].character, unicode_cell(U'中'));
    EXPECT_EQ(scrolled.cells[ROW][78].character, U' ');
    EXPECT_EQ(scrolled.cursor_col, 78);
}

TEST_F(Utf8Prompt, MessagesShowNamesAsUtf8) {
    show_text("Saving 'é.txt'", 5);
    EXPECT_EQ(video_memory().cells[5][8].character, unicode_cell(U'é'));
    EXPECT_EQ(video_memory().cells[5][9].character, U'.');
    EXPECT_EQ(video_memory().cursor_col, 14);
    set_names_utf8(false);
    show_text("Saving 'é.txt'", 5);
    EXPECT_EQ(video_memory().cells[5][8].character, 0xC3u);
    EXPECT_EQ(video_memory().cells[5][9].character, 0xA9u);
}

TEST_F(Utf8Prompt, Concat3CutsBetweenCharacters) {
    char text[6];
    concat3(text, sizeof text, "ab", "é€", nullptr);
    EXPECT_STREQ(text, "abé");
}

TEST_F(Prompt, AnswersAreBytesOutsideAUtf8Locale) {
    std::string answer;
    EXPECT_EQ(ask("\"é€\" enter", answer), 0);
    EXPECT_EQ(answer, "\x82?");
}
