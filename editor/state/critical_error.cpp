// CriticalError: what the last device fault was and whether file routines must give up, and
// the tables that turn a system error into what the critical-error dialog shows.
#include "editor/state/critical_error.hpp"

#include "platform/files.hpp"

#include <cerrno>
#include <cstring>

// Keeps one global fault record and the wording to show it. Two routines fill a record the caller
// passes in: one looks up a system error number in a fault table and asks the platform about the
// path, the other sets fixed printer values. The numbers they store for code, operation, class,
// locus and extended error are positions in the text tables here, so an entry inserted or moved
// changes what they mean. Neither routine touches failed.
CriticalError critical_error;

const char* const CRITICAL_ERROR_CODES[13] = {
    "Attempt to write on write-protected disk",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "Data error (CRC)",
    "Bad drive request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
};

const char* const ERROR_OPERATIONS[2] = {"Read", "Write"};

const char* const ERROR_CLASSES[14] = {
    "Unknown",
    "Out of Resource:  space, channels, etc...",
    "Temporary Situation:  expected to end",
    "Authorization: permission problem",
    "Internal: error in system software",
    "Hardware Failure:  not the fault of kwe",
    "System Failure:  system software",
    "Application Program Error",
    "Not Found:  file/item not found",
    "Bad Format:  invalid format, type",
    "Locked:  file/item locked",
    "Media:  wrong disk, bad spot, etc...",
    "Already Exists:  collision with existing",
    "Unknown",
};

// Indexed by locus; the routines below store only 2 or 4.
const char* const ERROR_LOCI[6] = {
    "Unknown",
    "Unknown",
    "Block Device (disk or disk emulator)",
    "Network",
    "Serial Device:  keyboard, printer, plotter, modem",
    "Memory:  random access memory",
};

// In the order of char_device: 0 is a block device, 1 a character device.
const char* const DEVICE_TYPES[2] = {"Block", "Character"};

namespace {
// Codes 37 to 49 and 73 to 79 have no text of their own: they show their number.
const char* const EXTENDED_ERRORS[EXTENDED_ERROR_COUNT] = {
    "Brumo has no idea what this error is",
    "Function number invalid",
    "File not found",
    "Path not found",
    "Too many open files (no handles left)",
    "Access denied",
    "Handle invalid",
    "Memory control blocks destroyed",
    "Insufficient memory",
    "Memory block address invalid",
    "Environment invalid",
    "Format invalid",
    "Access code invalid",
    "Data invalid",
    "Unknown unit",
    "Invalid drive was specified",
    "Attempt to remove current directory",
    "Not same device",
    "No more files",
    "Attempt to write on write-protected disk",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "Data error (CRC)",
    "Bad request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "Sharing violation",
    "File-lock voilation",
    "Invalid disk change",
    "FCB unavailable",
    "Sharing buffer overflow",
    "37",
    "38",
    "39",
    "40",
    "41",
    "42",
    "43",
    "44",
    "45",
    "46",
    "47",
    "48",
    "49",
    "Unsupported network request",
    "Remote machine not listening",
    "Duplicate name on network",
    "Network name not found",
    "Network busy",
    "Device no longer exists on network",
    "NetBIOS command limit exceeded",
    "Network adapter hardware failure",
    "Incorrect response from network",
    "Unexpected network error",
    "Incompatible remote adapter",
    "Print queue full",
    "Not enough room for print file",
    "Print file was deleted",
    "Network name deleted",
    "Network access denied",
    "Incorrect network device type",
    "Network name not found",
    "Network name limit exceeded",
    "Net BIOS session limit exceeded",
    "Temporarily paused",
    "Network request not accepted",
    "Print or disk redirection is paused",
    "73",
    "74",
    "75",
    "76",
    "77",
    "78",
    "79",
    "File already exists",
    "Reserved",
    "Cannot make directory entry",
    "Fail on INT 24",
    "Too many redirections",
    "Duplicate redirection",
    "Invalid password",
    "Invalid parameter",
    "Network device fault",
};

// Not an index of ERROR_LOCI: it must be replaced before a locus is stored.
constexpr int16_t BY_DEVICE = -1;        // Serial on a character device, else Block
constexpr int16_t ACTION_AFTER_USER = 7; // retry once the user has acted

// Positions in CRITICAL_ERROR_CODES. Code n has its matching extended text at 19 + n, so NOT_READY
// is 2 and 21. The GENERAL_FAILURE rows use 5 or 32 instead, which name the cause.
enum Code : int16_t {
    WRITE_PROTECTED = 0,
    UNKNOWN_UNIT = 1,
    NOT_READY = 2,
    UNKNOWN_MEDIA = 7,
    WRITE_FAULT = 10,
    READ_FAULT = 11,
    GENERAL_FAILURE = 12,
};

// Positions in ERROR_CLASSES, so MEDIA has to be 11.
enum Class : int16_t {
    OUT_OF_RESOURCE = 1,
    TEMPORARY = 2,
    AUTHORIZATION = 3,
    HARDWARE = 5,
    LOCKED = 10,
    MEDIA = 11,
};

// What the record gets for one system error. The pairs are picked by the direction of the call,
// which matters for EIO: 30 when reading, 29 when writing.
struct FaultRow {
    int error_number;
    int16_t code[2];     // reading, writing
    int16_t extended[2]; // reading, writing
    int16_t error_class;
    int16_t locus;
};

// ENOSPC, EACCES and EPERM reach the dialog only from a character device. A fault not in the
// table (an fsync refused on a file) reads as a hardware fault.
constexpr FaultRow FAULTS[] = {
    {EROFS, {WRITE_PROTECTED, WRITE_PROTECTED}, {19, 19}, MEDIA, LOCUS_BLOCK},
    {ENOMEDIUM, {NOT_READY, NOT_READY}, {21, 21}, TEMPORARY, LOCUS_BLOCK},
    {EMEDIUMTYPE, {UNKNOWN_MEDIA, UNKNOWN_MEDIA}, {26, 26}, MEDIA, LOCUS_BLOCK},
    {ENXIO, {UNKNOWN_UNIT, UNKNOWN_UNIT}, {20, 20}, HARDWARE, BY_DEVICE},
    {ENODEV, {UNKNOWN_UNIT, UNKNOWN_UNIT}, {20, 20}, HARDWARE, BY_DEVICE},
    {EIO, {READ_FAULT, WRITE_FAULT}, {30, 29}, HARDWARE, BY_DEVICE},
    {ENOSPC, {WRITE_FAULT, WRITE_FAULT}, {29, 29}, OUT_OF_RESOURCE, LOCUS_SERIAL},
    {EACCES, {GENERAL_FAILURE, GENERAL_FAILURE}, {5, 5}, AUTHORIZATION, BY_DEVICE},
    {EPERM, {GENERAL_FAILURE, GENERAL_FAILURE}, {5, 5}, AUTHORIZATION, BY_DEVICE},
    {ETXTBSY, {GENERAL_FAILURE, GENERAL_FAILURE}, {32, 32}, LOCKED, BY_DEVICE},
};
// Its error_number is never compared; apart from that the row equals the one for EIO.
constexpr FaultRow OTHER_FAULT = {0, {READ_FAULT, WRITE_FAULT}, {30, 29}, HARDWARE, BY_DEVICE};

// Copies at most size - 1 bytes and then writes the terminator, so a 9-byte device_name keeps 8
// characters. The size must be at least 1, because size - 1 would wrap round at 0. The cut counts
// bytes and may split a multibyte character.
void copy_cut(char* destination, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}
} // namespace

