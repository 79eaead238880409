// DOS file services: attributes over permission bits, wild-card searches, the current
// directory, and the critical-error flag that stops them all.
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/directory_search.hpp"
#include "editor/text/file_attributes.hpp"
#include "platform/files.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every name a search finds, in order, joined by blanks.
std::string found(const char* pattern, int16_t attributes) {
    std::string names;
    // find_next is given nothing but this buffer, so a search goes on from what find_first left
    // there and both calls need the same one.
    char* buffer = editor_status.find_data;
    // Any nonzero result ends the loop, be it no match, a missing directory or the end of the
    // names. An empty string therefore does not tell why, and the codes are checked separately
    // below.
    for (int16_t r = find_first(buffer, pattern, attributes); r == 0; r = find_next(buffer)) {
        if (!names.empty())
            names += ' ';
        names += buffer + FOUND_NAME;
    }
    return names;
}
} // namespace

class FileServices : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        critical_error.failed = 0;
    }
    // The flag is global and makes the services refuse, so it must not stay set for a later test.
    void TearDown() override { critical_error.failed = 0; }
    ScratchDir dir;
};

// The matcher only compares strings, so no scratch directory is needed. The cases fix these rules:
// "*.*" and "README.*" also take a name without a dot, "*." takes only such names, "*" runs across
// dots, "?" before the dot stands for exactly one character ("?.c" refuses "ab.c", "a?.c" takes
// it), and case counts.
TEST(WildcardMatch, DosMeaning) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.c", true},
        {"*.c", "a.c", true},
        {"*.c", "a.h", false},
        {"*.c", "a.C", false},
        {"?.c", "ab.c", false},
        {"a?.c", "ab.c", true},
        {"README.*", "README", true},
        {"README.*", "README.md", true},
        {"*.", "Makefile", true},
        {"*.", "a.c", false},
        {"*", "x.y.z", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"", "", true},
        {"main.cpp", "main.cpp", true},
        {"main.cpp", "main.cp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FileServices, AttributesFollowThePermissionBits) {
    write_file("plain", "");
    write_file(".hidden", "");
    mkdir("sub", 0755);
    int16_t a = 0;
    ASSERT_EQ(get_attributes("plain", a), 0);
    EXPECT_EQ(a, ATTR_ARCHIVE);
    ASSERT_EQ(get_attributes(".hidden", a), 0);
    EXPECT_EQ(a, ATTR_ARCHIVE | ATTR_HIDDEN);
    ASSERT_EQ(get_attributes("sub", a), 0);
    EXPECT_EQ(a, ATTR_DIRECTORY);
    EXPECT_EQ(get_attributes("missing", a), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(get_attributes("*.c", a), DOS_PATH_NOT_FOUND); // a pattern, not a new file
    // Here the directory itself is missing, which gets another code than a missing name in a
    // directory that exists.
    EXPECT_EQ(get_attributes("nodir/x", a), DOS_PATH_NOT_FOUND);

    ASSERT_EQ(set_attributes("plain", ATTR_READ_ONLY), 0);
    struct stat st {};
    stat("plain", &st);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(get_attributes("plain", a), 0);
    // The archive attribute is reported although the call above set only read-only.
    EXPECT_EQ(a, ATTR_ARCHIVE | ATTR_READ_ONLY);
    ASSERT_EQ(set_attributes("plain", ATTR_ARCHIVE), 0);
    stat("plain", &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u); // the owner's write bit only, whatever the umask
    chmod("plain", 0440);
    // With no mask, a write bit given to everybody would show: 0440 | 0222 is 0662, while the
    // owner's bit alone gives 0640. The mask belongs to the whole process, so it is put back right
    // after the call.
    mode_t mask = umask(0);
    ASSERT_EQ(set_attributes("plain", ATTR_ARCHIVE), 0);
    umask(mask);
    stat("plain", &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // a group that could only read still can only read

    EXPECT_NE(set_attributes("plain", ATTR_SYSTEM), 0); // no system files here
    EXPECT_NE(set_attributes("plain", ATTR_HIDDEN), 0); // hiding would mean renaming
    EXPECT_NE(set_attributes(".hidden", ATTR_ARCHIVE), 0);
    // A dotted name is hidden already, so asking for that changes nothing and only the read-only
    // part is left to do.
    EXPECT_EQ(set_attributes(".hidden", ATTR_HIDDEN | ATTR_READ_ONLY), 0);
    EXPECT_NE(set_attributes("missing", 0), 0);
}

TEST_F(FileServices, SearchesFindMatchingFilesInOrder) {
    for (const char* name : {"b.c", "a.c", "a.h", "README", ".dot.c", "Z.C"})
        write_file(name, "x");
    mkdir("sub", 0755);
    mkdir("dir.c", 0755);
    write_file("sub/one.h", "1");
    write_file("sub/two.h", "2");
    EXPECT_EQ(found("*.c", 0x27), ".dot.c a.c b.c");
    EXPECT_EQ(found("*.c", 0x21), "a.c b.c"); // hidden files only when asked for
    // Names come in byte order, capitals before small letters. The directories sub and dir.c match
    // the pattern but are left out with this attribute value.
    EXPECT_EQ(found("*.*", 0x21), "README Z.C a.c a.h b.c");
    EXPECT_EQ(found("?.?", 0x21), "Z.C a.c a.h b.c");
    // 0x31 is 0x21 plus 0x10, and that bit lets directories in, "." and ".." among them; .dot.c
    // still stays out.
    EXPECT_EQ(found("*.*", 0x31), ". .. README Z.C a.c a.h b.c dir.c sub");
    // The path in the pattern chooses the directory, but the names found come back without it.
    EXPECT_EQ(found("sub/*.h", 0x27), "one.h two.h");
    EXPECT_EQ(found("*.x", 0x27), "");
    EXPECT_EQ(find_first(editor_status.find_data, "*.x", 0x27), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(find_first(editor_status.find_data, "nodir/*.c", 0x27), DOS_PATH_NOT_FOUND);

    // The transfer area holds the attribute and size of the name found.
    ASSERT_EQ(find_first(editor_status.find_data, "README", 0x27), 0);
    EXPECT_EQ(editor_status.find_data[21], ATTR_ARCHIVE);
    // README was written with the single character "x", hence a size of 1.
    EXPECT_EQ(editor_status.find_data[26], 1);
    // Running out after a match has a code of its own, unlike a first search that finds nothing.
    EXPECT_EQ(find_next(editor_status.find_data), DOS_NO_MORE_FILES);
}

TEST_F(FileServices, CurrentDirectory) {
    mkdir("inner", 0755);
    char before[4096];
    ASSERT_EQ(get_current_directory(0, before, sizeof before), 0);
    ASSERT_EQ(change_directory("inner"), 0);
    char after[4096];
    ASSERT_EQ(get_current_directory(0, after, sizeof after), 0);
    EXPECT_EQ(std::string(after), std::string(before) + "/inner");
    EXPECT_EQ(change_directory(".."), 0);
    EXPECT_EQ(change_directory("missing"), -1);
    EXPECT_EQ(get_current_directory(1, after, sizeof after), -1); // there are no drives
}

TEST_F(FileServices, CriticalErrorStopsEveryService) {
    write_file("plain", "");
    // The file exists and "." can be entered, so the -1 results below come from the flag and not
    // from the requests. They also differ from the DOS codes an ordinary failure gives.
    critical_error.failed = -1;
    int16_t a = 0;
    EXPECT_EQ(get_attributes("plain", a), -1);
    EXPECT_EQ(set_attributes("plain", ATTR_READ_ONLY), -1);
    EXPECT_EQ(find_first(editor_status.find_data, "*.*", 0x27), -1);
    char buffer[64];
    EXPECT_EQ(get_current_directory(0, buffer, sizeof buffer), -1);
    EXPECT_EQ(change_directory("."), -1);
    critical_error.failed = 0;
    ASSERT_EQ(get_attributes("plain", a), 0);
    EXPECT_EQ(a, ATTR_ARCHIVE); // the refused change was not made
}
