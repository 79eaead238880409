// Saving and loading when the system fails: each failing step of a save leaves the old file
// whole. These run with the fault shim preloaded (ctest's unit.faults); alone they skip.
#include "common/function_codes.hpp"
#include "editor/files/open_file.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/load_in_parts.hpp"
#include "editor/text/save_file.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/files.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {
bool shim_loaded() {
    return dlsym(RTLD_DEFAULT, "kwe_fault_shim_loaded") != nullptr;
}

struct Faults : ::testing::Test {
    void SetUp() override {
        if (!shim_loaded())
            GTEST_SKIP() << "needs the fault shim preloaded (ctest runs unit.faults)";
        reset_editor_state();
        critical_error.failed = 0;
        ASSERT_TRUE(use_test_keys("\"" + std::string(40, ' ') + "\""));
    }
    void TearDown() override {
        unsetenv("KWE_FAULTS");
        set_device_fault_hook(nullptr);
        critical_error.failed = 0;
    }
    ScratchDir dir;
};

// A file of about 200 KB, so that a save takes several writes.
FileInfo* big_file(const char* name) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back("new line " + std::to_string(i) + std::string(10, '.'));
    FileInfo* file = make_file(lines, name);
    file->eol_mode = EOL_LF;
    return file;
}

int answer = 3;
int hook_calls = 0;
int device_fault(int, int, const char*) {
    ++hook_calls;
    if (answer != 1)
        critical_error.failed = -1;
    return answer;
}
} // namespace

TEST_F(Faults, EveryFailingStepLeavesTheOldFile) {
    const std::string old_text = "the old text\n";
    struct Case {
        const char* faults;
        bool hard_link;
    } cases[] = {
        {"write:doc.txt:28", false},      // disk full at once
        {"write:doc.txt:5:70000", false}, // an I/O error part way
        {"fsync:doc.txt:5", false},       // the data never reached the disk
        {"close:doc.txt:5", false},       // the close reports a late error
        {"rename:doc.txt:18", false},     // the rename cannot be made
        {"open:doc.txt:28", false},       // no temporary file
        {"write:doc.txt:28", true},       // a hard link, written in place at the end
        {"write:doc.txt:5:70000", true},
    };
    for (const Case& c : cases) {
        unlink("doc.txt");
        unlink("other");
        write_file("doc.txt", old_text);
        if (c.hard_link) {
            ASSERT_EQ(link("doc.txt", "other"), 0);
        }
        FileInfo* file = big_file("doc.txt");
        WindowInfo* w = make_window(file);
        setenv("KWE_FAULTS", c.faults, 1);
        EXPECT_EQ(save_to_name(w, "doc.txt"), -1) << c.faults;
        unsetenv("KWE_FAULTS");
        EXPECT_EQ(read_file("doc.txt"), old_text) << c.faults;
        EXPECT_EQ(directory_listing(), c.hard_link ? "doc.txt other" : "doc.txt") << c.faults;
    }
}

// The complete copy is written whole; writing it into the link fails part way. The old bytes
// are put back from the copy made of them first; where that fails too (the sync), the file is
// damaged and the complete copy is found beside it as doc.txt.save.
TEST_F(Faults, FailingCopyIntoAHardLinkPutsTheOldTextBack) {
    std::string expected;
    for (int i = 0; i < 10000; ++i)
        expected += "new line " + std::to_string(i) + std::string(10, '.') + "\n";
    struct Case {
        const char* faults;
        bool damaged;
    } cases[] = {
        {"write:/doc.txt:5:1000", false},
        {"write:/doc.txt:5:70000:1", false},
        {"fsync:/doc.txt:5", true},
    };
    for (const Case& c : cases) {
        unlink("doc.txt");
        unlink("other");
        unlink("doc.txt.save");
        write_file("doc.txt", "old\n");
        ASSERT_EQ(link("doc.txt", "other"), 0);
        FileInfo* file = big_file("doc.txt");
        setenv("KWE_FAULTS", c.faults, 1);
        EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), -1) << c.faults;
        unsetenv("KWE_FAULTS");
        EXPECT_EQ(write_damaged_target(), c.damaged) << c.faults;
        if (c.damaged) {
            EXPECT_STREQ(kept_copy_name(), "doc.txt.save");
            EXPECT_EQ(read_file("doc.txt.save"), expected);
            EXPECT_EQ(directory_listing(), "doc.txt doc.txt.save other");
        } else {
            EXPECT_STREQ(kept_copy_name(), "") << c.faults;
            EXPECT_EQ(read_file("doc.txt"), "old\n") << c.faults;
            EXPECT_EQ(directory_listing(), "doc.txt other") << c.faults;
        }
    }
}

// Read step by step, or by parts at once (a big file): the error is met all the same.
TEST_F(Faults, ReadErrorsLoadNothing) {
    for (size_t size : {size_t{600000}, LOAD_IN_PARTS_FROM + 600000}) {
        write_file("input", std::string(size, 'x'));
        setenv("KWE_FAULTS", ("read:input:5:" + std::to_string(size / 2)).c_str(), 1);
        auto* file = new FileInfo{};
        int16_t mode = TEXT_MODE;
        EXPECT_EQ(load_file("input", file, mode, 0), -1) << size;
        free_file(file);
        critical_error.failed = 0;
    }
}

