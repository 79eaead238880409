// Keys for unit tests: a console that hands out a fixed list of KeyCodes, then Esc.
#include "tests/support/scripted_keys.hpp"

#include "platform/console.hpp"

#include <memory>

namespace {
constexpr BiosReading ESC_READING{0x1B, 0x01, 0};

// KeyCodes below 256 are characters; the others are handed out as a scan code with no
// character, which is how the keyboard reading turns them back into the same KeyCode.
BiosReading reading_of(int16_t keycode) {
    if (keycode < 256)
        return {static_cast<uint8_t>(keycode), 0, 0};
    return {0, static_cast<uint8_t>(keycode - 256), 0};
}

class ScriptedConsole final : public Console {
public:
    explicit ScriptedConsole(std::vector<int16_t> keys) : m_keys(std::move(keys)) {}

    bool key_available() override { return true; }
    BiosReading read_key() override {
        if (m_next >= m_keys.size())
            return ESC_READING;
        return reading_of(m_keys[m_next++]);
    }
    uint8_t shift_state() override { return 0; }
    void flush() override {}
    bool colour_display() const override { return true; }
    bool poll_break() override { return false; }
    size_t left() const { return m_keys.size() - m_next; }

private:
    std::vector<int16_t> m_keys;
    size_t m_next = 0;
};

ScriptedConsole* scripted = nullptr;
} // namespace

void script_keys(std::vector<int16_t> keycodes) {
    auto console = std::make_unique<ScriptedConsole>(std::move(keycodes));
    scripted = console.get();
    set_console(std::move(console));
}

size_t scripted_keys_left() {
    return scripted != nullptr ? scripted->left() : 0;
}
