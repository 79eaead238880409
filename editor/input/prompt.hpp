// Prompts, questions and warnings on one borrowed screen row.
#pragma once

#include "editor/display/screen_layers.hpp"
#include "editor/display/video.hpp"

#include <cstddef>
#include <cstdint>

struct WindowInfo;

// Text shown from column 0 of a borrowed row in the MessageLine colour, the rest of the row
// in rest_attr, for as long as it lives; what the row showed is saved first and put back at
// the end. After a resize it is shown again on the row the old one became.
class BorrowedRow final : public ScreenLayer {
public:
    BorrowedRow(const char* text, int row, uint8_t rest_attr);
    ~BorrowedRow() override;
    void redraw() override;
    // Saves what row shows now and shows the text over it.
    void show_again(int row);
    int row() const { return m_row; }

private:
    void show();

    const char* m_text;
    int m_row;
    uint8_t m_rest_attr;
    uint8_t m_saved[ROW_BYTES];
};

void show_text(const char* text, int row);
// Shows text on row until a key is pressed, then puts the row back as it was.
void show_until_key(const char* text, int row);
// destination = a + b + c, cut to destination_size - 1 characters.
void concat3(char* destination, size_t destination_size, const char* a, const char* b,
             const char* c);
void warning(int row, const char* message);
// A warning on the window's message row (message_row).
void warning(const WindowInfo* window, const char* message);
// 0 accepted (answer holds the text) or -1 cancelled (answer unchanged). answer_size bounds
// the answer buffer, terminator included.
int16_t read_line(const char* prompt, int row, char* answer, size_t answer_size, uint8_t attr);
int16_t ask_yes_no();
int16_t ask_left_right();
int16_t ask_begin_current();
int16_t ask_file_block(); // 1 F, 2 B, -1 cancelled
int16_t ask_overwrite_append();
// 0 with direction 1 (ascending) or 2 (descending), or -1 cancelled.
int16_t ask_sort_order(WindowInfo* window, int16_t& direction);
int16_t ask_replace_direction(WindowInfo* window);
// Shows a question on the window's message row and waits for one of its two letters (either
// case): 1 the first, 2 the second, -1 a cancel; other keys are ignored. The row is restored.
int16_t ask_on_row(WindowInfo* window, const char* question, char first, char second);
// Shows question on the window's message row: 1 yes, 2 no, -1 cancelled; the row is restored.
int16_t ask_yes_no(WindowInfo* window, const char* question);

// The row a command reports on: the window's bottom row, or the last text row without one.
int message_row(const WindowInfo* window);
