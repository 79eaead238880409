// The directory browser's grid, its selection loop, the entry order and the path check.
#include "common/function_codes.hpp"
#include "editor/dirlist/browse.hpp"
#include "editor/dirlist/dir_entries.hpp"
#include "editor/dirlist/grid_layout.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/files.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

// Covers the directory browser from the arithmetic of its grid to the files on disk. A layout is
// computed from the entry count, an offset scrolls it, and grid_step moves the bar or scrolls for
// one key, changing both in place; entry_at turns the bar back into an entry index. The sorting
// test works on entries in memory. The remaining tests use a fixture with real files to check how
// an answer becomes a directory and a pattern, what gets listed, and how the starting directory is
// found again.
TEST(GridLayout, ByCount) {
    struct Case {
        // Entries run down the columns, in a grid of at most 9 rows by 5 columns here. last_rows
        // is the number of entries in the last column shown, and extra_columns counts the columns
        // needed beyond the grid, rounded up: 10000 entries leave 9955 after the first 45, which
        // take 1107 columns of 9.
        int32_t n, rows, columns, last_rows, extra_columns;
    } cases[] = {
        {1, 1, 1, 1, 0},  {3, 1, 3, 1, 0},  {7, 2, 4, 1, 0},
        {45, 9, 5, 9, 0}, {46, 9, 5, 9, 1}, {10000, 9, 5, 9, (10000 - 45 + 8) / 9},
    };
    for (const Case& c : cases) {
        GridLayout layout = grid_layout(c.n);
        SCOPED_TRACE(c.n);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.cells, c.rows * c.columns);
        EXPECT_EQ(layout.shown, std::min(c.n, c.rows * c.columns));
        EXPECT_EQ(layout.last_rows, c.last_rows);
        EXPECT_EQ(layout.extra_columns, c.extra_columns);
    }
}

TEST(GridLayout, ScrolledToTheEndShowsThePartColumn) {
    GridLayout layout = grid_layout(46);
    // An offset of 9 skips one column of 9 rows. The 37 entries left fill four columns and put one
    // entry in the fifth.
    set_grid_offset(layout, 9);
    EXPECT_EQ(layout.shown, 37);
    EXPECT_EQ(layout.last_rows, 1);
    EXPECT_FALSE(more_columns_beyond(layout));
}

TEST(SelectionLoop, Steps) {
    struct Case {
        int32_t n;
        // The bar is column then row, both from 1 and relative to the visible grid. Its entry is
        // offset + (column - 1) * rows + row - 1, so {5, 1} at offset 9 with 9 rows is entry 45,
        // the last of 46.
        GridBar bar;
        // Index of the first entry shown. Scrolling moves it by a whole column, which is 9 entries
        // in the cases with 46.
        int32_t offset;
        int16_t function;
        GridBar after;
        int32_t offset_after;
        GridStep step;
    } cases[] = {
        // 46 entries: LineDown at the bottom of column 5 scrolls one column.
        {46, {5, 9}, 0, LINE_DOWN, {5, 1}, 9, GridStep::MOVED},
        {46, {5, 1}, 9, LINE_DOWN, {5, 1}, 9, GridStep::MOVED}, // the last entry: stays
        {46, {1, 1}, 9, LINE_UP, {1, 9}, 0, GridStep::MOVED},   // back onto entry 8
        {46, {1, 1}, 0, LINE_UP, {1, 9}, 0, GridStep::MOVED},   // nothing to scroll
        {46, {3, 1}, 0, LINE_UP, {2, 9}, 0, GridStep::MOVED},
        {46, {5, 4}, 0, CHAR_RIGHT, {5, 1}, 9, GridStep::MOVED}, // bar clipped to last_rows
        {46, {1, 4}, 9, CHAR_LEFT, {1, 4}, 0, GridStep::MOVED},
        {46, {1, 4}, 0, CHAR_LEFT, {1, 4}, 0, GridStep::MOVED},
        {46, {2, 4}, 9, SCREEN_DOWN, {2, 9}, 9, GridStep::MOVED},
        {46, {5, 1}, 9, SCREEN_DOWN, {5, 1}, 9, GridStep::MOVED},
        {46, {2, 4}, 9, END_OF_LINE, {5, 1}, 9, GridStep::MOVED},
        {46, {4, 4}, 9, BEG_OF_LINE, {1, 1}, 9, GridStep::MOVED}, // no scrolling back
        {46, {4, 4}, 0, SCREEN_UP, {4, 1}, 0, GridStep::MOVED},
        // 3 entries: one row of three columns.
        {3, {1, 1}, 0, LINE_DOWN, {2, 1}, 0, GridStep::MOVED},
        {3, {3, 1}, 0, LINE_DOWN, {3, 1}, 0, GridStep::MOVED},
        {3, {1, 1}, 0, LINE_UP, {1, 1}, 0, GridStep::MOVED},
        {3, {3, 1}, 0, CHAR_RIGHT, {3, 1}, 0, GridStep::MOVED},
        // 7 entries: 2 rows, the last column holds one.
        {7, {3, 2}, 0, LINE_DOWN, {4, 1}, 0, GridStep::MOVED},
        {7, {4, 1}, 0, LINE_DOWN, {4, 1}, 0, GridStep::MOVED},
        {7, {3, 2}, 0, CHAR_RIGHT, {4, 1}, 0, GridStep::MOVED},
        {7, {1, 2}, 0, END_OF_LINE, {4, 1}, 0, GridStep::MOVED},
        {7, {2, 1}, 0, RTURN, {2, 1}, 0, GridStep::CHOSEN},
        {7, {2, 1}, 0, NEXT_LINE, {2, 1}, 0, GridStep::CHOSEN},
        {7, {2, 1}, 0, BEG_NEXT_LINE, {2, 1}, 0, GridStep::CHOSEN},
        {7, {2, 1}, 0, ABORT_COMMAND, {2, 1}, 0, GridStep::CANCELLED},
        {7, {2, 1}, 0, DELETE_LINE, {2, 1}, 0, GridStep::MOVED}, // any other: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "n " << c.n << " bar " << c.bar.column << "," << c.bar.row << " offset "
                     << c.offset << " function " << c.function);
        GridLayout layout = grid_layout(c.n);
        // The offset is set after the layout is built because it changes how many entries are
        // shown and how long the last column is, and grid_step clips the bar by those.
        set_grid_offset(layout, c.offset);
        // A copy, since grid_step writes the new position into the bar it is given.
        GridBar bar = c.bar;
        EXPECT_EQ(grid_step(layout, bar, c.function), c.step);
        EXPECT_EQ(bar.column, c.after.column);
        EXPECT_EQ(bar.row, c.after.row);
        EXPECT_EQ(layout.offset, c.offset_after);
    }
}

