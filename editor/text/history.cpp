// The history of each file's text: steps of records, each record the inverse of itself.
#include "editor/text/history.hpp"

#include "common/function_codes.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {
// Where a window's cursor stands: enough to put it back exactly.
struct CursorState {
    LineNode* current_line;
    int16_t cursor_col;
    int16_t line_col;
    int16_t first_col;
    int16_t cursor_row;
    int32_t line_number;
    int64_t line_offset;
};

// A file's block fields.
struct Block {
    int16_t type;
    LineNode* start;
    LineNode* end;
    int16_t begin_col;
    int32_t begin_line;
    int16_t end_col;
    int32_t end_line;
};

Block block_of(const FileInfo* f) {
    return {f->block_type,       f->block_start,   f->block_end,     f->block_begin_col,
            f->block_begin_line, f->block_end_col, f->block_end_line};
}

void set_block(FileInfo* f, const Block& b) {
    f->block_type = b.type;
    f->block_start = b.start;
    f->block_end = b.end;
    f->block_begin_col = b.begin_col;
    f->block_begin_line = b.begin_line;
    f->block_end_col = b.end_col;
    f->block_end_line = b.end_line;
}

// What a step puts back besides the lines: the cursor of the window that made it, the block
// and the markers, the line ends.
struct Snapshot {
    bool has_cursor;
    CursorState cursor;
    Marker marker[3];
    Block block;
    int16_t eol_mode;
    // The block, wherever it was: a command may drop or move it in another file.
    FileInfo* marked_file;
    int16_t block_marked;
    Block marked;
};

// Each record, applied, turns into its own inverse: TEXT and FLAGS swap what the line holds
// with what the record holds, ORDER swaps two orders of a run of lines. LINK and UNLINK are
// undone by the opposite link. GRAVE and BORN only say who frees lines: lines taken out by the
// step are the history's while it is done, lines it made are the history's while undone.
enum Kind : uint8_t { TEXT, FLAGS, LINK, UNLINK, ORDER, GRAVE, BORN, LINE_ENDS };

// A line of a sorted run. Texts stay on their nodes (the sort's moves of texts between nodes
// are turned into moves of the nodes), so an order record holds no text of its own.
struct OrderEntry {
    LineNode* node;
    char* text; // while the sort runs: the text the node had
    uint8_t flags;
};

struct Rec {
    uint8_t kind;
    uint8_t flags; // TEXT, FLAGS: bit 0 dirty, bit 1 no line end; ORDER: which half holds
    int16_t length;
    int32_t count;
    LineNode* node; // the line, or the first of a run
    LineNode* last;
    union {
        LineNode* prev; // LINK, UNLINK: the line before the run (null: the file's start)
        char* text;     // TEXT: the text the line does not hold now
        OrderEntry* order;
    };
};

constexpr int CHUNK_RECS = 126;
struct Chunk {
    Chunk* prev;
    Chunk* next;
    int used;
    Rec rec[CHUNK_RECS];
};

struct Step {
    uint64_t serial;
    uint64_t group; // steps of one command in several files share it; 0 for one file
    bool unlinks;   // took lines out: in a group, lines moved to another file go out first
    Snapshot before;
    Snapshot after;
    Chunk* first;
    Chunk* last;
    size_t bytes;
};

struct FileHistory {
    std::vector<Step*> steps; // oldest first
    size_t done = 0;          // steps[0..done) are in effect
    uint64_t base_id = 0;     // names the text before steps[0]
    uint64_t saved_id = 0;    // names the text as last saved (none: no state has it)
    bool cut_told = false;
    bool was_modified = false; // modified when the command began
    bool changed = false;      // the command changed the text
    bool broken = false;       // cut in this command: its further changes are not recorded
};

struct OpenStep {
    FileInfo* file;
    Step* step;
    bool pending; // the step of the buffer edits this typing command continues
};

// Edits in the line buffer not yet stored, and the step they belong to.
struct Pending {
    bool active = false;
    bool typing = false;
    FileInfo* file = nullptr;
    LineNode* node = nullptr;
    Step* step = nullptr; // made when the first change arrives
    Snapshot before{};
};

constexpr uint64_t NO_STATE = ~uint64_t{0};

struct Sorting {
    FileInfo* file = nullptr;
    LineNode* before = nullptr;
    int32_t count = 0;
    OrderEntry* order = nullptr;
};

struct State {
    std::unordered_map<FileInfo*, FileHistory> files;
    int depth = 0;
    bool replaying = false;
    uint64_t serial = 0;
    WindowInfo* window = nullptr;
    FileInfo* before_file = nullptr;
    Snapshot before{};
    int16_t function = -1;
    bool moved = false; // this command undid or redid: it makes no step itself
    std::vector<OpenStep> open;
    std::unordered_map<LineNode*, FileInfo*> unlinked; // taken out in this command
    Pending pending;
    Sorting sorting; // the sort under way
    size_t bytes = 0;
    size_t limit = 0;
    std::vector<FileInfo*> notices;
    char notice[NAME_SIZE] = {};
};

