// The skip tables and rematch shifts of the two search patterns.
#include "editor/search/search_tables.hpp"

#include "common/function_codes.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"

#include <cstring>
#include <initializer_list>

// Derives the search data of the find and seize patterns from their texts and the current case
// setting. A pattern is defined while undefined is 0; build_search_tables passes over the others,
// and an empty text sets undefined back to -1.
void build_pattern_tables(SearchPattern& pattern) {
    pattern.text[PATTERN_SIZE - 1] = '\0';
    const int L = static_cast<int>(std::strlen(pattern.text));
    pattern.length = static_cast<int16_t>(L);
    if (L == 0) {
        pattern.undefined = -1;
        return;
    }
    build_skip_tables(pattern, ignoring_case());
}

void build_search_tables() {
    EditorStatus& es = editor_status;
    if (es.command == DEFINE_SEARCH_AND_SEIZE || es.command == REPEAT_SEARCH_AND_SEIZE) {
        std::memcpy(es.find_pattern.text, es.seize_pattern.text, PATTERN_SIZE);
        // Only the text was copied; clearing this makes the loop below derive the rest.
        es.find_pattern.undefined = 0;
    }
    for (SearchPattern* pattern : {&es.find_pattern, &es.seize_pattern})
        if (pattern->undefined == 0)
            build_pattern_tables(*pattern);
}
