// Teletype output and line input at the cursor: the DOS console stand-in for plain messages.
#pragma once

#include <cstddef>

// Writes text at the cursor and moves it on. Only CR (column 0), LF (next row) and BS (one
// column back) move the cursor without a glyph; BEL is dropped; every other byte shows as
// its code page 437 glyph. Output wraps at the last column and scrolls the screen up past
// the last row, the new row blank with attribute 07h. Cells keep their attribute.
void teletype_write(const char* text, std::size_t length);
void teletype_print(const char* text);
// printf-style; the result is cut to 2048 bytes.
void teletype_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// When on, everything teletype_write shows is also written to standard output, as UTF-8
// (CR and BS left out), so that a script sees messages that scrolled off.
void set_teletype_copy(bool on);

// Reads a line from the keyboard with echo: Backspace erases the last character, Esc the whole
// answer, Enter ends it. Keys that type no character are ignored, and so are characters once
// size - 1 are held. The answer is NUL-terminated; returns its length.
std::size_t teletype_read_line(char* buffer, std::size_t size);
