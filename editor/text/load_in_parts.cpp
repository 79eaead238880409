// The file is cut into parts, a few for each thread, and the threads go through them in
// three steps, meeting after each: each part is read; then, the parts moved to begin where a
// line (or record) begins, the lines of each are counted with what they cost; then, records
// numbered in a row for all parts taken, each part's lines are made, each linked to the
// numbers beside it. Text is checked for UTF-8 a part at a time as it is read.
#include "editor/text/load_in_parts.hpp"

#include "editor/text/line_scan.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/workers.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr size_t MOST_THREADS = 8;
constexpr size_t PARTS_PER_THREAD = 4;
constexpr int STEPS = 3; // read, count, make

struct Part {
    size_t from = 0;
    size_t to = 0;
    bool read = false;
    Utf8Piece utf8;
    size_t lines = 0;
    size_t texts = 0;
    size_t text_cost = 0;
    int64_t bytes = 0;
    size_t rest = 0;
    int16_t mode = EOL_LF;
    size_t first_index = 0; // of its first line among all
    LineNode* first = nullptr;
};

// What the threads share. It lives as long as the last of them: one that the system starts
// after all is done finds the steps over and leaves, touching nothing else.
struct Job {
    explicit Job(size_t count) : parts(count) {}
    std::vector<Part> parts;
    std::atomic<size_t> taken[STEPS] = {};
    std::atomic<size_t> finished[STEPS] = {};
    std::atomic<int> step{0}; // the step under way; STEPS once all are done
    bool failed = false;      // set between steps only
    std::function<void(int, Part&)> do_part;
    std::function<void(int)> between; // once a step's parts are all done, before the next
};

// A thread's share: the parts not taken yet of each step, in turn. The thread that finishes
// the last part of a step does what comes between and opens the next.
void take_parts(Job& job) {
    size_t count = job.parts.size();
    for (int step = 0; step < STEPS; ++step) {
        int at;
        while ((at = job.step.load(std::memory_order_acquire)) < step)
            job.step.wait(at, std::memory_order_acquire);
        if (at > step)
            continue;
        for (size_t k; (k = job.taken[step].fetch_add(1)) < count;) {
            if (!job.failed)
                job.do_part(step, job.parts[k]);
            if (job.finished[step].fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                job.between(step);
                job.step.store(step + 1, std::memory_order_release);
                job.step.notify_all();
            }
        }
    }
}

// Where the line holding `at` ends: just after the next LF, or at `size`.
size_t next_line_start(const char* block, size_t at, size_t size) {
    auto* lf = static_cast<const char*>(std::memchr(block + at - 1, '\n', size - at + 1));
    return lf == nullptr ? size : static_cast<size_t>(lf - block) + 1;
}
} // namespace

bool load_in_parts(FileInfo* file, FileReader& reader, char* block, size_t size, size_t record,
                   int16_t& mode, LoadedParts& loaded) {
    size_t threads = worker_count(MOST_THREADS);
    size_t count = threads * PARTS_PER_THREAD;
    if (threads < 2 || size < count)
        return false;
    auto job = std::make_shared<Job>(count);
    std::vector<Part>& parts = job->parts;
    for (size_t i = 0; i < count; ++i) {
        parts[i].from = size / count * i;
        parts[i].to = i + 1 == count ? size : size / count * (i + 1);
    }
    auto scan = [&](auto&& add, Part& part) {
        if (record == 0)
            scan_text(add, block, part.from, part.to, false, part.mode, part.rest);
        else
            scan_records(add, block, part.from, part.to, false, record, part.rest);
    };
    job->do_part = [&](int step, Part& part) {
        if (step == 0) {
            size_t length = part.to - part.from;
            part.read = reader.read_cached_at(block + part.from, length,
                                              static_cast<int64_t>(part.from)) == length;
            if (part.read && record == 0)
                part.utf8 = check_utf8_piece(block + part.from, length);
        } else if (step == 1) {
            scan(
                [&part](const char*, size_t length, bool) {
                    ++part.lines;
                    part.texts += length > 0 ? 1 : 0;
                    part.text_cost += length > 0 ? far_cost(length) : 0;
                    part.bytes += static_cast<int64_t>(length);
                    return true;
                },
                part);
        } else {
            LineNode* node = part.first;
            scan(
                [&node](const char* text, size_t length, bool cut) {
                    node->set_loaded(length > 0 ? const_cast<char*>(text) : nullptr,
                                     static_cast<int>(length), cut ? 1 : 0);
                    node->set_prev(node - 1); // the first and the last are linked after
                    node->set_next(node + 1);
                    ++node;
                    return true;
                },
                part);
        }
    };
    size_t lines = 0;
    LineNode* run = nullptr;
    bool& failed = job->failed;
    job->between = [&](int step) {
        if (step == 0) {
            for (Part& part : parts)
                failed = failed || !part.read;
            if (record == 0 && !failed)
                for (Part& part : parts)
                    loaded.utf8.take(block + part.from, part.to - part.from, part.utf8);
            // Every part begins where a line does: after an LF, or on a record.
            for (size_t i = 1; i < count && !failed; ++i) {
                size_t at = parts[i].from;
                at = record == 0 ? next_line_start(block, at, size) : at - at % record;
                parts[i].from = parts[i - 1].to = std::max(at, parts[i - 1].from);
            }
        } else if (step == 1 && !failed) {
            size_t cost = 0;
            for (Part& part : parts) {
                // Only the part that ends the block may end in an unfinished line.
                if (part.to < size && part.rest != part.to)
                    failed = true;
                part.first_index = lines;
                lines += part.lines;
                cost += part.text_cost + part.lines * RECORD_SIZE;
            }
            size_t left = far_budget_set() ? far_budget_left() : SIZE_MAX;
            // Were the budget to run out, a load one line at a time says where.
            if (failed || cost > left ||
                (lines > 0 && (run = static_cast<LineNode*>(far_take_records(lines))) == nullptr)) {
                failed = true;
                return;
            }
            // The file goes on from here; a load from the start would find it at 0.
            if (!reader.seek(static_cast<int64_t>(size))) {
                if (lines > 0)
                    far_give_back_records(run, lines);
                failed = true;
                return;
            }
            for (Part& part : parts)
                part.first = run + part.first_index;
        }
    };
    start_helpers(threads - 1, [job] { take_parts(*job); });
    take_parts(*job);
    for (int at; (at = job->step.load(std::memory_order_acquire)) < STEPS;)
        job->step.wait(at, std::memory_order_acquire);
    if (failed)
        return false;
    if (lines > 0)
        splice_lines(file, file->last_line->prev(), file->last_line, run, run + lines - 1);
    file->line_count += static_cast<int32_t>(lines);
    loaded.texts = 0;
    size_t text_total = 0;
    for (const Part& part : parts) {
        file->byte_count += part.bytes;
        loaded.texts += part.texts;
        text_total += part.text_cost;
        if (part.mode == EOL_CRLF)
            mode = EOL_CRLF;
    }
    if (text_total > 0)
        far_charge_part(block, text_total);
    far_charge(lines * RECORD_SIZE);
    for (const Part& part : parts)
        if (part.to == size && part.from < size)
            loaded.rest = part.rest; // of the part that ends the block, not of an empty one
    return true;
}
