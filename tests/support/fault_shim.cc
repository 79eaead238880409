// A fault shim for tests, loaded with LD_PRELOAD: makes chosen calls on chosen paths fail.
//
// KWE_FAULTS holds rules separated by ';': call:path-part:errno[:after[:times]]. call is
// open, write, read, fsync, close, rename, fsetxattr, stat (stat, lstat, fstatat and fstat of a
// file opened by path), opendir, chdir, getcwd (the directory it would give), chmod or unlink; a
// rule applies to a file whose path contains path-part (for rename, the source or the
// target). write and read fail once `after` bytes went through the file descriptor (preadv2:
// when it reads a byte at `after` or beyond); a rule
// fails `times` calls and then lets them pass (0 or absent: every call). The variable is
// read again whenever it changes.
//
// One call is not a failure but another program at work: rewrite:path-part:byte:after[:times]
// writes the file over in place, as another program would, when a read of it (read or
// preadv2, as above) reaches `after`: every byte but the line feeds becomes `byte` (a number,
// in the errno field), the size stays, and the time is a second later. The read then goes on.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
constexpr int MAX_RULES = 8;
// Descriptors from this number up are not tracked, so no rule that goes by descriptor applies to
// them.
constexpr int MAX_FDS = 1024;
constexpr int PATH_ROOM = 4096;

// One parsed rule. failed counts the calls it has already made fail and is compared with times.
struct Rule {
    char call[16];
    char path[256];
    int error_number;
    long after;
    int times; // 0: always
    int failed;
};

Rule rules[MAX_RULES];
int rule_count = 0;
// The text the rules were parsed from. It starts empty, like rule_count, so an unset variable
// needs no parsing.
char loaded_from[2048] = "";

// The path each descriptor was opened with, as the caller spelled it; an empty string marks a
// descriptor that is not tracked.
char fd_path[MAX_FDS][PATH_ROOM];
// Bytes moved since the open, with reads and writes added into the same count.
long fd_bytes[MAX_FDS];

// RTLD_NEXT looks the name up in the objects loaded after this one, so a wrapper reaches the
// library's function and not itself.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Parses only when the text has changed. That matters for more than speed: parsing sets every
// failed count back to 0, so a rule with a times limit would never run out if each call parsed
// again.
void reload() {
    const char* text = getenv("KWE_FAULTS");
    if (text == nullptr)
        text = "";
    if (strcmp(text, loaded_from) == 0)
        return;
    snprintf(loaded_from, sizeof loaded_from, "%s", text);
    rule_count = 0;
    char copy[2048];
    // strtok_r writes into the string it splits, so it works on a copy and leaves the environment
    // alone.
    snprintf(copy, sizeof copy, "%s", text);
    char* save = nullptr;
    for (char* item = strtok_r(copy, ";", &save); item != nullptr && rule_count < MAX_RULES;
         item = strtok_r(nullptr, ";", &save)) {
        Rule r{};
        // The fields need a save pointer of their own, because the outer split over ';' is still
        // in progress.
        char* field_save = nullptr;
        // The rule write:out.txt:5:100:1 gives call write, path out.txt, error_number 5, after 100
        // and times 1. strtok_r treats neighbouring colons as one, so a rule with times must spell
        // out after, if only as 0.
        char* call = strtok_r(item, ":", &field_save);
        char* path = strtok_r(nullptr, ":", &field_save);
        char* error = strtok_r(nullptr, ":", &field_save);
        char* after = strtok_r(nullptr, ":", &field_save);
        char* times = strtok_r(nullptr, ":", &field_save);
        // An item without its first three fields is skipped and takes no slot.
        if (call == nullptr || path == nullptr || error == nullptr)
            continue;
        snprintf(r.call, sizeof r.call, "%s", call);
        snprintf(r.path, sizeof r.path, "%s", path);
        r.error_number = atoi(error);
        r.after = after != nullptr ? atol(after) : 0;
        r.times = times != nullptr ? atoi(times) : 0;
        rules[rule_count++] = r;
    }
}

// The rule that makes this call fail, or null.
Rule* rule_for(const char* call, const char* path, long bytes_so_far) {
    // Done on each lookup, so a test can change the variable while the process runs.
    reload();
    if (path == nullptr)
        return nullptr;
    for (int i = 0; i < rule_count; ++i) {
        Rule& r = rules[i];
        if (strcmp(r.call, call) != 0 || strstr(path, r.path) == nullptr)
            continue;
        // Compares the bytes moved before this call, not including it. With after 100, writes of
        // 60 and 60 bytes pass (0 and 60 so far) and the third fails at 120. Calls other than read
        // and write pass 0, so for them a rule with a positive after never applies.
        if (bytes_so_far < r.after)
            continue;
        // A used-up rule is passed over, and a later rule may still match the same call.
        if (r.times != 0 && r.failed >= r.times)
            continue;
        // Finding a rule spends one of its failures, so a wrapper must make the call fail whenever
        // it gets a rule back.
        ++r.failed;
        return &r;
    }
    return nullptr;
}