// Never destroyed: what it holds stays reachable at exit, like the files' lines.
State& g() {
    static State* state = new State;
    return *state;
}

uint8_t flags_of(const LineNode* line) {
    return static_cast<uint8_t>(line->dirty() | line->no_line_end() << 1);
}

void set_flags(LineNode* line, uint8_t flags) {
    line->set_dirty(flags & 1);
    line->set_no_line_end(flags >> 1 & 1);
}

Snapshot snapshot(const FileInfo* file, const WindowInfo* window) {
    Snapshot s{};
    s.has_cursor = window != nullptr && window->file == file;
    if (s.has_cursor)
        s.cursor = {window->current_line, window->cursor_col, window->line_col,
                    window->first_col,    window->cursor_row, window->line_number,
                    window->line_offset};
    std::memcpy(s.marker, file->marker, sizeof s.marker);
    s.block = block_of(file);
    s.eol_mode = file->eol_mode;
    s.marked_file = editor_status.marked_file;
    s.block_marked = editor_status.block_marked;
    if (s.marked_file != nullptr)
        s.marked = block_of(s.marked_file);
    return s;
}

uint64_t state_id(const FileHistory& h) {
    return h.done > 0 ? h.steps[h.done - 1]->serial : h.base_id;
}

size_t limit() {
    State& st = g();
    if (st.limit == 0) {
        const size_t budget = far_budget_set() ? far_budget_left() : far_default_budget();
        st.limit = budget == 0 ? size_t{1} << 30 : budget / 3;
    }
    return st.limit;
}

void free_run(LineNode* first, int32_t count) {
    for (int32_t i = 0; i < count && first != nullptr; ++i) {
        LineNode* next = first->next();
        far_free(first->text());
        far_free(first);
        first = next;
    }
}

// Frees what a step owns in the state it is in (done or undone).
void free_step(Step* step, bool done) {
    for (Chunk* c = step->first; c != nullptr;) {
        for (int i = 0; i < c->used; ++i) {
            Rec& r = c->rec[i];
            if (r.kind == TEXT)
                far_free(r.text);
            else if (r.kind == ORDER)
                far_free(r.order);
            else if ((r.kind == GRAVE && done) || (r.kind == BORN && !done))
                free_run(r.node, r.count);
        }
        Chunk* next = c->next;
        far_free(c);
        c = next;
    }
    g().bytes -= step->bytes;
    far_free(step);
}

bool is_open(const Step* step) {
    State& st = g();
    if (st.pending.active && st.pending.step == step)
        return true;
    for (const OpenStep& o : st.open)
        if (o.step == step)
            return true;
    return false;
}

void forget_open(FileInfo* file) {
    State& st = g();
    std::erase_if(st.open, [file](const OpenStep& o) { return o.file == file; });
    if (st.pending.file == file)
        st.pending = {};
}

void discard_redo(FileHistory& h) {
    while (h.steps.size() > h.done) {
        free_step(h.steps.back(), false);
        h.steps.pop_back();
    }
    if (h.saved_id != NO_STATE && h.saved_id != state_id(h)) {
        bool reachable = h.saved_id == h.base_id;
        for (const Step* s : h.steps)
            reachable = reachable || s->serial == h.saved_id;
        if (!reachable)
            h.saved_id = NO_STATE;
    }
}

void tell_cut(FileInfo* file, FileHistory& h) {
    if (!h.cut_told) {
        h.cut_told = true;
        g().notices.push_back(file);
    }
}

void drop_partners_through(uint64_t group, FileInfo* except);
void break_history(FileInfo* file, FileHistory& h);

// Drops the oldest step of a file, and the steps of other files tied to it.
void drop_oldest(FileInfo* file, FileHistory& h) {
    if (h.done == 0) {
        discard_redo(h); // the redo steps need the oldest one
        return;
    }
    Step* s = h.steps.front();
    const uint64_t group = s->group;
    h.base_id = s->serial;
    h.steps.erase(h.steps.begin());
    --h.done;
    free_step(s, true);
    tell_cut(file, h);
    if (group != 0)
        drop_partners_through(group, file);
}

