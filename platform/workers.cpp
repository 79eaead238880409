// The threads of run_at_once.
#include "platform/workers.hpp"

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <vector>

size_t worker_count(size_t most) {
    return std::min<size_t>(most, std::max(1u, std::thread::hardware_concurrency()));
}

void run_at_once(size_t count, const std::function<void(size_t)>& work) {
    std::vector<std::thread> threads;
    threads.reserve(count);
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    for (size_t i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (count > 0)
        work(0);
    for (std::thread& thread : threads)
        thread.join();
}