// kwecfg reads its configuration file through a stream: a failed read ends it as an error,
// not as the end of the file.
TEST_F(Faults, AFailedReadEndsAStreamWithAnError) {
    write_file("kwe.cfg", std::string(20000, 'x'));
    setenv("KWE_FAULTS", "read:kwe.cfg:5:10000", 1);
    FileReader reader;
    ASSERT_EQ(reader.open("kwe.cfg"), 0);
    std::FILE* stream = read_stream(reader);
    ASSERT_NE(stream, nullptr);
    size_t count = 0;
    while (std::getc(stream) != EOF)
        ++count;
    EXPECT_NE(std::ferror(stream), 0);
    EXPECT_LT(count, 20000u);
    std::fclose(stream);
}

TEST_F(Faults, DeviceFaultsAskTheHook) {
    write_file("doc.txt", "old\n");
    FileInfo* file = big_file("doc.txt");
    set_device_fault_hook(device_fault);

    answer = 1; // retry: the fault passes on the second try
    hook_calls = 0;
    setenv("KWE_FAULTS", "write:doc.txt:5:0:1", 1);
    EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), 0);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(read_file("doc.txt").substr(0, 11), "new line 0.");

    write_file("doc.txt", "old\n");
    answer = 3; // fail: the save gives up at once and removes its copy
    hook_calls = 0;
    setenv("KWE_FAULTS", "write:doc.txt:5", 1);
    EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), -1);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(critical_error.failed, -1);
    EXPECT_EQ(read_file("doc.txt"), "old\n");
    EXPECT_EQ(directory_listing(), "doc.txt");
    // ENOSPC is an ordinary failure: no dialog.
    critical_error.failed = 0;
    hook_calls = 0;
    setenv("KWE_FAULTS", "write:doc.txt:28", 1);
    EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), -1);
    EXPECT_EQ(hook_calls, 0);
}

namespace {
// A retry after a failed sync or close, where the system dropped what it could not write:
// the hook cuts the failing copy short before answering retry.
int drop_and_retry(int, int, const char* path) {
    ++hook_calls;
    if (path != nullptr)
        truncate(path, 100);
    return 1;
}
} // namespace

TEST_F(Faults, RetryAfterASyncOrCloseFaultWritesEverythingAgain) {
    std::string expected;
    for (int i = 0; i < 10000; ++i)
        expected += "new line " + std::to_string(i) + std::string(10, '.') + "\n";
    for (const char* fault : {"fsync:doc.txt:5:0:1", "close:doc.txt:5:0:1"}) {
        SCOPED_TRACE(fault);
        write_file("doc.txt", "old\n");
        FileInfo* file = big_file("doc.txt");
        set_device_fault_hook(drop_and_retry);
        hook_calls = 0;
        setenv("KWE_FAULTS", fault, 1);
        EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), 0);
        EXPECT_EQ(hook_calls, 1);
        EXPECT_EQ(read_file("doc.txt"), expected);
        EXPECT_EQ(directory_listing(), "doc.txt"); // the first copy went
    }
}

// Quit on the temporary file's fault makes no further call: no writing in place instead.
TEST_F(Faults, QuitOnTheTemporaryFileWritesNothingInPlace) {
    write_file("doc.txt", "old\n");
    FileInfo* file = big_file("doc.txt");
    set_device_fault_hook(device_fault);
    answer = 3;
    hook_calls = 0;
    setenv("KWE_FAULTS", "open:.doc.txt.:30", 1); // EROFS, the temporary file only
    EXPECT_EQ(write_lines("doc.txt", 0, file, 1, file->line_count, 0), -1);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(read_file("doc.txt"), "old\n");
    EXPECT_EQ(directory_listing(), "doc.txt");
}

TEST_F(Faults, BlockToFileLeavesTheTargetAsItWasWhenWritingFails) {
    const std::string old_text = "the old text\n";
    struct Case {
        const char* faults;
        const char* answer; // o replaces, a appends
        const char* message;
    } cases[] = {
        {"write:out.txt:28", "o", "could not write block"},
        {"write:out.txt:5:70000", "o", "could not write block"},
        {"fsync:out.txt:5", "o", "could not write block"},
        {"rename:out.txt:18", "o", "could not write block"},
        {"write:out.txt:28", "a", "could not append block"},
        {"write:out.txt:5:70000", "a", "could not append block"},
        {"fsync:out.txt:5", "a", "could not append block"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        write_file("out.txt", old_text);
        FileInfo* file = big_file("doc.txt");
        WindowInfo* w = make_window(file);
        editor_status.block_marked = 1;
        editor_status.marked_file = file;
        file->block_type = LINE;
        file->block_begin_line = 1;
        file->block_end_line = file->line_count;
        ASSERT_TRUE(use_test_keys(std::string("\"out.txt\" enter \"") + c.answer + "\" enter"));
        setenv("KWE_FAULTS", c.faults, 1);
        EXPECT_EQ(run_command(w, BLOCK_TO_FILE), -1) << c.faults << " " << c.answer;
        unsetenv("KWE_FAULTS");
        EXPECT_TRUE(read_file("out.txt") == old_text) << c.faults << " " << c.answer;
        EXPECT_EQ(directory_listing(), "out.txt") << c.faults << " " << c.answer;
    }
}
