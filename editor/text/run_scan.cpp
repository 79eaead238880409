// Finding a search pattern in long stretches of bytes, 64 at a time.
//
// The stretch is looked at 64 starts at a time: a mask with bit i set where start i has the
// pattern's first byte and the byte length - 1 further its last one, both compared as
// folded_byte says (AVX2 where the processor has it, else SSE2, else a byte at a time). Only
// the starts of the mask are compared whole.
#include "editor/text/run_scan.hpp"

#include "editor/text/line_scan.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define KWE_VECTOR_SCAN 1
#endif

namespace {
bool whole_match(const BytePattern& p, const uint8_t* s) {
    if (!p.ignore)
        return std::memcmp(s, p.folded, static_cast<size_t>(p.length)) == 0;
    for (int i = 0; i < p.length; ++i)
        if (fold_case(s[i], true) != p.folded[i])
            return false;
    return true;
}

bool ends_match(const BytePattern& p, const uint8_t* s) {
    return (s[0] | p.first.mask) == p.first.value &&
           (s[p.length - 1] | p.last.mask) == p.last.value;
}

const uint8_t* next_by_byte(const BytePattern& p, const uint8_t* s, const uint8_t* stop) {
    for (; s < stop; ++s)
        if (ends_match(p, s) && whole_match(p, s))
            return s;
    return nullptr;
}

const uint8_t* prev_by_byte(const BytePattern& p, const uint8_t* s, const uint8_t* stop) {
    for (;; --s) {
        if (ends_match(p, s) && whole_match(p, s))
            return s;
        if (s == stop)
            return nullptr;
    }
}

// The starts of a mask (bit i: at + i) that match whole: the first, or the last.
const uint8_t* first_whole(const BytePattern& p, const uint8_t* at, uint64_t mask) {
    for (; mask != 0; mask &= mask - 1)
        if (whole_match(p, at + __builtin_ctzll(mask)))
            return at + __builtin_ctzll(mask);
    return nullptr;
}

const uint8_t* last_whole(const BytePattern& p, const uint8_t* at, uint64_t mask) {
    while (mask != 0) {
        const int i = 63 - __builtin_clzll(mask);
        if (whole_match(p, at + i))
            return at + i;
        mask &= ~(uint64_t{1} << i);
    }
    return nullptr;
}

// The n lowest bits (all 64 from n = 64 on).
uint64_t low_bits(size_t n) {
    return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

constexpr size_t STEP = 64;

// The loops of both directions, over a kernel that gives the 64-start mask at a place.
// Inlined into each kernel's own function, so that the kernel's instructions are allowed.
template <typename Kernel>
[[gnu::always_inline]] inline const uint8_t* next_with(const Kernel& kernel, const BytePattern& p,
                                                       const uint8_t* s, const uint8_t* stop,
                                                       const uint8_t* end) {
    const size_t reach = static_cast<size_t>(p.length - 1) + STEP;
    while (s < stop && static_cast<size_t>(end - s) >= reach) {
        if (uint64_t mask = kernel.mask(s)) {
            if (const uint8_t* hit = first_whole(p, s, mask & low_bits(stop - s)))
                return hit;
        }
        s += STEP;
    }
    return s < stop ? next_by_byte(p, s, stop) : nullptr;
}

template <typename Kernel>
[[gnu::always_inline]] inline const uint8_t* prev_with(const Kernel& kernel, const BytePattern& p,
                                                       const uint8_t* s, const uint8_t* stop,
                                                       const uint8_t* begin) {
    // s is the highest start not looked at; the window is the 64 starts that end there.
    while (static_cast<size_t>(s - begin) >= STEP - 1) {
        const uint8_t* at = s - (STEP - 1);
        if (uint64_t mask = kernel.mask(at)) {
            if (at < stop)
                mask &= ~low_bits(static_cast<size_t>(stop - at));
            if (const uint8_t* hit = last_whole(p, at, mask))
                return hit;
        }
        if (at <= stop)
            return nullptr;
        s = at - 1;
    }
    return prev_by_byte(p, s, stop);
}

#ifdef KWE_VECTOR_SCAN
struct Sse2Kernel {
    __m128i first_value, first_mask, last_value, last_mask;
    size_t tail;

    explicit Sse2Kernel(const BytePattern& p)
        : first_value(_mm_set1_epi8(static_cast<char>(p.first.value))),
          first_mask(_mm_set1_epi8(static_cast<char>(p.first.mask))),
          last_value(_mm_set1_epi8(static_cast<char>(p.last.value))),
          last_mask(_mm_set1_epi8(static_cast<char>(p.last.mask))),
          tail(static_cast<size_t>(p.length - 1)) {}
    uint64_t part(const uint8_t* at) const {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + tail));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, first_mask), first_value),
                                           _mm_cmpeq_epi8(_mm_or_si128(b, last_mask), last_value));
        return static_cast<uint16_t>(_mm_movemask_epi8(both));
    }
    uint64_t mask(const uint8_t* at) const {
        return part(at) | part(at + 16) << 16 | part(at + 32) << 32 | part(at + 48) << 48;
    }
};

