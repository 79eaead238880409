// Far memory: where line texts, line nodes and undo entries live.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns null for size 0 (not a failure). When memory is exhausted it returns null and
// sets status to -1; it never sets status to anything else.
void* far_alloc(size_t size, int16_t& status);
void far_free(void* pointer);

// A byte budget makes allocations fail for real once it is spent. Unlimited by default.
void far_set_budget(size_t bytes);
bool far_budget_set();
// A budget for a run that was given none: most of the memory the machine has available
// now, so that a file too big for it loads in part instead of bringing in the system's
// out-of-memory killer. 0 when the system does not tell.
size_t far_default_budget();
size_t far_budget_left();
// Bytes available for the status line: the budget left, else what the system reports.
uint64_t far_memory_free();
