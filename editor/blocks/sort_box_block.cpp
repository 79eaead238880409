// SortBoxBlock: the lines' keys sorted in an array and the list relinked once; a linked-list
// quicksort that leaves small parts, then one insertion sort, when the array does not fit.
#include "editor/blocks/sort_box_block.hpp"

#include "editor/blocks/block_core.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/history.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "platform/console.hpp"
#include "platform/far_memory.hpp"
#include "platform/unicode.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// A character's place in a UTF-8 key's order.
uint32_t key_weight(const SortKey& key, const TextChar& c) {
    if (c.code < 0x80)
        return key.weights[c.code];
    if (c.raw)
        return c.code; // a byte that starts no sequence: as the code point of its value
    return key.fold ? fold_case(c.code) : c.code;
}

// The index of the first character that starts at column or after it; column becomes its column.
int first_in_key(const char* text, int length, int& column) {
    int i = index_at(text, length, column, true);
    const int at = column_at(text, length, i, true);
    if (at < column && i < length) {
        column = at + text_char(text, length, i, true).cells;
        return next_char(text, length, i, true);
    }
    return i;
}

// The characters of the key columns compared: their sign-adjusted difference, or 0.
int compare_utf8_chars(const SortKey& key, const char* x, int x_length, const char* p,
                       int p_length) {
    const int sign = key.direction == 2 ? -1 : 1;
    const int b = key.begin;
    const int e = key.end;
    // From the first character that starts in the key's columns, to the last.
    int xc = b;
    int pc = b;
    int i = first_in_key(x, x_length, xc);
    int j = first_in_key(p, p_length, pc);
    while (i < x_length && j < p_length && xc <= e && pc <= e) {
        const TextChar xt = text_char(x, x_length, i, true);
        const TextChar pt = text_char(p, p_length, j, true);
        const uint32_t xw = key_weight(key, xt);
        const uint32_t pw = key_weight(key, pt);
        if (xw != pw)
            return xw < pw ? -sign : sign;
        i += xt.bytes;
        j += pt.bytes;
        xc += xt.cells;
        pc += pt.cells;
    }
    return 0;
}
} // namespace

int compare_keys(const SortKey& key, const char* x, int x_length, const char* p, int p_length) {
    const int sign = key.direction == 2 ? -1 : 1;
    const int b = key.begin;
    const int e = key.end;
    // The lengths in columns: cells in a UTF-8 key.
    const int x_size = key.utf8 ? text_cells(x, x_length, true) : x_length;
    const int p_size = key.utf8 ? text_cells(p, p_length, true) : p_length;
    const bool x_key = x_size >= b + 1;
    const bool p_key = p_size >= b + 1;
    if (!x_key)
        return p_key ? -sign : 0;
    if (!p_key)
        return sign;
    int tie = 0;
    if (x_size != p_size && !(x_size > e && p_size > e))
        tie = x_size < p_size ? -sign : sign;
    if (key.utf8) {
        const int difference = compare_utf8_chars(key, x, x_length, p, p_length);
        return difference != 0 ? difference : tie;
    }
    int n = (x_length < p_length ? x_length : p_length) - b;
    if (n > e - b + 1)
        n = e - b + 1;
    const uint8_t* xs = reinterpret_cast<const uint8_t*>(x) + b;
    const uint8_t* ps = reinterpret_cast<const uint8_t*>(p) + b;
    for (int i = 0; i < n; ++i) {
        int difference = key.weights[xs[i]] - key.weights[ps[i]];
        if (difference != 0)
            return sign * difference;
    }
    return tie;
}

