// Device faults as the critical-error dialog shows them: the table from a system error to the
// record, and the dialog's rows, answers and the screen it puts back.
#include "editor/display/video.hpp"
#include "editor/input/critical_error_dialog.hpp"
#include "editor/state/critical_error.hpp"
#include "platform/files.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(FaultTable, SystemErrorsAsTheDialogShowsThem) {
    // The two kinds of path decide the last columns: a character device gives its own name and the
    // drive "N/A", an ordinary file gives an empty device name and "/proc". Operation 1 is a write
    // and 0 a read, which is why EIO appears with both 10/29 and 11/30. In these rows extended is
    // code plus 19, except for the refused permissions, which pair 12 with 5.
    struct Case {
        int error_number;
        int operation;
        const char* path;
        int code, extended, error_class, locus, char_device;
        const char* device_name;
        const char* drive;
    } cases[] = {
        {EROFS, 1, "/proc/self/status", 0, 19, 11, LOCUS_BLOCK, 0, "", "/proc"},
        {ENOMEDIUM, 0, "/proc/self/status", 2, 21, 2, LOCUS_BLOCK, 0, "", "/proc"},
        {EMEDIUMTYPE, 0, "/proc/self/status", 7, 26, 11, LOCUS_BLOCK, 0, "", "/proc"},
        {ENXIO, 0, "/proc/self/status", 1, 20, 5, LOCUS_BLOCK, 0, "", "/proc"},
        {ENODEV, 1, "/dev/null", 1, 20, 5, LOCUS_SERIAL, 1, "null", "N/A"},
        {EIO, 0, "/proc/self/status", 11, 30, 5, LOCUS_BLOCK, 0, "", "/proc"},
        {EIO, 1, "/proc/self/status", 10, 29, 5, LOCUS_BLOCK, 0, "", "/proc"},
        {EIO, 1, "/dev/null", 10, 29, 5, LOCUS_SERIAL, 1, "null", "N/A"},
        {ENOSPC, 1, "/dev/full", 10, 29, 1, LOCUS_SERIAL, 1, "full", "N/A"},
        {EACCES, 1, "/dev/null", 12, 5, 3, LOCUS_SERIAL, 1, "null", "N/A"},
        {EPERM, 0, "/dev/null", 12, 5, 3, LOCUS_SERIAL, 1, "null", "N/A"},
        // A fault outside the table (a refused sync) is a fault of the hardware.
        {EIO, 1, "/dev/urandom", 10, 29, 5, LOCUS_SERIAL, 1, "urandom", "N/A"},
        {EINVAL, 1, "/proc/self/status", 10, 29, 5, LOCUS_BLOCK, 0, "", "/proc"},
    };
    for (const Case& c : cases) {
        // Every row runs through the same checks, so the trace tells which error and path a
        // failure belongs to.
        SCOPED_TRACE(testing::Message() << c.error_number << " " << c.path);
        CriticalError record{};
        record.failed = -1;
        describe_device_fault(record, c.error_number, c.operation, c.path);
        EXPECT_EQ(record.failed, -1); // the hook's answer decides that, not the table
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.operation, c.operation);
        // The numeric drive stays 0 in every row; the place of the fault is told by drive_text.
        EXPECT_EQ(record.drive, 0);
        EXPECT_EQ(record.extended, c.extended);
        EXPECT_EQ(record.error_class, c.error_class);
        EXPECT_EQ(record.locus, c.locus);
        EXPECT_EQ(record.char_device, c.char_device);
        EXPECT_STREQ(record.device_name, c.device_name);
        EXPECT_STREQ(record.drive_text, c.drive);
    }
}

// The second argument says whether the error came from a device. It matters only for the middle
// group: the first is a fault even without it, the last is none even with it.
TEST(FaultTable, OnlyDeviceErrorsAreFaults) {
    for (int e : {EIO, EROFS, ENXIO, ENODEV, ENOMEDIUM, EMEDIUMTYPE})
        EXPECT_TRUE(is_device_fault(e, false)) << e;
    for (int e : {ENOSPC, EACCES, EPERM}) {
        EXPECT_FALSE(is_device_fault(e, false)) << e; // a full disk, a permission
        EXPECT_TRUE(is_device_fault(e, true)) << e;   // the same from a device
    }
    for (int e : {ENOENT, EEXIST, EISDIR, ENOTDIR, EDQUOT})
        EXPECT_FALSE(is_device_fault(e, true)) << e;
}

// Three outcomes: a known code gives its text, a gap inside the table (37, 79) gives the number
// itself, and a code outside 0 to 88 gives the text of code 0.
TEST(FaultTable, ExtendedCodes) {
    EXPECT_STREQ(extended_error_text(0), "Brumo has no idea what this error is");
    EXPECT_STREQ(extended_error_text(33), "File-lock voilation");
    EXPECT_STREQ(extended_error_text(37), "37");
    EXPECT_STREQ(extended_error_text(50), "Unsupported network request");
    EXPECT_STREQ(extended_error_text(72), "Print or disk redirection is paused");
    EXPECT_STREQ(extended_error_text(79), "79");
    EXPECT_STREQ(extended_error_text(88), "Network device fault");
    EXPECT_STREQ(extended_error_text(89), extended_error_text(0));
    EXPECT_STREQ(extended_error_text(-1), extended_error_text(0));
}

