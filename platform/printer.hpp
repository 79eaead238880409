// The printer: one job per print, its text on the standard input of the system's spooler
// (lpr, else lp, found on PATH), started without a shell when the first line goes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

class PrintJob {
public:
    PrintJob() = default;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob() { cancel(); }

    // Finds the spooler: 0, or -1 when PATH has none.
    int16_t prepare();
    // Starts the spooler at the first call. False once anything failed, or when interrupted
    // (asked while the spooler does not read) answered true: the spooler is then ended.
    bool write(const char* data, size_t size, bool (*interrupted)());
    // Closes the spooler's input and waits for it, asking interrupted meanwhile: 0 when it
    // exited with 0 (or no job was started), else -1. An interrupt ends the spooler.
    int16_t finish(bool (*interrupted)());
    // Ends a spooler still running: SIGTERM to its process group, SIGKILL after a grace
    // time. Returns within a second whatever the spooler does.
    void cancel();

private:
    bool start();
    int16_t wait_for(bool (*interrupted)());

    char m_path[4096 + 1] = {};
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_failed = false;
};

// Ends the job in progress, if any, as cancel() does: for a termination of the program, so
// that a spooler does not print the part it was given when the program's end closes its input.
void end_print_job();