namespace {
constexpr int32_t SMALL = 25;
// quicksort stacks the larger part and goes on with the smaller, so each push at least halves the
// range in hand. A 32-bit count runs out of parts above 25 lines well before 32 pushes.
constexpr int STACK_SIZE = 32;

struct Range {
    int32_t lo;
    int32_t hi;
    LineNode* first;
    LineNode* last;
};

struct Text {
    const char* text;
    int length;
};

// A line's key text up to column end: the stored text, or its pure-space expansion under tab
// inflation. Past end it may be cut short, but never to end or less: the comparison asks no
// more of a line that reaches beyond the key than that it does.
Text text_of(const LineNode* node, char* buffer, int end, bool utf8) {
    const char* text = node->text() == nullptr ? "" : node->text();
    int length = node->length();
    // A tab after column end of the stored text lands after it in the expansion too.
    if (!mode_settings.InflateTabs || std::memchr(text, '\t', std::min(length, end + 1)) == nullptr)
        return {text, length};
    if (utf8) {
        TextSpan expanded = expanded_copy(text, length); // in cells
        std::memcpy(buffer, expanded.text, static_cast<size_t>(expanded.length));
        return {buffer, expanded.length};
    }
    const int tab = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 8;
    int n = 0;
    for (int i = 0; i < length && n <= end && n < EXPAND_BUFFER_SIZE; ++i) {
        if (text[i] != '\t') {
            buffer[n++] = text[i];
            continue;
        }
        int stop = (n / tab + 1) * tab;
        while (n < stop && n < EXPAND_BUFFER_SIZE)
            buffer[n++] = ' ';
    }
    return {buffer, n};
}

// The list sort of one command: the key, the pivot, and where the range sits in its list.
class ListSorter {
public:
    ListSorter(FileInfo* file, const SortKey& key) : m_file(file), m_key(key) {}

    int64_t sort(LineNode* before, int32_t count, void (*phase_two)());

private:
    int compare(const LineNode* x, const Text& pivot) {
        ++m_comparisons;
        Text t = text_of(x, m_x_buffer, m_key.end, m_key.utf8);
        return compare_keys(m_key, t.text, t.length, pivot.text, pivot.length);
    }
    int compare(const LineNode* x, const LineNode* y) {
        Text pivot = text_of(y, m_pivot_buffer, m_key.end, m_key.utf8);
        return compare(x, pivot);
    }
    void set_pivot(const LineNode* node) {
        m_pivot = text_of(node, m_pivot_buffer, m_key.end, m_key.utf8);
    }
    void quicksort(Range range);
    Range partition(Range range, Range& greater);
    void merge_sort(const Range& range);
    LineNode* merge_chain(LineNode* head, int32_t count);
    void insertion_sort(LineNode* first, int32_t count);