void drop_partners_through(uint64_t group, FileInfo* except) {
    for (auto& [file, h] : g().files) {
        if (file == except)
            continue;
        size_t k = h.steps.size();
        for (size_t i = 0; i < h.steps.size(); ++i)
            if (h.steps[i]->group == group)
                k = i;
        if (k == h.steps.size())
            continue;
        if (k >= h.done) {
            break_history(file, h);
            continue;
        }
        for (size_t i = 0; i <= k; ++i) {
            Step* s = h.steps.front();
            h.base_id = s->serial;
            h.steps.erase(h.steps.begin());
            --h.done;
            free_step(s, true);
        }
        tell_cut(file, h);
    }
}

// The history of file ends here: every step goes, the text stays as it is.
void break_history(FileInfo* file, FileHistory& h) {
    std::vector<uint64_t> groups;
    for (size_t i = 0; i < h.steps.size(); ++i) {
        if (h.steps[i]->group != 0)
            groups.push_back(h.steps[i]->group);
        free_step(h.steps[i], i < h.done);
    }
    const bool saved_now = h.saved_id == state_id(h);
    h.steps.clear();
    h.done = 0;
    h.base_id = ++g().serial;
    h.saved_id = saved_now ? h.base_id : NO_STATE;
    h.broken = true;
    forget_open(file);
    tell_cut(file, h);
    for (uint64_t group : groups)
        drop_partners_through(group, file);
}

// What the history leaves free of a budget for the commands themselves.
constexpr size_t RESERVE = size_t{64} << 10;

bool has_room(size_t bytes) {
    return g().bytes + bytes <= limit() &&
           (!far_budget_set() || far_budget_left() >= bytes + RESERVE);
}

// Makes room for bytes more: the oldest steps go first, never the ones still being made.
bool make_room(FileInfo* file, FileHistory& h, size_t bytes) {
    State& st = g();
    while (!has_room(bytes)) {
        if (!h.steps.empty() && !is_open(h.steps.front())) {
            drop_oldest(file, h);
            continue;
        }
        bool dropped = false;
        for (auto& [other, oh] : st.files)
            if (other != file && !oh.steps.empty() && !is_open(oh.steps.front())) {
                drop_oldest(other, oh);
                dropped = true;
                break;
            }
        if (!dropped) {
            break_history(file, h);
            return false;
        }
    }
    return true;
}

Step* new_step(FileInfo* file, FileHistory& h, const Snapshot& before) {
    discard_redo(h);
    if (!make_room(file, h, sizeof(Step)))
        return nullptr;
    int16_t status = 0;
    void* room = far_alloc(sizeof(Step), status);
    if (room == nullptr) {
        break_history(file, h);
        return nullptr;
    }
    Step* s = new (room) Step{};
    s->serial = ++g().serial;
    s->before = before;
    s->after = before;
    s->bytes = sizeof(Step);
    g().bytes += sizeof(Step);
    h.steps.push_back(s);
    h.done = h.steps.size();
    return s;
}

// Records may join a step only while it is the newest, and done.
bool is_top(const FileHistory& h, const Step* step) {
    return !h.steps.empty() && h.steps.back() == step && h.done == h.steps.size();
}

WindowInfo* window_on(FileInfo* file) {
    WindowInfo* w = editor_status.current_window;
    return w != nullptr && w->file == file ? w : nullptr;
}

// The step a change of file goes into, made when it is the first; null when none is kept.
Step* step_for(FileInfo* file, const LineNode* stored) {
    State& st = g();
    if (st.replaying)
        return nullptr;
    auto it = st.files.find(file);
    if (it == st.files.end() || it->second.broken)
        return nullptr;
    FileHistory& h = it->second;
    for (OpenStep& o : st.open) {
        if (o.file != file)
            continue;
        if (o.step == nullptr || !is_top(h, o.step)) {
            o.step = new_step(file, h, st.pending.before);
            st.pending.step = o.step;
        }
        return o.step;
    }
    Pending& p = st.pending;
    if (p.active && p.file == file && stored == p.node) {
        // The store of the buffer edits: their step ends with it.
        Step* s = p.step != nullptr && is_top(h, p.step) ? p.step : new_step(file, h, p.before);
        p = {};
        if (s != nullptr)
            s->after = snapshot(file, window_on(file));
        return s;
    }
    Step* s = new_step(file, h, st.before_file == file ? st.before : snapshot(file, nullptr));
    if (s != nullptr)
        st.open.push_back({file, s, false});
    return s;
}

