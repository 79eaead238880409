// DateTimeStamp: the date and the time typed at the cursor.
#pragma once

#include "editor/display/date_time.hpp"

#include <cstddef>
#include <cstdint>

struct WindowInfo;

// The stamp for a date and time in the configured styles, into text (size bytes, cut and
// terminated); returns its length.
int date_stamp_text(const DosDate& date, const DosTime& time, int date_style, int time_style,
                    char* text, size_t size);

int16_t DateTimeStamp(WindowInfo* window);