    FileInfo* m_file;
    SortKey m_key;
    Text m_pivot{};
    int64_t m_comparisons = 0;
    int64_t m_budget = 0; // the partitioning work allowed before the ranges are merge-sorted
    char m_x_buffer[EXPAND_BUFFER_SIZE];
    char m_pivot_buffer[EXPAND_BUFFER_SIZE];
};

// Splits the range into less, equal and greater chains, each in its old order, and links
// them back in that order. Returns the less part; greater gets the greater part.
Range ListSorter::partition(Range range, Range& greater) {
    LineNode* first = range.first;
    LineNode* last = range.last;
    LineNode* middle = first;
    for (int32_t i = 0; i < (range.hi - range.lo) / 2; ++i)
        middle = middle->next();
    // The median of the first, middle and last keys.
    const LineNode* median;
    if (compare(first, middle) <= 0)
        median = compare(middle, last) <= 0 ? middle : compare(first, last) <= 0 ? last : first;
    else
        median = compare(first, last) <= 0 ? first : compare(middle, last) <= 0 ? last : middle;
    set_pivot(median);

    LineNode* before = first->prev();
    LineNode* after = last->next();
    LineNode* pivot = first;
    while (compare(pivot, m_pivot) != 0)
        pivot = pivot->next();
    LineNode* less_head = nullptr;
    LineNode* less_tail = nullptr;
    LineNode* more_head = nullptr;
    LineNode* more_tail = nullptr;
    LineNode* equal_tail = pivot;
    int32_t less = 0;
    int32_t more = 0;
    auto add = [](LineNode*& head, LineNode*& tail, LineNode* node) {
        if (tail == nullptr)
            head = node;
        else
            tail->set_next(node);
        node->set_prev(tail);
        tail = node;
    };
    for (LineNode* node = first; node != after;) {
        LineNode* next = node->next();
        if (node != pivot) {
            int c = compare(node, m_pivot);
            if (c < 0) {
                add(less_head, less_tail, node);
                ++less;
            } else if (c > 0) {
                add(more_head, more_tail, node);
                ++more;
            } else {
                equal_tail->set_next(node);
                node->set_prev(equal_tail);
                equal_tail = node;
            }
        }
        node = next;
    }
    // less, equal, greater between the neighbours of the range.
    LineNode* head = less_head != nullptr ? less_head : pivot;
    if (less_tail != nullptr) {
        less_tail->set_next(pivot);
        pivot->set_prev(less_tail);
    }
    LineNode* tail = equal_tail;
    if (more_head != nullptr) {
        equal_tail->set_next(more_head);
        more_head->set_prev(equal_tail);
        tail = more_tail;
    }
    splice_lines(m_file, before, after, head, tail);
    greater = {range.hi - more + 1, range.hi, more_head, more_tail};
    return {range.lo, range.lo + less - 1, less_head, less_tail};
}

// A stable merge sort of a chain of count nodes linked by next; returns its new head.
LineNode* ListSorter::merge_chain(LineNode* head, int32_t count) {
    if (count <= 1) {
        if (head != nullptr)
            head->set_next(nullptr);
        return head;
    }
    int32_t half = count / 2;
    LineNode* second = head;
    for (int32_t i = 0; i < half; ++i)
        second = second->next();
    LineNode* left = merge_chain(head, half);
    LineNode* right = merge_chain(second, count - half);
    LineNode start{};
    LineNode* tail = &start;
    while (left != nullptr && right != nullptr) {
        // Equal keys take the left one first: the order among them stays.
        if (compare(right, left) < 0) {
            tail->set_next(right);
            right = right->next();
        } else {
            tail->set_next(left);
            left = left->next();
        }
        tail = tail->next();
    }
    tail->set_next(left != nullptr ? left : right);
    return start.next();
}

void ListSorter::merge_sort(const Range& range) {
    const int32_t count = range.hi - range.lo + 1;
    if (count < 2)
        return;
    LineNode* before = range.first->prev();
    LineNode* after = range.last->next();
    LineNode* head = merge_chain(range.first, count);
    LineNode* previous = before;
    LineNode* node = head;
    LineNode* tail = head;
    for (; node != nullptr; node = node->next()) {
        node->set_prev(previous);
        previous = node;
        tail = node;
    }
    splice_lines(m_file, before, after, head, tail);
}

void ListSorter::quicksort(Range range) {
    Range stack[STACK_SIZE];
    int top = 0;
    int64_t work = 0;
    for (;;) {
        if (range.hi - range.lo <= SMALL) {
            if (top == 0)
                return;
            range = stack[--top];
            continue;
        }
        if (work > m_budget) {
            // Keys that defeat the median of three: the rest is merge-sorted, which keeps the
            // order the quicksort would have given.
            merge_sort(range);
            while (top > 0)
                merge_sort(stack[--top]);
            return;
        }
        work += range.hi - range.lo + 1 + (range.hi - range.lo) / 2; // the walk to the middle too
        Range greater{};
        Range less = partition(range, greater);
        const int32_t j = less.hi - less.lo + 1;
        const int32_t i = greater.hi - greater.lo + 1;
        if (i < j) {
            if (i <= SMALL) {
                range = less;
            } else {
                stack[top++] = less;
                range = greater;
            }
        } else {
            if (j <= SMALL) {
                range = greater;
            } else {
                stack[top++] = greater;
                range = less;
            }
        }
    }
}

void ListSorter::insertion_sort(LineNode* first, int32_t count) {
    LineNode* node = first->next();
    for (int32_t k = 1; k < count; ++k, node = node->next()) {
        char* text = node->text();
        int16_t length = node->length();
        int16_t dirty = node->dirty();
        LineNode probe{};
        probe.set_text(text);
        probe.set_length(length);
        set_pivot(&probe);
        LineNode* at = node;
        while (at != first && compare(at->prev(), m_pivot) > 0) {
            at->set_text(at->prev()->text());
            at->set_length(at->prev()->length());
            at->set_dirty(at->prev()->dirty());
            at = at->prev();
        }
        at->set_text(text);
        at->set_length(length);
        at->set_dirty(dirty);
    }
}

int64_t ListSorter::sort(LineNode* before, int32_t count, void (*phase_two)()) {
    if (count < 2)
        return 0;
    LineNode* first = before != nullptr ? before->next() : m_file->first_line;
    LineNode* last = first;
    for (int32_t i = 1; i < count; ++i)
        last = last->next();
    int64_t log = 1;
    while ((int64_t{1} << log) < count)
        ++log;
    m_budget = static_cast<int64_t>(count) * log;
    history_reordering(m_file, before, count);
    quicksort({1, count, first, last});
    first = before != nullptr ? before->next() : m_file->first_line;
    if (phase_two != nullptr)
        phase_two();
    insertion_sort(first, count);
    history_reordered(m_file, before, count);
    return m_comparisons;
}

// The key sort. Each line of the range is one entry: up to eight weights of its key columns
// packed high byte first into `key`, and the tie rule in `rank` above the line's place in the
// range, which indexes the records (beside the entries, so that a move costs 16 bytes). The
// order of (key, rank) is the comparison's order, so the array's sort is that of the list;
// lines whose eight weights agree and whose keys go on are sorted again among themselves by
// the next eight, as often as needed.
struct KeyEntry {
    uint64_t key;
    uint64_t rank; // the tie value (below) << 32 | the place in the range
};
static_assert(sizeof(KeyEntry) + sizeof(RecordNumber) == KEY_ENTRY_SIZE);

constexpr int CHUNK = 8;
// Tie values, ascending: the number of key columns the chunk holds (0 for a line without a
// key, whose key is empty and sorts first), or CONTINUES when the key goes on past the chunk.
constexpr uint32_t CONTINUES = CHUNK + 1;

class KeySorter {
public:
    KeySorter(FileInfo* file, const SortKey& key)
        : m_file(file), m_key(key), m_width(key.end - key.begin + 1),
          m_descending(key.direction == 2) {}

