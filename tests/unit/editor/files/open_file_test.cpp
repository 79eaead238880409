// Opening files: the FileInfo of a new or loaded file, its place in the file list, and the
// command-line walk over names and wild-card patterns.
#include "editor/files/open_file.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/far_memory.hpp"
#include "platform/files.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Follows the next links from file_list, so the names come in list order, which can differ from
// the order in which the files were opened.
std::vector<std::string> file_names() {
    std::vector<std::string> names;
    for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        names.emplace_back(f->file_name);
    return names;
}

// Runs EditNextFile at start-up over these arguments and then until it fails, and gives the
// names of the files opened, in the order they were opened.
std::vector<std::string> opened_by_walk(std::vector<std::string> arguments) {
    EditorStatus& es = editor_status;
    // Both vectors are static because es.arg_list keeps pointing into them after this function has
    // returned. The pointers are collected only once storage is complete, since an insertion could
    // move the strings they point to.
    static std::vector<std::string> storage;
    static std::vector<char*> list;
    storage = std::move(arguments);
    // Slot 0 holds the program's name, as in argv, which is why the walk starts with next_arg at
    // 1.
    storage.insert(storage.begin(), "kwe");
    list.clear();
    for (std::string& a : storage)
        list.push_back(a.data());
    list.push_back(nullptr);
    es.arg_list = list.data();
    // Counts the program name but not the closing null pointer, as argc does.
    es.arg_count = static_cast<int16_t>(storage.size());
    es.next_arg = 1;
    es.open_mode = TEXT_MODE;
    std::vector<std::string> opened;
    // The limit of 50 ends the test even if EditNextFile never reports that the arguments are used
    // up.
    for (int i = 0; i < 50 && EditNextFile(nullptr) == 0; ++i)
        opened.emplace_back(es.current_file->file_name);
    return opened;
}
} // namespace

class OpenFile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        critical_error.failed = 0;
        // Forty spaces stand ready as key presses, so a message that waits for a key during an
        // open is answered.
        ASSERT_TRUE(use_test_keys("\"" + std::string(40, ' ') + "\""));
    }
    ScratchDir dir;
};

// create_file succeeds for a name that does not exist: the file lives only in memory, and
// file_present shows that nothing was written to disk. backed_up starts at 1 here, while a file
// loaded from disk starts at 0.
TEST_F(OpenFile, ANewFileIsEmptyLfAndNeedsNoBackup) {
    ASSERT_EQ(create_file("fresh.txt", TEXT_MODE, 0), 0);
    FileInfo* file = editor_status.current_file;
    EXPECT_STREQ(file->file_name, "fresh.txt");
    EXPECT_EQ(file->new_file, 1);
    EXPECT_EQ(file->eol_mode, EOL_LF); // this system's text files end their lines in LF
    EXPECT_EQ(file->line_count, 0);
    EXPECT_EQ(file->first_line, file->last_line);
    EXPECT_EQ(file->undo_top, file->undo_bottom);
    EXPECT_EQ(file->backed_up, 1);
    EXPECT_EQ(file->modified, 0);
    EXPECT_EQ(file->next_letter, 'a');
    EXPECT_EQ(file->file_number, 1);
    EXPECT_FALSE(file_present("fresh.txt"));

    ASSERT_EQ(create_file("fresh.bin", BINARY_MODE, 64), 0);
    EXPECT_EQ(editor_status.current_file->eol_mode, EOL_BINARY);
}

