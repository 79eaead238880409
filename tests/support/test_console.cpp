// A console for unit tests: keys from a script, and Esc once the script has run out.
#include "tests/support/test_console.hpp"

#include "platform/console.hpp"
#include "platform/key_script.hpp"
#include "platform/screen.hpp"

#include <string>
#include <vector>

namespace {
constexpr BiosReading ESC = {0x1B, 0x01, 0};

// Each read_key records the screen first and then hands out a key, so m_seen and m_next grow
// together and screen n belongs to key n.
class TestConsole final : public Console {
public:
    TestConsole(std::vector<BiosReading> keys, bool colour)
        : m_keys(std::move(keys)), m_colour(colour) {}

    bool key_available() override { return true; }
    BiosReading read_key() override {
        // A full copy, because the program goes on painting over video memory after the key.
        m_seen.push_back(video_memory());
        BiosReading key = m_next < m_keys.size() ? m_keys[m_next] : ESC;
        // Goes on past the end of the script, so Esc reads count too: two keys and three reads
        // give 3.
        ++m_next;
        // shift_state reports the shift state of the key read last.
        m_shift = key.shift;
        return key;
    }
    uint8_t shift_state() override { return m_shift; }
    void flush() override {}
    bool colour_display() const override { return m_colour; }
    bool poll_break() override { return false; }

    int read_count() const { return static_cast<int>(m_next); }
    const Screen& seen(int n) const { return m_seen.at(n); }

private:
    std::vector<BiosReading> m_keys;
    bool m_colour;
    size_t m_next = 0;
    uint8_t m_shift = 0;
    std::vector<Screen> m_seen;
};

// Does not own the console, which is handed to set_console; it is valid only while that console
// exists.
TestConsole* current = nullptr;
} // namespace

bool use_test_keys(std::string_view script, bool colour) {
    std::vector<BiosReading> keys;
    std::string error;
    // On a parse error the console in place before, and current, are left as they were.
    if (!parse_key_script(script, keys, error))
        return false;
    auto console = std::make_unique<TestConsole>(std::move(keys), colour);
    current = console.get();
    set_console(std::move(console));
    return true;
}

int test_keys_read() {
    return current == nullptr ? 0 : current->read_count();
}

const Screen& screen_before_key(int n) {
    // Needs an earlier use_test_keys; at() throws for a key not read yet.
    return current->seen(n);
}
