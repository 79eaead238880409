// CriticalError: what the last device fault was and whether file routines must give up.
#pragma once

#include <cstdint>

struct CriticalError {
    int16_t failed; // -1 after a device fault answered with anything but retry
    int16_t code;
    int16_t operation; // 0 read, 1 write
    int16_t drive;
    int16_t extended;
    int16_t error_class;
    int16_t action;
    int16_t locus;
    int16_t char_device;
    char device_name[9];
};

extern CriticalError critical_error;
