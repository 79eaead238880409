// The terminal console: video memory shown on a real terminal, keys read from it.
#include "platform/terminal_console.hpp"

#include "platform/key_decoder.hpp"
#include "platform/locale.hpp"
#include "platform/screen.hpp"
#include "platform/signals.hpp"
#include "platform/terminal_output.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Whether Alt sends Esc (DECRQM 1036), asked before the start sequence changes it, so that
// the answer is what the terminal had and is given back at exit.
constexpr char META_QUERY[] = "\x1b[?1036$p";
// The terminal queries sent at start-up: kitty keyboard flags, synchronized-update mode
// (DECRQM 2026), the cursor style to give back at exit (DECRQSS), then primary device
// attributes, which every terminal answers last.
constexpr char QUERIES[] = "\x1b[?u\x1b[?2026$p\x1bP$q q\x1b\\\x1b[c";
// The Linux console reads ESC P as a palette change: it is asked nothing of that kind.
constexpr char LINUX_QUERIES[] = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr char MODIFY_OTHER_KEYS_QUERY[] = "\x1b[?4m"; // XTQMODKEYS: is level 2 in effect?
// The answers are taken among the keys as they come; a terminal that has not answered the
// device attributes by then is taken to know no keyboard protocol of its own.
constexpr int REPLY_WAIT_MS = 1000;

// Kitty flags pushed: disambiguate (1), alternate keys with the base layout (4), every key
// as an escape (8), associated text (16).
constexpr char KITTY_PUSH[] = "\x1b[>29u";
constexpr char MODIFY_OTHER_KEYS_ON[] = "\x1b[>4;2m";  // modifyOtherKeys level 2
constexpr char MODIFY_OTHER_KEYS_RESET[] = "\x1b[>4m"; // back to the terminal's setting

constexpr size_t INPUT_CAPACITY = 4096;
constexpr size_t QUEUE_CAPACITY = 4096;
constexpr int PASTE_WAIT_MS = 200; // for the rest of a paste that is still arriving

constexpr uint16_t CTRL_C = 0x2E03;
constexpr uint16_t CONTROL_BREAK = 0x0000; // what the BIOS stores for Ctrl+Break

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

ColourMode colour_mode() {
    if (*environment("NO_COLOR") != 0)
        return ColourMode::MONOCHROME;
    std::string term = environment("TERM");
    if (term.empty() || term == "dumb" || term.rfind("vt1", 0) == 0 || term.rfind("vt2", 0) == 0 ||
        term.rfind("vt52", 0) == 0)
        return ColourMode::MONOCHROME; // terminals without colour
    std::string colorterm = environment("COLORTERM");
    if (colorterm == "truecolor" || colorterm == "24bit" ||
        (term.size() > 7 && term.compare(term.size() - 7, 7, "-direct") == 0))
        return ColourMode::TRUECOLOR;
    return ColourMode::SIXTEEN;
}

constexpr int64_t BREAK_POLL_MS = 5;

int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The terminal's least size for a console with these options.
void least_size(const TerminalOptions& options, int& rows, int& columns) {
    rows = options.minimum_rows;
    columns = options.minimum_columns;
    if (rows > 0 && columns > 0)
        return;
    bool follows = options.rows == 0 || options.columns == 0;
    rows = follows ? Screen::MIN_ROWS : options.rows;
    columns = follows ? Screen::MIN_COLUMNS : options.columns;
}

