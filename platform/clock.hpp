// The clock: local date and time.
#pragma once

struct LocalDateTime {
    int year, month, day;      // month 1..12, day 1..31
    int hour, minute, second;  // 24-hour
};

LocalDateTime local_now();