// Whatever the keys, the bar stays on an entry and the offset on a column boundary.
TEST(SelectionLoop, RandomKeysKeepTheBarOnAnEntry) {
    const int16_t moves[] = {LINE_UP,     LINE_DOWN, CHAR_RIGHT,  CHAR_LEFT,
                             SCREEN_DOWN, SCREEN_UP, END_OF_LINE, BEG_OF_LINE};
    // The fixed seed repeats the same counts and keys on each run, so a failure can be reproduced.
    std::mt19937 random(17);
    for (int trial = 0; trial < 300; ++trial) {
        // The first 200 trials use 1 to 120 entries, which covers part-filled grids and sizes
        // around the 45 that fit without scrolling; the last 100 go up to 20000 for long scrolls.
        int32_t n = 1 + static_cast<int32_t>(random() % (trial < 200 ? 120 : 20000));
        GridLayout layout = grid_layout(n);
        GridBar bar{1, 1};
        // Layout and bar carry over from step to step, so a wrong position left by one key is also
        // met by the next.
        for (int step = 0; step < 400; ++step) {
            grid_step(layout, bar, moves[random() % std::size(moves)]);
            int32_t index = entry_at(layout, bar);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, n) << "n " << n;
            // The entry must also be among those on the screen: an index below n could still lie
            // past the visible part.
            ASSERT_LT(index - layout.offset, layout.shown);
            ASSERT_EQ(layout.offset % layout.rows, 0);
            ASSERT_GE(bar.row, 1);
            ASSERT_LE(bar.row, layout.rows);
            ASSERT_GE(bar.column, 1);
            ASSERT_LE(bar.column, layout.columns);
        }
    }
}

// Names compare byte by byte as unsigned values. "a.txt" comes before "a/" because '.' is 2E and
// '/' is 2F, and "a" comes before both as their prefix. The name starting with E9 goes last; as a
// signed char that byte would be negative and sort first.
TEST(SortEntries, ByUnsignedBytesWithDirectories) {
    std::vector<DirEntry> entries = {{"b.txt", 1}, {"a/", 0},  {"\xe9t\xe9", 2}, {"A.TXT", 3},
                                     {"a.txt", 4}, {"../", 0}, {"./", 0},        {"a", 5}};
    sort_entries(entries.data(), static_cast<int32_t>(entries.size()));
    std::vector<std::string> names;
    for (const DirEntry& e : entries)
        names.emplace_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"../", "./", "A.TXT", "a", "a.txt", "a/", "b.txt",
                                               "\xe9t\xe9"}));
    sort_entries(entries.data(), 0); // nothing to do, nothing touched
}

