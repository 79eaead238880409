// The skip tables and rematch shifts of the two search patterns.
#include "editor/search/search_tables.hpp"

#include "common/function_codes.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"

#include <cstring>
#include <initializer_list>

namespace {
// The entry of c and of every byte that compares equal to it.
void set_entry(int8_t* table, uint8_t c, int value, bool ignore) {
    const FoldedByte f = folded_byte(c, ignore);
    table[f.value] = static_cast<int8_t>(value);
    table[f.value & ~f.mask] = static_cast<int8_t>(value);
}
} // namespace

void build_pattern_tables(SearchPattern& pattern) {
    pattern.text[PATTERN_SIZE - 1] = '\0';
    const int L = static_cast<int>(std::strlen(pattern.text));
    pattern.length = static_cast<int16_t>(L);
    if (L == 0) {
        pattern.undefined = -1;
        return;
    }
    const bool ignore = ignoring_case();
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.text);
    for (int c = 0; c < 256; ++c) {
        pattern.forward_skip[c] = static_cast<int8_t>(L);
        pattern.backward_skip[c] = static_cast<int8_t>(-L);
    }
    for (int i = 0; i < L; ++i)
        set_entry(pattern.forward_skip, p[i], L - 1 - i, ignore);
    for (int i = L - 1; i >= 0; --i)
        set_entry(pattern.backward_skip, p[i], -i, ignore);
    const uint8_t last = fold_case(p[L - 1], ignore);
    int d = 1;
    while (d < L && fold_case(p[L - 1 - d], ignore) != last)
        ++d;
    pattern.forward_rematch = static_cast<int16_t>(d);
    const uint8_t first = fold_case(p[0], ignore);
    int j = 1;
    while (j < L && fold_case(p[j], ignore) != first)
        ++j;
    pattern.backward_rematch = static_cast<int16_t>(-j);
}

void build_search_tables() {
    EditorStatus& es = editor_status;
    if (es.command == DEFINE_SEARCH_AND_SEIZE || es.command == REPEAT_SEARCH_AND_SEIZE) {
        std::memcpy(es.find_pattern.text, es.seize_pattern.text, PATTERN_SIZE);
        es.find_pattern.undefined = 0;
    }
    for (SearchPattern* pattern : {&es.find_pattern, &es.seize_pattern})
        if (pattern->undefined == 0)
            build_pattern_tables(*pattern);
}