// Adds a record; false when it could not be kept (the history ended then).
bool add(FileInfo* file, Step* step, const Rec& rec, size_t owned_bytes) {
    State& st = g();
    FileHistory& h = st.files[file];
    size_t bytes =
        owned_bytes + (step->last == nullptr || step->last->used == CHUNK_RECS ? sizeof(Chunk) : 0);
    if (!make_room(file, h, bytes))
        return false;
    if (step->last == nullptr || step->last->used == CHUNK_RECS) {
        int16_t status = 0;
        auto* c = static_cast<Chunk*>(far_alloc(sizeof(Chunk), status));
        if (c == nullptr) {
            break_history(file, h);
            return false;
        }
        c->prev = step->last;
        c->next = nullptr;
        c->used = 0;
        if (step->last != nullptr)
            step->last->next = c;
        else
            step->first = c;
        step->last = c;
    }
    step->last->rec[step->last->used++] = rec;
    h.changed = true;
    step->bytes += bytes;
    st.bytes += bytes;
    return true;
}

int32_t run_length(const LineNode* first, const LineNode* last, size_t* bytes) {
    int32_t count = 0;
    for (const LineNode* n = first;; n = n->next()) {
        ++count;
        if (bytes != nullptr)
            *bytes += RECORD_SIZE + (n->length() > 0 ? far_cost(n->length()) : 0);
        if (n == last)
            return count;
    }
}

// Links first..last (count lines) after prev, or first in the file when prev is null.
void link_run(FileInfo* file, LineNode* prev, LineNode* first, LineNode* last, int32_t count) {
    splice_lines(file, prev, prev != nullptr ? prev->next() : file->first_line, first, last);
    for (LineNode* n = first;; n = n->next()) {
        file->byte_count += n->length();
        if (n == last)
            break;
    }
    file->line_count += count;
}

void unlink_run(FileInfo* file, LineNode* first, LineNode* last, int32_t count) {
    unlink_lines(file, first, last);
    file->line_count -= count;
}

// Links the lines of run (count) between before (the file's start when null) and after, in
// that order, with their flags.
void relink(FileInfo* file, LineNode* before, LineNode* after, const OrderEntry* run,
            size_t count) {
    LineNode* prev = before;
    for (size_t i = 0; i < count; ++i) {
        LineNode* node = run[i].node;
        set_flags(node, run[i].flags);
        node->set_prev(prev);
        if (prev != nullptr)
            prev->set_next(node);
        else
            file->first_line = node;
        prev = node;
    }
    prev->set_next(after);
    after->set_prev(prev);
}

void swap_order(FileInfo* file, Rec& r) {
    OrderEntry* from = r.order + (r.flags & 1 ? r.count : 0);
    OrderEntry* spare = r.order + (r.flags & 1 ? 0 : r.count);
    LineNode* n = r.node != nullptr ? r.node->next() : file->first_line;
    for (int32_t i = 0; i < r.count; ++i, n = n->next())
        spare[i] = {n, nullptr, flags_of(n)};
    relink(file, r.node, n, from, static_cast<size_t>(r.count));
    r.flags ^= 1;
}

void apply(FileInfo* file, Rec& r, bool forward) {
    switch (r.kind) {
    case TEXT: {
        char* text = r.node->text();
        const int16_t length = r.node->length();
        const uint8_t flags = flags_of(r.node);
        file->byte_count += r.length - length;
        r.node->set_text(r.text);
        r.node->set_length(r.length);
        set_flags(r.node, r.flags);
        r.text = text;
        r.length = length;
        r.flags = flags;
        break;
    }
    case FLAGS: {
        const uint8_t flags = flags_of(r.node);
        set_flags(r.node, r.flags);
        r.flags = flags;
        break;
    }
    case LINK:
    case UNLINK:
        if ((r.kind == LINK) == forward)
            link_run(file, r.prev, r.node, r.last, r.count);
        else
            unlink_run(file, r.node, r.last, r.count);
        break;
    case ORDER:
        swap_order(file, r);
        break;
    case LINE_ENDS: {
        const int16_t mode = file->eol_mode;
        file->eol_mode = r.length;
        r.length = mode;
        break;
    }
    default:
        break;
    }
}

void replay(FileInfo* file, Step* step, bool forward) {
    g().replaying = true;
    if (forward) {
        for (Chunk* c = step->first; c != nullptr; c = c->next)
            for (int i = 0; i < c->used; ++i)
                apply(file, c->rec[i], true);
    } else {
        for (Chunk* c = step->last; c != nullptr; c = c->prev)
            for (int i = c->used - 1; i >= 0; --i)
                apply(file, c->rec[i], false);
    }
    g().replaying = false;
}

// Puts a window on line number n (clamped), with its node and offset.
void place_on_number(WindowInfo* w, int32_t n) {
    FileInfo* file = w->file;
    if (n < 1)
        n = 1;
    if (n > file->line_count + 1)
        n = file->line_count + 1;
    LineNode* node = file->first_line;
    int64_t offset = 0;
    for (int32_t i = 1; i < n; ++i) {
        offset += node->length();
        node = node->next();
    }
    w->current_line = node;
    w->line_number = n;
    w->line_offset = offset;
}

