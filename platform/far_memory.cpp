// Far memory over the C heap, with an optional byte budget.
#include "platform/far_memory.hpp"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace {
size_t budget = 0; // 0: unlimited
size_t used = 0;
} // namespace

void* far_alloc(size_t size, int16_t& status) {
    if (size == 0)
        return nullptr;
    if (budget != 0 && size > budget - std::min(used, budget)) {
        status = -1;
        return nullptr;
    }
    void* p = std::malloc(size);
    if (p == nullptr) {
        status = -1;
        return nullptr;
    }
    if (budget != 0)
        used += malloc_usable_size(p);
    return p;
}

void far_free(void* pointer) {
    if (pointer == nullptr)
        return;
    if (budget != 0) {
        size_t n = malloc_usable_size(pointer);
        used -= std::min(used, n);
    }
    std::free(pointer);
}

void far_set_budget(size_t bytes) {
    budget = bytes;
    used = 0;
}

bool far_budget_set() { return budget != 0; }

size_t far_budget_left() { return budget == 0 ? 0 : budget - std::min(used, budget); }

uint64_t far_memory_free() {
    if (budget != 0)
        return far_budget_left();
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
}