struct Avx2Kernel {
    __m256i first_value, first_mask, last_value, last_mask;
    size_t tail;

    __attribute__((target("avx2"))) explicit Avx2Kernel(const BytePattern& p)
        : first_value(_mm256_set1_epi8(static_cast<char>(p.first.value))),
          first_mask(_mm256_set1_epi8(static_cast<char>(p.first.mask))),
          last_value(_mm256_set1_epi8(static_cast<char>(p.last.value))),
          last_mask(_mm256_set1_epi8(static_cast<char>(p.last.mask))),
          tail(static_cast<size_t>(p.length - 1)) {}
    __attribute__((target("avx2"))) __m256i part(const uint8_t* at) const {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + tail));
        return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, first_mask), first_value),
                                _mm256_cmpeq_epi8(_mm256_or_si256(b, last_mask), last_value));
    }
    __attribute__((target("avx2"))) uint64_t mask(const uint8_t* at) const {
        const __m256i low = part(at);
        const __m256i high = part(at + 32);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any))
            return 0;
        return static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
               uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
    }
};

__attribute__((target("avx2"))) const uint8_t* next_avx2(const BytePattern& p, const uint8_t* s,
                                                         const uint8_t* stop, const uint8_t* end) {
    return next_with(Avx2Kernel(p), p, s, stop, end);
}

__attribute__((target("avx2"))) const uint8_t*
prev_avx2(const BytePattern& p, const uint8_t* s, const uint8_t* stop, const uint8_t* begin) {
    return prev_with(Avx2Kernel(p), p, s, stop, begin);
}

#endif

ByteKernel best_kernel() {
#ifdef KWE_VECTOR_SCAN
    __builtin_cpu_init(); // it may run before the constructor that would do it
    return __builtin_cpu_supports("avx2") ? ByteKernel::AVX2 : ByteKernel::SSE2;
#else
    return ByteKernel::BYTES;
#endif
}

ByteKernel kernel = best_kernel();

const uint8_t* text_of(const LineNode* line) {
    return reinterpret_cast<const uint8_t*>(line->text());
}

// Whether the text [t, t + length) lies in [low, high): compared as numbers, since the text
// may lie in another block altogether.
bool lies_within(const uint8_t* t, int length, const uint8_t* low, const char* high) {
    const auto at = reinterpret_cast<uintptr_t>(t);
    return at >= reinterpret_cast<uintptr_t>(low) &&
           static_cast<uintptr_t>(length) <= reinterpret_cast<uintptr_t>(high) - at;
}

// Lines that lie in place with one another: first, and the lines after it (or before it,
// going up) whose records follow in a row and whose texts follow in the same shared block.
// Empty lines have no text and fit anywhere.
struct Run {
    size_t count = 0;
    int64_t bytes = 0;            // of all the lines' texts
    const uint8_t* low = nullptr; // the texts' span; null when all are empty
    const uint8_t* high = nullptr;
    const char* block_begin = nullptr;
    const char* block_end = nullptr;
};