// The block's nodes found again from its line numbers.
void point_block_at_numbers(FileInfo* file) {
    WindowInfo probe{};
    probe.file = file;
    place_on_number(&probe, file->block_begin_line);
    file->block_start = probe.current_line;
    place_on_number(&probe, file->block_end_line);
    file->block_end = probe.current_line;
}

void clamp_row(WindowInfo* w) {
    const int first = first_text_row(w);
    int most = first + w->line_number - 1;
    if (most > w->bottom_row)
        most = w->bottom_row;
    if (w->cursor_row > most)
        w->cursor_row = static_cast<int16_t>(most);
    if (w->cursor_row < first)
        w->cursor_row = static_cast<int16_t>(first);
}

// The other windows on file keep their line numbers, as they do for the change itself: the
// node and offset under each are found again.
void keep_windows_on_lines(FileInfo* file, const WindowInfo* except) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == file && w != except) {
            place_on_number(w, w->line_number);
            clamp_row(w);
        }
}

void settle(FileInfo* file, FileHistory& h, WindowInfo* window, const Snapshot& s) {
    EditorStatus& es = editor_status;
    std::memcpy(file->marker, s.marker, sizeof s.marker);
    set_block(file, s.block);
    // The block comes back with the text it was in; a block left in this file by a later
    // command goes when its lines are no longer there.
    FileInfo* m = s.marked_file;
    if (m == file) {
        es.marked_file = file;
        es.block_marked = s.block_marked;
        set_block(file, s.marked);
    } else if (m != nullptr && g().files.count(m) != 0 && s.block_marked &&
               s.marked.end_line <= m->line_count) {
        // A block in a file the step did not change: by its numbers, on that file's lines now.
        es.marked_file = m;
        es.block_marked = s.block_marked;
        set_block(m, s.marked);
        point_block_at_numbers(m);
    } else if (es.marked_file == file && es.block_marked &&
               (file->block_end_line > file->line_count || file->block_begin_line < 1)) {
        es.block_marked = 0;
        file->block_type = NO_BLOCK;
    }
    WindowInfo* placed = nullptr;
    if (window != nullptr && window->file == file && s.has_cursor) {
        const CursorState& c = s.cursor;
        // By number: the line is found again (a snapshot's node may have moved since).
        place_on_number(window, c.line_number);
        // The step may have been made in another window on the file, of another width.
        window->first_col = c.first_col;
        (void)set_column(window, c.line_col, window->start_col + c.line_col - c.first_col);
        window->cursor_row = c.cursor_row;
        clamp_row(window);
        placed = window;
    }
    keep_windows_on_lines(file, placed);
    file->modified = state_id(h) != h.saved_id ? 1 : 0;
    file->display_state = REPAINT_ALL;
}

// The histories holding a step of group, with the index of that step.
struct Partner {
    FileInfo* file;
    FileHistory* history;
    size_t index;
};

std::vector<Partner> partners(uint64_t group, FileInfo* file) {
    std::vector<Partner> found;
    for (auto& [f, h] : g().files)
        if (f != file)
            for (size_t i = 0; i < h.steps.size(); ++i)
                if (h.steps[i]->group == group)
                    found.push_back({f, &h, i});
    return found;
}

HistoryMove move(WindowInfo* window, bool forward) {
    State& st = g();
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    auto it = st.files.find(file);
    if (it == st.files.end())
        return HistoryMove::NOTHING;
    FileHistory& h = it->second;
    if (forward ? h.done >= h.steps.size() : h.done == 0)
        return HistoryMove::NOTHING;
    Step* step = h.steps[forward ? h.done : h.done - 1];
    std::vector<Partner> others;
    if (step->group != 0) {
        others = partners(step->group, file);
        for (const Partner& p : others)
            if (p.index != (forward ? p.history->done : p.history->done - 1))
                return HistoryMove::OTHER_FILE_FIRST;
    }
    st.pending = {};
    st.moved = true;
    es.buffer_loaded = 0;
    es.buffer_node = nullptr;
    others.push_back({file, &h, forward ? h.done : h.done - 1});
    // Lines a step took out may be in a partner's file now: the step that moved them out is
    // replayed first forward and last backward.
    std::stable_sort(others.begin(), others.end(), [forward](const Partner& x, const Partner& y) {
        const bool ux = x.history->steps[x.index]->unlinks;
        const bool uy = y.history->steps[y.index]->unlinks;
        return forward ? ux && !uy : uy && !ux;
    });
    for (const Partner& p : others) {
        Step* s = p.history->steps[p.index];
        replay(p.file, s, forward);
        p.history->done = forward ? p.index + 1 : p.index;
    }
    for (const Partner& p : others) {
        Step* s = p.history->steps[p.index];
        settle(p.file, *p.history, p.file == file ? window : nullptr,
               forward ? s->after : s->before);
    }
    return HistoryMove::MOVED;
}

