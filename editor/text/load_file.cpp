// Loading a file into a LineList: text lines or fixed-length binary records.
#include "editor/text/load_file.hpp"

#include "editor/display/status_line.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/line_scan.hpp"
#include "editor/text/load_in_parts.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/files.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr int DEFAULT_RECORD = 64;

// One block of the file, and the start of a line or record carried over from the last one.
// Static: a 256 KiB block on the stack would be rude, and loads never nest.
constexpr size_t BLOCK_SIZE = 256 * 1024;
char block[BLOCK_SIZE];
// A file read whole is read and scanned in steps of this size, so that the break key can stop
// it (unless it is loaded in parts at once).
constexpr size_t READ_STEP = 16 * BLOCK_SIZE;

// Where lines take their text from: the file read whole into one shared block, of which each
// line keeps its part (no copy, no allocation per text), or `block`, from which lines are
// copied. `parts` counts the parts handed out; they are declared to the block at the end.
//
// Lines of the shared block are made many at a time: their records come from far memory in
// runs, zeroed and numbered in a row, and what texts and records cost is counted against what
// the budget had left and paid after each step (settle). A line that would not fit is left to
// add_line's one-by-one way, which runs out of memory exactly where it always did.
struct Source {
    static constexpr size_t RUN = 4096;
    const char* data;
    char* shared = nullptr;
    size_t parts = 0;
    LineNode* run = nullptr; // the next record of the run
    size_t run_left = 0;
    size_t left = 0;      // of the budget, less what is owed
    size_t owed_text = 0; // charges not paid yet
    size_t owed_records = 0;
    bool counting = false; // whether left is known

    ~Source() {
        settle();
        if (run_left > 0)
            far_give_back_records(run, run_left);
        if (shared != nullptr)
            far_share(shared, parts);
    }
    bool from_shared() const { return shared != nullptr && data == shared; }
    void settle() {
        if (owed_text > 0)
            far_charge_part(shared, owed_text);
        far_charge(owed_records * RECORD_SIZE);
        owed_text = owed_records = 0;
        counting = false;
    }
};

// A shared line made in a run; false when it is to be made alone instead.
bool add_shared_line(FileInfo* file, Source& source, const char* text, size_t length, bool cut) {
    if (!source.counting) {
        source.left = far_budget_set() ? far_budget_left() : SIZE_MAX;
        source.counting = true;
    }
    size_t cost = (length > 0 ? far_cost(length) : 0) + RECORD_SIZE;
    if (cost > source.left)
        return false;
    if (source.run_left == 0) {
        source.run = static_cast<LineNode*>(far_take_records(Source::RUN));
        if (source.run == nullptr)
            return false;
        source.run_left = Source::RUN;
    }
    LineNode* node = source.run++;
    --source.run_left;
    source.left -= cost;
    source.owed_records += 1;
    if (length > 0) {
        source.owed_text += cost - RECORD_SIZE;
        ++source.parts;
    }
    node->set_loaded(length > 0 ? const_cast<char*>(text) : nullptr, static_cast<int>(length),
                     cut ? 1 : 0);
    splice_lines(file, file->last_line->prev(), file->last_line, node, node);
    file->byte_count += static_cast<int64_t>(length);
    ++file->line_count;
    return true;
}

// Appends one line before the end-of-file sentinel; false when memory ran out.
// A line cut from a longer one (`cut`) has no line end of its own in the file.
bool add_line(FileInfo* file, Source& source, const char* text, size_t length, bool cut = false) {
    if (source.from_shared()) {
        if (add_shared_line(file, source, text, length, cut))
            return true;
        source.settle();
    }
    int16_t status = 0;
    LineNode* node;
    if (source.from_shared() && length > 0) {
        if (!far_charge_part(source.shared, length))
            return false;
        node = new_line_node(status);
        if (node == nullptr)
            return false;
        node->set_text(const_cast<char*>(text));
        node->set_length(static_cast<int16_t>(length));
        ++source.parts;
    } else {
        node = new_text_node(text, length, status);
        if (node == nullptr)
            return false;
    }
    node->set_no_line_end(cut ? 1 : 0);
    // Spliced, not appended: a cut line above goes on into this one, its last piece or not.
    splice_lines(file, file->last_line->prev(), file->last_line, node, node);
    file->byte_count += static_cast<int64_t>(length);
    ++file->line_count;
    return true;
}

} // namespace