// The block of the first text met, which all others must lie in: false when that text is not
// in a shared block.
bool open_span(Run& run, const uint8_t* t, int length) {
    return far_shared_bounds(t, run.block_begin, run.block_end) &&
           lies_within(t, length, reinterpret_cast<const uint8_t*>(run.block_begin), run.block_end);
}

// The lines from first down (step 1) or up (step -1) that lie in place with it. The walk
// keeps what it counts in locals, which the compiler keeps in registers, where the fields of
// run, whose address the block look-up takes, would go through memory.
template <int STEP> Run run_from(LineNode* first, size_t most) {
    Run run;
    const uint8_t* edge = nullptr; // where the span grows: its end going down, its start going up
    int64_t bytes = 0;
    size_t count = 0;
    for (LineNode* line = first;;) {
        const int length = line->length();
        if (length < 0)
            break;
        if (length > 0) {
            const uint8_t* t = text_of(line);
            if (edge == nullptr) {
                if (!open_span(run, t, length))
                    break;
                (STEP > 0 ? run.low : run.high) = STEP > 0 ? t : t + length;
            } else if (STEP > 0 ? !lies_within(t, length, edge, run.block_end)
                                : !lies_within(t, length,
                                               reinterpret_cast<const uint8_t*>(run.block_begin),
                                               reinterpret_cast<const char*>(edge))) {
                break;
            }
            edge = STEP > 0 ? t + length : t;
        }
        bytes += length;
        LineNode* next = STEP > 0 ? line->next() : line->prev();
        if (++count == most || next != line + STEP)
            break;
        line = next;
    }
    (STEP > 0 ? run.high : run.low) = edge;
    run.bytes = bytes;
    run.count = count;
    return run;
}
} // namespace

bool make_byte_pattern(const SearchPattern& pattern, bool ignore, BytePattern& out) {
    const int L = pattern.length;
    if (L <= 0 || L >= PATTERN_BYTES)
        return false;
    out.length = L;
    out.ignore = ignore;
    for (int i = 0; i < L; ++i)
        out.folded[i] = fold_case(static_cast<uint8_t>(pattern.text[i]), ignore);
    out.first = folded_byte(static_cast<uint8_t>(pattern.text[0]), ignore);
    out.last = folded_byte(static_cast<uint8_t>(pattern.text[L - 1]), ignore);
    return true;
}

ByteKernel use_byte_kernel(ByteKernel wanted) {
    const ByteKernel best = best_kernel();
    kernel = wanted <= best ? wanted : best;
    return kernel;
}

const uint8_t* next_match(const BytePattern& p, const uint8_t* from, const uint8_t* stop,
                          const uint8_t* end) {
    if (from >= stop)
        return nullptr;
    switch (kernel) {
#ifdef KWE_VECTOR_SCAN
    case ByteKernel::AVX2:
        return next_avx2(p, from, stop, end);
    case ByteKernel::SSE2:
        return next_with(Sse2Kernel(p), p, from, stop, end);
#endif
    default:
        return next_by_byte(p, from, stop);
    }
}

const uint8_t* prev_match(const BytePattern& p, const uint8_t* from, const uint8_t* stop,
                          const uint8_t* begin) {
    if (from < stop)
        return nullptr;
    switch (kernel) {
#ifdef KWE_VECTOR_SCAN
    case ByteKernel::AVX2:
        return prev_avx2(p, from, stop, begin);
    case ByteKernel::SSE2:
        return prev_with(Sse2Kernel(p), p, from, stop, begin);
#endif
    default:
        return prev_by_byte(p, from, stop);
    }
}