bool buffer_differs_from(const LineNode* node) {
    const EditorStatus& es = editor_status;
    const int length = node->length() > 0 ? node->length() : 0;
    return es.buffer_length != length ||
           (length > 0 && std::memcmp(es.line_buffer, node->text(), length) != 0);
}

// Files not seen before get a history: their text as it is now is where it starts.
void arm_files() {
    State& st = g();
    for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        if (st.files.count(f) == 0) {
            FileHistory& h = st.files[f];
            h.base_id = ++st.serial;
            h.saved_id = f->modified == 0 ? h.base_id : NO_STATE;
        }
}

// The end of a command: its steps are complete.
void finish() {
    State& st = g();
    EditorStatus& es = editor_status;
    for (OpenStep& o : st.open)
        if (o.step != nullptr && !o.pending)
            o.step->after = snapshot(o.file, window_on(o.file));
    // A change of the line ends is a record of the command's step (a step of its own when
    // nothing else changed).
    if (st.before_file != nullptr && !st.moved && st.before_file->eol_mode != st.before.eol_mode) {
        FileInfo* f = st.before_file;
        Step* s = step_for(f, nullptr);
        if (s != nullptr) {
            Rec r{};
            r.kind = LINE_ENDS;
            r.length = st.before.eol_mode;
            if (add(f, s, r, 0))
                s->after = snapshot(f, window_on(f));
        }
    }
    int made = 0;
    for (const OpenStep& o : st.open)
        made += o.step != nullptr && !o.pending ? 1 : 0;
    if (made > 1) {
        const uint64_t group = ++st.serial;
        for (const OpenStep& o : st.open)
            if (o.step != nullptr)
                o.step->group = group;
    }
    // Edits left in the line buffer belong to this command's step, or to the one they continue;
    // typing goes on in one step while the cursor stays on its line (or the line it wrapped to).
    WindowInfo* w = es.current_window;
    Pending& p = st.pending;
    Step* own = nullptr;
    bool joined = false;
    if (w != nullptr)
        for (const OpenStep& o : st.open)
            if (o.file == w->file) {
                own = o.step;
                joined = o.pending;
            }
    const bool typing = st.function == TYPE_CHARACTER;
    const bool buffered = w != nullptr && es.buffer_loaded == 1 &&
                          es.buffer_node == w->current_line && !is_sentinel(w->current_line);
    if (w == nullptr || st.files.count(w->file) == 0) {
        p = {};
    } else if (joined) {
        p.active = true;
        p.node = w->current_line;
        p.step = own;
    } else if (buffered && p.active && p.file == w->file && p.node == es.buffer_node) {
        p.typing = p.typing && typing;
    } else if (buffered && buffer_differs_from(es.buffer_node)) {
        p = {true, typing, w->file, es.buffer_node, own, own != nullptr ? own->before : st.before};
    } else if (typing && own != nullptr) {
        p = {true, true, w->file, w->current_line, own, own->before};
    } else {
        p = {};
    }
    st.open.clear();
    st.unlinked.clear();
    // A command that clears modified saved the file; one that changed the text without
    // setting it leaves the file changed since its save all the same.
    for (auto& [file, h] : st.files) {
        h.broken = false;
        if (file->modified == 0 && h.changed && !h.was_modified && !st.moved)
            file->modified = 1;
        if (file->modified == 0)
            h.saved_id = state_id(h);
        h.changed = false;
        h.was_modified = file->modified != 0;
    }
    arm_files();
    st.before_file = nullptr;
    st.window = nullptr;
    st.moved = false;
}
} // namespace

void history_command_begin(WindowInfo* window, int16_t function) {
    State& st = g();
    if (st.depth++ > 0)
        return;
    if (!st.open.empty() || !st.unlinked.empty())
        finish(); // changes made between commands
    arm_files();
    st.window = window;
    st.function = function;
    st.before_file = window != nullptr ? window->file : nullptr;
    if (st.before_file != nullptr)
        st.before = snapshot(st.before_file, window);
    Pending& p = st.pending;
    if (p.active && p.typing && function == TYPE_CHARACTER && window != nullptr &&
        window->file == p.file && window->current_line == p.node)
        st.open.push_back({p.file, p.step, true});
}

void history_command_end() {
    State& st = g();
    if (st.depth > 0 && --st.depth > 0)
        return;
    finish();
}