// True, with errno set, when a rule makes this call fail.
bool fails(const char* call, const char* path) {
    Rule* r = rule_for(call, path, 0);
    if (r != nullptr)
        errno = r->error_number;
    return r != nullptr;
}

// Null for an untracked descriptor, which rule_for answers with no rule.
const char* path_of(int fd) {
    return fd >= 0 && fd < MAX_FDS && fd_path[fd][0] ? fd_path[fd] : nullptr;
}

// A failed open passes -1 and is ignored by the range check. The byte count restarts because the
// system reuses descriptor numbers.
void remember(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FDS) {
        snprintf(fd_path[fd], PATH_ROOM, "%s", path);
        fd_bytes[fd] = 0;
    }
}

void forget(int fd) {
    if (fd >= 0 && fd < MAX_FDS)
        fd_path[fd][0] = '\0';
}

// A rewrite rule due for a read of the file open at fd that reaches `reached`.
void rewrite_if_due(int fd, long reached) {
    const char* path = path_of(fd);
    Rule* r = rule_for("rewrite", path, reached);
    if (r == nullptr)
        return;
    int out = real<int (*)(const char*, int, ...)>("open")(path, O_RDWR);
    if (out < 0)
        return;
    struct stat before;
    bool got_times = real<int (*)(int, struct stat*)>("fstat")(out, &before) == 0;
    char block[1 << 16];
    auto pread_real = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    auto pwrite_real = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    ssize_t n;
    for (off_t at = 0; (n = pread_real(out, block, sizeof block, at)) > 0; at += n) {
        for (ssize_t i = 0; i < n; ++i)
            if (block[i] != '\n')
                block[i] = static_cast<char>(r->error_number);
        if (pwrite_real(out, block, static_cast<size_t>(n), at) != n)
            break;
    }
    // A second after the last change, so that a stamp tells even two rewrites apart that the
    // system's clock tick would not.
    if (got_times) {
        timespec times[2] = {before.st_atim, before.st_mtim};
        times[1].tv_sec += 1;
        futimens(out, times);
    }
    real<int (*)(int)>("close")(out);
}

int open_with(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    if (Rule* r = rule_for("open", path, 0)) {
        errno = r->error_number;
        return -1;
    }
    int fd;
    // The mode is passed on in every case; it is 0, and ignored by the library, when the flags
    // create nothing.
    if (dirfd == AT_FDCWD && strcmp(name, "open") == 0)
        fd = real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
    else
        fd = real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
    remember(fd, path);
    return fd;
}

mode_t mode_argument(int flags, va_list args) {
    // O_TMPFILE contains the O_DIRECTORY bit, so it must be compared as a whole. A plain bit test
    // would also match an O_DIRECTORY open and read an argument the caller never passed.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}
} // namespace

extern "C" {
int kwe_fault_shim_loaded = 1;

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_with("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_with("open", AT_FDCWD, path, flags, mode);
}

// Rules see the path as given; it is not joined with the directory of dirfd.
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_with("openat", dirfd, path, flags, mode);
}

int mkostemp(char* path_template, int flags) {
    // At this point the name still ends in its X characters, so a rule has to match the template's
    // text.
    if (Rule* r = rule_for("open", path_template, 0)) {
        errno = r->error_number;
        return -1;
    }
    int fd = real<int (*)(char*, int)>("mkostemp")(path_template, flags);
    // The library has now written the final name into path_template, and later calls on fd are
    // matched against that.
    remember(fd, path_template);
    return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
    // The failure comes before the real call, so a failed write puts no part of its data into the
    // file.
    if (Rule* r = rule_for("write", path_of(fd), fd >= 0 && fd < MAX_FDS ? fd_bytes[fd] : 0)) {
        errno = r->error_number;
        return -1;
    }
    ssize_t n = real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
    // Counts what was really transferred, which may be less than size.
    if (n > 0 && fd >= 0 && fd < MAX_FDS)
        fd_bytes[fd] += n;
    return n;
}

