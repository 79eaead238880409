// Far memory: where line texts, line nodes and undo entries live.
#pragma once

#include <cstddef>
#include <cstdint>

// What a block of size bytes (above 0) costs the budget: never less than a pointer, the room
// a freed block needs for its free-list link.
inline size_t far_cost(size_t size) {
    return size < sizeof(void*) ? sizeof(void*) : size;
}

// Returns null for size 0 (not a failure). When memory is exhausted it returns null and
// sets status to -1; it never sets status to anything else.
void* far_alloc(size_t size, int16_t& status);
// Also takes any address inside a shared block, as one of its parts (below).
void far_free(void* pointer);

// A block whose parts are handed out as separate texts (a file's text as loaded, which its
// lines point into): far_free of an address inside it gives back one part, and the block
// goes when its last part does. Parts may outlive the file they were loaded for. The block
// is only made when the budget has room for all of it; the budget is charged part by part,
// as far_alloc would charge a block of each part's size, and given back with the block.
char* far_alloc_shared(size_t size, int16_t& status);
// Charges one part of `size` bytes of block, or several whose far_cost adds up to size;
// false when the budget has no room for it.
bool far_charge_part(char* block, size_t size);
// parts more parts of block have been handed out; a block with none left is freed.
void far_share(char* block, size_t parts);
// The shared block that holds p: true, with the block's bounds, or false for any other address.
bool far_shared_bounds(const void* p, const char*& begin, const char*& end);

// Records: blocks of RECORD_SIZE bytes from a range of their own, each named by a 32-bit
// number, so that records link to one another in 4 bytes. Number 0 names none. A record comes
// zeroed, is charged to the budget like any block, and far_free gives it back.
using RecordNumber = uint32_t;
constexpr size_t RECORD_SIZE = 16;
void* far_alloc_record(int16_t& status);
extern char* far_record_base; // the range's start, so that a number costs one add
// For a loader: count records numbered in a row, zeroed and not charged (far_charge pays for
// those kept); null when the range has no room for them. The ones not used go back with
// far_give_back_records (the last `count` of a run).
void* far_take_records(size_t count);
void far_give_back_records(void* first, size_t count);

// Gives back what a closed file held in few steps, whatever its lines went through: records
// numbered in a row (the lines of a load that stayed in place) as one run; texts that are
// parts of one shared block by their count, the block going whole with its last part; any
// other record or text as far_free would. A record handed over is not read again.
class FarRelease {
public:
    FarRelease() = default;
    FarRelease(const FarRelease&) = delete;
    FarRelease& operator=(const FarRelease&) = delete;
    ~FarRelease() { finish(); }

    // A text, a part of a shared block, or null.
    void text(const void* text) {
        auto* c = static_cast<const char*>(text);
        if (c >= m_block && c < m_block_end)
            ++m_parts;
        else
            other_text(c);
    }
    void record(void* record) {
        auto* c = static_cast<char*>(record);
        if (c == m_run + m_run_count * RECORD_SIZE)
            ++m_run_count;
        else
            other_record(c);
    }
    // Gives back what is still counted; the destructor does it too.
    void finish();

private:
    void other_text(const char* text);
    void other_record(char* record);
    void finish_parts();
    void finish_run();

    char* m_run = nullptr; // the run of records being counted
    size_t m_run_count = 0;
    const char* m_block = nullptr; // the shared block whose parts are being counted
    const char* m_block_end = nullptr;
    size_t m_parts = 0;
};

// A record that packs a pointer with other bits hides it from the leak checker of a sanitized
// build, which is given a plain copy of it here. Elsewhere this costs nothing.
#if defined(__SANITIZE_ADDRESS__)
#define KWE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWE_LEAK_CHECKED 1
#endif
#endif
#ifdef KWE_LEAK_CHECKED
void far_record_points_to(const void* record, const void* pointer);
#else
inline void far_record_points_to(const void*, const void*) {}
#endif

inline void* far_record(RecordNumber number) {
    return number == 0 ? nullptr : far_record_base + size_t{number} * RECORD_SIZE;
}
inline RecordNumber far_record_number(const void* record) {
    return record == nullptr
               ? 0
               : static_cast<RecordNumber>((static_cast<const char*>(record) - far_record_base) /
                                           RECORD_SIZE);
}

// A byte budget makes allocations fail for real once it is spent. Unlimited by default.
void far_set_budget(size_t bytes);
// A charge its caller knows the budget has room for.
void far_charge(size_t bytes);
bool far_budget_set();
// A budget for a run that was given none: most of the memory the machine has available
// now, so that a file too big for it loads in part instead of bringing in the system's
// out-of-memory killer. 0 when the system does not tell.
size_t far_default_budget();
size_t far_budget_left();
// Bytes available for the status line: the budget left, else what the system reports.
uint64_t far_memory_free();