namespace {
// The step a hook's change goes into, or null when file's history is not being kept.
Step* recording(FileInfo* file, const LineNode* stored = nullptr) {
    return history_wants_text(file) ? step_for(file, stored) : nullptr;
}

// A record of a run of lines: LINK, UNLINK, BORN, GRAVE.
bool add_run(FileInfo* file, Step* step, Kind kind, LineNode* first, LineNode* last, int32_t count,
             size_t owned_bytes = 0) {
    Rec r{};
    r.kind = kind;
    r.node = first;
    r.last = last;
    r.count = count;
    if (kind == LINK || kind == UNLINK)
        r.prev = first->prev();
    return add(file, step, r, owned_bytes);
}
} // namespace

bool history_wants_text(const FileInfo* file) {
    const State& st = g();
    return !st.replaying && st.files.count(const_cast<FileInfo*>(file)) != 0;
}

bool history_take_text(FileInfo* file, LineNode* line, const char* new_text, int new_length) {
    if (!history_wants_text(file))
        return false;
    const int old = line->length() > 0 ? line->length() : 0;
    if (old == new_length && (old == 0 || std::memcmp(line->text(), new_text, old) == 0))
        return false;
    Step* step = recording(file, line);
    if (step == nullptr)
        return false;
    Rec r{};
    r.kind = TEXT;
    r.flags = flags_of(line);
    r.length = static_cast<int16_t>(old);
    r.node = line;
    r.text = line->text();
    return add(file, step, r, old > 0 ? far_cost(old) : 0);
}

void history_copy_text(FileInfo* file, LineNode* line) {
    Step* step = recording(file, line);
    if (step == nullptr)
        return;
    const int old = line->length() > 0 ? line->length() : 0;
    int16_t status = 0;
    char* copy = static_cast<char*>(far_alloc(static_cast<size_t>(old), status));
    if (status != 0) {
        break_history(file, g().files[file]);
        return;
    }
    if (old > 0)
        std::memcpy(copy, line->text(), old);
    Rec r{};
    r.kind = TEXT;
    r.flags = flags_of(line);
    r.length = static_cast<int16_t>(old);
    r.node = line;
    r.text = copy;
    if (!add(file, step, r, old > 0 ? far_cost(old) : 0))
        far_free(copy);
}

void history_line_flags(FileInfo* file, LineNode* line) {
    Step* step = recording(file);
    if (step == nullptr)
        return;
    Rec r{};
    r.kind = FLAGS;
    r.flags = flags_of(line);
    r.node = line;
    (void)add(file, step, r, 0);
}

void history_linked(FileInfo* file, LineNode* first, LineNode* last) {
    Step* step = recording(file);
    if (step == nullptr)
        return;
    State& st = g();
    if (!add_run(file, step, LINK, first, last, run_length(first, last, nullptr)))
        return;
    // Lines not taken out in this command were made by it: the history's once undone.
    LineNode* run = nullptr;
    int32_t count = 0;
    for (LineNode* n = first;; n = n->next()) {
        const bool made = st.unlinked.count(n) == 0;
        if (made) {
            if (run == nullptr)
                run = n;
            ++count;
        }
        if ((!made || n == last) && run != nullptr) {
            if (!add_run(file, step, BORN, run, run, count))
                return;
            run = nullptr;
            count = 0;
        }
        if (n == last)
            break;
    }
}

void history_unlinking(FileInfo* file, LineNode* first, LineNode* last) {
    Step* step = recording(file);
    if (step == nullptr)
        return;
    step->unlinks = true;
    if (!add_run(file, step, UNLINK, first, last, run_length(first, last, nullptr)))
        return;
    State& st = g();
    for (LineNode* n = first;; n = n->next()) {
        st.unlinked[n] = file;
        if (n == last)
            break;
    }
}

void history_reordering(FileInfo* file, LineNode* before, int32_t count) {
    if (count < 2 || !history_wants_text(file))
        return;
    Step* step = step_for(file, nullptr);
    if (step == nullptr)
        return;
    const size_t bytes = sizeof(OrderEntry) * 2 * static_cast<size_t>(count);
    int16_t status = 0;
    auto* order = static_cast<OrderEntry*>(far_alloc(bytes, status));
    if (order == nullptr) {
        break_history(file, g().files[file]);
        return;
    }
    LineNode* n = before != nullptr ? before->next() : file->first_line;
    for (int32_t i = 0; i < count; ++i, n = n->next())
        order[i] = {n, n->text(), flags_of(n)};
    Rec r{};
    r.kind = ORDER;
    r.node = before;
    r.count = count;
    r.order = order;
    if (!add(file, step, r, far_cost(bytes)))
        far_free(order);
    else
        g().sorting = {file, before, count, order};
}

