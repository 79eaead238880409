// The window header in its full-width and vertical forms.
#include "editor/display/video.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks what the header painters leave in video memory: paint_header draws the whole top row of a
// window, while show_position, show_line_count and show_modified rewrite single fields of it. Each
// test builds a file and a window, sets the values the header reads, paints, and compares the
// cells read back. A full-width window shows attributes, line ends and line count; a narrower one
// keeps only number, name and position.
class Header : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
    }

    // File number 7, window b, an unmodified text file of 3 lines.
    WindowInfo* seventh_file(const char* name, int start_col, int end_col) {
        // Files are numbered in order of creation, so six others come first to give this one
        // number 7. A second call in the same test needs reset_editor_state before it.
        for (int i = 0; i < 6; ++i)
            make_file({}, "other");
        FileInfo* file = make_file({"one", "two", "three"}, name);
        // make_window takes the window's letter from here, so the header reads 7b where a fresh
        // file would give 7a.
        file->next_letter = 'b';
        return make_window(file, 4, 12, start_col, end_col);
    }
};

TEST_F(Header, FullWidthForm) {
    WindowInfo* w = seventh_file("work/ann/NOTES.TXT", 0, 79);
    w->file->attributes = 0x21;
    paint_header(w);
    // Starting from blanks makes the comparison cover the gaps too: a stray character between two
    // fields fails the test.
    std::string want(80, ' ');
    place(want, 1, "7b");
    place(want, 5, "work/ann/NOTES.TXT");
    place(want, 51, "A--R");
    place(want, 56, "crlf");
    place(want, 61, "3");
    // The position is aligned to the window's right end: three characters from column 77 end at
    // 79.
    place(want, 77, "1:1");
    EXPECT_EQ(screen_row(4), want);
    EXPECT_EQ(attribute_pattern(4, 0, 79, distinct(ColorEntry::FileHeader), 0),
              std::string(80, '.'));
}

TEST_F(Header, VerticalFormShowsOnlyTheNameAndPosition) {
    WindowInfo* w = seventh_file("work/ann/NOTES.TXT", 41, 79);
    w->line_number = 2;
    // line_col counts from 0 and the header from 1, so 11 is shown as 12.
    w->line_col = 11;
    put_string("left window", 4, 0, 0x5A);
    paint_header(w);
    std::string want(39, ' ');
    place(want, 1, "7b");
    place(want, 5, "NOTES.TXT");
    place(want, 35, "2:12");
    EXPECT_EQ(screen_text(4, 41, 79), want);
    EXPECT_EQ(screen_text(4, 0, 10), "left window"); // nothing left of the window is touched
    EXPECT_EQ(screen_text(4, 40, 40), " ");
}

TEST_F(Header, LongNamesAreCut) {
    std::string name = "/" + std::string(60, 'd') + "/" + std::string(40, 'f');
    WindowInfo* w = seventh_file(name.c_str(), 0, 79);
    paint_header(w);
    // The name has 102 characters; 45 of them fill columns 5 to 49, and column 50 stays blank
    // before the attributes at 51.
    EXPECT_EQ(screen_text(4, 5, 49), name.substr(0, 45));
    EXPECT_EQ(screen_text(4, 50, 50), " ");
    // In a narrow vertical window the name stops short of the position field.
    reset_editor_state();
    // Thirty columns select the vertical form, which drops the directory, so only the 40 f's
    // compete for room: 12 fit in columns 5 to 16.
    WindowInfo* v = seventh_file(name.c_str(), 0, 29);
    paint_header(v);
    EXPECT_EQ(screen_text(4, 5, 16), std::string(12, 'f'));
    EXPECT_EQ(screen_text(4, 17, 29), "          1:1");
    EXPECT_EQ(attribute_at(4, 30), 0x07);
}

TEST_F(Header, NumberLetterAndModifiedMark) {
    struct Case {
        int16_t number;
        int16_t modified;
        const char* shown; // columns 0..4
    } cases[] = {
        {1, 0, " 1a  "},
        {9, 1, " 9a *"},
        {12, 0, "12a  "},
        {123, 1, "123 *"}, // three digits overwrite the letter
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"x"});
        // Set by hand after make_file, so that number 123 needs no 122 files before it.
        file->file_number = c.number;
        file->modified = c.modified;
        WindowInfo* w = make_window(file, 0, 5);
        paint_header(w);
        EXPECT_EQ(screen_text(0, 0, 4), c.shown) << c.number;
    }
}

TEST_F(Header, AttributesAndLineEnds) {
    struct Case {
        // Bits 20h, 04h, 02h and 01h give A, S, H and R in that order, and a clear bit gives a
        // dash: 27h has all four set.
        int16_t attributes;
        int16_t eol;
        const char* letters;
        const char* end;
    } cases[] = {
        {0x00, EOL_CRLF, "----", "crlf"},
        {0x20, EOL_LF, "A---", "lf  "},
        {0x04, EOL_BINARY, "-S--", "BIN "},
        {0x27, EOL_CRLF, "ASHR", "crlf"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"x"});
        file->attributes = c.attributes;
        file->eol_mode = c.eol;
        WindowInfo* w = make_window(file, 0, 5);
        paint_header(w);
        EXPECT_EQ(screen_text(0, 51, 54), c.letters);
        EXPECT_EQ(screen_text(0, 56, 59), c.end);
    }
}

