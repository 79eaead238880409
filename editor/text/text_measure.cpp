// Measuring texts: word separators, leading blanks, display width, blank lines.
#include "editor/text/text_measure.hpp"

#include "editor/state/configuration.hpp"

// Classifies single bytes and measures runs of text in screen columns, reading the tab settings
// afresh on each call. Bytes from 128 up and the underscore belong to words, while control
// characters, blanks and other ASCII punctuation separate them. With InflateTabs off a tab is an
// ordinary character: it ends an indent, is one column wide and makes a line not blank.
int16_t is_word_separator(uint8_t c) {
    if (c >= 128 || c == '_')
        return 0;
    if (c < 32 || c == ' ' || c == 127)
        return 1;
    bool letter_or_digit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter_or_digit ? 0 : 1;
}

namespace {
int next_tab_stop(int width) {
    int size = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 1;
    // A width already on a stop moves to the next one: with size 8, width 5 gives 8 and width 8
    // gives 16.
    return (width / size + 1) * size;
}
} // namespace

int16_t leading_width(const char* text, int length) {
    if (text == nullptr)
        return 0;
    int width = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == ' ')
            ++width;
        else if (text[i] == '\t' && mode_settings.InflateTabs)
            width = next_tab_stop(width);
        else
            break;
    }
    return static_cast<int16_t>(width);
}

int16_t display_width(const char* text, int length) {
    if (text == nullptr)
        return 0;
    if (!mode_settings.InflateTabs)
        return static_cast<int16_t>(length);
    int width = 0;
    for (int i = 0; i < length; ++i)
        width = text[i] == '\t' ? next_tab_stop(width) : width + 1;
    return static_cast<int16_t>(width);
}

int16_t is_blank_text(const char* text, int length) {
    if (text == nullptr)
        return 1;
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && !(text[i] == '\t' && mode_settings.InflateTabs))
            return 0;
    return 1;
}
