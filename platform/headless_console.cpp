// The headless console: keys from a script, the screen written to a file. For tests.
#include "platform/headless_console.hpp"

#include "platform/cp437.hpp"
#include "platform/screen.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr uint16_t CTRL_C = 0x2E03;

volatile sig_atomic_t interrupted = 0;

void on_interrupt(int) {
    interrupted = 1;
}

class HeadlessConsole final : public Console {
public:
    HeadlessConsole(std::vector<BiosReading> keys, std::string screen_path,
                    std::vector<ScriptResize> resizes)
        : m_keys(std::move(keys)), m_screen_path(std::move(screen_path)),
          m_resizes(std::move(resizes)) {
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_old_interrupt);
    }
    ~HeadlessConsole() override { sigaction(SIGINT, &m_old_interrupt, nullptr); }

    bool key_available() override { return m_next < m_keys.size(); }

    BiosReading read_key() override {
        // A resize comes while the program waits for the key after it.
        while (m_next_resize < m_resizes.size() &&
               m_resizes[m_next_resize].before + m_inserted <= m_next) {
            const ScriptResize& resize = m_resizes[m_next_resize++];
            run_resize_handler(resize.rows, resize.columns);
        }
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
            ++m_inserted;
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
    std::vector<ScriptResize> m_resizes;
    size_t m_next_resize = 0;
    size_t m_inserted = 0; // break readings put among the script's keys
};
} // namespace

std::unique_ptr<Console> open_headless_console(std::vector<BiosReading> keys,
                                               std::string screen_path,
                                               std::vector<ScriptResize> resizes) {
    return std::make_unique<HeadlessConsole>(std::move(keys), std::move(screen_path),
                                             std::move(resizes));
}

namespace {
// A piece of the dump: a row of attributes, the cursor line, or as much of a row of
// characters as fills it (a cell's characters take at most CELL_BYTES).
constexpr size_t LINE_SIZE = 3 * Screen::MAX_COLUMNS + 2;
constexpr size_t CELL_BYTES = 4 * SHOWN_CHARACTERS;

// A row of characters as a terminal shows it: a cell's characters in UTF-8, nothing for the
// second half of a wide character.
template <typename Emit> bool text_line(const Screen& screen, int row, char* out, Emit emit) {
    size_t n = 0;
    char32_t shown[SHOWN_CHARACTERS];
    for (const Cell& cell : screen.cells[row]) {
        if (n + CELL_BYTES > LINE_SIZE - 1) {
            if (!emit(out, n))
                return false;
            n = 0;
        }
        const int count = shown_characters(cell.character, shown);
        for (int i = 0; i < count; ++i)
            n += encode_utf8(shown[i], out + n);
    }
    out[n++] = '\n';
    return emit(out, n);
}

size_t attribute_line(const Screen& screen, int row, char* out) {
    static const char HEX[] = "0123456789abcdef";
    size_t n = 0;
    for (const Cell& cell : screen.cells[row]) {
        out[n++] = HEX[cell.attribute >> 4];
        out[n++] = HEX[cell.attribute & 15];
    }
    out[n++] = '\n';
    return n;
}

size_t cursor_line(const Screen& screen, char* out) {
    bool hidden = screen.cursor_row < 0 || screen.cursor_col < 0;
    int n = std::snprintf(out, LINE_SIZE, "cursor %d %d\n", hidden ? -1 : screen.cursor_row,
                          hidden ? -1 : screen.cursor_col);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// Calls emit(bytes, count) for each line of the dump in turn.
template <typename Emit> bool each_dump_line(const Screen& screen, Emit emit) {
    char line[LINE_SIZE];
    for (int row = 0; row < screen.rows(); ++row)
        if (!text_line(screen, row, line, emit))
            return false;
    for (int row = 0; row < screen.rows(); ++row)
        if (!emit(line, attribute_line(screen, row, line)))
            return false;
    return emit(line, cursor_line(screen, line));
}

bool write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

std::string screen_dump(const Screen& screen) {
    std::string out;
    each_dump_line(screen, [&](const char* bytes, size_t count) {
        out.append(bytes, count);
        return true;
    });
    return out;
}

bool write_screen_dump(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = each_dump_line(video_memory(), [&](const char* bytes, size_t count) {
        return write_all(fd, bytes, count);
    });
    return ::close(fd) == 0 && ok;
}
