// CriticalError: what the last device fault was and whether file routines must give up, and
// the tables that turn a system error into what the critical-error dialog shows.
#pragma once

#include <cstdint>

struct CriticalError {
    int16_t failed;    // -1 after a device fault answered with anything but retry
    int16_t code;      // 0..12, an index of CRITICAL_ERROR_CODES
    int16_t operation; // 0 read, 1 write
    int16_t drive;     // always 0: there are no drive letters
    int16_t extended;  // 0..88, an index of EXTENDED_ERRORS (0: unknown)
    int16_t error_class;
    int16_t action; // suggested action, kept and not shown
    int16_t locus;
    int16_t char_device;
    char device_name[9];
    char drive_text[52]; // the mount point holding the failing path, cut to fit, or "N/A"
};

extern CriticalError critical_error;

enum ErrorLocus : int16_t { LOCUS_BLOCK = 2, LOCUS_SERIAL = 4 };

extern const char* const CRITICAL_ERROR_CODES[13];
extern const char* const ERROR_OPERATIONS[2];
extern const char* const ERROR_CLASSES[14];
extern const char* const ERROR_LOCI[6];
extern const char* const DEVICE_TYPES[2];
constexpr int EXTENDED_ERROR_COUNT = 89;
// The text of an extended error code; codes outside 0..88 read as 0.
const char* extended_error_text(int extended);

// Fills the record (all but failed) for a failing call on path with the system's
// error_number; operation 0 read, 1 write.
void describe_device_fault(CriticalError& record, int error_number, int operation,
                           const char* path);
// Fills the record for the printer: no spooler could be started, or it failed on the way.
void describe_printer_fault(CriticalError& record, bool spooler_started);
