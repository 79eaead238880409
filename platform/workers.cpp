// The threads of start_helpers.
#include "platform/workers.hpp"

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <thread>

size_t worker_count(size_t most) {
    return std::min<size_t>(most, std::max(1u, std::thread::hardware_concurrency()));
}

size_t start_helpers(size_t count, const std::function<void()>& work) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    size_t started = 0;
    for (; started < count; ++started) {
        try {
            std::thread(work).detach();
        } catch (const std::system_error&) {
            break; // no more threads: those started and the caller do the work
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return started;
}