bool terminal_size(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return false;
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

struct QueuedKey {
    BiosReading reading;
    bool break_seen;   // a poll has already reported this key as a break
    bool pasted;       // part of a bracketed paste
    uint8_t bytes[24]; // the bytes it came as (the first ones of a longer sequence)
    uint8_t byte_count;
};

QueuedKey queued(BiosReading reading, bool break_seen, const uint8_t* bytes = nullptr,
                 size_t count = 0, bool pasted = false) {
    QueuedKey key{reading, break_seen, pasted, {}, 0};
    key.byte_count = static_cast<uint8_t>(std::min(count, sizeof key.bytes));
    if (bytes != nullptr)
        std::copy(bytes, bytes + key.byte_count, key.bytes);
    return key;
}

class TerminalConsole final : public Console {
public:
    TerminalConsole(int fd, const termios& saved, const TerminalOptions& options,
                    OutputOptions output, DecoderOptions decoder)
        : m_fd(fd), m_saved(saved), m_options(options), m_output(output), m_decoder(decoder) {}

    ~TerminalConsole() override { give_back(); }

    bool start() {
        if (!enter_raw_mode())
            return false;
        m_given_back = false;
        install_console_signals(m_fd, m_saved, m_output.restore_sequence(false));
        m_output.set_centred(m_options.centred);
        m_output.set_fold_last_row(m_options.fold_last_row);
        int minimum_rows, minimum_columns;
        least_size(m_options, minimum_rows, minimum_columns);
        m_output.set_minimum_size(minimum_rows, minimum_columns);
        int rows = Screen::CLASSIC_ROWS, columns = Screen::CLASSIC_COLUMNS;
        terminal_size(m_fd, rows, columns);
        m_output.set_terminal_size(rows, columns);
        if (follows_terminal())
            video_memory().resize(rows, columns);
        else
            video_memory().resize(m_options.rows, m_options.columns);
        bool detecting = m_options.keyboard == KeyboardProtocol::DETECT;
        if (detecting && !m_output.linux_console())
            send(META_QUERY);
        send(m_output.start_sequence());
        if (detecting)
            begin_detection(); // the first screen is not held back for the answers
        else
            choose_keyboard_protocol();
        return true;
    }

    bool key_available() override {
        handle_signals();
        fill(0);
        drop_keys_while_too_small();
        return !m_queue.empty();
    }

    BiosReading read_key() override {
        for (;;) {
            handle_signals();
            if (take_interrupt())
                push(queued({0, 0, 0}, true)); // SIGINT while waiting: the break reading
            decode_input(false);
            drop_keys_while_too_small();
            if (!m_queue.empty()) {
                const QueuedKey& key = m_queue.front();
                m_shift = key.reading.shift;
                BiosReading reading = key.reading;
                m_last_bytes.assign(reinterpret_cast<const char*>(key.bytes), key.byte_count);
                m_last_pasted = key.pasted;
                m_queue.pop_front();
                return reading;
            }
            take_resize_now();
            flush(); // everything typed ahead has been taken: show the screen once
            fill(-1);
        }
    }

    uint8_t shift_state() override { return m_shift; }

    void flush() override {
        note_resize();
        std::string frame;
        m_output.render(video_memory(), frame);
        send(frame);
    }

    bool colour_display() const override { return m_colours != ColourMode::MONOCHROME; }

    bool poll_break() override {
        handle_signals();
        bool broke = take_interrupt();
        if (broke)
            push(queued({0, 0, 0}, true));
        // Long commands poll once a step: the terminal, a system call away, is looked at
        // once every few milliseconds.
        int64_t now = now_ms();
        if (now - m_break_polled < BREAK_POLL_MS)
            return broke;
        m_break_polled = now;
        fill(0);
        for (QueuedKey& key : m_queue) {
            if (key.break_seen || !is_break(key))
                continue;
            // Like the BIOS, the key buffer keeps a 0000h reading for the break.
            key.reading = {0, 0, key.reading.shift};
            key.break_seen = true;
            broke = true;
        }
        return broke;
    }

    std::string last_key_bytes() const override { return m_last_bytes; }
    bool last_key_pasted() const override { return m_last_pasted; }
    bool keys_told_apart() const override { return m_keys_encoded; }
    void set_margin_attribute(uint8_t attribute) override {
        m_output.set_margin_attribute(attribute);
    }

    bool pasted_key_next() override {
        // A paste longer than one read arrives in parts: wait a little for the next one.
        int64_t deadline = now_ms() + PASTE_WAIT_MS;
        for (;;) {
            handle_signals();
            fill(0);
            drop_keys_while_too_small();
            if (!m_queue.empty())
                return m_queue.front().pasted;
            int64_t left = deadline - now_ms();
            if (!m_decoder.in_paste() || left <= 0)
                return false;
            fill(static_cast<int>(left));
        }
    }

    void set_colours(ColourMode mode) { m_colours = mode; }

private:
    bool follows_terminal() const { return m_options.rows == 0 || m_options.columns == 0; }

    void note_resize() {
        if (!take_resize())
            return;
        read_terminal_size();
        m_output.invalidate(); // the terminal may have scrambled or cleared its screen
    }

    // The terminal's size now; a screen that follows it is resized at the next wait for a key.
    void read_terminal_size() {
        int rows, columns;
        if (!terminal_size(m_fd, rows, columns))
            return;
        m_output.set_terminal_size(rows, columns);
        m_terminal_rows = rows;
        m_terminal_columns = columns;
        m_resize_due = follows_terminal();
    }

    // Called only while waiting for a key: the screen takes the terminal's size, and the
    // program paints it again, once the terminal is large enough to show it.
    void take_resize_now() {
        note_resize();
        if (!m_resize_due || m_output.terminal_too_small())
            return;
        m_resize_due = false;
        int rows = std::clamp(m_terminal_rows, Screen::MIN_ROWS, Screen::MAX_ROWS);
        int columns = std::clamp(m_terminal_columns, Screen::MIN_COLUMNS, Screen::MAX_COLUMNS);
        const Screen& screen = video_memory();
        if (rows != screen.rows() || columns != screen.cols())
            run_resize_handler(rows, columns);
    }

    static bool is_break(const QueuedKey& key) {
        uint16_t word = key.reading.word();
        return key.break_seen || word == CTRL_C || word == CONTROL_BREAK;
    }

    // While the notice covers the screen nothing the user sees could answer a key, so keys
    // are read and dropped; only the break key still counts.
    void drop_keys_while_too_small() {
        note_resize();
        if (!m_output.terminal_too_small())
            return;
        std::erase_if(m_queue, [](const QueuedKey& key) { return !is_break(key); });
    }

    bool enter_raw_mode() {
        termios raw = m_saved;
        // Keys arrive byte by byte and unchanged: no line editing, no echo, no signals from
        // Ctrl+C/Ctrl+Z/Ctrl+\, no flow control on Ctrl+S/Ctrl+Q, CR not turned into LF.
        raw.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
        raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK);
        // Bytes go out as written: the terminal output's line feed only goes down a row.
        raw.c_oflag &= ~OPOST;
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        return tcsetattr(m_fd, TCSADRAIN, &raw) == 0;
    }

    // Asks the terminal what it can do. The answers are read among the keys whenever the
    // terminal is read; the device attributes, answered last, or the end of the wait for
    // them settle the keyboard protocol.
    void begin_detection() {
        send(m_output.linux_console() ? LINUX_QUERIES : QUERIES);
        m_detection_deadline = now_ms() + REPLY_WAIT_MS;
        m_awaiting_attributes = true;
        m_decoder.set_string_replies(true);
    }

    void end_detection() {
        m_awaiting_attributes = false;
        m_decoder.set_string_replies(false);
        if (!m_leaving)
            choose_keyboard_protocol();
    }

    // The wait for the device attributes, bounded by their deadline: `timeout_ms` (-1 for
    // none) cut to what is left of it, after ending the detection once it has run out.
    int detection_timeout(int timeout_ms) {
        if (!m_awaiting_attributes)
            return timeout_ms;
        int64_t left = m_detection_deadline - now_ms();
        if (left <= 0) {
            end_detection();
            return timeout_ms;
        }
        return timeout_ms < 0 || timeout_ms > left ? static_cast<int>(left) : timeout_ms;
    }

    // At exit, answers still on their way are read first, so that none reaches the shell.
    void await_answers() {
        while (m_awaiting_attributes && !m_hung_up) {
            int64_t left = m_detection_deadline - now_ms();
            pollfd fd{m_fd, POLLIN, 0};
            if (left <= 0 || m_input_length == INPUT_CAPACITY)
                break;
            int ready = poll(&fd, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            ssize_t n = read(m_fd, m_input + m_input_length, INPUT_CAPACITY - m_input_length);
            if (n <= 0)
                break;
            m_input_length += static_cast<size_t>(n);
            decode_input(false);
        }
        m_awaiting_attributes = false;
    }

    // The protocol asked for, or, when detecting, the kitty protocol once the terminal has
    // answered for it (even after the wait), else modifyOtherKeys.
    void choose_keyboard_protocol() {
        KeyboardProtocol protocol = m_options.keyboard;
        if (protocol == KeyboardProtocol::DETECT)
            protocol =
                m_kitty_answered ? KeyboardProtocol::KITTY : KeyboardProtocol::MODIFY_OTHER_KEYS;
        if (protocol == m_protocol)
            return;
        if (m_protocol == KeyboardProtocol::MODIFY_OTHER_KEYS) {
            send(MODIFY_OTHER_KEYS_RESET);
            set_keys_encoded(false);
        }
        if (protocol == KeyboardProtocol::KITTY) {
            send(KITTY_PUSH);
            m_kitty_pushed = true;
            // Pushed flags a terminal has answered for are in effect at once.
            set_keys_encoded(m_kitty_answered);
        } else if (protocol == KeyboardProtocol::MODIFY_OTHER_KEYS) {
            send(MODIFY_OTHER_KEYS_ON);
            send(MODIFY_OTHER_KEYS_QUERY); // the answer comes among the keys
        }
        m_protocol = protocol;
        set_crash_restore_bytes(m_output.restore_sequence(m_kitty_pushed));
    }

    // Reads what the terminal sent, waiting up to `timeout_ms` (-1: until something
    // comes). Returns false when the wait ended with nothing read.
    bool fill(int timeout_ms) {
        timeout_ms = detection_timeout(timeout_ms);
        if (m_input_length > 0 && m_partial_since >= 0) {
            // Part of a sequence waits: the escape timeout bounds the wait.
            int64_t left = m_partial_since + m_options.escape_timeout_ms - now_ms();
            if (left <= 0) {
                decode_input(true);
                return true;
            }
            if (timeout_ms < 0 || timeout_ms > left)
                timeout_ms = static_cast<int>(left);
        }
        if (m_queue.size() >= QUEUE_CAPACITY || m_input_length == INPUT_CAPACITY) {
            decode_input(false);
            return true; // the editor has enough keys to work through
        }
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
        int ready = poll(fds, signal_wake_fd() >= 0 ? 2 : 1, timeout_ms);
        if (ready < 0)
            return errno == EINTR;
        if (ready == 0) {
            if (m_partial_since >= 0)
                decode_input(true);
            detection_timeout(0);
            return false;
        }
        if (fds[1].revents & POLLIN)
            drain_signal_wake_fd();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(m_fd, m_input + m_input_length, INPUT_CAPACITY - m_input_length);
            if (n > 0) {
                m_input_length += static_cast<size_t>(n);
                decode_input(false);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                terminate(SIGHUP); // the terminal is gone
            }
        }
        return true;
    }

    // Turns complete input into keys; `final` settles a waiting escape sequence.
    void decode_input(bool final) {
        size_t at = 0;
        while (at < m_input_length && m_queue.size() < QUEUE_CAPACITY) {
            DecodeResult r = m_decoder.decode(m_input + at, m_input_length - at, final);
            if (r.status == DecodeStatus::NEED_MORE)
                break;
            at += r.consumed;
            if (r.status == DecodeStatus::KEY)
                push(queued(r.reading, false, m_input + at - r.consumed, r.consumed, r.pasted));
            else if (r.status == DecodeStatus::REPLY)
                note_reply(r);
        }
        std::memmove(m_input, m_input + at, m_input_length - at);
        m_input_length -= at;
        if (m_input_length == 0)
            m_partial_since = -1;
        else if (m_partial_since < 0 || at > 0)
            m_partial_since = now_ms();
    }

    void note_reply(const DecodeResult& r) {
        switch (r.reply) {
        case ReplyKind::PRIMARY_ATTRIBUTES:
            if (m_awaiting_attributes)
                end_detection();
            break;
        case ReplyKind::KITTY_FLAGS:
            m_kitty_answered = true;
            if (!m_awaiting_attributes && !m_leaving &&
                m_options.keyboard == KeyboardProtocol::DETECT)
                choose_keyboard_protocol(); // an answer that came after the wait
            break;
        case ReplyKind::MODE_STATUS:
            // 1 set, 2 reset: the terminal knows the mode; 3 permanently set.
            if (r.reply_mode == 2026 && r.reply_value >= 1 && r.reply_value <= 3)
                m_output.set_synchronized_update(true);
            if (r.reply_mode == 1036) {
                m_output.set_saved_meta_sends_escape(r.reply_value);
                set_crash_restore_bytes(m_output.restore_sequence(m_kitty_pushed));
            }
            break;
        case ReplyKind::CURSOR_STYLE:
            m_output.set_saved_cursor_style(r.reply_value);
            set_crash_restore_bytes(m_output.restore_sequence(m_kitty_pushed));
            break;
        case ReplyKind::KEY_MODIFIERS:
            if (r.reply_mode == 4 && m_protocol == KeyboardProtocol::MODIFY_OTHER_KEYS)
                set_keys_encoded(r.reply_value >= 2);
            break;
        case ReplyKind::NONE:
            break;
        }
    }

    void set_keys_encoded(bool on) {
        m_keys_encoded = on;
        m_decoder.set_alt_encoded(on);
    }

    void push(QueuedKey key) {
        if (m_queue.size() < QUEUE_CAPACITY)
            m_queue.push_back(key);
    }

    void handle_signals() {
        if (int sig = take_terminate_signal(); sig != 0)
            terminate(sig);
        if (take_stop()) {
            leave_terminal();
            stop_process();
            take_continue();
            resume();
        }
        if (take_continue())
            resume();
    }

    // SIGHUP, SIGTERM, SIGQUIT: save what can be saved, give the terminal back, exit.
    // After a hang-up the writes fail at once with EIO, so trying them costs nothing.
    [[noreturn]] void terminate(int sig) {
        run_terminate_handler();
        give_back();
        run_terminate_report();
        _exit(128 + sig);
    }

    void resume() {
        enter_raw_mode();
        send(m_output.start_sequence());
        if (m_protocol == KeyboardProtocol::KITTY)
            send(KITTY_PUSH);
        else if (m_protocol == KeyboardProtocol::MODIFY_OTHER_KEYS)
            send(MODIFY_OTHER_KEYS_ON);
        read_terminal_size(); // a new size is taken at the next wait for a key
        m_output.invalidate();
        flush();
    }

    void leave_terminal() {
        send(m_output.restore_sequence(m_kitty_pushed));
        tcsetattr(m_fd, TCSADRAIN, &m_saved);
    }

    void give_back() {
        if (m_given_back)
            return;
        m_given_back = true;
        m_leaving = true;
        await_answers();
        leave_terminal();
        remove_console_signals();
    }

    void send(std::string_view bytes) {
        while (!bytes.empty() && !m_hung_up) {
            ssize_t n = write(m_fd, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {
                pollfd out{m_fd, POLLOUT, 0};
                poll(&out, 1, 100);
            } else {
                m_hung_up = true; // EIO and the like: the terminal went away
            }
        }
    }

    int m_fd;
    termios m_saved;
    TerminalOptions m_options;
    TerminalOutput m_output;
    KeyDecoder m_decoder;
    ColourMode m_colours = ColourMode::SIXTEEN;
    KeyboardProtocol m_protocol = KeyboardProtocol::LEGACY;

    uint8_t m_input[INPUT_CAPACITY];
    size_t m_input_length = 0;
    int64_t m_partial_since = -1; // when the unfinished input began to wait, -1 none
    std::deque<QueuedKey> m_queue;
    uint8_t m_shift = 0;
    int64_t m_break_polled = INT64_MIN / 2; // when poll_break last read the terminal
    std::string m_last_bytes;
    bool m_last_pasted = false;

    bool m_awaiting_attributes = false;
    int64_t m_detection_deadline = 0;
    bool m_leaving = false; // the terminal is being given back: no protocol is pushed now
    bool m_kitty_answered = false;
    bool m_kitty_pushed = false;
    bool m_keys_encoded = false; // a confirmed protocol encodes Alt and the Ctrl letters
    bool m_hung_up = false;
    bool m_given_back = true; // nothing to give back before raw mode
    int m_terminal_rows = 0;
    int m_terminal_columns = 0;
    bool m_resize_due = false; // the terminal's size changed since video memory last followed it
};

} // namespace

