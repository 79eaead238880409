// The skip tables and rematch shifts of the two search patterns.
#pragma once

struct SearchPattern;

// Fills length, both skip tables and both rematch shifts of pattern from its text, under the
// current search case. An empty text leaves the pattern undefined: it is never scanned for.
void build_pattern_tables(SearchPattern& pattern);

// During DefineSearchAndSeize and RepeatSearchAndSeize first makes the seize text the find
// text too; then builds the tables of each defined pattern.
void build_search_tables();
