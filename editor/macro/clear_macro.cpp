// Keystroke macros: emptying the store of recordings.
#include "editor/macro/clear_macro.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"

// Ends whatever is using the macro store before its records go. ClearMacro then empties the store
// and calls bind_macro_keys last, since bindings and free count are derived from it.
void before_store_replaced() {
    if (mode_settings.RecordingMode == 1)
        stop_recording();
    if (editor_status.macro_playing)
        editor_status.macro_record = NO_MACRO;
}

int16_t ClearMacro(WindowInfo*) {
    before_store_replaced();
    clear_macro_store(macro_buffer);
    bind_macro_keys();
    return 0;
}