RunScan scan_run_forward(const BytePattern& p, LineCursor& at, int& column, size_t most) {
    LineNode* const first = at.line;
    const Run run = run_from<1>(first, most);
    if (run.count == 0)
        return RunScan::NO_RUN;
    const size_t L = static_cast<size_t>(p.length);
    if (run.low != nullptr && static_cast<size_t>(run.high - run.low) >= L) {
        const uint8_t* const stop = run.high - L + 1;
        const auto* end = reinterpret_cast<const uint8_t*>(run.block_end);
        // The candidates come in order, and so do the lines that hold them.
        size_t k = 0;
        int64_t above = 0; // the bytes of the run's lines before line k
        for (const uint8_t* s = run.low; (s = next_match(p, s, stop, end)) != nullptr; ++s) {
            for (;; ++k) {
                const int length = first[k].length();
                if (length > 0 && text_of(first + k) + length > s)
                    break;
                above += length;
            }
            const uint8_t* t = text_of(first + k);
            if (s >= t && s + L <= t + first[k].length()) {
                at = {first + k, at.number + static_cast<int32_t>(k), at.offset + above};
                column = static_cast<int>(s - t);
                return RunScan::FOUND;
            }
        }
    }
    const size_t last = run.count - 1;
    at = {first + last, at.number + static_cast<int32_t>(last),
          at.offset + run.bytes - first[last].length()};
    return RunScan::PASSED;
}

RunScan scan_run_backward(const BytePattern& p, LineCursor& at, int& column, size_t most) {
    LineNode* const first = at.line;
    const Run run = run_from<-1>(first, most);
    if (run.count == 0)
        return RunScan::NO_RUN;
    const size_t L = static_cast<size_t>(p.length);
    if (run.low != nullptr && static_cast<size_t>(run.high - run.low) >= L) {
        const auto* begin = reinterpret_cast<const uint8_t*>(run.block_begin);
        size_t k = 0;
        int64_t above = 0; // the bytes of the lines from first - k to first - 1
        for (const uint8_t* s = run.high - L;;) {
            s = prev_match(p, s, run.low, begin);
            if (s == nullptr)
                break;
            for (; first[-static_cast<ptrdiff_t>(k)].length() == 0 || text_of(first - k) > s; ++k)
                above += first[-static_cast<ptrdiff_t>(k) - 1].length();
            const LineNode* line = first - k;
            const uint8_t* t = text_of(line);
            if (s + L <= t + line->length()) {
                at = {first - k, at.number - static_cast<int32_t>(k), at.offset - above};
                column = static_cast<int>(s - t);
                return RunScan::FOUND;
            }
            if (s == run.low)
                break;
            --s;
        }
    }
    const size_t last = run.count - 1;
    at = {first - last, at.number - static_cast<int32_t>(last),
          at.offset - (run.bytes - first->length())};
    return RunScan::PASSED;
}

bool FileMatch::holds(const char* data, size_t size, bool at_end, size_t& keep) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    const size_t L = static_cast<size_t>(m_p.length);
    // Where the file line holding a start begins, known from the nearest line end before it.
    auto line_start = [&](size_t i) {
        const size_t known = static_cast<size_t>(m_known - m_offset);
        if (i > known) {
            if (const void* lf = memrchr(bytes + known, '\n', i - known))
                m_line_start = m_offset + (static_cast<const uint8_t*>(lf) - bytes) + 1;
            m_known = m_offset + static_cast<int64_t>(i);
        }
        return m_line_start;
    };
    // Before the end, a start needs the byte after the candidate: a CR there with a line
    // feed after it belongs to the line end.
    const size_t stop = size < L + (at_end ? 0 : 1) ? 0 : size - L + (at_end ? 1 : 0);
    for (const uint8_t* s = bytes; (s = next_match(m_p, s, bytes + stop, bytes + size)); ++s) {
        const size_t i = static_cast<size_t>(s - bytes);
        if (std::memchr(s, '\n', L) != nullptr)
            continue;
        if (s[L - 1] == '\r' && i + L < size && s[L] == '\n')
            continue;
        // A line's first cut falls within 3 bytes before LONGEST_LINE (back to the start of a
        // UTF-8 sequence it would split), and where the later ones fall depends on it: a start
        // that surely crosses the first is no match; any other may be, and the load decides.
        const int64_t at = m_offset + static_cast<int64_t>(i) - line_start(i);
        const int64_t earliest_cut = LONGEST_LINE - 3;
        if (at >= earliest_cut || at + static_cast<int64_t>(L) <= LONGEST_LINE)
            return true;
    }
    line_start(stop);
    m_offset += static_cast<int64_t>(stop);
    keep = size - stop;
    return false;
}
