// The box sort's two ways on the same random lines: the key array and the list sort it falls
// back to, timed, and their results compared line by line (text and dirty flag).
//
// usage: sort_bench [LINES [SEED]]   (default 1,000,000 lines, seed 1)
#include "editor/blocks/sort_box_block.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "tests/support/text_fixture.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {
// Lines of 0 to 40 bytes over letters that share weights (case, accents, grave and
// apostrophe, NUL), a fifth of them starting alike, so that ties and short lines are common.
std::vector<std::string> random_lines(int32_t count, unsigned seed) {
    static const std::string alphabet("aAbBcC eE\x82`'09\xff\0", 17);
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::string line = random() % 5 == 0 ? "abcabcabcabc" : "";
        size_t length = random() % 41;
        while (line.size() < length)
            line += alphabet[random() % alphabet.size()];
        line.resize(length);
        lines.push_back(line);
    }
    return lines;
}

FileInfo* file_of(const std::vector<std::string>& lines) {
    FileInfo* file = make_file(lines);
    int i = 0;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
        n->set_dirty(++i % 3 == 0 ? 1 : 0);
    return file;
}

// Milliseconds of one sort of the whole file, by the key array or by the list.
double timed(bool by_keys, FileInfo* file, const SortKey& key) {
    auto begin = std::chrono::steady_clock::now();
    if (by_keys)
        sort_lines(file, nullptr, file->line_count, key);
    else
        sort_lines_in_list(file, nullptr, file->line_count, key);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
        .count();
}

// The first line where the files differ, or 0.
int32_t first_difference(const FileInfo* a, const FileInfo* b) {
    int32_t n = 1;
    LineNode* x = a->first_line;
    LineNode* y = b->first_line;
    for (; !is_sentinel(x) && !is_sentinel(y); x = x->next(), y = y->next(), ++n) {
        std::string tx(x->text() == nullptr ? "" : x->text(), static_cast<size_t>(x->length()));
        std::string ty(y->text() == nullptr ? "" : y->text(), static_cast<size_t>(y->length()));
        if (tx != ty || x->dirty() != y->dirty())
            return n;
    }
    return is_sentinel(x) && is_sentinel(y) ? 0 : n;
}
} // namespace

int main(int argc, char** argv) {
    const int32_t count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    reset_editor_state();
    const std::vector<std::string> lines = random_lines(count, seed);
    struct Case {
        const char* what;
        int begin;
        int end;
        int16_t direction;
        bool ignore_case;
    } cases[] = {
        {"columns 1-8, ascending, case matched", 0, 7, 1, false},
        {"columns 3-5, descending, case ignored", 2, 4, 2, true},
        {"columns 2-30, ascending, case ignored", 1, 29, 1, true},
        {"columns 10-40, descending, case matched", 9, 39, 2, false},
    };
    int failures = 0;
    for (const Case& c : cases) {
        const SortKey key{c.begin, c.end, c.direction,
                          c.ignore_case ? configuration.sort_order.CaseIgnore
                                        : configuration.sort_order.CaseMatch};
        FileInfo* by_keys = file_of(lines);
        FileInfo* by_list = file_of(lines);
        const double keys_ms = timed(true, by_keys, key);
        const double list_ms = timed(false, by_list, key);
        const int32_t differs = first_difference(by_keys, by_list);
        std::printf("%-42s key array %8.1f ms, list %8.1f ms: %s", c.what, keys_ms, list_ms,
                    differs == 0 ? "identical\n" : "DIFFERENT at line ");
        if (differs != 0) {
            std::printf("%d\n", differs);
            ++failures;
        }
        free_file_text(by_keys);
        free_file_text(by_list);
    }
    std::printf("%d lines, seed %u\n", count, seed);
    return failures == 0 ? 0 : 1;
}