    // False, with nothing changed, when there is nothing to sort or the budget has no room
    // for the array.
    bool sort(LineNode* before, int32_t count, void (*phase_two)(), SortedPlace* places,
              int place_count, int64_t& comparisons);

private:
    // The entry's key and tie for the chunk of its key columns that starts at offset.
    void take_chunk(KeyEntry& entry, const LineNode* node, int offset);
    void sort_entries(KeyEntry* first, size_t count, int offset);
    void radix_sort(KeyEntry* first, size_t count, int d);
    LineNode* node_of(const KeyEntry& entry) const {
        return static_cast<LineNode*>(far_record(m_records[static_cast<uint32_t>(entry.rank)]));
    }
    bool continues(const KeyEntry& entry) const {
        return static_cast<uint32_t>(entry.rank >> 32) == (m_descending ? 0 : CONTINUES);
    }

    FileInfo* m_file;
    SortKey m_key;
    int m_width;
    bool m_descending;
    int64_t m_comparisons = 0;
    RecordNumber* m_records = nullptr; // by place in the range
    char m_buffer[EXPAND_BUFFER_SIZE];
};

void KeySorter::take_chunk(KeyEntry& entry, const LineNode* node, int offset) {
    Text t = text_of(node, m_buffer, m_key.end, m_key.utf8);
    int length = t.length - m_key.begin; // of the key: no key below one column
    if (length < 0)
        length = 0;
    if (length > m_width)
        length = m_width;
    length -= offset;
    int n = length < CHUNK ? (length > 0 ? length : 0) : CHUNK;
    const auto* bytes = reinterpret_cast<const uint8_t*>(t.text) + m_key.begin + offset;
    uint64_t key = 0;
    for (int i = 0; i < n; ++i)
        key = key << 8 | m_key.weights[bytes[i]];
    if (n < CHUNK)
        key = n == 0 ? 0 : key << (8 * (CHUNK - n));
    uint32_t tie = length > CHUNK ? CONTINUES : static_cast<uint32_t>(n);
    if (m_descending) {
        key = ~key;
        tie = CONTINUES - tie;
    }
    entry.key = key;
    entry.rank = uint64_t{tie} << 32 | (entry.rank & 0xffffffffu);
}

bool entry_less(const KeyEntry& a, const KeyEntry& b) {
    return (static_cast<unsigned __int128>(a.key) << 64 | a.rank) <
           (static_cast<unsigned __int128>(b.key) << 64 | b.rank);
}

// Byte d of an entry's order, high first: the eight of the key, the tie value (below 256),
// then the four of the place.
constexpr int DIGITS = 13;
uint8_t digit(const KeyEntry& e, int d) {
    if (d < 8)
        return static_cast<uint8_t>(e.key >> (56 - 8 * d));
    if (d == 8)
        return static_cast<uint8_t>(e.rank >> 32);
    return static_cast<uint8_t>(e.rank >> (24 - 8 * (d - 9)));
}

// Sorts count entries by (key, rank), whose every entry differs: a radix sort in place, from
// byte d on, which leaves few entries to an insertion sort. No order of the keys makes it
// slower (a quicksort's pivots can be led astray: keys rising, then falling).
void KeySorter::radix_sort(KeyEntry* first, size_t count, int d) {
    constexpr size_t SMALL_PART = 32;
    for (; count > SMALL_PART && d < DIGITS; ++d) {
        size_t start[257] = {};
        for (size_t i = 0; i < count; ++i)
            ++start[digit(first[i], d) + 1];
        if (start[digit(first[0], d) + 1] == count)
            continue; // one byte for all: the next one
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        size_t next[256];
        std::copy(start, start + 256, next);
        for (int b = 0; b < 256; ++b) {
            while (next[b] < start[b + 1]) {
                KeyEntry entry = first[next[b]];
                for (int to = digit(entry, d); to != b; to = digit(entry, d))
                    std::swap(entry, first[next[to]++]);
                first[next[b]++] = entry;
            }
        }
        for (int b = 0; b < 256; ++b)
            if (start[b + 1] - start[b] > 1)
                radix_sort(first + start[b], start[b + 1] - start[b], d + 1);
        return;
    }
    for (size_t i = 1; i < count; ++i) {
        KeyEntry entry = first[i];
        size_t j = i;
        for (; j > 0 && (++m_comparisons, entry_less(entry, first[j - 1])); --j)
            first[j] = first[j - 1];
        first[j] = entry;
    }
}

void KeySorter::sort_entries(KeyEntry* first, size_t count, int offset) {
    radix_sort(first, count, 0);
    if (offset + CHUNK >= m_width)
        return;
    // Runs whose chunks agree and whose keys go on: the next chunk decides among them.
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        if (continues(first[i]))
            while (j < count && first[j].key == first[i].key && continues(first[j]))
                ++j;
        if (j - i > 1) {
            for (size_t k = i; k < j; ++k)
                take_chunk(first[k], node_of(first[k]), offset + CHUNK);
            sort_entries(first + i, j - i, offset + CHUNK);
        }
        i = j;
    }
}

