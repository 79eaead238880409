// Numbers typed at a prompt.
#include "editor/edit/number_answer.hpp"

#include "editor/input/prompt.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/records.hpp"

#include <cstdio>

namespace {
// Far beyond any column, line number or interval; small enough never to overflow.
constexpr int64_t SATURATED = INT64_C(1) << 40;
// Room for any answer the prompt can give: it holds at most a screen row.
constexpr int ANSWER_SIZE = 256;
} // namespace

int64_t read_decimal(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value >= SATURATED ? SATURATED : value * 10 + (*text - '0');
    return negative ? -value : value;
}

NumberAnswer ask_number(const WindowInfo* window, const char* prompt, int offered, int64_t& value) {
    char answer[ANSWER_SIZE];
    std::snprintf(answer, sizeof answer, "%d", offered);
    if (read_line(prompt, window->bottom_row, answer, sizeof answer,
                  color(ColorEntry::MessageLine)) != 0)
        return ANSWER_CANCELLED;
    if (answer[0] == '\0')
        return ANSWER_EMPTY;
    value = read_decimal(answer);
    return ANSWER_GIVEN;
}
