// The printer, over the system's spooler.
#include "platform/printer.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Feeds print data through a pipe to a spooler program run as a child process. Preparing only
// finds the program; the first write starts it, and finishing closes the pipe and waits for the
// exit status. The pipe end, the child's process id and a failure flag carry the job from call to
// call, with -1 marking a closed pipe or no child. A failed write leaves the flag set until the
// next prepare, so later writes are refused and finishing reports -1.
extern char** environ;

namespace {
constexpr int POLL_MS = 50;
// A cancelled spooler gets this long to end at SIGTERM, then as long again to go at SIGKILL.
constexpr int GRACE_MS = 400;
constexpr int REAP_STEP_MS = 10;

// The job whose spooler runs (one at a time), for end_print_job.
PrintJob* live_job = nullptr;

// Spoolers that had not gone when cancel stopped waiting (a process stuck in the kernel
// ignores even SIGKILL for a while): reaped later, so that none stays a zombie for good.
pid_t unreaped[16];
size_t unreaped_count = 0;

void reap_unreaped() {
    size_t kept = 0;
    for (size_t i = 0; i < unreaped_count; ++i) {
        pid_t done = ::waitpid(unreaped[i], nullptr, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR))
            unreaped[kept++] = unreaped[i];
    }
    unreaped_count = kept;
}

// Whether pid ended within ms, reaping it then.
bool ended_within(pid_t pid, int ms) {
    for (int waited = 0;; waited += REAP_STEP_MS) {
        pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (waited >= ms)
            return false;
        ::poll(nullptr, 0, REAP_STEP_MS);
    }
}

// The first of name's directories on PATH holding an executable `name`.
bool find_on_path(const char* name, char* out, size_t out_size) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || *path == '\0')
        return false;
    while (*path != '\0') {
        const char* end = std::strchr(path, ':');
        size_t length = end == nullptr ? std::strlen(path) : static_cast<size_t>(end - path);
        size_t name_length = std::strlen(name);
        // Leaves room for the slash and the ending zero: /usr/bin with lpr makes 8 + 1 + 3 = 12,
        // so out must hold 13 bytes. Empty PATH entries are passed over.
        if (length > 0 && length + 1 + name_length < out_size) {
            std::memcpy(out, path, length);
            out[length] = '/';
            std::memcpy(out + length + 1, name, name_length + 1);
            struct stat st;
            if (::stat(out, &st) == 0 && S_ISREG(st.st_mode) && ::access(out, X_OK) == 0)
                return true;
        }
        if (end == nullptr)
            break;
        path = end + 1;
    }
    return false;
}
} // namespace

int16_t PrintJob::prepare() {
    cancel();
    reap_unreaped();
    m_failed = false;
    if (find_on_path("lpr", m_path, sizeof m_path) || find_on_path("lp", m_path, sizeof m_path))
        return 0;
    m_path[0] = '\0';
    return -1;
}

bool PrintJob::start() {
    if (m_path[0] == '\0')
        return false;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return false;
    // A spooler that stops reading makes a write fail with EPIPE, not end the editor.
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with the default action for SIGPIPE and the signals the editor takes.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A process group of its own, led by the spooler: ending it ends what it started, and
    // the terminal's signals stay the editor's.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);
    char* argv[] = {m_path, nullptr};
    int error = posix_spawn(&m_pid, m_path, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe_fds[0]);
    if (error != 0) {
        m_pid = -1;
        ::close(pipe_fds[1]);
        return false;
    }
    m_fd = pipe_fds[1];
    live_job = this;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PrintJob::write(const char* data, size_t size, bool (*interrupted)()) {
    if (m_failed)
        return false;
    if (m_fd < 0 && !start()) {
        m_failed = true;
        return false;
    }
    while (size > 0) {
        ssize_t n = ::write(m_fd, data, size);
        // The pipe may take only a part: if 4096 of 5000 bytes go in, the next round offers the
        // other 904.
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            struct pollfd fd = {m_fd, POLLOUT, 0};
            ::poll(&fd, 1, POLL_MS);
            if (interrupted != nullptr && interrupted()) {
                cancel();
                m_failed = true;
                return false;
            }
            continue;
        }
        m_failed = true; // EPIPE: the spooler stopped reading
        return false;
    }
    return true;
}

int16_t PrintJob::wait_for(bool (*interrupted)()) {
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            live_job = nullptr;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
        }
        if (done < 0 && errno != EINTR) {
            m_pid = -1;
            live_job = nullptr;
            return -1;
        }
        if (interrupted != nullptr && interrupted()) {
            cancel();
            return -1;
        }
        ::poll(nullptr, 0, POLL_MS);
    }
}

int16_t PrintJob::finish(bool (*interrupted)()) {
    // Closing the write end tells the spooler that its input is complete; it could otherwise wait
    // for more while this side waits for it.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // With no child, a job that had nothing written succeeds, and one whose spooler could not
    // start fails.
    if (m_pid < 0)
        return m_failed ? -1 : 0;
    int16_t result = wait_for(interrupted);
    return m_failed ? -1 : result;
}

void PrintJob::cancel() {
    // The signal goes before the end of input: a spooler that saw the end first could print
    // the part of the text it had.
    if (m_pid > 0) {
        ::kill(-m_pid, SIGTERM);
        // The group is signalled only while its leader is unreaped: until then no other
        // process can be given its number.
        if (!ended_within(m_pid, GRACE_MS)) {
            ::kill(-m_pid, SIGKILL);
            if (!ended_within(m_pid, GRACE_MS) && unreaped_count < std::size(unreaped))
                unreaped[unreaped_count++] = m_pid;
        }
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pid = -1;
    if (live_job == this)
        live_job = nullptr;
}

void end_print_job() {
    if (live_job != nullptr)
        live_job->cancel();
}
