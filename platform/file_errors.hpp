// How the file services fail: the DOS error codes they return, and device faults, which the
// critical-error hook may answer with a retry.
#pragma once

#include <cstdint>

// DOS error codes the file services return (0 is success).
constexpr int16_t DOS_FILE_NOT_FOUND = 2;
constexpr int16_t DOS_PATH_NOT_FOUND = 3;
constexpr int16_t DOS_ACCESS_DENIED = 5;
constexpr int16_t DOS_NO_MORE_FILES = 18;
constexpr int16_t DOS_WRITE_FAULT = 29;
constexpr int16_t DOS_READ_FAULT = 30;
constexpr int16_t DOS_GENERAL_FAILURE = 31;

// Device faults are offered to this hook, which answers like the DOS critical-error
// handler: 1 retries the call, anything else fails it, and then the operation makes no
// further call. path names the file, directory or device of the failing call; operation is
// 0 read, 1 write. Without a hook a device fault is an ordinary failure.
using DeviceFaultHook = int (*)(int error_number, int operation, const char* path);
void set_device_fault_hook(DeviceFaultHook hook);
// EIO, EROFS, ENXIO, ENODEV, ENOMEDIUM, EMEDIUMTYPE and ETXTBSY anywhere; on a character
// device also ENOSPC, EACCES and EPERM (on a file of a file system these stay ordinary
// failures: a full disk, a permission).
bool is_device_fault(int error_number, bool character_device);

// What a fault's path is, for the critical-error dialog: a character device, with its file
// name cut to 8, or a file of a file system, with the mount point that holds it (from
// /proc/self/mountinfo; empty when unknown). Never asks the fault hook.
struct DeviceFacts {
    bool character_device;
    char name[9];
    char mount_point[256];
};
void device_facts(const char* path, DeviceFacts& facts);

// The name the printer's faults are offered to the hook under.
constexpr char PRINTER_NAME[] = "PRN";
// Offers a fault of the printer to the hook: true when it asks for a retry.
bool offer_device_fault(int error_number, int operation);
