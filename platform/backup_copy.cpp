// The backup of a file as loaded, from the file's own bytes: at once, or on a thread after a
// link.
#include "platform/backup_copy.hpp"

#include "platform/file_calls.hpp"
#include "platform/file_writer.hpp"
#include "platform/workers.hpp"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using file_calls::BackupCopy;
using file_calls::copy_bytes;
using file_calls::COPY_PAUSED;
using file_calls::COPY_RUN;
using file_calls::COPY_STOP;
using file_calls::fault_refused;
using file_calls::stamp_from;

namespace {
// A backup that is a link of its file while a thread copies the file's bytes. The thread owns
// the two descriptors; the name is changed only under `lock`, and never once `stopped`.
struct Separation {
    std::string backup;
    int source = -1; // the file, opened before it was linked
    int copy = -1;   // an unnamed file beside the backup
    FileStamp expected{};
    uint64_t device = 0; // of the file
    uint64_t inode = 0;
    std::atomic<int> state{COPY_RUN}; // file_calls::CopyState
    std::mutex lock;
    bool stopped = false;
    std::atomic<int> done{0};
};
std::vector<std::shared_ptr<Separation>> separations; // the main thread's

bool unchanged(int fd, const FileStamp& expected) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && same_stamp(stamp_from(st), expected);
}

// Links the unnamed file open at fd under `name`, which must not exist.
bool link_unnamed(int fd, const char* name) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0 ||
           ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0;
}

// The copy takes the backup's name where the backup is still the link of the file. The name
// is missing only for the moment between the unlink and the link; the file itself holds the
// same bytes meanwhile. Should the link fail, the file is linked there again.
void take_the_name(const Separation& job) {
    struct stat file;
    struct stat backup;
    const char* name = job.backup.c_str();
    if (::fstat(job.source, &file) != 0 || ::lstat(name, &backup) != 0 ||
        backup.st_dev != file.st_dev || backup.st_ino != file.st_ino || ::unlink(name) != 0)
        return;
    if (!link_unnamed(job.copy, name))
        (void)link_unnamed(job.source, name);
}

void separate(Separation& job) {
    bool ok = unchanged(job.source, job.expected) &&
              copy_bytes(job.source, job.copy, job.expected.size, &job.state) &&
              ::fsync(job.copy) == 0 && unchanged(job.source, job.expected);
    {
        std::lock_guard<std::mutex> guard(job.lock);
        if (ok && !job.stopped)
            take_the_name(job);
    }
    ::close(job.source);
    ::close(job.copy);
    job.done.store(1, std::memory_order_release);
    job.done.notify_all();
}

// An unnamed file in the directory of `path`, with the permission bits a copy of `original`
// gets; -1 where the file system has none.
int unnamed_beside(const char* path, const struct stat& original) {
    const char* slash = std::strrchr(path, '/');
    std::string directory = slash == nullptr ? "." : std::string(path, slash - path + 1);
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    mode_t mode = original.st_mode & 0777;
    if (original.st_gid != ::getegid() &&
        ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0)
        mode &= ~static_cast<mode_t>(070); // group bits mean the original's group, or nothing
    ::fchmod(fd, mode);
    return fd;
}

// A copy of the file open at `in` under `path`, at once; reflink_only: a reflink or nothing.
int16_t copy_now(int in, const char* original, const FileStamp& expected, const char* path,
                 bool reflink_only) {
    FileWriter copy;
    if (copy.open_copy(path, original, false) != 0)
        return fault_refused() ? BACKUP_REFUSED : BACKUP_NOT_MADE;
    if (!copy.write_file_bytes(in, expected.size, reflink_only) || !unchanged(in, expected)) {
        copy.abandon();
        return BACKUP_NOT_MADE;
    }
    if (copy.commit() == 0)
        return BACKUP_MADE;
    return fault_refused() ? BACKUP_REFUSED : BACKUP_NOT_MADE;
}

void forget_finished() {
    std::erase_if(separations, [](const std::shared_ptr<Separation>& job) {
        return job->done.load(std::memory_order_acquire) != 0;
    });
}
} // namespace

int16_t backup_as_loaded(const char* original, const FileStamp& expected, const char* path) {
    forget_finished();
    int in = ::open(original, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return BACKUP_NOT_MADE;
    struct stat st;
    if (!unchanged(in, expected) || ::fstat(in, &st) != 0) {
        ::close(in);
        return BACKUP_NOT_MADE;
    }
    bool big = expected.size >= BACKUP_ON_THREAD_FROM;
    int16_t made = copy_now(in, original, expected, path, big);
    if (made != BACKUP_NOT_MADE || !big) {
        ::close(in);
        return made;
    }
    auto job = std::make_shared<Separation>();
    job->backup = path;
    job->source = in;
    job->expected = expected;
    job->device = st.st_dev;
    job->inode = st.st_ino;
    job->copy = unnamed_beside(path, st);
    if (job->copy < 0 || file_calls::link_backup(original, expected, path) != 0) {
        if (job->copy >= 0)
            ::close(job->copy);
        made = copy_now(in, original, expected, path, false);
        ::close(in);
        return made;
    }
    if (start_helpers(1, [job] { separate(*job); }) == 0) {
        ::close(job->copy); // no thread: the link becomes a copy now
        made = copy_now(in, original, expected, path, false);
        ::close(in);
        return made;
    }
    separations.push_back(job);
    return BACKUP_MADE;
}

namespace file_calls {

void settle_backup_copy(const char* backup, uint64_t device, uint64_t inode, BackupCopy how) {
    for (const std::shared_ptr<Separation>& job : separations) {
        if (job->backup != backup || job->device != device || job->inode != inode)
            continue;
        if (how == BackupCopy::WAIT) {
            job->state.store(COPY_RUN, std::memory_order_release);
            job->state.notify_all();
            job->done.wait(0, std::memory_order_acquire);
        } else if (how == BackupCopy::STOP) {
            std::lock_guard<std::mutex> guard(job->lock);
            job->stopped = true;
            job->state.store(COPY_STOP, std::memory_order_release);
            job->state.notify_all();
        } else {
            job->state.store(how == BackupCopy::PAUSE ? COPY_PAUSED : COPY_RUN,
                             std::memory_order_release);
            job->state.notify_all();
        }
    }
    forget_finished();
}

} // namespace file_calls
