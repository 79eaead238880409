// Work shared out to the machine's cores: threads started for one task and joined after it.
#pragma once

#include <cstddef>
#include <functional>

// The threads worth starting for work that every core can share: the cores, at most `most`.
size_t worker_count(size_t most);

// Runs work(i) for every i below count, all at once, work(0) on the calling thread, and
// returns when every one has returned. The other threads start with every signal blocked, so
// that the editor's handlers, and the waits they wake, stay on the main thread.
void run_at_once(size_t count, const std::function<void(size_t)>& work);
