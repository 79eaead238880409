// Fuzz target: the box sort's key array gives the list sort's order, line for line (text and
// dirty flag), over random lines, columns, directions, case modes and tab inflation.
#include "editor/blocks/sort_box_block.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_invariants.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Letters that share weights (case, accents, grave and apostrophe), NUL, the tab and blanks.
char letter(uint8_t b) {
    static const char alphabet[] = "aAbB eE\x82\x90`'\t\xff";
    return b % 15 == 14 ? '\0' : alphabet[b % 14];
}

std::vector<std::string> lines_of(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] % 16 == 15)
            lines.emplace_back();
        else
            lines.back() += letter(data[i]);
    }
    return lines;
}

std::vector<std::pair<std::string, int16_t>> contents(const FileInfo* file) {
    std::vector<std::pair<std::string, int16_t>> out;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
        out.emplace_back(
            std::string(n->text() == nullptr ? "" : n->text(), static_cast<size_t>(n->length())),
            n->dirty());
    return out;
}

FileInfo* file_of(const std::vector<std::string>& lines, uint8_t dirty) {
    FileInfo* file = make_file(lines);
    int i = 0;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next(), ++i)
        n->set_dirty((dirty >> (i % 8)) & 1);
    return file;
}
} // namespace

// Input: byte 0 the box's left column (0..15), byte 1 its width (1..40), byte 2 the
// direction, the case mode and tab inflation, byte 3 the dirty flags' pattern, byte 4 the
// lines skipped before the range; then the text, lines split where a byte is 15 mod 16.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > 4096)
        return 0;
    reset_editor_state();
    const int begin = data[0] % 16;
    const int end = begin + data[1] % 40;
    const auto direction = static_cast<int16_t>(1 + (data[2] & 1));
    const bool ignore_case = (data[2] & 2) != 0;
    mode_settings.InflateTabs = (data[2] & 4) != 0 ? 1 : 0;
    mode_settings.PTabSize = 1 + (data[2] >> 3) % 8;
    const std::vector<std::string> lines = lines_of(data + 5, size - 5);
    const auto count_all = static_cast<int32_t>(lines.size());
    const int32_t skip = count_all > 1 ? data[4] % count_all : 0;
    const SortKey key{begin, end, direction,
                      ignore_case ? configuration.sort_order.CaseIgnore
                                  : configuration.sort_order.CaseMatch};
    FileInfo* by_list = file_of(lines, data[3]);
    FileInfo* by_keys = file_of(lines, data[3]);
    sort_lines_in_list(by_list, skip == 0 ? nullptr : line_at(by_list, skip), count_all - skip,
                       key);
    sort_lines(by_keys, skip == 0 ? nullptr : line_at(by_keys, skip), count_all - skip, key);
    std::string problem;
    if (contents(by_keys) != contents(by_list) || !check_text_invariants(problem))
        std::abort();
    return 0;
}
