// SortBoxBlock: a linked-list quicksort that leaves small parts, then one insertion sort.
#include "editor/blocks/sort_box_block.hpp"

#include "editor/blocks/block_core.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "platform/console.hpp"

#include <cstring>

int compare_keys(const SortKey& key, const char* x, int x_length, const char* p, int p_length) {
    const int sign = key.direction == 2 ? -1 : 1;
    const int b = key.begin;
    const int e = key.end;
    const bool x_key = x_length >= b + 1;
    const bool p_key = p_length >= b + 1;
    if (!x_key)
        return p_key ? -sign : 0;
    if (!p_key)
        return sign;
    int tie = 0;
    if (x_length != p_length && !(x_length > e && p_length > e))
        tie = x_length < p_length ? -sign : sign;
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
constexpr int STACK_SIZE = 32;

struct Range {
    int32_t lo;
    int32_t hi;
    LineNode* first;
    LineNode* last;
};

// The sort of one command: the key, the pivot, and where the range sits in its list.
class Sorter {
public:
    Sorter(FileInfo* file, const SortKey& key) : m_file(file), m_key(key) {}

    int64_t sort(LineNode* before, int32_t count, void (*phase_two)());

private:
    struct Text {
        const char* text;
        int length;
    };
    // A line's key text: the stored text, or its pure-space expansion under tab inflation.
    Text text_of(const LineNode* node, char* buffer) const;
    int compare(const LineNode* x, const Text& pivot) {
        ++m_comparisons;
        Text t = text_of(x, m_x_buffer);
        return compare_keys(m_key, t.text, t.length, pivot.text, pivot.length);
    }
    int compare(const LineNode* x, const LineNode* y) {
        Text pivot = text_of(y, m_pivot_buffer);
        return compare(x, pivot);
    }
    void set_pivot(const LineNode* node) { m_pivot = text_of(node, m_pivot_buffer); }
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

Sorter::Text Sorter::text_of(const LineNode* node, char* buffer) const {
    const char* text = node->text() == nullptr ? "" : node->text();
    int length = node->length();
    if (!mode_settings.InflateTabs || std::memchr(text, '\t', length) == nullptr)
        return {text, length};
    const int tab = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 8;
    int n = 0;
    for (int i = 0; i < length && n < EXPAND_BUFFER_SIZE; ++i) {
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

// Splits the range into less, equal and greater chains, each in its old order, and links
// them back in that order. Returns the less part; greater gets the greater part.
Range Sorter::partition(Range range, Range& greater) {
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
LineNode* Sorter::merge_chain(LineNode* head, int32_t count) {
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

void Sorter::merge_sort(const Range& range) {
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

void Sorter::quicksort(Range range) {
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

void Sorter::insertion_sort(LineNode* first, int32_t count) {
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

int64_t Sorter::sort(LineNode* before, int32_t count, void (*phase_two)()) {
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
                   void (*phase_two)()) {
    Sorter sorter(file, key);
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
    SortKey key{file->block_begin_col, file->block_end_col, direction,
                mode_settings.InitialCaseMode == 1 ? configuration.sort_order.CaseIgnore
                                                   : configuration.sort_order.CaseMatch};
    LineNode* before = file->block_start->prev();
    sort_lines(file, before, file->block_end_line - file->block_begin_line + 1, key,
               show_phase_two);
    file->display_state = REPAINT_ALL;
    replace_windows(file);
    restore_row(0, row, saved);
    return 0;
}
