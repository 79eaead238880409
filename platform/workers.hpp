// Work shared out to the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

// The threads worth starting for work that every core can share: the CPUs the process may
// run on (its affinity mask, within its cgroup's CPU quota), at most `most`.
size_t worker_count(size_t most);
// The CPUs a cgroup v2 "cpu.max" line allows ("150000 100000": 2), or 0 for "max" or a line
// that says nothing.
size_t cpus_of_quota(const char* cpu_max);

// Starts count threads running work, not waited for: the work itself tells its caller when
// it is done, so that a thread the system starts late holds nobody up (it must then find
// nothing left to do, and touch only what it owns). The threads start with every signal
// blocked, so that the editor's handlers, and the waits they wake, stay on the main thread.
// Returns how many were started: fewer where the system has no more threads.
size_t start_helpers(size_t count, const std::function<void()>& work);
