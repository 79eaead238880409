// The threads of start_helpers, and how many of them the process may run at once.
#include "platform/workers.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>

namespace {
// The CPUs the cgroup v2 quota of the process, and of the groups above it, allows: 0 when
// there is none (or no cgroup v2). Read once: a few small files.
size_t quota_cpus() {
    static const size_t cpus = [] {
        std::ifstream groups("/proc/self/cgroup");
        std::string line;
        std::string path;
        while (std::getline(groups, line))
            if (line.rfind("0::", 0) == 0)
                path = line.substr(3);
        if (path.empty())
            return size_t{0};
        size_t least = 0;
        for (;;) {
            std::ifstream limit("/sys/fs/cgroup" + path + "/cpu.max");
            std::string text;
            if (limit && std::getline(limit, text)) {
                size_t here = cpus_of_quota(text.c_str());
                if (here > 0 && (least == 0 || here < least))
                    least = here;
            }
            if (path.empty() || path == "/")
                break;
            path = path.substr(0, path.rfind('/'));
        }
        return least;
    }();
    return cpus;
}

// The CPUs of the affinity mask, or 0 when it cannot be read.
size_t affinity_cpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0; // more CPUs than a cpu_set_t holds: the count of the machine will do
    return static_cast<size_t>(CPU_COUNT(&set));
}
} // namespace

size_t cpus_of_quota(const char* cpu_max) {
    long long quota = 0;
    long long period = 0;
    if (std::strncmp(cpu_max, "max", 3) == 0 ||
        std::sscanf(cpu_max, "%lld %lld", &quota, &period) != 2 || quota <= 0 || period <= 0)
        return 0;
    return static_cast<size_t>(std::max(1LL, (quota + period - 1) / period));
}

size_t worker_count(size_t most) {
    size_t cpus = affinity_cpus();
    if (cpus == 0)
        cpus = std::thread::hardware_concurrency();
    size_t quota = quota_cpus();
    if (quota > 0)
        cpus = std::min(cpus, quota);
    return std::min(most, std::max<size_t>(1, cpus));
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
