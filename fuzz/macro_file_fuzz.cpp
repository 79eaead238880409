// Fuzz target: any bytes go through the macro-file check, and so does the shipped store's
// file with the input's words written over it (random bytes are almost never a whole file
// that passes). A file the check accepts has chains that stay inside the arrays and end, and
// playing its macros ends (a self-repeating one at the break the console reports after its
// first look). A file it refuses leaves the store alone.
#include "common/configuration_area.hpp"
#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "common/macro_file.hpp"
#include "common/macro_store.hpp"
#include "common/shipped_configuration.hpp"
#include "editor/macro/playback.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
constexpr int MACROS_PLAYED = 3;

// Esc for every key; the break key is down from the second look on, so a macro that never
// fails stops within the playback's polling interval.
class BreakingConsole final : public Console {
public:
    bool key_available() override { return true; }
    BiosReading read_key() override { return {0x1B, 0x01, 0}; }
    uint8_t shift_state() override { return 0; }
    void flush() override {}
    bool colour_display() const override { return true; }
    bool poll_break() override { return ++m_looks > 1; }

private:
    int m_looks = 0;
};

void check_chains(const MacroBuffer& buffer) {
    for (int key = 0; key < MACRO_KEYS; ++key) {
        int record = buffer.first_stroke[key];
        int steps = 0;
        while (record != NO_MACRO && record != END_OF_CHAIN) {
            if (!is_record(record) || ++steps > MACRO_STROKES)
                std::abort();
            record = buffer.stroke[record].next;
        }
    }
}

void check_file(const uint8_t* data, size_t size) {
    MacroBuffer store{};
    clear_macro_store(store);
    const MacroBuffer before = store;
    if (!read_macro_file(data, size, store)) {
        if (std::memcmp(&store, &before, sizeof store) != 0)
            std::abort(); // a refused file changed the store
        return;
    }
    check_chains(store);

    reset_editor_state();
    make_window(make_file({"one", "two", "three"}));
    macro_buffer = store;
    bind_macro_keys();
    // Every stroke types (or, for a key of 256 and more, does nothing) or plays a macro: the
    // commands stay in memory and on this file.
    for (uint8_t& function : key_table.function)
        if (function != PLAY_BACK)
            function = TYPE_CHARACTER;
    for (TwoKeyEntry& entry : two_key_table.entry)
        entry.first_key = 0;
    int played = 0;
    for (int key = 0; key < MACRO_KEYS && played < MACROS_PLAYED; ++key) {
        if (key_table.function[key] != PLAY_BACK)
            continue;
        set_console(std::make_unique<BreakingConsole>());
        editor_status.control_break = 0;
        editor_status.key = static_cast<int16_t>(KEY_BREAK + key);
        PlayBack(editor_status.current_window);
        if (editor_status.macro_playing != 0)
            std::abort();
        ++played;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check_file(data, size);
    // The input as patches on the shipped file: a word offset (two bytes), then the word.
    static uint8_t shipped[MACRO_FILE_SIZE];
    static bool ready = false;
    if (!ready) {
        macro_file_bytes(shipped_configuration().macros, shipped);
        ready = true;
    }
    uint8_t patched[MACRO_FILE_SIZE];
    std::memcpy(patched, shipped, sizeof patched);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        size_t at = 2 * ((data[i] | data[i + 1] << 8) % (MACRO_FILE_SIZE / 2));
        patched[at] = data[i + 2];
        patched[at + 1] = data[i + 3];
    }
    check_file(patched, sizeof patched);
    return 0;
}
