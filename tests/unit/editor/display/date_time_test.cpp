// The date and the time of day for the date stamp.
#include "editor/display/date_time.hpp"
#include "platform/clock.hpp"

#include <gtest/gtest.h>

// Checks the weekday calculation against known dates, then checks that the clock's date and time
// fields are in range and agree with that calculation.
TEST(DateTime, DayOfWeek) {
    struct Case {
        int year, month, day;
        // Monday is 1 and Saturday 6. 1 March 2100 comes out as Monday only if that year has no 29
        // February.
        int16_t dow;
    } cases[] = {
        {1994, 3, 7, 1},   {2000, 1, 1, 6}, {2000, 2, 29, 2}, {1980, 1, 1, 2},
        {2026, 12, 22, 2}, {2100, 3, 1, 1}, {1900, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day_of_week(c.year, c.month, c.day), c.dow)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateTime, FieldsAreInRange) {
    DosDate date = get_date();
    DosTime time = get_time();
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
    EXPECT_EQ(date.day_of_week, day_of_week(date.year, date.month, date.day));
    EXPECT_LE(time.hour, 23);
    EXPECT_LE(time.minute, 59);
    EXPECT_EQ(time.hundredths, 0);
}