// Gives each test a small tree of three files and a subdirectory holding one more. The sizes 1, 2
// and 3 differ, so a listing that pairs a name with the wrong size is noticed.
class DirListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        // This flag is global and one test sets it to -1, which makes listing and path checks
        // fail, so it is cleared both before and after each test.
        critical_error.failed = 0;
        write_file("one.txt", "1");
        write_file("two.c", "22");
        write_file(".hidden", "333");
        mkdir("sub", 0755);
        write_file("sub/in.txt", "");
    }
    void TearDown() override { critical_error.failed = 0; }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it outlasts
    // the files made with relative names.
    ScratchDir dir;
};

TEST_F(DirListFiles, CheckPath) {
    struct Case {
        const char* answer;
        int16_t result;
        const char* name;
        const char* directory;
    } cases[] = {
        {"", 0, "*.*", ""},
        {"sub", 0, "sub/*.*", "sub/"},
        {"sub/", 0, "sub/*.*", "sub/"},
        {"*.c", 0, "*.c", ""},
        {"sub/*.txt", 0, "sub/*.txt", "sub/"},
        {"one.txt", 0, "one.txt", ""},
        {"*.h", -1, "*.h", ""},
        {"missing/x", -1, "missing/x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        char name[NAME_SIZE];
        // check_path rewrites the name in place, so the literal goes into a writable buffer first.
        std::strcpy(name, c.answer);
        char directory[NAME_SIZE] = "";
        EXPECT_EQ(check_path(name, sizeof name, directory, sizeof directory), c.result);
        EXPECT_STREQ(name, c.name);
        // The directory is compared only on success; a refused answer says nothing about it.
        if (c.result == 0) {
            EXPECT_STREQ(directory, c.directory);
        }
    }
}

TEST_F(DirListFiles, CheckPathRefusesWhatDoesNotFit) {
    char name[7] = "sub"; // "sub/*.*" needs 8
    char directory[NAME_SIZE];
    EXPECT_EQ(check_path(name, sizeof name, directory, sizeof directory), -1);
    // The refusal leaves the name as it was, with no half-built pattern in the buffer.
    EXPECT_STREQ(name, "sub");
}

TEST_F(DirListFiles, ListsEverythingSortedWithSizes) {
    DirListing listing;
    // The pattern "*.*" also takes names without a dot, such as the subdirectory, and the hidden
    // file.
    ASSERT_EQ(list_entries("*.*", listing), LISTED);
    std::string names;
    for (int32_t i = 0; i < listing.count; ++i)
        names += std::string(listing.entries[i].name) + "=" +
                 std::to_string(listing.entries[i].size) + " ";
    // Directories carry a trailing slash and size 0, and sort among the files by their bytes.
    EXPECT_EQ(names, "../=0 ./=0 .hidden=3 one.txt=1 sub/=0 two.c=2 ");
    // The listing is freed before it is used again; the failed call below leaves a null entries
    // pointer.
    free_listing(listing);
    EXPECT_EQ(list_entries("*.h", listing), LIST_FAILED);
    EXPECT_EQ(listing.entries, nullptr);
}

TEST_F(DirListFiles, NothingIsListedAfterAFaultWasAnsweredWithQuit) {
    // Both patterns below match files of the fixture, so the flag alone causes the failures.
    critical_error.failed = -1;
    DirListing listing;
    EXPECT_EQ(list_entries("*.*", listing), LIST_FAILED);
    char name[NAME_SIZE] = "*.c";
    char directory[NAME_SIZE];
    EXPECT_EQ(check_path(name, sizeof name, directory, sizeof directory), -1);
}

// The starting directory is held open: the way back works when its path no longer resolves.
TEST_F(DirListFiles, TheWayBackNeedsNoPath) {
    mkdir("start", 0755);
    ASSERT_EQ(set_current_directory("start"), 0);
    int held = hold_current_directory();
    ASSERT_GE(held, 0);
    ASSERT_EQ(set_current_directory(".."), 0);
    // Renamed from the parent directory, so "start" no longer names anything when the return is
    // tried.
    ASSERT_EQ(rename("start", "moved"), 0);
    EXPECT_EQ(return_to_directory(held), 0);
    // The file is created in whatever directory is current, and finding it under "moved" proves
    // where the return led.
    write_file("here", "");
    ASSERT_EQ(set_current_directory(".."), 0);
    EXPECT_TRUE(file_present("moved/here"));
}
