// Search-and-seize: splitting the names, a cancelled definition, the walk over the list.
#include "common/function_codes.hpp"
#include "editor/search/search_and_seize.hpp"
#include "editor/state/editor_status.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Checks how a string of names is cut into entries, and how the define and repeat commands walk a
// list to the first file holding the seize string. The command tests queue their keystrokes first,
// then run the command and read the outcome from editor_status. The list, the position in it and
// the seize string stay there between commands, so a repeat can go on from them.
TEST(SearchAndSeize, SplitsNamesAtBlanksAndLineFeeds) {
    struct Case {
        const char* names;
        std::vector<std::string> want;
    } cases[] = {
        {"a.txt", {"a.txt"}},
        {"  a.txt  b.txt ", {"a.txt", "b.txt"}},
        {"a\nb c", {"a", "b", "c"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        char names[64];
        std::strcpy(names, c.names);
        char* entries[8];
        int n = split_names(names, entries, 8);
        std::vector<std::string> got(entries, entries + n);
        EXPECT_EQ(got, c.want) << c.names;
    }
}

namespace {
class Seize : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        write_file("one.txt", "nothing here\n");
        write_file("two.txt", "x\nthe needle\n");
        window = make_window(make_file({"start"}));
    }
    ScratchDir dir;
    WindowInfo* window = nullptr;
};
} // namespace

TEST_F(Seize, OpensTheFirstFileHoldingTheString) {
    use_test_keys("\"needle\" enter \"gone.txt one.txt two.txt\" enter");
    EXPECT_EQ(run_command(window, DEFINE_SEARCH_AND_SEIZE), 0);
    const EditorStatus& es = editor_status;
    EXPECT_STREQ(es.current_file->file_name, "two.txt");
    EXPECT_EQ(es.current_window->line_number, 2);
    EXPECT_EQ(es.current_window->line_col, 4);
    EXPECT_EQ(es.file_count, 2); // the missing name and the file without it left nothing
    // Seizing also makes its string the one for find.
    EXPECT_STREQ(es.find_pattern.text, "needle");
    // The list is used up: the next one warns and opens nothing.
    use_test_keys("enter");
    EXPECT_EQ(run_command(es.current_window, REPEAT_SEARCH_AND_SEIZE), -1);
    EXPECT_EQ(es.file_count, 2);
}

TEST_F(Seize, CancelledDefinitionKeepsTheList) {
    use_test_keys("\"needle\" enter \"one.txt one.txt two.txt\" enter");
    EXPECT_EQ(run_command(window, DEFINE_SEARCH_AND_SEIZE), 0);
    EditorStatus& es = editor_status;
    // The first seize went through the list as far as two.txt; back at 0, the repeat at the end
    // has names to walk.
    es.sas_next_arg = 0;
    // Given up at the string, at the names, and by a list of blanks, which splits into no names.
    for (const char* keys : {"esc", "\"other\" enter esc", "\"other\" enter \"  \" enter"}) {
        use_test_keys(keys);
        EXPECT_EQ(run_command(es.current_window, DEFINE_SEARCH_AND_SEIZE), -1) << keys;
        EXPECT_STREQ(es.seize_pattern.text, "needle") << keys;
        EXPECT_EQ(es.sas_arg_count, 3) << keys;
        EXPECT_STREQ(es.sas_files[2], "two.txt") << keys;
    }
    // The kept list still seizes with its own string.
    EXPECT_EQ(run_command(es.current_window, REPEAT_SEARCH_AND_SEIZE), 0);
    EXPECT_STREQ(es.current_file->file_name, "two.txt");
}
