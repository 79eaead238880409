// Far memory: size-class slabs in one reserved address range, with an optional byte budget.
//
// A file of a million lines makes two million small blocks (a node and a text each), so
// per-block overhead decides the memory a file costs. Blocks up to SLAB_LIMIT bytes come from
// runs that each hold blocks of one exact size, packed without headers; a side table gives
// the block size of every 16 KiB granule, so far_free needs no header either. Freed blocks
// go to a free list per size and are never given back to the system. Runs are cut one after
// another from a range reserved at first use. Larger blocks, and every block when the range
// cannot be reserved or under AddressSanitizer (which must see each block), come from malloc
// with a small header.
#include "platform/far_memory.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#ifdef KWE_LEAK_CHECKED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
constexpr size_t SLAB_LIMIT = 2048;
constexpr int GRANULE_SHIFT = 14; // runs are multiples of 16 KiB
constexpr size_t GRANULE = size_t{1} << GRANULE_SHIFT;
constexpr size_t BLOCKS_PER_RUN = 16; // so that the tail a run cannot use stays small
constexpr size_t HEADER = 16;         // malloc blocks: their size, keeping 16-byte alignment

#if defined(__SANITIZE_ADDRESS__)
constexpr bool USE_SLABS = false;
#else
constexpr bool USE_SLABS = true;
#endif

size_t budget = 0; // 0: unlimited
size_t used = 0;

struct Arena {
    char* base = nullptr;
    size_t granules = 0;            // granules the reserved range holds
    size_t next_granule = 0;        // first granule not yet handed to a size
    uint16_t* block_size = nullptr; // block size of each granule handed out
    bool tried = false;
    // One size's free list and the unused rest of its newest run, side by side so that an
    // allocation touches one cache line.
    struct SizeClass {
        char* free_list = nullptr;
        char* bump = nullptr;
        char* bump_end = nullptr;
    };
    SizeClass sizes[SLAB_LIMIT + 1] = {};
};

Arena arena;

// The records' range: handed out from the bottom, number 0 never. Freed records are kept as
// runs of records in a row, chained through the first record of each run (a FreeRun), so
// that the records of a closed file go back as a few runs, not one by one.
struct FreeRun {
    char* next; // the next run
    size_t count;
};
static_assert(sizeof(FreeRun) <= RECORD_SIZE);

struct Records {
    size_t count = 0; // records the range holds
    size_t next = 1;  // first number never handed out
    char* free_list = nullptr;
    bool tried = false;
#ifdef KWE_LEAK_CHECKED
    const void** pointers = nullptr; // by number: the pointer each record hides in its bits
#endif
};
Records records;