bool terminal_fits(std::string& error, const TerminalOptions& options) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return false;
    }
    int least_rows, least_columns;
    least_size(options, least_rows, least_columns);
    int rows = least_rows, columns = least_columns;
    terminal_size(STDIN_FILENO, rows, columns);
    if (!options.start_small && (rows < least_rows || columns < least_columns)) {
        error = "the terminal has " + std::to_string(columns) + " x " + std::to_string(rows) +
                " cells; kwe needs at least " + std::to_string(least_columns) + " x " +
                std::to_string(least_rows);
        return false;
    }
    return true;
}

std::unique_ptr<Console> open_terminal_console(std::string& error, const TerminalOptions& options) {
    int fd = STDIN_FILENO;
    if (!terminal_fits(error, options))
        return nullptr;
    termios saved;
    if (tcgetattr(fd, &saved) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return nullptr;
    }
    std::string term = environment("TERM");
    OutputOptions output;
    output.colours = colour_mode();
    output.utf8 = locale_is_utf8();
    output.linux_console = term == "linux";
    DecoderOptions decoder;
    decoder.erase_byte = saved.c_cc[VERASE] != _POSIX_VDISABLE ? saved.c_cc[VERASE] : 0x7F;
    decoder.linux_console = output.linux_console;
    decoder.utf8 = output.utf8;

    auto console = std::make_unique<TerminalConsole>(fd, saved, options, output, decoder);
    console->set_colours(output.colours);
    if (!console->start()) {
        error = std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
        return nullptr;
    }
    return console;
}