void history_reordered(FileInfo* file, LineNode* before, int32_t count) {
    State& st = g();
    const Sorting s = st.sorting;
    st.sorting = {};
    if (s.order == nullptr || s.file != file || s.before != before || s.count != count)
        return;
    // A sort that moved the lines themselves left each text on its node: nothing to put back.
    bool moved_texts = false;
    for (int32_t i = 0; i < count && !moved_texts; ++i)
        moved_texts = s.order[i].node->text() != s.order[i].text;
    if (!moved_texts) {
        for (int32_t i = 0; i < count; ++i)
            s.order[i].text = nullptr;
        return;
    }
    // Each text goes back to the node that had it, and that node to where the text is now.
    std::unordered_map<char*, std::vector<LineNode*>> owners;
    for (int32_t i = 0; i < count; ++i)
        owners[s.order[i].text].push_back(s.order[i].node);
    std::unordered_map<char*, size_t> used;
    std::vector<OrderEntry> now;
    now.reserve(static_cast<size_t>(count));
    LineNode* n = before != nullptr ? before->next() : file->first_line;
    std::vector<int16_t> lengths;
    for (int32_t i = 0; i < count; ++i, n = n->next()) {
        char* text = n->text();
        now.push_back({owners[text][used[text]++], text, flags_of(n)});
        lengths.push_back(n->length());
    }
    for (size_t i = 0; i < now.size(); ++i) {
        now[i].node->set_text(now[i].text);
        now[i].node->set_length(lengths[i]);
    }
    relink(file, before, n, now.data(), now.size());
    for (int32_t i = 0; i < count; ++i)
        s.order[i].text = nullptr;
    // What pointed at nodes of the run points at the lines now on its numbers.
    EditorStatus& es = editor_status;
    if (es.buffer_loaded == 1 && es.buffer_node != nullptr) {
        es.buffer_loaded = 0;
        es.buffer_node = nullptr;
    }
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next)
        if (w->file == file)
            place_on_number(w, w->line_number);
    if (es.marked_file == file && file->block_type != NO_BLOCK)
        point_block_at_numbers(file);
}

bool history_retire(LineNode* first, int32_t count) {
    State& st = g();
    if (st.replaying || count <= 0)
        return false;
    auto it = st.unlinked.find(first);
    if (it == st.unlinked.end())
        return false;
    FileInfo* file = it->second;
    Step* step = nullptr;
    for (const OpenStep& o : st.open)
        if (o.file == file)
            step = o.step;
    if (step == nullptr)
        return false;
    LineNode* last = first;
    for (int32_t i = 1; i < count; ++i)
        last = last->next();
    size_t bytes = 0;
    (void)run_length(first, last, &bytes);
    return add_run(file, step, GRAVE, first, last, count, bytes);
}

void history_end_here(FileInfo* file) {
    auto it = g().files.find(file);
    if (it != g().files.end())
        break_history(file, it->second);
}

void history_forget(FileInfo* file) {
    State& st = g();
    auto it = st.files.find(file);
    if (it == st.files.end())
        return;
    FileHistory& h = it->second;
    std::vector<uint64_t> groups;
    for (size_t i = 0; i < h.steps.size(); ++i) {
        if (h.steps[i]->group != 0)
            groups.push_back(h.steps[i]->group);
        free_step(h.steps[i], i < h.done);
    }
    forget_open(file);
    std::erase(st.notices, file);
    if (st.before_file == file)
        st.before_file = nullptr;
    std::erase_if(st.unlinked, [file](const auto& u) { return u.second == file; });
    st.files.erase(it);
    for (uint64_t group : groups)
        drop_partners_through(group, file);
}

HistoryMove history_undo(WindowInfo* window) {
    return move(window, false);
}

HistoryMove history_redo(WindowInfo* window) {
    return move(window, true);
}

size_t history_undo_steps(const FileInfo* file) {
    auto it = g().files.find(const_cast<FileInfo*>(file));
    return it == g().files.end() ? 0 : it->second.done;
}

size_t history_redo_steps(const FileInfo* file) {
    auto it = g().files.find(const_cast<FileInfo*>(file));
    return it == g().files.end() ? 0 : it->second.steps.size() - it->second.done;
}

bool history_cut(const FileInfo* file) {
    auto it = g().files.find(const_cast<FileInfo*>(file));
    return it != g().files.end() && it->second.cut_told;
}

size_t history_bytes() {
    return g().bytes;
}

const char* history_cut_notice() {
    State& st = g();
    if (st.notices.empty())
        return nullptr;
    FileInfo* file = st.notices.front();
    st.notices.erase(st.notices.begin());
    const size_t length = strnlen(file->file_name, sizeof st.notice - 1);
    std::memcpy(st.notice, file->file_name, length);
    st.notice[length] = '\0';
    return st.notice;
}

void history_set_limit(size_t bytes) {
    g().limit = bytes;
}
