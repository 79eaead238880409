// Running editing commands on in-memory files for unit tests.
#pragma once

#include "editor/state/editor_status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs the handler of a FunctionCode as the editor loop does, with key as the key last read.
int16_t run_command(WindowInfo* window, int16_t command, int16_t key = 0);

// Types each character of text with FunctionCode 0.
void type_text(WindowInfo* window, const std::string& text);

// Puts the cursor on a line (line_count + 1 is the end-of-file line) at a line column, on the
// row that line would have with line 1 on the first text row (or on the last text row).
void place_cursor(WindowInfo* window, int32_t line, int col);

// Windows one above the other over the text area, all on file, the cursor of each on the
// line given for it (column 0); the first is the current window.
std::vector<WindowInfo*> windows_on_lines(FileInfo* file, const std::vector<int32_t>& lines);

// The window is on line n: current_line is its node and line_offset the stored lengths above.
testing::AssertionResult window_on_line(const WindowInfo* window, int32_t n);
