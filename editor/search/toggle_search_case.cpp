// ToggleSearchCase: letters compared with or without regard to case.
#include "editor/search/toggle_search_case.hpp"

#include "editor/display/status_line.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/text/pattern_scan.hpp"

int16_t ToggleSearchCase(WindowInfo*) {
    mode_settings.InitialCaseMode = mode_settings.InitialCaseMode == IGNORE ? MATCH : IGNORE;
    build_search_tables();
    show_case();
    return 0;
}
