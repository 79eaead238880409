// DateTimeStamp: the date and the time typed at the cursor.
#include "editor/edit/date_stamp.hpp"

#include "editor/edit/typing.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"

#include <cstdio>

// Formats a date and time by style number and types the result at the cursor as if each character
// had been a key. With both styles 0, 5 March 2024 at 13:05 gives "3-5-24  1:05pm" and two
// trailing blanks.
int date_stamp_text(const DosDate& date, const DosTime& time, int date_style, int time_style,
                    char* text, size_t size) {
    if (size == 0)
        return 0;
    const int year = date_style >= 0 && date_style <= 2 ? date.year % 100 : date.year;
    int first = date.month, second = date.day, third = year;
    if (date_style == 1 || date_style == 4) {
        first = date.day;
        second = date.month;
    } else if (date_style == 2 || date_style == 5) {
        first = year;
        second = date.month;
        third = date.day;
    }
    const bool twelve_hour = time_style == 0;
    const bool afternoon = time.hour >= 12;
    int hour = time.hour;
    // On the 12-hour clock hour 0 is shown as 12, and 13 to 23 as 1 to 11; afternoon was taken
    // from the hour before this change.
    if (twelve_hour && hour == 0)
        hour = 12;
    else if (twelve_hour && hour > 12)
        hour -= 12;
    const char* suffix = !twelve_hour ? "" : afternoon ? "pm" : "am";
    int n =
        std::snprintf(text, size, "%d-%d-%d  %s%d:%s%d%s  ", first, second, third,
                      hour < 1 ? "0" : "", hour, time.minute < 10 ? "0" : "", time.minute, suffix);
    if (n < 0) {
        text[0] = '\0';
        return 0;
    }
    // snprintf returns the length the full text would have had, so a cut stamp reports size - 1,
    // the characters really stored.
    return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
}

int16_t DateTimeStamp(WindowInfo* window) {
    char text[64];
    const int n = date_stamp_text(get_date(), get_time(), mode_settings.DateStyle,
                                  mode_settings.TimeStyle, text, sizeof text);
    int16_t result = 0;
    for (int i = 0; i < n; ++i) {
        // The character is handed over in editor_status.key, which is left holding the last one
        // typed.
        editor_status.key = static_cast<uint8_t>(text[i]);
        result = type_character(window);
    }
    return result;
}
