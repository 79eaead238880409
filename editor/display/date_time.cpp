// The date and the time of day as the DOS get-date and get-time services give them.
#include "editor/display/date_time.hpp"

#include "platform/clock.hpp"

int16_t day_of_week(int year, int month, int day) {
    // Sakamoto's method: month offsets with January and February counted in the year before.
    static const int OFFSET[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    int m = (month - 1) % 12;
    int dow = (year + year / 4 - year / 100 + year / 400 + OFFSET[m < 0 ? 0 : m] + day) % 7;
    return static_cast<int16_t>(dow < 0 ? dow + 7 : dow);
}

DosDate get_date() {
    LocalDateTime now = local_now();
    return {static_cast<int16_t>(now.year), static_cast<int16_t>(now.month),
            static_cast<int16_t>(now.day), day_of_week(now.year, now.month, now.day)};
}

DosTime get_time() {
    LocalDateTime now = local_now();
    return {static_cast<int16_t>(now.hour), static_cast<int16_t>(now.minute),
            static_cast<int16_t>(now.second), 0};
}