TEST_F(OpenFile, AnExistingFileIsLoadedWithItsAttributes) {
    write_file("old.txt", "one\ntwo\n");
    chmod("old.txt", 0444);
    ASSERT_EQ(create_file("old.txt", TEXT_MODE, 0), 0);
    FileInfo* file = editor_status.current_file;
    EXPECT_EQ(file->new_file, 0);
    EXPECT_EQ(file->eol_mode, EOL_LF);
    // The last newline ends "two" and does not begin a third, empty line.
    EXPECT_EQ(file_lines(file), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(file->attributes, ATTR_ARCHIVE | ATTR_READ_ONLY);
    EXPECT_EQ(file->backed_up, 0);
    // The backup name replaces the extension instead of adding to it.
    EXPECT_STREQ(file->backup_name, "old.bak");
}

TEST_F(OpenFile, NewFilesGoAfterTheCurrentFileWithTheNextNumber) {
    ASSERT_EQ(create_file("a", TEXT_MODE, 0), 0);
    ASSERT_EQ(create_file("b", TEXT_MODE, 0), 0);
    // Without this step c would land behind b. From a, the first c gives a, c, b and becomes the
    // current file, so the second c follows it: a, c, c, b.
    editor_status.current_file = editor_status.file_list; // back on a
    ASSERT_EQ(create_file("c", TEXT_MODE, 0), 0);
    ASSERT_EQ(create_file("c", TEXT_MODE, 0), 0); // the same name twice: two files
    EXPECT_EQ(file_names(), (std::vector<std::string>{"a", "c", "c", "b"}));
    std::vector<int> numbers;
    for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next) {
        numbers.push_back(f->file_number);
        if (f->next != nullptr) {
            EXPECT_EQ(f->next->prev, f);
        }
    }
    // Numbers follow creation, not position: b was made second and keeps 2 although it is now
    // last.
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(editor_status.file_count, 4);
}

TEST_F(OpenFile, FailedOpensLeaveNoFile) {
    write_file("secret", "x\n");
    mkdir("adir", 0755);
    EXPECT_EQ(create_file("adir", TEXT_MODE, 0), -1); // a directory cannot be loaded
    // With the fault flag already set, even a missing name, which would otherwise open as a new
    // file, is refused.
    critical_error.failed = -1;
    EXPECT_EQ(create_file("missing", TEXT_MODE, 0), -1);
    critical_error.failed = 0;
    // The flag is back at 0, so this refusal is due to the length of the name alone.
    EXPECT_EQ(create_file(std::string(NAME_SIZE, 'n').c_str(), TEXT_MODE, 0), -1);
    EXPECT_EQ(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.file_count, 0);
}

TEST_F(OpenFile, TooBigOpensThePartLoaded) {
    // 3000 lines of 15 bytes make 45000 bytes, more than twice the budget of 20000, so loading has
    // to stop partway. The result 1 sets this apart from success (0) and from failure (-1), which
    // leaves no file.
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "a line of text\n";
    write_file("big", bytes);
    far_set_budget(20000);
    EXPECT_EQ(create_file("big", TEXT_MODE, 0), 1);
    // Set back before the ASSERT below, which would leave the test at once on failure and let the
    // small budget reach later tests.
    far_set_budget(0);
    ASSERT_NE(editor_status.current_file, nullptr);
    EXPECT_GT(editor_status.current_file->line_count, 0);
    EXPECT_LT(editor_status.current_file->line_count, 3000);
}

TEST_F(OpenFile, CommandLineWalkExpandsPatterns) {
    mkdir("src", 0755);
    for (const char* name : {"src/b.h", "src/a.h", "src/c.c", "x.c", "y.c", "README"})
        write_file(name, "text\n");
    std::vector<std::string> opened =
        opened_by_walk({"src/*.h", "*.c", "nothing*.q", "README", "new.txt"});
    // Matches come sorted, although b.h was written before a.h, and keep their directory prefix.
    // "*.c" does not reach down to src/c.c, a pattern without matches adds nothing, and a plain
    // name that does not exist opens as a new file.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"src/a.h", "src/b.h", "x.c", "y.c", "README", "new.txt"}));
}

// The walk asks for TEXT_MODE, yet the extensions exe and com, in either case, turn a file binary.
TEST_F(OpenFile, ProgramsAreOpenedAsBinary) {
    write_file("tool.EXE", std::string(100, 'z'));
    write_file("cmd.com", std::string(10, 'z'));
    write_file("notes.txt", "text\n");
    editor_status.record_length = 32;
    opened_by_walk({"tool.EXE", "cmd.com", "notes.txt"});
    std::vector<int> modes;
    for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        modes.push_back(f->eol_mode);
    EXPECT_EQ(modes, (std::vector<int>{EOL_BINARY, EOL_BINARY, EOL_LF}));
    // Three full records take 96 bytes and the remaining 4 bytes form a fourth, shorter line.
    EXPECT_EQ(editor_status.file_list->line_count, 4); // 100 bytes in records of 32
}
