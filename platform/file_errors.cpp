// How the file services fail: errno as DOS errors, device faults offered to the hook.
#include "platform/file_errors.hpp"

#include "platform/file_calls.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns errno into DOS errors and decides which failures are put to the device fault hook. A
// failed call goes to retry_after, which sorts it with is_device_fault, asks the hook and
// remembers a refusal in a flag that later steps of the operation can query; when no retry is
// wanted, the caller passes the same errno to dos_error. Apart from that path, device_facts
// describes a path for display, finding its mount point by parsing the kernel's mount table. The
// hook and the flag are plain globals shared by all callers.
DeviceFaultHook device_fault_hook = nullptr;

// The hook answered the last fault with anything but retry: the operation must make no
// further call (no fallback that would only ask again).
bool fault_was_refused = false;

// An open descriptor wins over the path, since the name may lead elsewhere by now; with neither,
// the answer is false.
bool is_character_device(const char* path, int fd) {
    struct stat st;
    int result = fd >= 0 ? ::fstat(fd, &st) : path != nullptr ? ::stat(path, &st) : -1;
    return result == 0 && S_ISCHR(st.st_mode);
}
} // namespace

bool is_device_fault(int error_number, bool character_device) {
    switch (error_number) {
    case EIO:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ETXTBSY:
        return true;
    case ENOSPC:
    case EACCES:
    case EPERM:
        return character_device;
    default:
        return false;
    }
}

namespace {
// A mountinfo field: octal escapes (\040 for a blank) decoded.
std::string unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash with fewer than three characters after it, or with a non-octal one among
        // them, is copied as it stands. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        bool octal = field[i] == '\\' && i + 3 < field.size();
        for (size_t k = 1; octal && k <= 3; ++k)
            octal = field[i + k] >= '0' && field[i + k] <= '7';
        if (octal) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The longest mount point that holds the absolute path.
std::string mount_point_of(const std::string& path) {
    std::string best;
    std::FILE* f = std::fopen("/proc/self/mountinfo", "re");
    if (f == nullptr)
        return best;
    char line[4096];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT ...
        char* save = nullptr;
        char* field = strtok_r(line, " ", &save);
        // The first strtok_r call took the ID, so four more steps reach the fifth field; a line
        // that ends sooner is skipped.
        for (int i = 0; i < 4 && field != nullptr; ++i)
            field = strtok_r(nullptr, " ", &save);
        if (field == nullptr)
            continue;
        std::string mount = unescape(field);
        // The prefix must end at a component: "/mnt/usb" holds "/mnt/usb/a" but not "/mnt/usb2/a".
        // The root is a case of its own because its slash is already part of the prefix.
        bool holds = path.compare(0, mount.size(), mount) == 0 &&
                     (mount == "/" || path.size() == mount.size() || path[mount.size()] == '/');
        // On equal length the later line wins, so of two mounts on one point the last listed is
        // kept.
        if (holds && mount.size() >= best.size())
            best = mount;
    }
    std::fclose(f);
    return best;
}
} // namespace

void device_facts(const char* path, DeviceFacts& facts) {
    // Zeroing first gives each early return empty strings, and ends the names copied below, which
    // are cut one short of their arrays.
    facts = DeviceFacts{};
    if (path == nullptr)
        return;
    struct stat st;
    if (::stat(path, &st) == 0 && S_ISCHR(st.st_mode)) {
        facts.character_device = true;
        const char* base = std::strrchr(path, '/');
        const char* name = base == nullptr ? path : base + 1;
        size_t n = strnlen(name, sizeof facts.name - 1);
        std::memcpy(facts.name, name, n);
        return;
    }
    std::string absolute = path;
    // Mount points are absolute, so a relative path is joined to the working directory before the
    // comparison.
    if (path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr)
            return;
        absolute = std::string(cwd) + "/" + path;
    }
    std::string mount = mount_point_of(absolute);
    size_t n = std::min(mount.size(), sizeof facts.mount_point - 1);
    std::memcpy(facts.mount_point, mount.data(), n);
}

void set_device_fault_hook(DeviceFaultHook hook) {
    device_fault_hook = hook;
}

bool offer_device_fault(int error_number, int operation) {
    return device_fault_hook != nullptr &&
           device_fault_hook(error_number, operation, PRINTER_NAME) == 1;
}

namespace file_calls {

bool retry_after(int operation, const char* path, int fd) {
    // The stat calls and the hook may change errno, which callers still read after a false answer,
    // so it is saved here and put back at the end.
    int error_number = errno;
    bool again = false;
    if (device_fault_hook != nullptr &&
        is_device_fault(error_number, is_character_device(path, fd))) {
        again = device_fault_hook(error_number, operation, path) == 1;
        // Changes only when the hook was asked: an ordinary error leaves an earlier refusal
        // standing, and a retry clears it.
        fault_was_refused = !again;
    }
    errno = error_number;
    return again;
}

bool fault_refused() {
    return fault_was_refused;
}

void clear_fault_refused() {
    fault_was_refused = false;
}

int stat_retrying(const char* path, struct stat& st) {
    int result;
    while ((result = ::stat(path, &st)) != 0 && retry_after(0, path)) {
    }
    return result;
}

int16_t dos_error(int error_number, int operation) {
    switch (error_number) {
    case ENOENT:
        return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
        return DOS_ACCESS_DENIED;
    default:
        // ENOSPC is no device fault here, as false is passed for the character device, and ends as
        // a general failure; EROFS gives a read or write fault by operation.
        if (is_device_fault(error_number, false))
            return operation == 0 ? DOS_READ_FAULT : DOS_WRITE_FAULT;
        return DOS_GENERAL_FAILURE;
    }
}

} // namespace file_calls
