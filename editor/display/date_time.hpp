// The date and the time of day as the DOS get-date and get-time services give them.
#pragma once

#include <cstdint>

struct DosDate {
    int16_t year;        // 1980..2099 on DOS; any year here
    int16_t month;       // 1..12
    int16_t day;         // 1..31
    int16_t day_of_week; // 0 Sunday .. 6 Saturday
};

struct DosTime {
    int16_t hour; // 0..23
    int16_t minute;
    int16_t second;
    int16_t hundredths; // the clock has whole seconds: always 0
};

DosDate get_date();
DosTime get_time();
// 0 Sunday .. 6 Saturday, for a date of the Gregorian calendar.
int16_t day_of_week(int year, int month, int day);