void reserve_records() {
    records.tried = true;
#ifdef KWE_LEAK_CHECKED
    constexpr size_t MOST = size_t{1} << 26;
#else
    constexpr size_t MOST = size_t{1} << 32;
#endif
    for (size_t count = MOST; count >= (size_t{1} << 24); count /= 2) {
        void* p = mmap(nullptr, count * RECORD_SIZE, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            continue;
        madvise(p, count * RECORD_SIZE, MADV_HUGEPAGE);
        far_record_base = static_cast<char*>(p);
        records.count = count;
#ifdef KWE_LEAK_CHECKED
        records.pointers =
            static_cast<const void**>(mmap(nullptr, count * sizeof(void*), PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
#endif
        return;
    }
}

bool is_record(const void* p) {
    auto* c = static_cast<const char*>(p);
    return c >= far_record_base && c < far_record_base + records.count * RECORD_SIZE;
}

// count records numbered in a row, from first on, go back to the free list as one run. The
// whole pages of a long run go back to the system too (they read as zeros when used again).
void free_record_run(char* first, size_t count) {
    if (count == 0)
        return;
#ifdef KWE_LEAK_CHECKED
    std::memset(static_cast<void*>(records.pointers + far_record_number(first)), 0,
                count * sizeof(void*));
#endif
    constexpr size_t RETURNED_FROM = size_t{1} << 21;
    const size_t bytes = count * RECORD_SIZE;
    if (bytes >= 2 * RETURNED_FROM) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        auto from = (reinterpret_cast<uintptr_t>(first) + RECORD_SIZE + page - 1) & ~(page - 1);
        auto to = (reinterpret_cast<uintptr_t>(first) + bytes) & ~(page - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
    FreeRun run{records.free_list, count};
    std::memcpy(first, &run, sizeof run);
    POISON(first, bytes);
    records.free_list = first;
    used -= std::min(used, bytes);
}

// The first record of the free list, taken off it; null when the list is empty.
char* take_free_record() {
    char* record = records.free_list;
    if (record == nullptr)
        return nullptr;
    UNPOISON(record, RECORD_SIZE);
    FreeRun run;
    std::memcpy(&run, record, sizeof run);
    if (run.count > 1) {
        char* rest = record + RECORD_SIZE;
        UNPOISON(rest, RECORD_SIZE);
        run.count -= 1;
        std::memcpy(rest, &run, sizeof run);
        POISON(rest, RECORD_SIZE);
        records.free_list = rest;
    } else {
        records.free_list = run.next;
    }
    return record;
}

// Shared blocks by address, each with the parts of it still handed out.
struct Shared {
    char* base;
    size_t size;
    size_t parts;
    size_t charged; // what its parts cost the budget
};
std::vector<Shared> shared;
const char* shared_low = nullptr; // the lowest and highest addresses any shared block holds
const char* shared_high = nullptr;

void note_shared_bounds() {
    shared_low = shared.empty() ? nullptr : shared.front().base;
    shared_high = shared.empty() ? nullptr : shared.back().base + shared.back().size;
}

// The shared block holding p, or end().
std::vector<Shared>::iterator shared_block_of(const void* p) {
    auto* c = static_cast<const char*>(p);
    if (c < shared_low || c >= shared_high)
        return shared.end();
    auto it = std::upper_bound(shared.begin(), shared.end(), c,
                               [](const char* a, const Shared& s) { return a < s.base; });
    if (it == shared.begin())
        return shared.end();
    --it;
    return c < it->base + it->size ? it : shared.end();
}

void release_shared(std::vector<Shared>::iterator it) {
    used -= std::min(used, it->charged);
    munmap(it->base, it->size);
    shared.erase(it);
    note_shared_bounds();
}

size_t block_size(size_t size) {
    return far_cost(size);
}

void reserve_arena() {
    arena.tried = true;
    // As much address space as the system lends; pages count only once touched. Runs are
    // handed out densely from the start, so huge pages cost at most one partly used page.
    for (size_t bytes = size_t{64} << 30; bytes >= (size_t{256} << 20); bytes /= 2) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            continue;
        size_t granules = bytes >> GRANULE_SHIFT;
        auto* table = static_cast<uint16_t*>(std::calloc(granules, sizeof(uint16_t)));
        if (table == nullptr) {
            munmap(p, bytes);
            return;
        }
        madvise(p, bytes, MADV_HUGEPAGE);
        arena.base = static_cast<char*>(p);
        arena.granules = granules;
        arena.block_size = table;
        return;
    }
}

bool in_arena(const void* p) {
    auto* c = static_cast<const char*>(p);
    return arena.base != nullptr && c >= arena.base && c < arena.base + arena.granules * GRANULE;
}

// Hands size a new run and returns its first block; null when the range is spent.
[[gnu::noinline]] char* new_run(size_t size) {
    if (!arena.tried)
        reserve_arena();
    size_t run = (size * BLOCKS_PER_RUN + GRANULE - 1) >> GRANULE_SHIFT;
    if (arena.base == nullptr || arena.next_granule + run > arena.granules)
        return nullptr;
    for (size_t g = 0; g < run; ++g)
        arena.block_size[arena.next_granule + g] = static_cast<uint16_t>(size);
    char* start = arena.base + (arena.next_granule << GRANULE_SHIFT);
    arena.sizes[size].bump_end = start + (run << GRANULE_SHIFT);
    arena.next_granule += run;
    return start;
}

char* slab_alloc(size_t size) {
    Arena::SizeClass& slabs = arena.sizes[size];
    if (char* block = slabs.free_list) {
        char* next;
        std::memcpy(&next, block, sizeof next);
        slabs.free_list = next;
        return block;
    }
    char* block = slabs.bump;
    if (slabs.bump_end - block < static_cast<ptrdiff_t>(size)) {
        block = new_run(size);
        if (block == nullptr)
            return nullptr;
    }
    slabs.bump = block + size;
    return block;
}

[[gnu::noinline]] void* heap_alloc(size_t size) {
    auto* p = static_cast<char*>(std::malloc(size + HEADER));
    if (p == nullptr)
        return nullptr;
    std::memcpy(p, &size, sizeof size);
    return p + HEADER;
}
} // namespace

void* far_alloc(size_t size, int16_t& status) {
    if (size == 0)
        return nullptr;
    size_t charged = block_size(size);
    if (budget != 0 && charged > budget - std::min(used, budget)) {
        status = -1;
        return nullptr;
    }
    void* p = nullptr;
    if (USE_SLABS && charged <= SLAB_LIMIT)
        p = slab_alloc(charged);
    if (p == nullptr)
        p = heap_alloc(size);
    if (p == nullptr) {
        status = -1;
        return nullptr;
    }
    used += charged;
    return p;
}

namespace {
// parts parts of the shared block it go back; the block goes with its last one. A block
// whose parts are not declared yet (a load in progress) has none to give back.
void give_back_parts(std::vector<Shared>::iterator it, size_t parts) {
    if (it->parts == 0)
        return;
    it->parts -= std::min(it->parts, parts);
    if (it->parts == 0)
        release_shared(it);
}

// far_free of anything but a part of a shared block.
void free_unshared(void* pointer) {
    if (is_record(pointer)) {
        free_record_run(static_cast<char*>(pointer), 1);
        return;
    }
    if (in_arena(pointer)) {
        auto* block = static_cast<char*>(pointer);
        size_t size = arena.block_size[static_cast<size_t>(block - arena.base) >> GRANULE_SHIFT];
        std::memcpy(block, &arena.sizes[size].free_list, sizeof(char*));
        arena.sizes[size].free_list = block;
        used -= std::min(used, size);
        return;
    }
    char* p = static_cast<char*>(pointer) - HEADER;
    size_t size;
    std::memcpy(&size, p, sizeof size);
    used -= std::min(used, block_size(size));
    std::free(p);
}
} // namespace

void far_free(void* pointer) {
    if (pointer == nullptr)
        return;
    if (auto it = shared_block_of(pointer); it != shared.end()) {
        give_back_parts(it, 1);
        return;
    }
    free_unshared(pointer);
}

void FarRelease::other_text(const char* text) {
    if (text == nullptr)
        return;
    auto it = shared_block_of(text);
    if (it == shared.end()) {
        free_unshared(const_cast<char*>(text));
        return;
    }
    finish_parts();
    m_block = it->base;
    m_block_end = it->base + it->size;
    m_parts = 1;
}

void FarRelease::other_record(char* record) {
    finish_run();
    m_run = record;
    m_run_count = 1;
}

void FarRelease::finish_parts() {
    if (m_parts > 0)
        if (auto it = shared_block_of(m_block); it != shared.end())
            give_back_parts(it, m_parts);
    m_block = m_block_end = nullptr;
    m_parts = 0;
}

void FarRelease::finish_run() {
    if (m_run_count > 0)
        free_record_run(m_run, m_run_count);
    m_run = nullptr;
    m_run_count = 0;
}

void FarRelease::finish() {
    finish_run();
    finish_parts();
}

char* far_record_base = nullptr;

#ifdef KWE_LEAK_CHECKED
void far_record_points_to(const void* record, const void* pointer) {
    if (is_record(record))
        records.pointers[far_record_number(record)] = pointer;
}
#endif

void* far_take_records(size_t count) {
    if (!records.tried)
        reserve_records();
    if (records.next + count > records.count)
        return nullptr;
#ifdef KWE_LEAK_CHECKED
    // The checker is shown the plain pointers of the records handed out, a step at a time:
    // each step the first time a record of it is handed out.
    constexpr size_t SHOWN_STEP = 1 << 16;
    size_t step = records.next == 1 ? 0 : (records.next + SHOWN_STEP - 1) / SHOWN_STEP;
    for (; step * SHOWN_STEP < records.next + count; ++step)
        __lsan_register_root_region(records.pointers + step * SHOWN_STEP,
                                    SHOWN_STEP * sizeof(void*));
#endif
    char* first = far_record_base + records.next * RECORD_SIZE;
    records.next += count;
    return first;
}

void far_give_back_records(void* first, size_t count) {
    auto* record = static_cast<char*>(first);
    if (record + count * RECORD_SIZE == far_record_base + records.next * RECORD_SIZE) {
        records.next -= count; // the top of the range, still as fresh as it came
        return;
    }
    used += count * RECORD_SIZE; // the run takes back what they did not pay
    free_record_run(record, count);
}

void far_charge(size_t bytes) {
    used += bytes;
}

void* far_alloc_record(int16_t& status) {
    if (budget != 0 && RECORD_SIZE > budget - std::min(used, budget)) {
        status = -1;
        return nullptr;
    }
    char* record = take_free_record();
    if (record == nullptr && (record = static_cast<char*>(far_take_records(1))) == nullptr) {
        status = -1;
        return nullptr;
    }
    std::memset(record, 0, RECORD_SIZE);
    used += RECORD_SIZE;
    return record;
}

char* far_alloc_shared(size_t size, int16_t& status) {
    if (size == 0)
        return nullptr;
    if (budget != 0 && size > budget - std::min(used, budget)) {
        status = -1;
        return nullptr;
    }
    // Mapped, not from malloc: huge pages, and its pages go back to the system with it.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        status = -1;
        return nullptr;
    }
    madvise(p, size, MADV_HUGEPAGE);
    auto* base = static_cast<char*>(p);
    auto it = std::upper_bound(shared.begin(), shared.end(), base,
                               [](const char* a, const Shared& s) { return a < s.base; });
    shared.insert(it, {base, size, 0, 0});
    note_shared_bounds();
    return base;
}

bool far_charge_part(char* block, size_t size) {
    // A load charges one part per line of the same block: the last one found is kept.
    static char* last_block = nullptr;
    static size_t last_index = 0;
    if (block != last_block || last_index >= shared.size() || shared[last_index].base != block) {
        auto it = shared_block_of(block);
        if (it == shared.end())
            return false;
        last_block = block;
        last_index = static_cast<size_t>(it - shared.begin());
    }
    size_t charged = block_size(size);
    if (budget != 0 && charged > budget - std::min(used, budget))
        return false;
    used += charged;
    shared[last_index].charged += charged;
    return true;
}

void far_share(char* block, size_t parts) {
    auto it = shared_block_of(block);
    if (it == shared.end())
        return;
    it->parts += parts;
    if (it->parts == 0)
        release_shared(it);
}

bool far_shared_bounds(const void* p, const char*& begin, const char*& end) {
    auto it = shared_block_of(p);
    if (it == shared.end())
        return false;
    begin = it->base;
    end = it->base + it->size;
    return true;
}

void far_set_budget(size_t bytes) {
    budget = bytes;
    used = 0;
}

bool far_budget_set() {
    return budget != 0;
}

size_t far_default_budget() {
    unsigned long long kilobytes = 0;
    if (FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, meminfo) != nullptr)
            if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1)
                break;
        std::fclose(meminfo);
    }
    uint64_t available = kilobytes * 1024;
    if (available == 0) {
        long pages = sysconf(_SC_AVPHYS_PAGES);
        long page = sysconf(_SC_PAGESIZE);
        if (pages > 0 && page > 0)
            available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
    }
    // A quarter stays for what the text costs besides its blocks, and for everyone else.
    return static_cast<size_t>(available / 4 * 3);
}

size_t far_budget_left() {
    return budget == 0 ? 0 : budget - std::min(used, budget);
}

uint64_t far_memory_free() {
    if (budget != 0)
        return far_budget_left();
    // The system's figure costs a read of /proc/meminfo: a command storing line after line
    // (a replace-all) takes it again at most every 100 ms.
    static uint64_t figure = 0;
    static int64_t taken_ms = -1;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const int64_t ms = int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    if (taken_ms >= 0 && ms - taken_ms < 100)
        return figure;
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    figure = pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
    taken_ms = ms;
    return figure;
}
