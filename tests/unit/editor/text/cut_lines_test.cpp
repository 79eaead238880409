// Lines the loader cut from a longer file line: they are written back without the line ends
// the file never had, and editing keeps that sound.
#include "editor/screen/line_store.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/write_lines.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// Follows the no_line_end mark from loading through editing to saving: a marked line is written
// without a line end, so the next line continues it in the file. The tests load or build marked
// lines, run one command and compare exact bytes, which is why the output is read back in binary.
// An edit must be stored with write_back before the lines are saved. The files have fixed names in
// a scratch directory.
std::string saved(FileInfo* file) {
    EXPECT_EQ(write_lines("out", 0, file, 1, file->line_count, 0), 0);
    std::ifstream in("out", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

class CutLines : public ::testing::Test {
protected:
    // The settings come after the reset, which could otherwise overwrite them.
    void SetUp() override {
        reset_editor_state();
        mode_settings.IndentMode = 0;
        mode_settings.Backups = 0;
        mode_settings.ControlZ = 0;
    }
    ScratchDir dir;
};

// A loaded line holds at most 1023 bytes. 1024 bytes become 1023 marked and 1 unmarked, and 3000
// become 1023, 1023 and 954, with only the last unmarked. A line end right after byte 1023 causes
// no cut, even as CR LF, but a CR without LF is text and goes to the next piece. An exact multiple
// such as 2046 leaves no empty third line.
TEST_F(CutLines, TheLoaderMarksWhereItCutAndNowhereElse) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> marks; // no_line_end of each line loaded
    } cases[] = {
        {"1023 and a line end", std::string(1023, 'a') + "\n", {0}},
        {"1024", std::string(1024, 'a') + "\n", {1, 0}},
        {"1023 and CR LF", std::string(1023, 'a') + "\r\nb\r\n", {0, 0}},
        {"CR left alone at the cut", std::string(1023, 'a') + "\rb\n", {1, 0}},
        {"3000, no line end", std::string(3000, 'a'), {1, 1, 0}},
        {"exactly 2046", std::string(2046, 'a') + "\n", {1, 0}},
    };
    for (const Case& c : cases) {
        { std::ofstream("in", std::ios::binary) << c.bytes; }
        auto* file = new FileInfo{};
        int16_t mode = TEXT_MODE;
        ASSERT_EQ(load_file("in", file, mode, 0), 0) << c.name;
        std::vector<int> marks;
        // Walking to the sentinel collects a mark for each line, so a wrong number of lines fails
        // the comparison too.
        for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
            marks.push_back(n->no_line_end());
        EXPECT_EQ(marks, c.marks) << c.name;
        free_file(file);
    }
}

// "head" and "tail" were one file line with "end": each edit keeps the bytes sound.
TEST_F(CutLines, EditsMoveOrClearTheMark) {
    struct Case {
        const char* name;
        // 0 runs no command and checks the plain write.
        int16_t command;
        int32_t line;
        int col;
        // Splitting head at column 2 ends "he" with a line end and passes the mark to "ad", which
        // still runs into tail. Joining head and tail must keep tail's mark, or a line end would
        // appear before end. Deleting the middle leaves head marked, so it now runs into end.
        std::string bytes;
    } cases[] = {
        {"untouched", 0, 1, 0, "headtailend\n"},
        {"Rturn: the tail keeps going on", RTURN, 1, 2, "he\nadtailend\n"},
        {"SplitLine likewise", SPLIT_LINE, 1, 2, "he\nadtailend\n"},
        {"Rturn at the end", RTURN, 1, 4, "head\ntailend\n"},
        {"AddLine: the new line ends the head", ADD_LINE, 1, 0, "head\n\ntailend\n"},
        {"JoinLine takes the continuation's mark", JOIN_LINE, 1, 4, "headtailend\n"},
        {"BackSpace joins likewise", BACK_SPACE, 2, 0, "headtailend\n"},
        {"DeleteLine of the head", DELETE_LINE, 1, 0, "tailend\n"},
        {"DeleteLine of the middle", DELETE_LINE, 2, 0, "headend\n"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.IndentMode = 0;
        FileInfo* file = make_file({"head", "tail", "end"});
        file->eol_mode = EOL_LF;
        // Only the first two lines are marked; end closes the file line.
        line_at(file, 1)->set_no_line_end(1);
        line_at(file, 2)->set_no_line_end(1);
        WindowInfo* w = make_window(file);
        place_cursor(w, c.line, c.col);
        if (c.command != 0) {
            EXPECT_EQ(run_command(w, c.command), 0) << c.name;
        }
        ASSERT_EQ(write_back(w), 0); // the line being edited, as a move would store it
        EXPECT_EQ(saved(file), c.bytes) << c.name;
    }
}

TEST_F(CutLines, ABlockEndsWithALineEndEvenWhenCut) {
    FileInfo* file = make_file({"head", "tail", "end"});
    file->eol_mode = EOL_LF;
    line_at(file, 1)->set_no_line_end(1);
    editor_status.marked_file = file;
    ASSERT_EQ(write_lines("block", 0, file, 1, 1, LINE), 0);
    std::ifstream in("block", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "head\n");
}
