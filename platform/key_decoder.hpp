// Key decoding: terminal input bytes to the readings a PC keyboard gives.
#pragma once

#include "platform/bios_reading.hpp"

#include <cstddef>
#include <cstdint>

struct DecoderOptions {
    uint8_t erase_byte = 0x7F;  // termios VERASE: the byte the Backspace key sends
    bool linux_console = false; // TERM=linux: its own keypad and F1-F5 sequences
    bool utf8 = true;           // text arrives as UTF-8, else as Latin-1
};

enum class DecodeStatus {
    NEED_MORE, // the bytes may begin a longer sequence: wait, or call again with `final`
    KEY,       // `reading` holds a key
    REPLY,     // an answer to one of the console's queries
    DROPPED,   // bytes that make no key: unknown sequences, paste brackets, key releases
};

enum class ReplyKind {
    NONE,
    PRIMARY_ATTRIBUTES, // CSI ? ... c: every terminal answers this last query
    KITTY_FLAGS,        // CSI ? flags u: the kitty keyboard protocol is there
    MODE_STATUS,        // CSI ? mode ; value $ y (DECRPM)
    KEY_MODIFIERS,      // CSI > resource ; value m (XTQMODKEYS): 4 is modifyOtherKeys
    CURSOR_STYLE,       // DCS 1 $ r style SP q ST (DECRQSS of DECSCUSR); -1 not known
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::NEED_MORE;
    size_t consumed = 0; // bytes used; 0 only with NEED_MORE
    BiosReading reading;
    ReplyKind reply = ReplyKind::NONE;
    int reply_mode = 0;  // MODE_STATUS: the mode asked about
    int reply_value = 0; // KITTY_FLAGS: the flags; MODE_STATUS: 0 unknown, 1 set, 2 reset...
    // KEY: the key is pasted text. Enter is a line break and Tab a tab character there;
    // a character code page 437 lacks carries it in the reading's text.
    bool pasted = false;
};

// Pure: no I/O. Holds only what input itself changes: inside a bracketed paste, inside an
// overlong sequence being skipped, and the lock states the terminal has shown.
class KeyDecoder {
public:
    explicit KeyDecoder(DecoderOptions options = {});

    // Decodes the first event in `bytes`. `final`: no more bytes are coming soon (the
    // escape timeout ran out), so a lone ESC is the Esc key and a stalled sequence settles.
    DecodeResult decode(const uint8_t* bytes, size_t length, bool final);

    bool in_paste() const { return m_in_paste; }
    // The terminal confirmed a keyboard protocol that encodes Alt with a key: an Esc byte
    // followed by a character is then the Esc key and that character, not Alt+character.
    void set_alt_encoded(bool on) { m_alt_encoded = on; }
    // While start-up queries are answered, ESC P begins a reply string (DCS), not Alt+P.
    void set_string_replies(bool on) { m_string_replies = on; }

    // Longest sequence kept whole; longer ones are skipped up to their final byte.
    static constexpr size_t MAX_SEQUENCE = 256;

private:
    struct Event;

    DecodeResult decode_escape(const uint8_t* bytes, size_t length, bool final,
                               uint8_t extra_mods = 0);
    DecodeResult decode_csi(const uint8_t* bytes, size_t length, uint8_t extra_mods);
    DecodeResult decode_ss3(const uint8_t* bytes, size_t length, uint8_t extra_mods);
    DecodeResult decode_dcs(const uint8_t* bytes, size_t length, bool final);
    DecodeResult decode_paste(const uint8_t* bytes, size_t length, bool final);
    DecodeResult decode_pasted_byte(const uint8_t* bytes, size_t length, bool final);
    DecodeResult decode_text(const uint8_t* bytes, size_t length, bool final, uint8_t mods);
    DecodeResult skip_sequence(const uint8_t* bytes, size_t length);
    DecodeResult key(const Event& event, size_t consumed);
    Event legacy_event(uint8_t byte) const;
    void note_locks(int kitty_modifiers);
    bool num_lock() const;

    DecoderOptions m_options;
    bool m_in_paste = false;
    bool m_alt_encoded = false;
    bool m_string_replies = false;
    bool m_skipping = false;
    bool m_lock_bits_seen = false; // the terminal reports lock states (kitty bit 128)
    bool m_num_lock = false;
    bool m_caps_lock = false;
    bool m_num_lock_inferred = false; // from the last keypad key that said digit or not
};