namespace {
// One load from the start; `after` receives the stamp of the file read once it is read whole.
int16_t load_once(const char* name, FileInfo* file, int16_t& mode, int16_t record_length,
                  LoadNote& told, FileStamp& after) {
    told = LoadNote::NONE;
    FileReader reader;
    bool listed = start_file_text(file);
    if (!listed || critical_error.failed == -1 || reader.open(name) != 0 ||
        critical_error.failed == -1) {
        int16_t attributes = 0;
        told = is_special_file(name) ? LoadNote::DEVICE
               : read_file_attributes(name, attributes) == 0 && (attributes & ATTR_DIRECTORY)
                   ? LoadNote::DIRECTORY
                   : LoadNote::NOT_LOADED;
        free_file_text(file);
        return -1;
    }
    file->disk_stamp = reader.stamp();
    bool binary = mode == BINARY_MODE;
    size_t record = static_cast<size_t>(record_length);
    if (binary) {
        mode_settings.TrimTrailingBlanks = 0; // so that saving never trims records
        show_trailing();
        if (record_length <= 0 || record_length > LONGEST_RECORD)
            record = DEFAULT_RECORD;
    } else {
        mode = EOL_LF;
    }
    file->loaded_in_part = 0;
    file->unloaded_offset = 0;
    // The encoding is told by the bytes as they are read, in order; records are bytes.
    Utf8Check check;
    auto settle_encoding = [&] {
        check.finish();
        if (binary || !check.valid())
            file->encoding = ENCODING_CP437;
        else
            file->encoding = check.multibyte() ? int16_t{ENCODING_UTF8} : default_encoding();
    };
    // A regular file is read whole into one block when the budget has room for it; what
    // follows its size as it was (a file still growing) is read block by block after it.
    Source source{block};
    char* data = block;
    size_t capacity = BLOCK_SIZE;
    int64_t size = reader.size();
    if (size > 0 && static_cast<uint64_t>(size) < SIZE_MAX) {
        int16_t status = 0;
        if (char* whole = far_alloc_shared(static_cast<size_t>(size), status)) {
            source.data = source.shared = data = whole;
            capacity = static_cast<size_t>(size);
        }
    }
    size_t start = 0;   // where the unfinished line or record begins in data
    size_t end = 0;     // the bytes in data
    int64_t offset = 0; // of data[0] in the file
    LoadedParts loaded;
    if (data == source.shared && capacity >= LOAD_IN_PARTS_FROM &&
        load_in_parts(file, reader, data, capacity, binary ? record : 0, mode, loaded)) {
        check = loaded.utf8;
        // As after the last step of the block: the unfinished rest goes on in `block`.
        source.parts += loaded.texts;
        end = capacity - loaded.rest;
        offset = static_cast<int64_t>(loaded.rest);
        std::memmove(block, data + loaded.rest, end);
        source.data = data = block;
        capacity = BLOCK_SIZE;
    }
    for (;;) {
        // A load can be endless (a FIFO) or huge (a sparse file): the break key stops it,
        // keeping what was read, and a termination signal ends the editor from here.
        if (break_pressed()) {
            // Of a FIFO the rest is gone; of a file it is saved from disk with the text.
            file->loaded_in_part = reader.is_fifo() ? 0 : 1;
            file->unloaded_offset = offset + static_cast<int64_t>(start);
            take_break_key();
            told = LoadNote::STOPPED;
            settle_encoding();
            return 1;
        }
        long n = 0;
        if (data == source.shared) {
            // The whole file, a step at a time.
            n = reader.read(data + end, std::min(capacity, end + READ_STEP) - end);
            if (n == 0 && break_pressed())
                continue;
        } else {
            n = reader.read(data + end, capacity - end);
        }
        if (n == READ_WAITING)
            continue;
        if (n < 0 || critical_error.failed == -1) {
            told = LoadNote::READ_ERROR;
            return -1;
        }
        bool at_end = n == 0;
        if (!binary)
            check.feed(data + end, static_cast<size_t>(n));
        end += static_cast<size_t>(n);
        size_t rest = start;
        auto add = [&](const char* text, size_t length, bool cut) {
            return add_line(file, source, text, length, cut);
        };
        Scan scan = binary ? scan_records(add, data, start, end, at_end, record, rest)
                           : scan_text(add, data, start, end, at_end, mode, rest);
        source.settle();
        if (scan == OUT_OF_MEMORY) {
            file->loaded_in_part = reader.is_fifo() ? 0 : 1;
            file->unloaded_offset = offset + static_cast<int64_t>(rest);
            told = LoadNote::TOO_BIG;
            settle_encoding();
            return 1;
        }
        if (at_end) {
            if (!reader.is_fifo())
                after = reader.stamp();
            settle_encoding();
            return 0;
        }
        start = rest;
        if (data == source.shared && end < capacity)
            continue; // the unfinished line stays where it is, for the next step
        end -= rest;
        offset += static_cast<int64_t>(rest);
        std::memmove(block, data + rest, end); // an unfinished line or record: it fits
        source.data = data = block;
        capacity = BLOCK_SIZE;
        start = 0;
    }
}
} // namespace

// A file that another program writes while it loads (on threads, a part at a time, or step by
// step) would be a mix of its old and new lines: it is loaded again once, and where it changed
// during that load too, the load says so.
int16_t load_file(const char* name, FileInfo* file, int16_t& mode, int16_t record_length,
                  LoadNote* note) {
    LoadNote unused;
    LoadNote& told = note != nullptr ? *note : unused;
    const int16_t requested = mode;
    for (int attempt = 0;; ++attempt) {
        FileStamp after{};
        int16_t result = load_once(name, file, mode, record_length, told, after);
        if (result != 0 || after.known == 0 || same_stamp(after, file->disk_stamp))
            return result;
        if (attempt == 1) {
            told = LoadNote::CHANGED;
            return result;
        }
        free_file_text(file);
        mode = requested;
    }
}