// The flag picks between two faults: false gives the same code, extended code and class as
// ENOMEDIUM in the table above, true those of EIO on a write.
TEST(FaultTable, Printer) {
    CriticalError record{};
    describe_printer_fault(record, false);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(record.extended, 21);
    EXPECT_EQ(record.error_class, 2);
    EXPECT_EQ(record.locus, LOCUS_SERIAL);
    EXPECT_STREQ(record.device_name, "PRN");
    describe_printer_fault(record, true);
    EXPECT_EQ(record.code, 10);
    EXPECT_EQ(record.extended, 29);
    EXPECT_EQ(record.error_class, 5);
}

// The dialog takes no arguments and reads the global critical_error, so the fixture fills that
// record with a full /dev/full and puts the former contents back after each test.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
        saved = critical_error;
        describe_device_fault(critical_error, ENOSPC, 1, "/dev/full");
    }
    void TearDown() override { critical_error = saved; }
    CriticalError saved;
};

TEST_F(Dialog, OnlyItsLettersAnswer) {
    struct Case {
        const char* keys;
        int answer;
        // Ignored keys are counted too: in the last case esc, enter, x and y are read and passed
        // over before r answers, which makes 5. Esc therefore does not cancel this dialog.
        int keys_read;
    } cases[] = {
        {"\"r\"", CRITICAL_RETRY, 1},
        {"\"R\"", CRITICAL_RETRY, 1},
        {"\"q\"", CRITICAL_QUIT, 1},
        {"\"Q\"", CRITICAL_QUIT, 1},
        {"\"a\"", CRITICAL_ABORT, 1},
        {"\"A\"", CRITICAL_ABORT, 1},
        {"esc enter \"xy\" \"r\"", CRITICAL_RETRY, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(use_test_keys(c.keys));
        EXPECT_EQ(critical_error_dialog(), c.answer);
        EXPECT_EQ(test_keys_read(), c.keys_read);
    }
}

TEST_F(Dialog, ShowsTheRecordAndPutsTheScreenBack) {
    // Each row is filled with a letter of its own, so a row that the box covers, or that is put
    // back in the wrong place, can be told apart.
    for (int row = 0; row < Screen::CLASSIC_ROWS; ++row)
        put_string(std::string(80, static_cast<char>('a' + row % 26)).c_str(), row, 0, 0x1e);
    // The column comes first: this is column 7 of row 3, as the last two checks confirm.
    set_cursor(7, 3);
    critical_error.extended = 120; // beyond the table: shown as code 0
    // This must be a copy, because video_memory() returns the live screen that the dialog is about
    // to draw on.
    Screen before = video_memory();
    ASSERT_TRUE(use_test_keys("\"q\""));
    EXPECT_EQ(critical_error_dialog(), CRITICAL_QUIT);
    // The screen as it stood when the dialog asked for its first key, with the box fully drawn. By
    // the time the call returns the box is gone.
    const Screen& shown = screen_before_key(0);
    auto row_text = [&](int row) {
        std::string text;
        for (int col = 0; col < Screen::CLASSIC_COLUMNS; ++col)
            text += static_cast<char>(shown.cells[row][col].character);
        return text;
    };
    // Rows 4 and 20 keep their fill, so the box lies strictly between them.
    EXPECT_EQ(row_text(4), std::string(80, 'e'));
    EXPECT_EQ(row_text(5).substr(0, 7), "ffffff\xda");
    // The literal is split because a hex escape takes in every hex digit that follows, and f is
    // one. The corner stands in column 74, followed by the five untouched columns 75 to 79.
    EXPECT_EQ(row_text(5).substr(74), "\xbf"
                                      "fffff");
    EXPECT_EQ(row_text(6).substr(6, 69),
              "\xb3                    kwe critical error handler                     \xb3");
    // The values follow from the ENOSPC record made in SetUp, except for the extended code, which
    // was changed to 120 and so shows the text of code 0.
    const char* expected[] = {
        "   Error code: Write fault",
        "    Operation: Write",
        "        Drive: N/A",
        "Extended Code: Brumo has no idea what this error is",
        "  Error Class: Out of Resource:  space, channels, etc...",
        "        Locus: Serial Device:  keyboard, printer, plotter, modem",
        "  Device Type: Character",
        "  Device Name: full",
    };
    // Compares only the length of each expected text, from column 8 on; the padding up to the
    // right border is not checked.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row_text(8 + i).substr(8, std::string(expected[i]).size()), expected[i])
            << "row " << 8 + i;
    EXPECT_EQ(row_text(17).substr(20, 40), "Please enter action:  (Q)uit or (R)etry?");
    EXPECT_EQ(row_text(18).substr(23, 34), "(ONLY AS A LAST RESORT -- (A)bort)");
    EXPECT_EQ(row_text(20), std::string(80, 'u'));
    EXPECT_EQ(shown.cursor_row, 17);
    // The question starts in column 20 and is 40 characters long, so the cursor waits directly
    // behind it.
    EXPECT_EQ(shown.cursor_col, 60);
    // Samples the box's colour at the N of "N/A": the text of row 10 starts in column 8 and its
    // label takes 15 characters.
    EXPECT_EQ(shown.cells[10][23].attribute, distinct(ColorEntry::HelpScreen));
    // Afterwards every cell and the cursor are as they were.
    const Screen& after = video_memory();
    // ASSERT ends the test at the first differing cell; EXPECT would report each of them.
    for (int row = 0; row < Screen::CLASSIC_ROWS; ++row)
        for (int col = 0; col < Screen::CLASSIC_COLUMNS; ++col)
            ASSERT_EQ(after.cells[row][col], before.cells[row][col]) << row << "," << col;
    EXPECT_EQ(after.cursor_row, 3);
    EXPECT_EQ(after.cursor_col, 7);
}