TEST_F(Header, BinaryFilesShowTheByteOffset) {
    FileInfo* file = make_file({"0123456789", ""});
    file->eol_mode = EOL_BINARY;
    WindowInfo* w = make_window(file, 0, 5);
    // A binary file shows line_offset plus line_col, here 640 + 5 = 645, in the cells where a text
    // file has its line count.
    w->line_offset = 640;
    w->line_col = 5;
    paint_header(w);
    EXPECT_EQ(screen_text(0, 61, 67), "645    ");
    // On an empty line the offset alone.
    w->current_line = file->first_line->next();
    // line_col still holds 5, but an empty line must ignore it: 650 is expected below, not 655.
    w->line_number = 2;
    w->line_offset = 650;
    show_position(w);
    EXPECT_EQ(screen_text(0, 61, 67), "650    ");
    // show_line_count leaves a binary file's field alone.
    show_line_count(w);
    EXPECT_EQ(screen_text(0, 61, 67), "650    ");
}

TEST_F(Header, PositionAndCountsAreRewrittenWhole) {
    FileInfo* file = make_file({"x"});
    WindowInfo* w = make_window(file, 0, 5);
    w->line_number = 123456;
    w->line_col = 1039;
    file->line_count = 1500000;
    paint_header(w);
    EXPECT_EQ(screen_text(0, 61, 79), "1500000 123456:1040");
    EXPECT_EQ(screen_text(0, 61, 67), "1500000"); // a 7-digit count keeps its last digit
    // Both fields now shrink to one or a few digits, so anything left of 1500000 or 123456:1040
    // would show if a field were not cleared first.
    w->line_number = 1;
    w->line_col = 0;
    file->line_count = 2;
    show_position(w);
    show_line_count(w);
    EXPECT_EQ(screen_text(0, 61, 79), "2               1:1");
    file->modified = 1;
    show_modified(w);
    EXPECT_EQ(screen_text(0, 4, 4), "*");
}

TEST_F(Header, HiddenWindowsWriteNothing) {
    WindowInfo* w = make_window(make_file({"x"}), 0, 5);
    // Without a check of this flag, paint_header and show_position would both leave text in row 0.
    w->visible = 0;
    paint_header(w);
    show_position(w);
    show_modified(w);
    EXPECT_EQ(screen_row(0), std::string(80, ' '));
}

TEST_F(Header, NarrowWindowKeepsNameAndPositionApart) {
    WindowInfo* w = make_window(make_file({"x"}, "dir/notes.txt"), 0, 10, 0, 19);
    w->line_col = 19;
    paint_header(w);
    EXPECT_EQ(screen_text(0, 0, 19), " 1a  notes.txt  1:20");
    // A long position covers the name's end; once it is short again the name is whole.
    w->line_number = 1234;
    w->line_col = 566;
    // 1234:567 takes columns 12 to 19 and so hides the "xt" of notes.txt, which ends at column 13.
    show_position(w);
    EXPECT_EQ(screen_text(0, 0, 19), " 1a  notes.t1234:567");
    w->line_number = 1;
    w->line_col = 0;
    // No paint_header comes in between, so show_position itself has to put the hidden end of the
    // name back.
    show_position(w);
    EXPECT_EQ(screen_text(0, 0, 19), " 1a  notes.txt   1:1");
}

TEST_F(Header, FullWidthFormAtOtherWidths) {
    struct Case {
        int columns;
        // A field left out of a list must be blank on the screen. A position as long as
        // 123456:1040 takes 11 cells: at 73 columns it would start at 62 and meet the line count
        // at 61 to 67, and at 68 columns it would start at 57 and meet the line end at 56 to 59.
        std::vector<std::pair<int, const char*>> fields;
    } cases[] = {
        // Wider: the name has the room beyond 80; the fields after it keep their distance
        // from the right end.
        {100,
         {{1, "7b"},
          {5, "work/ann/a-rather-long-file-name-of-the-work-notes.TXT"},
          {71, "A--R"},
          {76, "crlf"},
          {81, "3"},
          {97, "1:1"}}},
        // Narrower: the name is cut before the position; fields that would reach it go.
        {73,
         {{1, "7b"},
          {5, "work/ann/a-rather-long-file-name-of-the-work-"},
          {51, "A--R"},
          {56, "crlf"},
          {70, "1:1"}}},
        {68,
         {{1, "7b"},
          {5, "work/ann/a-rather-long-file-name-of-the-work-"},
          {51, "A--R"},
          {65, "1:1"}}},
        {40, {{1, "7b"}, {5, "work/ann/a-rather-lon"}, {37, "1:1"}}},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        use_distinct_colors();
        video_memory().resize(25, c.columns);
        // The form depends on the window's width against this value: columns 0 to 39 are full
        // width here and keep the directories, though they would be a vertical window on 80
        // columns. It has to agree with the resized video memory.
        display_info.screen_columns = static_cast<int16_t>(c.columns);
        WindowInfo* w = seventh_file("work/ann/a-rather-long-file-name-of-the-work-notes.TXT", 0,
                                     c.columns - 1);
        w->file->attributes = 0x21;
        paint_header(w);
        std::string want(static_cast<size_t>(c.columns), ' ');
        for (const auto& [col, text] : c.fields)
            place(want, col, text);
        EXPECT_EQ(screen_text(4, 0, c.columns - 1), want) << c.columns;
    }
    // The last case leaves video memory 40 columns wide, so a default screen is put back for the
    // tests that follow.
    video_memory() = Screen{};
}