bool KeySorter::sort(LineNode* before, int32_t count, void (*phase_two)(), SortedPlace* places,
                     int place_count, int64_t& comparisons) {
    comparisons = 0;
    if (count < 2)
        return false;
    int16_t status = 0;
    // A multiple of 16 bytes: far memory then aligns the block for the entries.
    const size_t bytes = (static_cast<size_t>(count) * KEY_ENTRY_SIZE + 15) & ~size_t{15};
    auto* entries = static_cast<KeyEntry*>(far_alloc(bytes, status));
    if (entries == nullptr)
        return false;
    m_records = reinterpret_cast<RecordNumber*>(entries + count);
    LineNode* node = before != nullptr ? before->next() : m_file->first_line;
    for (int32_t i = 0; i < count; ++i, node = node->next()) {
        entries[i].rank = static_cast<uint32_t>(i);
        m_records[i] = far_record_number(node);
        take_chunk(entries[i], node, 0);
    }
    LineNode* after = node;
    sort_entries(entries, static_cast<size_t>(count), 0);
    if (phase_two != nullptr)
        phase_two();
    // The records are visited in their new order, far apart: the next ones are asked for early.
    constexpr int32_t AHEAD = 16;
    history_reordering(m_file, before, count);
    LineNode* previous = before;
    SortedPlace* place = places;
    SortedPlace* places_end = places + place_count;
    int64_t offset = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i + AHEAD < count)
            __builtin_prefetch(node_of(entries[i + AHEAD]), 1);
        node = node_of(entries[i]);
        for (; place != places_end && place->place == i; ++place) {
            place->line = node;
            place->offset = offset;
        }
        offset += node->length();
        node->set_prev(previous);
        if (previous != nullptr)
            previous->set_next(node);
        else
            m_file->first_line = node;
        previous = node;
    }
    previous->set_next(after);
    after->set_prev(previous);
    far_free(entries);
    history_reordered(m_file, before, count);
    comparisons = m_comparisons;
    return true;
}

