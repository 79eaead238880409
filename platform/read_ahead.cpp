// The reading thread and the threads that fault in the buffer's pages ahead of it: the
// system zeroes fresh pages on the thread that touches them first, which costs a single
// reader about as much as the copy itself.
#include "platform/read_ahead.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr size_t READ_STEP = 4 << 20;
constexpr size_t FILL_STEP = 8 << 20;
constexpr unsigned MOST_FILLERS = 4;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older systems refuse it, harmlessly
#endif

// Threads started with every signal blocked, so that the editor's handlers and the waits
// they wake stay on the main thread.
template <typename Work> std::thread quiet_thread(Work work) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    std::thread thread(work);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
}
} // namespace

ReadAhead::ReadAhead(FileReader& reader, char* buffer, size_t size)
    : m_fd(reader.m_fd), m_buffer(buffer), m_size(size) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned fillers = std::min(MOST_FILLERS, cores - 1);
    size_t steps = (size + FILL_STEP - 1) / FILL_STEP;
    // Filler i takes steps i, i + fillers, ...: the pages come ready in about the order the
    // reader needs them.
    for (unsigned i = 0; i < fillers && i < steps; ++i)
        m_fillers.push_back(quiet_thread([this, i, fillers, steps] {
            for (size_t s = i; s < steps && !m_stop.load(std::memory_order_relaxed); s += fillers) {
                size_t from = s * FILL_STEP;
                ::madvise(m_buffer + from, std::min(FILL_STEP, m_size - from), MADV_POPULATE_WRITE);
            }
        }));
    m_reader = quiet_thread([this] { read_all(); });
}

void ReadAhead::read_all() {
    size_t total = 0;
    while (total < m_size && !m_stop.load(std::memory_order_relaxed)) {
        ssize_t n = ::read(m_fd, m_buffer + total, std::min(READ_STEP, m_size - total));
        if (n <= 0)
            break; // the caller reads on from here, and sees the error for itself
        total += static_cast<size_t>(n);
        m_state.store(total, std::memory_order_release);
        m_state.notify_all();
    }
    m_state.store(total | ENDED, std::memory_order_release);
    m_state.notify_all();
}

size_t ReadAhead::wait_for(size_t want) {
    uint64_t state = m_state.load(std::memory_order_acquire);
    while ((state & ENDED) == 0 && state < want) {
        m_state.wait(state, std::memory_order_acquire);
        state = m_state.load(std::memory_order_acquire);
    }
    return static_cast<size_t>(state & ~ENDED);
}

size_t ReadAhead::stop() {
    m_stop.store(true, std::memory_order_relaxed);
    if (m_reader.joinable())
        m_reader.join();
    for (std::thread& filler : m_fillers)
        filler.join();
    m_fillers.clear();
    return static_cast<size_t>(m_state.load(std::memory_order_acquire) & ~ENDED);
}
