// Building files and windows in memory for unit tests, through the text model alone.
#pragma once

#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"

#include <string>
#include <vector>

// Resets EditorStatus and DisplayInfo (80 x 25, colour set) and the live configuration to
// what start-up leaves, with no file and no window, and a test console that answers every
// read with Esc (tests/support/test_console.hpp). Call at the start of every test.
void reset_editor_state();

// A file holding these lines (no line ends), linked after current_file, eol_mode CR LF.
FileInfo* make_file(const std::vector<std::string>& lines, const char* name = "test.txt");

// A visible window on file, with its header on header_row, text rows to bottom_row, columns
// start_col..end_col, no ruler, the cursor on line 1 column 0; becomes the current window.
WindowInfo* make_window(FileInfo* file, int header_row = 0, int bottom_row = 23, int start_col = 0,
                        int end_col = 79);

// A window with its header on row 0 and text rows down to bottom_row, above a second window on
// the same file that takes the rest of the text area, so that the windows tile the screen. The
// upper one is the current window.
WindowInfo* make_upper_window(FileInfo* file, int bottom_row);

// The lines of a file as strings (the line buffer counts for the node it holds).
std::vector<std::string> file_lines(const FileInfo* file);

// The node of line n (1-based; line_count + 1 is the sentinel).
LineNode* line_at(const FileInfo* file, int32_t n);

// The text of a screen row, 80 characters.
std::string screen_row(int row);
