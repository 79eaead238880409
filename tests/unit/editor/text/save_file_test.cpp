// Saving files: the line writer in each mode and block kind, the safe replace, backups,
// emergency copies.
#include "editor/files/emergency_save.hpp"
#include "editor/files/open_file.hpp"
#include "editor/files/save.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/backup.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/save_file.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/backup_copy.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
mode_t permissions(const std::string& name) {
    struct stat st {};
    stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

struct stat status_of(const std::string& name) {
    struct stat st {};
    stat(name.c_str(), &st);
    return st;
}

// Opens name as the editor does and changes its first character to upper case, as a typed
// character stored on leaving the line would.
WindowInfo* open_and_change(const char* name) {
    if (create_file(name, TEXT_MODE, 0) != 0)
        return nullptr;
    FileInfo* file = editor_status.current_file;
    WindowInfo* w = make_window(file);
    file->first_line->text()[0] = static_cast<char>(std::toupper(file->first_line->text()[0]));
    file->first_line->set_dirty(1);
    file->modified = 1;
    return w;
}
} // namespace

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        ASSERT_TRUE(use_test_keys("\"" + std::string(40, ' ') + "\""));
    }
    ScratchDir dir;
};

TEST_F(SaveFile, EachLineEndModeByteForByte) {
    struct Case {
        const char* name;
        int16_t eol_mode;
        int16_t control_z;
        std::vector<std::string> lines;
        std::string bytes;
    } cases[] = {
        {"CR LF", EOL_CRLF, 0, {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"CR LF, Ctrl-Z", EOL_CRLF, 1, {"a", "b"}, "a\r\nb\r\n\x1a"},
        {"LF", EOL_LF, 0, {"a", "b"}, "a\nb\n"},
        {"LF, Ctrl-Z", EOL_LF, 1, {"a", "b"}, "a\nb\n\x1a"},
        {"last line ends in Ctrl-Z", EOL_CRLF, 1, {"a", "end\x1a"}, "a\r\nend\x1a"},
        {"Ctrl-Z inside", EOL_LF, 0, {"\x1a", "b"}, "\x1a\nb\n"},
        {"binary, Ctrl-Z asked", EOL_BINARY, 1, {"ab", "\r\n", "\x1a"}, "ab\r\n\x1a"},
        {"empty file", EOL_LF, 0, {}, ""},
        {"empty file, Ctrl-Z", EOL_LF, 1, {}, "\x1a"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.ControlZ = c.control_z;
        FileInfo* file = make_file(c.lines);
        file->eol_mode = c.eol_mode;
        ASSERT_EQ(write_lines("out", 0, file, 1, file->line_count, 0), 0) << c.name;
        EXPECT_EQ(read_file("out"), c.bytes) << c.name;
    }
}

TEST_F(SaveFile, LoadedFilesSaveAsTheyWere) {
    for (const std::string& bytes :
         {std::string("a\r\nb\r\n"), std::string("a\nb\n\tc  \n"), std::string("x\0y\n", 4)}) {
        write_file("in", bytes);
        FileInfo* file = make_file({});
        free_file_text(file); // load_file gives the file its own sentinels
        int16_t mode = TEXT_MODE;
        ASSERT_EQ(load_file("in", file, mode, 0), 0);
        file->eol_mode = mode;
        ASSERT_EQ(write_lines("in", 0, file, 1, file->line_count, 0), 0);
        EXPECT_EQ(read_file("in"), bytes);
    }
}

TEST_F(SaveFile, BlockKinds) {
    FileInfo* file = make_file({"0123456789", "abc", "ABCDEFGHIJ"});
    file->eol_mode = EOL_LF;
    editor_status.marked_file = file;
    file->block_begin_col = 2;
    file->block_end_col = 5;
    struct Case {
        int16_t kind;
        int32_t from, to;
        std::string bytes;
    } cases[] = {
        {BOX, 1, 3, "2345\nc   \nCDEF\n"},
        {LINE, 2, 3, "abc\nABCDEFGHIJ\n"},
        {STREAM, 1, 3, "23456789\nabc\nABCDEF\n"},
        {STREAM, 2, 2, "c   \n"}, // one line: a box
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write_lines("block", 0, file, c.from, c.to, c.kind), 0);
        EXPECT_EQ(read_file("block"), c.bytes) << c.kind;
    }
    ASSERT_EQ(write_lines("block", 1, file, 2, 2, LINE), 0);
    EXPECT_EQ(read_file("block"), "c   \nabc\n");
    editor_status.marked_file = nullptr;
    EXPECT_EQ(write_lines("none", 0, file, 1, 1, LINE), -1);
    EXPECT_FALSE(file_present("none"));
}

TEST_F(SaveFile, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
    write_file("note.txt", "old\n");
    chmod("note.txt", 0640);
    FileInfo* file = make_file({"new"}, "note.txt");
    file->eol_mode = EOL_LF;
    ASSERT_EQ(write_lines("note.txt", 0, file, 1, 1, 0), 0);
    EXPECT_EQ(read_file("note.txt"), "new\n");
    EXPECT_EQ(permissions("note.txt"), 0640u);
    EXPECT_EQ(directory_listing(), "note.txt");
}

TEST_F(SaveFile, LinksAreKept) {
    write_file("target", "old\n");
    ASSERT_EQ(symlink("target", "soft"), 0);
    ASSERT_EQ(link("target", "hard"), 0);
    FileInfo* file = make_file({"via soft"});
    file->eol_mode = EOL_LF;
    ASSERT_EQ(write_lines("soft", 0, file, 1, 1, 0), 0);
    char buffer[64] = {};
    ASSERT_GT(readlink("soft", buffer, sizeof buffer - 1), 0);
    EXPECT_STREQ(buffer, "target");
    EXPECT_EQ(read_file("target"), "via soft\n");
    EXPECT_EQ(read_file("hard"), "via soft\n"); // the hard link was written in place

    FileInfo* other = make_file({"via hard"});
    other->eol_mode = EOL_LF;
    ASSERT_EQ(write_lines("hard", 0, other, 1, 1, 0), 0);
    EXPECT_EQ(read_file("target"), "via hard\n");
    EXPECT_EQ(directory_listing(), "hard soft target");
}

TEST_F(SaveFile, FailedWritesLeaveTheOldFile) {
    write_file("locked", "keep me\n");
    chmod("locked", 0444);
    FileInfo* file = make_file({"new"});
    EXPECT_EQ(write_lines("locked", 0, file, 1, 1, 0), -1);
    EXPECT_EQ(write_lines("locked", 1, file, 1, 1, 0), -1); // nor appended to
    EXPECT_EQ(read_file("locked"), "keep me\n");
    EXPECT_EQ(write_lines("/dev/full", 0, file, 1, 1, 0), -1);
    EXPECT_EQ(write_lines("no-dir/file", 0, file, 1, 1, 0), -1);
    EXPECT_EQ(write_lines(".", 0, file, 1, 1, 0), -1);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(write_lines("pipe", 0, file, 1, 1, 0), -1); // no reader: refused, not waited for
    unlink("pipe");
    EXPECT_EQ(directory_listing(), "locked");
}

// The save tells what it met; a backup that met a failure is not tried again.
TEST_F(SaveFile, TheSaveTellsWhatItMet) {
    FileInfo* file = make_file({"new"}, "doc");
    file->eol_mode = EOL_LF;
    EXPECT_EQ(save_file(file, "doc"), SAVED);
    EXPECT_EQ(read_file("doc"), "new\n");
    EXPECT_EQ(save_file(file, "no-dir/doc"), SAVE_NOT_WRITTEN);
    EXPECT_EQ(directory_listing(), "doc");

    WindowInfo* w = make_window(file);
    std::strcpy(file->backup_name, "no-dir/doc.bak");
    file->backed_up = BACKUP_DUE;
    file->modified = 1;
    EXPECT_TRUE(backup_due(file));
    EXPECT_EQ(make_backup(w), SAVE_NOT_WRITTEN);
    EXPECT_EQ(file->backed_up, BACKUP_FAILED);
    EXPECT_EQ(make_backup(w), SAVED); // done without from now on

    // A file loaded in part whose file changed since: its unloaded rest is gone.
    write_file("big.txt", std::string(40000, 'x') + "\n" + std::string(40000, 'y') + "\n");
    FileInfo* big = make_file({}, "big.txt");
    free_file_text(big);
    int16_t mode = TEXT_MODE;
    far_set_budget(50000);
    ASSERT_EQ(load_file("big.txt", big, mode, 0), 1);
    far_set_budget(0);
    big->eol_mode = mode;
    write_file("big.txt", "changed\n");
    EXPECT_EQ(save_file(big, "big.txt"), SAVE_PART_CHANGED);
    EXPECT_EQ(read_file("big.txt"), "changed\n");
}

TEST_F(SaveFile, SaveWritesOnlyAModifiedFile) {
    write_file("doc", "a\n");
    FileInfo* file = make_file({"a", "b"}, "doc");
    file->eol_mode = EOL_LF;
    WindowInfo* w = make_window(file);
    unlink("doc");
    ASSERT_EQ(Save(w), 0);
    EXPECT_FALSE(file_present("doc")); // nothing to save: the disk is not touched

    file->modified = 1;
    file->new_file = 1;
    line_at(file, 2)->set_dirty(1);
    ASSERT_EQ(Save(w), 0);
    EXPECT_EQ(read_file("doc"), "a\nb\n");
    EXPECT_EQ(file->modified, 0);
    EXPECT_EQ(file->new_file, 0);
    EXPECT_EQ(line_at(file, 2)->dirty(), 0);
    EXPECT_EQ(file->display_state, REPAINT_ALL);
}

TEST_F(SaveFile, BackupNames) {
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {
        {"NOTES", "NOTES.bak"},
        {"REPORT.TXT", "REPORT.bak"},
        {"dir.x/README", "dir.x/README.bak"},
        {"/abs/dir/a.b.c", "/abs/dir/a.b.bak"},
        {".profile", ".profile.bak"},
        {"dir/.config.old", "dir/.config.bak"},
        {"name.", "name.bak"},
    };
    for (const Case& c : cases) {
        FileInfo* file = make_file({}, c.name);
        file->backed_up = 0;
        make_backup_name(file);
        EXPECT_STREQ(file->backup_name, c.backup) << c.name;
        EXPECT_EQ(file->backed_up, 0);
    }
    FileInfo* fresh = make_file({}, "fresh.txt");
    fresh->backed_up = 0;
    fresh->new_file = 1;
    make_backup_name(fresh);
    EXPECT_EQ(fresh->backed_up, 1);
}

TEST_F(SaveFile, BackupIsWrittenOnceFromTheStoredLines) {
    write_file("prog.c", "one\ntwo\n");
    FileInfo* file = make_file({"one", "two"}, "prog.c");
    file->eol_mode = EOL_LF;
    file->backed_up = 0;
    make_backup_name(file);
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    editor_status.line_buffer[0] = 'O';
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_FALSE(file_present("prog.bak")); // not modified yet
    file->modified = 1;
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_EQ(read_file("prog.bak"), "one\ntwo\n");
    EXPECT_EQ(file->backed_up, 1);
    EXPECT_EQ(editor_status.buffer_loaded, 1); // the line being edited survives
    EXPECT_EQ(editor_status.line_buffer[0], 'O');
    unlink("prog.bak");
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_FALSE(file_present("prog.bak"));
}

// A file unchanged since it was loaded gives its backup its own bytes, in a file of its own,
// so that a program writing the file in place afterwards leaves the backup alone. A backup
// left linked by an earlier session is replaced; so is a link planted at the backup's name,
// which is not followed.
TEST_F(SaveFile, AnUnchangedFileGivesItsBackupItsOwnBytes) {
    enum Before { NO_BACKUP, LINKED_BEFORE, PLANTED_LINK };
    for (Before before : {NO_BACKUP, LINKED_BEFORE, PLANTED_LINK}) {
        write_file("prog.c", "one\r\ntwo\r\n");
        write_file("victim", "keep\n");
        unlink("prog.bak");
        if (before == LINKED_BEFORE) {
            ASSERT_EQ(link("prog.c", "prog.bak"), 0);
        } else if (before == PLANTED_LINK) {
            ASSERT_EQ(symlink("victim", "prog.bak"), 0);
        }
        WindowInfo* w = open_and_change("prog.c");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(make_backup(w), 0);
        EXPECT_NE(status_of("prog.bak").st_ino, status_of("prog.c").st_ino) << before;
        EXPECT_EQ(read_file("prog.bak"), "one\r\ntwo\r\n") << before;
        ASSERT_EQ(Save(w), 0);
        EXPECT_EQ(read_file("prog.c"), "One\r\ntwo\r\n");
        EXPECT_EQ(read_file("prog.bak"), "one\r\ntwo\r\n");
        EXPECT_EQ(read_file("victim"), "keep\n");
        EXPECT_EQ(status_of("prog.c").st_nlink, 1u);
        EXPECT_EQ(status_of("prog.bak").st_nlink, 1u);
        EXPECT_EQ(directory_listing(), "prog.bak prog.c victim");
        reset_editor_state();
    }
}

// A big file's backup is a link of it at first, made a copy of its own by a thread: a save
// right after the first change stops that thread (the rename leaves the old file to the
// link), and once the thread is done a program writing the file in place leaves the backup
// alone. A file a save writes in place gets its copy at once.
TEST_F(SaveFile, ABigFileIsCopiedForItsBackupOnAThread) {
    std::string text;
    while (text.size() < static_cast<size_t>(BACKUP_ON_THREAD_FROM) + 100)
        text += "a line of the big file as it was loaded\n";
    write_file("big.c", text);
    WindowInfo* w = open_and_change("big.c");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_EQ(read_file("big.bak"), text);
    ASSERT_EQ(Save(w), 0);
    EXPECT_EQ(read_file("big.bak"), text);
    EXPECT_EQ(read_file("big.c")[0], 'A');
    EXPECT_EQ(directory_listing(), "big.bak big.c");

    reset_editor_state();
    unlink("big.bak");
    write_file("big.c", text);
    w = open_and_change("big.c");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(make_backup(w), 0);
    for (int i = 0; i < 2000 && status_of("big.bak").st_ino == status_of("big.c").st_ino; ++i)
        usleep(10000);
    ASSERT_NE(status_of("big.bak").st_ino, status_of("big.c").st_ino) << "no copy in 20 s";
    FILE* other = fopen("big.c", "r+");
    ASSERT_NE(other, nullptr);
    fputs("written over by another program", other);
    fclose(other);
    EXPECT_EQ(read_file("big.bak"), text);
    EXPECT_EQ(directory_listing(), "big.bak big.c");

    reset_editor_state();
    unlink("big.bak");
    write_file("big.c", text);
    ASSERT_EQ(link("big.c", "other"), 0);
    w = open_and_change("big.c");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_NE(status_of("big.bak").st_ino, status_of("big.c").st_ino);
    EXPECT_EQ(read_file("big.bak"), text);
}

// Where the file is not as loaded the backup is a copy of the lines as stored; where a save
// would write it in place, a copy of its bytes; and the file's other links follow the save.
TEST_F(SaveFile, AChangedOrSharedFileGetsACopyAsItsBackup) {
    write_file("changed", "old text\n");
    WindowInfo* w = open_and_change("changed");
    ASSERT_NE(w, nullptr);
    write_file("changed", "changed by another program\n");
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_EQ(read_file("changed.bak"), "Old text\n");
    EXPECT_NE(status_of("changed.bak").st_ino, status_of("changed").st_ino);

    reset_editor_state();
    write_file("shared", "old text\n");
    ASSERT_EQ(link("shared", "other"), 0);
    w = open_and_change("shared");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(make_backup(w), 0);
    EXPECT_EQ(status_of("shared.bak").st_nlink, 1u);
    ASSERT_EQ(Save(w), 0);
    EXPECT_EQ(read_file("other"), "Old text\n");
    EXPECT_EQ(read_file("shared.bak"), "old text\n");
}

// A save that must write in place first gives a backup that is a link of the file a copy of
// its own, or writing in place would change the backup with it.
TEST_F(SaveFile, WritingInPlaceLeavesALinkedBackupAsItWas) {
    write_file("doc", "old\n");
    ASSERT_EQ(link("doc", "doc.bak"), 0);
    ASSERT_EQ(link("doc", "other"), 0); // a link a rename would break
    FileInfo* file = make_file({"new"}, "doc");
    file->eol_mode = EOL_LF;
    make_backup_name(file);
    ASSERT_EQ(write_lines("doc", 0, file, 1, 1, 0), 0);
    EXPECT_EQ(read_file("doc"), "new\n");
    EXPECT_EQ(read_file("other"), "new\n");
    EXPECT_EQ(read_file("doc.bak"), "old\n");
    EXPECT_EQ(directory_listing(), "doc doc.bak other");
}

TEST_F(SaveFile, EmergencyCopiesBesideModifiedFiles) {
    write_file("a.txt", "original a\n");
    write_file("b.txt", "original b\n");
    FileInfo* a = make_file({"edited", "a"}, "a.txt");
    a->eol_mode = EOL_LF;
    a->modified = 1;
    FileInfo* b = make_file({"b"}, "b.txt");
    b->eol_mode = EOL_LF;
    WindowInfo* w = make_window(a);
    load_line(w->current_line);
    editor_status.line_buffer[0] = 'E';
    emergency_save();
    EXPECT_EQ(read_file("a.txt.save"), "Edited\na\n");
    EXPECT_EQ(read_file("a.txt"), "original a\n");
    EXPECT_FALSE(file_present("b.txt.save"));
    (void)b;
}

TEST_F(SaveFile, AFileLoadedInPartKeepsItsRestWhenSaved) {
    std::string rest;
    for (int i = 0; i < 3000; ++i)
        rest += "line " + std::to_string(i) + "\r\n";
    write_file("big.txt", "first\r\n" + rest + "\x1a");
    mode_settings.ControlZ = 1;
    FileInfo* file = make_file({}, "big.txt");
    free_file_text(file); // load_file gives the file its own sentinels
    int16_t mode = TEXT_MODE;
    far_set_budget(30000);
    ASSERT_EQ(load_file("big.txt", file, mode, 0), 1);
    far_set_budget(0);
    file->eol_mode = mode;
    ASSERT_EQ(file->loaded_in_part, 1);
    ASSERT_LT(file->line_count, 3001);
    LineNode* first = file->first_line;
    first->text()[0] = 'F';
    ASSERT_EQ(write_lines("big.txt", 0, file, 1, file->line_count, 0), 0);
    EXPECT_EQ(read_file("big.txt"), "First\r\n" + rest + "\x1a");
    // Saved again after the first line got longer: the rest moved and is found again.
    int16_t status = 0;
    far_free(first->text());
    first->set_text(static_cast<char*>(far_alloc(7, status)));
    std::memcpy(first->text(), "FIRST!!", 7);
    first->set_length(7);
    ASSERT_EQ(write_lines("big.txt", 0, file, 1, file->line_count, 0), 0);
    EXPECT_EQ(read_file("big.txt"), "FIRST!!\r\n" + rest + "\x1a");
    ASSERT_EQ(write_lines("copy.txt", 0, file, 1, file->line_count, 0), 0);
    EXPECT_EQ(read_file("copy.txt"), read_file("big.txt"));
    // A part of the file is only that part.
    ASSERT_EQ(write_lines("part.txt", 0, file, 1, 1, 0), 0);
    EXPECT_EQ(read_file("part.txt"), "FIRST!!\r\n\x1a");
}
