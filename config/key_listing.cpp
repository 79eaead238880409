// The key map printed to a file or the printer.
#include "config/key_listing.hpp"

#include "config/executable_image.hpp"
#include "config/screen_keys.hpp"
#include "platform/console.hpp"
#include "platform/file_writer.hpp"
#include "platform/plain_key.hpp"
#include "platform/printer.hpp"
#include "platform/teletype.hpp"
#include "platform/video.hpp"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {
// Sends the key map, one line from key_listing_line per key, to a named file or to the printer.
// Both routes save the screen beneath a box before drawing it, so every return after a successful
// save_area must pass restore_area. The file is committed only once all lines are written, whereas
// printer lines go out one by one and an interrupted job leaves a partial listing.
constexpr int LINE_ROOM = 96;
constexpr int FILE_BOX_COL = 14;
constexpr int FILE_BOX_ROW = 10;
constexpr int FILE_BOX_WIDTH = 52;
constexpr int PRINT_BOX_COL = 20;
constexpr int PRINT_BOX_WIDTH = 42;
constexpr int BOX_HEIGHT = 5;
constexpr int TEXT_ROW = FILE_BOX_ROW + 2;
constexpr int NAME_ROOM = 4096;
constexpr char FORM_FEED = 12;

bool break_pressed() {
    return console().poll_break();
}

void show_in_file_box(const char* text) {
    // Blanks columns 15 to 64 and spares the borders at 14 and 65. A text therefore has room for
    // 50 characters, which the refusal naming kwe and kwecfg uses up exactly.
    for (int col = FILE_BOX_COL + 1; col < FILE_BOX_COL + FILE_BOX_WIDTH - 1; ++col)
        put_char(' ', col, TEXT_ROW, PLAIN_ATTRIBUTE);
    put_text(text, TEXT_ROW, FILE_BOX_COL + 1, PLAIN_ATTRIBUTE);
}

// The listing never takes the place of kwe being configured or of kwecfg itself, under
// whatever name: a text file there would replace the program.
bool is_a_program_of_ours(const char* name) {
    struct stat target, program;
    if (::stat(name, &target) != 0)
        return false;
    // stat follows symbolic links, and device plus inode identify a file, so symbolic and hard
    // links to either program match too.
    for (const char* path : {exe_file().path().c_str(), "/proc/self/exe"})
        if (::stat(path, &program) == 0 && program.st_dev == target.st_dev &&
            program.st_ino == target.st_ino)
            return true;
    return false;
}

// Asks y or n; true for y.
bool overwrite_confirmed() {
    show_in_file_box("OK to overwrite exiting file (y/n)?");
    set_cursor(52, TEXT_ROW);
    // Keys other than y and n are ignored, ESC included.
    for (;;) {
        int key = read_key();
        if (key == 'y' || key == 'Y')
            return true;
        if (key == 'n' || key == 'N')
            return false;
    }
}
} // namespace

int write_key_listing(const char* path, const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]) {
    FileWriter writer;
    if (writer.open(path, false) != 0)
        return -1;
    char line[LINE_ROOM];
    for (const KeyDescription& key : keys) {
        int length = key_listing_line(key, line, sizeof line);
        if (!writer.write(line, static_cast<std::size_t>(length))) {
            writer.abandon();
            return -1;
        }
    }
    return writer.commit() == 0 ? 0 : -1;
}

void print_keys_to_file(const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]) {
    if (!save_area(FILE_BOX_COL, FILE_BOX_ROW, FILE_BOX_WIDTH, BOX_HEIGHT))
        return;
    draw_box(FILE_BOX_COL, FILE_BOX_ROW, FILE_BOX_WIDTH, BOX_HEIGHT, PLAIN_ATTRIBUTE);
    put_text(" File name for key def's : ", TEXT_ROW, FILE_BOX_COL + 1, PLAIN_ATTRIBUTE);
    // The prompt starts at column 15 and has 27 characters, so typing begins right behind it at
    // 42.
    set_cursor(42, TEXT_ROW);
    static char name[NAME_ROOM];
    teletype_read_line(name, sizeof name);
    struct stat st;
    if (is_a_program_of_ours(name)) {
        show_in_file_box("That is kwe or kwecfg.  Press any key to continue.");
        read_key();
        restore_area();
        return;
    }
    // lstat also finds a symbolic link whose target is missing, so that name needs a confirmation
    // too. A new name skips the question; an n leaves go false and nothing is written.
    bool go = ::lstat(name, &st) != 0 || overwrite_confirmed();
    if (go && write_key_listing(name, keys) != 0) {
        show_in_file_box("Cannot open file.  Press any key to contine.");
        read_key();
    }
    restore_area();
}

void print_keys_to_printer(const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]) {
    PrintJob job;
    // Comes before the box is drawn, so without a printer the screen stays as it was.
    if (job.prepare() != 0)
        return; // no printer: nothing happens
    if (!save_area(PRINT_BOX_COL, FILE_BOX_ROW, PRINT_BOX_WIDTH, BOX_HEIGHT))
        return;
    draw_box(PRINT_BOX_COL, FILE_BOX_ROW, PRINT_BOX_WIDTH, BOX_HEIGHT, PLAIN_ATTRIBUTE);
    put_text(" Printing line       Press ESC to quit. ", TEXT_ROW, PRINT_BOX_COL + 1,
             PLAIN_ATTRIBUTE);
    set_cursor(HIDDEN_CURSOR, HIDDEN_CURSOR);
    char line[LINE_ROOM];
    bool printing = true;
    for (int i = 0; i < KEY_DESCRIPTION_COUNT && printing; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%d", i + 1);
        // Column 36 lies one blank after "Printing line". The numbers run from 1 to 233 and never
        // get shorter, so each covers the one before without erasing.
        put_text(number, TEXT_ROW, 36, PLAIN_ATTRIBUTE);
        console().flush();
        int length = key_listing_line(keys[i], line, sizeof line);
        printing = job.write(line, static_cast<std::size_t>(length), break_pressed);
        // key_available keeps read_key from waiting; a key other than ESC is read and dropped. ESC
        // leaves printing true, so the form feed below still goes out, while a failed job.write
        // skips it.
        if (console().key_available() && read_key() == screen_key::ESC)
            break;
    }
    if (printing) // the lines sent so far still get their form feed
        job.write(&FORM_FEED, 1, break_pressed);
    job.finish(break_pressed);
    restore_area();
}
