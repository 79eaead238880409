// Word wrap while typing: breaking the cursor line at the right margin and pulling the next
// line up, with the blank squeezing and the justification that formatting shares.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// Stores the line buffer into node, a line near the window's cursor line, keeping the other
// windows' offsets in step as a window on node would (store_line counts from its window's
// line).
int16_t store_line_at(LineNode* node, const WindowInfo* window);

// A paragraph ends at a blank line or at either end of the file (null or a sentinel).
bool is_blank_line(const LineNode* line);
// The line's place in its paragraph: 1 for the first, counted up through the lines above.
int32_t place_in_paragraph(const LineNode* line);

// Collapses the runs of blanks in the line buffer from column on: the blanks at column go,
// every other run becomes one space, two after a full stop.
void squeeze_blanks(int column);

// The screen column of the first character that is not blank, -1 when there is none; tabs
// advance to PTabSize stops when InflateTabs is on.
int first_text_column(const char* text, int length);

// The length of text without the spaces that end it.
int text_end(const char* text, int length);

// Widens the gaps between the words of line (from column left on) until its last character
// stands in column right. k is the line's place in its paragraph: odd lines give the larger
// shares to their right-hand gaps, even lines to their left-hand ones.
void justify_line(WindowInfo* window, LineNode* line, int left, int right, int32_t k);

// Optionally splits the cursor line at column without moving the cursor (the new line is
// indented), then pulls the line after up behind the cursor line or the new line when it fits
// within right.
void split_and_pull(WindowInfo* window, int column, int indent, int right, int32_t k, bool split);

// What a wrap step did to the cursor line.
enum WrapResult : int16_t {
    WRAP_NOTHING = 0,
    WRAP_SPLIT_BEHIND = 1, // a split after the cursor; the cursor stays on its line
    WRAP_SPLIT_MOVED = 2,  // a split before the cursor; the cursor went to the new line
};

// The line's place in its paragraph (1 for the first), or the k a caller carries; k < 1
// asks for it to be counted, which costs a walk up the paragraph.
WrapResult wrap_cursor_line(WindowInfo* window, int32_t k);

// Breaks the cursor line at the right margin after a typed character.
void word_wrap_step(WindowInfo* window);
