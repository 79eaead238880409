// How many threads the loader starts: the CPUs the process may run on.
#include "platform/workers.hpp"

#include <gtest/gtest.h>

#include <sched.h>

TEST(Workers, AQuotaAllowsItsCpusRoundedUp) {
    struct Case {
        const char* line;
        size_t cpus;
    } cases[] = {
        {"max 100000", 0},   {"200000 100000", 2},   {"150000 100000", 2},
        {"50000 100000", 1}, {"100000 100000\n", 1}, {"", 0},
        {"-1 100000", 0},    {"100000 0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cpus_of_quota(c.line), c.cpus) << c.line;
}

// taskset -c 0: one CPU, so no thread beside the caller's is worth starting.
TEST(Workers, TheAffinityMaskBoundsTheCount) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    size_t count = worker_count(8);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_LE(worker_count(8), static_cast<size_t>(CPU_COUNT(&before)));
}