// The range is checked before the indexing, so 29 gives "Write fault", while -1 and 89 both give
// entry 0.
const char* extended_error_text(int extended) {
    return EXTENDED_ERRORS[extended >= 0 && extended < EXTENDED_ERROR_COUNT ? extended : 0];
}

// A write that fails with EIO on an ordinary file gets code 10, extended 29, class 5 and locus 2;
// on a character device the locus is 4.
void describe_device_fault(CriticalError& record, int error_number, int operation,
                           const char* path) {
    const FaultRow* row = &OTHER_FAULT;
    // Without a match row keeps the fallback. The loop runs to the end, so of two entries with the
    // same number the later one would win.
    for (const FaultRow& candidate : FAULTS)
        if (candidate.error_number == error_number)
            row = &candidate;
    // The result indexes two-element arrays, so any non-zero operation is brought to 1.
    int write = operation != 0 ? 1 : 0;
    DeviceFacts facts;
    device_facts(path, facts);
    record.code = row->code[write];
    record.operation = static_cast<int16_t>(write);
    record.drive = 0;
    record.extended = row->extended[write];
    record.error_class = row->error_class;
    record.action = ACTION_AFTER_USER;
    // EROFS stays a block fault whatever the path is, while EIO follows the kind of device.
    record.locus = row->locus != BY_DEVICE  ? row->locus
                   : facts.character_device ? int16_t{LOCUS_SERIAL}
                                            : int16_t{LOCUS_BLOCK};
    record.char_device = facts.character_device ? 1 : 0;
    copy_cut(record.device_name, sizeof record.device_name,
             facts.character_device ? facts.name : "");
    copy_cut(record.drive_text, sizeof record.drive_text,
             facts.character_device || facts.mount_point[0] == '\0' ? "N/A" : facts.mount_point);
}

// Once a spooler has started, the fault is a write fault (10, 29, class 5); without one the
// printer reads as not ready (2, 21, class 2). No path is looked up, so the device fields are
// constants.
void describe_printer_fault(CriticalError& record, bool spooler_started) {
    record.code = spooler_started ? WRITE_FAULT : NOT_READY;
    record.operation = 1;
    record.drive = 0;
    record.extended = spooler_started ? 29 : 21;
    record.error_class = spooler_started ? HARDWARE : TEMPORARY;
    record.action = ACTION_AFTER_USER;
    record.locus = LOCUS_SERIAL;
    record.char_device = 1;
    copy_cut(record.device_name, sizeof record.device_name, "PRN");
    copy_cut(record.drive_text, sizeof record.drive_text, "N/A");
}
