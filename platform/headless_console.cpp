// The headless console: keys from a script, the screen written to a file. For tests.
#include "platform/headless_console.hpp"

#include "platform/cp437.hpp"
#include "platform/screen.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
constexpr uint16_t CTRL_C = 0x2E03;

volatile sig_atomic_t interrupted = 0;

void on_interrupt(int) {
    interrupted = 1;
}

class HeadlessConsole final : public Console {
public:
    HeadlessConsole(std::vector<BiosReading> keys, std::string screen_path)
        : m_keys(std::move(keys)), m_screen_path(std::move(screen_path)) {
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_old_interrupt);
    }
    ~HeadlessConsole() override { sigaction(SIGINT, &m_old_interrupt, nullptr); }

    bool key_available() override { return m_next < m_keys.size(); }

    BiosReading read_key() override {
        if (m_next >= m_keys.size()) {
            if (!m_screen_path.empty())
                write_screen_dump(m_screen_path);
            std::fflush(nullptr);
            _exit(0); // the script ended: stop here, leaving every file as it is on disk
        }
        m_shift = m_keys[m_next].shift;
        return m_keys[m_next++];
    }

    uint8_t shift_state() override { return m_shift; }
    void flush() override {}
    // As a terminal would: NO_COLOR set (and not empty) means a monochrome display.
    bool colour_display() const override {
        const char* no_color = std::getenv("NO_COLOR");
        return no_color == nullptr || *no_color == '\0';
    }
    // A break comes from SIGINT, or from a c+c that is the next key of the script. As the
    // BIOS does for the break key, the key buffer then holds a 0000h reading: put before the
    // next key for a signal, in place of the c+c for the key.
    bool poll_break() override {
        if (interrupted != 0) {
            interrupted = 0;
            m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(m_next), BiosReading{});
            return true;
        }
        bool broke = false;
        if (m_next < m_keys.size() && m_keys[m_next].word() == CTRL_C) {
            m_keys[m_next] = {0, 0, m_keys[m_next].shift};
            broke = true;
        }
        return broke;
    }

private:
    struct sigaction m_old_interrupt {};
    std::vector<BiosReading> m_keys;
    size_t m_next = 0;
    uint8_t m_shift = 0;
    std::string m_screen_path;
};
} // namespace

std::unique_ptr<Console> open_headless_console(std::vector<BiosReading> keys,
                                               std::string screen_path) {
    return std::make_unique<HeadlessConsole>(std::move(keys), std::move(screen_path));
}

std::string screen_dump(const Screen& screen) {
    std::string out;
    for (const auto& row : screen.cells) {
        for (const Cell& cell : row) {
            char utf8[4];
            out.append(utf8, encode_utf8(cp437_to_unicode(cell.character), utf8));
        }
        out += '\n';
    }
    static const char HEX[] = "0123456789abcdef";
    for (const auto& row : screen.cells) {
        for (const Cell& cell : row) {
            out += HEX[cell.attribute >> 4];
            out += HEX[cell.attribute & 15];
        }
        out += '\n';
    }
    bool hidden = screen.cursor_row < 0 || screen.cursor_col < 0;
    out += "cursor " + std::to_string(hidden ? -1 : screen.cursor_row) + " " +
           std::to_string(hidden ? -1 : screen.cursor_col) + "\n";
    return out;
}

bool write_screen_dump(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::string dump = screen_dump(video_memory());
    bool ok = std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
    return std::fclose(f) == 0 && ok;
}