ssize_t read(int fd, void* data, size_t size) {
    rewrite_if_due(fd, fd >= 0 && fd < MAX_FDS ? fd_bytes[fd] + static_cast<long>(size) - 1 : 0);
    if (Rule* r = rule_for("read", path_of(fd), fd >= 0 && fd < MAX_FDS ? fd_bytes[fd] : 0)) {
        errno = r->error_number;
        return -1;
    }
    ssize_t n = real<ssize_t (*)(int, void*, size_t)>("read")(fd, data, size);
    if (n > 0 && fd >= 0 && fd < MAX_FDS)
        fd_bytes[fd] += n;
    return n;
}

// A read at an offset (of threads reading parts of a file at once) fails where any of its
// bytes lie at `after` or beyond. The rules are shared: one thread at a time.
ssize_t preadv2_with(const char* name, int fd, const iovec* parts, int count, off_t offset,
                     int flags) {
    static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    long size = 0;
    for (int i = 0; i < count; ++i)
        size += static_cast<long>(parts[i].iov_len);
    pthread_mutex_lock(&lock);
    if (size > 0)
        rewrite_if_due(fd, offset + size - 1);
    Rule* r = size > 0 ? rule_for("read", path_of(fd), offset + size - 1) : nullptr;
    int error_number = r != nullptr ? r->error_number : 0;
    pthread_mutex_unlock(&lock);
    if (r != nullptr) {
        errno = error_number;
        return -1;
    }
    return real<ssize_t (*)(int, const iovec*, int, off_t, int)>(name)(fd, parts, count, offset,
                                                                       flags);
}

ssize_t preadv2(int fd, const iovec* parts, int count, off_t offset, int flags) {
    return preadv2_with("preadv2", fd, parts, count, offset, flags);
}

ssize_t preadv64v2(int fd, const iovec* parts, int count, off_t offset, int flags) {
    return preadv2_with("preadv64v2", fd, parts, count, offset, flags);
}

int fsync(int fd) {
    if (Rule* r = rule_for("fsync", path_of(fd), 0)) {
        errno = r->error_number;
        return -1;
    }
    return real<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
    // The rule has to be looked up while the path is still known, and the path forgotten before
    // the real close, after which another open may get the same number.
    Rule* r = rule_for("close", path_of(fd), 0);
    forget(fd);
    int result = real<int (*)(int)>("close")(fd); // the descriptor goes in every case
    if (r != nullptr) {
        errno = r->error_number;
        return -1;
    }
    return result;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    if (Rule* r = rule_for("fsetxattr", path_of(fd), 0)) {
        errno = r->error_number;
        return -1;
    }
    return real<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value,
                                                                                  size, flags);
}

int rename(const char* from, const char* to) {
    Rule* r = rule_for("rename", from, 0);
    // The target is tried only when the source matched nothing, so one rename spends at most one
    // failure.
    if (r == nullptr)
        r = rule_for("rename", to, 0);
    if (r != nullptr) {
        errno = r->error_number;
        return -1;
    }
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int stat(const char* path, struct stat* st) {
    if (fails("stat", path))
        return -1;
    return real<int (*)(const char*, struct stat*)>("stat")(path, st);
}

// Goes by the rules named stat, as do lstat, fstatat and fstat.
int stat64(const char* path, struct stat64* st) {
    if (fails("stat", path))
        return -1;
    return real<int (*)(const char*, struct stat64*)>("stat64")(path, st);
}

int lstat(const char* path, struct stat* st) {
    if (fails("stat", path))
        return -1;
    return real<int (*)(const char*, struct stat*)>("lstat")(path, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    if (fails("stat", path))
        return -1;
    return real<int (*)(int, const char*, struct stat*, int)>("fstatat")(dirfd, path, st, flags);
}

int fstat(int fd, struct stat* st) {
    if (fails("stat", path_of(fd)))
        return -1;
    return real<int (*)(int, struct stat*)>("fstat")(fd, st);
}

DIR* opendir(const char* path) {
    if (fails("opendir", path))
        return nullptr;
    return real<DIR* (*)(const char*)>("opendir")(path);
}

int chdir(const char* path) {
    if (fails("chdir", path))
        return -1;
    return real<int (*)(const char*)>("chdir")(path);
}

char* getcwd(char* buffer, size_t size) {
    // The real call comes first because the rule is matched against the directory it returns.
    char* result = real<char* (*)(char*, size_t)>("getcwd")(buffer, size);
    if (result != nullptr) {
        if (fails("getcwd", result))
            return nullptr;
    }
    return result;
}

int chmod(const char* path, mode_t mode) {
    if (fails("chmod", path))
        return -1;
    return real<int (*)(const char*, mode_t)>("chmod")(path, mode);
}

int unlink(const char* path) {
    // When a rule applies the real unlink is not reached, so the file stays in place.
    if (fails("unlink", path))
        return -1;
    return real<int (*)(const char*)>("unlink")(path);
}
}
