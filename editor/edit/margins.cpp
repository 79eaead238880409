// The margin prompts: left, paragraph and right margin, with right-margin justification.
// Margins are stored 0-based; the prompts show and take 1-based columns.
#include "editor/edit/margins.hpp"

#include "editor/edit/number_answer.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"

namespace {
// The left and the paragraph margin: at least column 1 and left of the right margin.
int16_t set_inner_margin(WindowInfo* window, int16_t& margin, const char* prompt,
                         const char* refusal) {
    int64_t n = 0;
    NumberAnswer answer = ask_number(window, prompt, margin + 1, n);
    if (answer != ANSWER_GIVEN)
        return answer == ANSWER_CANCELLED ? int16_t{-1} : int16_t{0};
    if (n - 1 < 0 || n - 1 >= mode_settings.RightMargin) {
        warning(window, refusal);
        return -1;
    }
    margin = static_cast<int16_t>(n - 1);
    refresh_rulers();
    return 0;
}
} // namespace

int16_t SetLeftMargin(WindowInfo* window) {
    return set_inner_margin(
        window, mode_settings.LeftMargin,
        "Enter new left margin (must be less than right margin) : ", "Left margin out of range.");
}

int16_t SetParagraphMargin(WindowInfo* window) {
    return set_inner_margin(window, mode_settings.ParagraphMargin,
                            "Enter paragraph margin (must be less than right margin) : ",
                            "Paragraph margin out of range.");
}

int16_t SetRightMargin(WindowInfo* window) {
    int16_t justify = ask_yes_no(window, "Justify right margin?  (y/n): ");
    if (justify < 0)
        return -1;
    // The answer counts at once, whatever the second prompt brings; the ruler mark shows it.
    mode_settings.JustifyRightMargin = justify == 1 ? 1 : 0;
    refresh_rulers();
    int64_t n = 0;
    NumberAnswer answer =
        ask_number(window, "Enter new right margin (must be greater than left margin) : ",
                   mode_settings.RightMargin + 1, n);
    if (answer != ANSWER_GIVEN)
        return answer == ANSWER_CANCELLED ? int16_t{-1} : int16_t{0};
    if (n - 1 <= mode_settings.LeftMargin || n - 1 > display_info.max_line_length) {
        warning(window, "Right margin out of range.");
        return -1;
    }
    mode_settings.RightMargin = static_cast<int16_t>(n - 1);
    refresh_rulers();
    return 0;
}