// The phase_two callback takes no arguments, so the row reaches it through this variable, which
// must be set before the first show_phase.
int phase_row = 0;

void show_phase(const char* text) {
    show_text(text, phase_row);
    console().flush();
}

void show_phase_two() {
    show_phase("Phase 2) Insertion sort");
}
} // namespace

int64_t sort_lines(FileInfo* file, LineNode* before, int32_t count, const SortKey& key,
                   void (*phase_two)(), SortedPlace* places, int place_count) {
    int64_t comparisons = 0;
    KeySorter sorter(file, key);
    // The key sort's packed weights are bytes: a UTF-8 key is sorted in the list.
    if (!key.utf8 && sorter.sort(before, count, phase_two, places, place_count, comparisons))
        return comparisons;
    comparisons = sort_lines_in_list(file, before, count, key, phase_two);
    LineCursor cursor{before != nullptr ? before->next() : file->first_line, 0, 0};
    for (int i = 0; i < place_count; ++i) {
        while (cursor.number < places[i].place)
            cursor.down();
        places[i].line = cursor.line;
        places[i].offset = cursor.offset;
    }
    return comparisons;
}

int64_t sort_lines_in_list(FileInfo* file, LineNode* before, int32_t count, const SortKey& key,
                           void (*phase_two)()) {
    ListSorter sorter(file, key);
    return sorter.sort(before, count, phase_two);
}

int16_t SortBoxBlock(WindowInfo* window) {
    EditorStatus& es = editor_status;
    compress_line_buffer();
    if (store_edited_line(window->current_line, window, 1) != 0)
        return -1;
    if (resolve_block() != 0) {
        warning(window, "Box block not marked");
        return -1;
    }
    FileInfo* file = es.marked_file;
    if (file->block_type != BOX) {
        warning(window, "Can only sort Box blocks");
        return -1;
    }
    int16_t direction = 1;
    if (ask_sort_order(window, direction) != 0)
        return -1;
    file->modified = 1;
    WindowInfo* owner = block_window();
    if (mode_settings.Backups == 1 && owner != nullptr && make_backup_shown(owner) != 0)
        return -1;
    const int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    phase_row = row;
    show_phase("Phase 1) Quicksort");
    SortKey key{file->block_begin_col,
                file->block_end_col,
                direction,
                mode_settings.InitialCaseMode == 1 ? configuration.sort_order.CaseIgnore
                                                   : configuration.sort_order.CaseMatch,
                utf8_text(file),
                mode_settings.InitialCaseMode == 1};
    // Every window on the file is put back on the node of its line number. Those inside the
    // range learn theirs from the sort; the others' nodes and offsets stay.
    const int32_t begin = file->block_begin_line;
    const int32_t end = file->block_end_line;
    LineCursor start = file_start(file);
    while (start.line != file->block_start)
        start.down();
    std::vector<WindowInfo*> inside;
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next)
        if (w->file == file && w->line_number >= begin && w->line_number <= end)
            inside.push_back(w);
    std::sort(inside.begin(), inside.end(), [](const WindowInfo* a, const WindowInfo* b) {
        return a->line_number < b->line_number;
    });
    std::vector<SortedPlace> places;
    for (const WindowInfo* w : inside)
        places.push_back({w->line_number - begin, nullptr, 0});
    sort_lines(file, start.line->prev(), end - begin + 1, key, show_phase_two, places.data(),
               static_cast<int>(places.size()));
    for (size_t i = 0; i < inside.size(); ++i)
        replace_window(inside[i],
                       {places[i].line, inside[i]->line_number, start.offset + places[i].offset});
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next) {
        if (w->file != file || (w->line_number >= begin && w->line_number <= end))
            continue;
        if (w->line_number <= file->line_count)
            replace_window(w, cursor_of(w));
        else // the end-of-file line: the last line instead
            replace_window(w, {file->last_line->prev(), file->line_count,
                               file->byte_count - file->last_line->prev()->length()});
    }
    file->display_state = REPAINT_ALL;
    restore_row(0, row, saved);
    return 0;
}
