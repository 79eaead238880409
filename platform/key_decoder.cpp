// Key decoding: terminal input bytes to the readings a PC keyboard gives.
#include "platform/key_decoder.hpp"

#include "platform/bios_keys.hpp"
#include "platform/cp437.hpp"

#include <cstring>

namespace {

// Modifier bits of an event, as in the xterm modifier parameter minus one.
constexpr uint8_t MOD_SHIFT = 1;
constexpr uint8_t MOD_ALT = 2;
constexpr uint8_t MOD_CTRL = 4;

// Kitty modifier bits beyond the xterm ones.
constexpr int KITTY_META = 32;
constexpr int KITTY_CAPS_LOCK = 64;
constexpr int KITTY_NUM_LOCK = 128;

// Keys that type no text: the PC keys of the key table (value = PcKey + 1), the keypad
// digit keys (whose reading depends on Num Lock), and keys with no reading of that kind.
enum Special : int {
    ESCAPE = 1 + int(PcKey::ESC),
    ENTER = 1 + int(PcKey::ENTER),
    TAB = 1 + int(PcKey::TAB),
    BACKSPACE = 1 + int(PcKey::BACKSPACE),
    F1 = 1 + int(PcKey::F1), // F1..F12 consecutive
    F12 = 1 + int(PcKey::F12),
    INSERT = 1 + int(PcKey::INSERT),
    DELETE = 1 + int(PcKey::DELETE),
    HOME = 1 + int(PcKey::HOME),
    END = 1 + int(PcKey::END),
    PAGE_UP = 1 + int(PcKey::PGUP),
    PAGE_DOWN = 1 + int(PcKey::PGDN),
    UP = 1 + int(PcKey::UP),
    DOWN = 1 + int(PcKey::DOWN),
    LEFT = 1 + int(PcKey::LEFT),
    RIGHT = 1 + int(PcKey::RIGHT),
    KP_DIVIDE = 1 + int(PcKey::PAD_SLASH),
    KP_MULTIPLY = 1 + int(PcKey::PAD_STAR),
    KP_MINUS = 1 + int(PcKey::PAD_MINUS),
    KP_PLUS = 1 + int(PcKey::PAD_PLUS),
    KP_ENTER = 1 + int(PcKey::PAD_ENTER),
    LAST_PC_KEY = KP_ENTER,
    KP_0 = 100, // KP_0..KP_9 consecutive, then the decimal point
    KP_9 = KP_0 + 9,
    KP_DECIMAL,
    BREAK,   // Pause/Break: the 0000h reading
    IGNORED, // a key the PC has no reading for (modifier keys, Menu, F13 and up)
};

// No BIOS reading: the PC swallows that combination. (FFFFh is never a key's reading.)
constexpr uint16_t NONE = 0xFFFF;

// Keypad digit keys 0..9 and the decimal point: navigation reading, digit reading, Ctrl.
// Alt+keypad is read as Alt with the grey key of the same meaning (no Alt-digit entry).
struct KeypadRow {
    uint16_t navigation, digit, ctrl, alt;
};

constexpr KeypadRow KEYPAD[11] = {
    {0x5200, 0x5230, 0x9200, 0xA200}, // 0 Ins
    {0x4F00, 0x4F31, 0x7500, 0x9F00}, // 1 End
    {0x5000, 0x5032, 0x9100, 0xA000}, // 2 Down
    {0x5100, 0x5133, 0x7600, 0xA100}, // 3 PgDn
    {0x4B00, 0x4B34, 0x7300, 0x9B00}, // 4 Left
    {0x4C00, 0x4C35, 0x8F00, NONE},   // 5 centre
    {0x4D00, 0x4D36, 0x7400, 0x9D00}, // 6 Right
    {0x4700, 0x4737, 0x7700, 0x9700}, // 7 Home
    {0x4800, 0x4838, 0x8D00, 0x9800}, // 8 Up
    {0x4900, 0x4939, 0x8400, 0x9900}, // 9 PgUp
    {0x5300, 0x532E, 0x9300, 0xA300}, // . Del
};

uint8_t shift_byte(uint8_t mods) {
    uint8_t flags = 0;
    if (mods & MOD_SHIFT)
        flags |= LEFT_SHIFT; // terminals do not say which side
    if (mods & MOD_CTRL)
        flags |= CTRL_DOWN;
    if (mods & MOD_ALT)
        flags |= ALT_DOWN;
    return flags;
}

BiosReading reading_of_word(uint16_t word, uint8_t flags) {
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), flags};
}

// Parameters of a CSI sequence: the first 4 fields of up to 3 colon-separated numbers are
// kept (a missing number is -1); answers may carry any number of fields (xterm's device
// attributes have 12), which are counted.
struct Parameters {
    char prefix = 0;       // private marker '?', '>', '<' or '='
    char intermediate = 0; // last intermediate byte, e.g. '$' or ' '
    int field[4][3];
    int count = 0;
    bool too_long = false;  // more fields, sub-fields or digits than a key ever has
    bool malformed = false; // a second private marker: nothing we know

    int at(int f, int sub = 0) const { return f < count && f < 4 ? field[f][sub] : -1; }
    bool overflow() const { return too_long || malformed; }
};

Parameters parse_parameters(const uint8_t* bytes, size_t length) {
    Parameters p;
    for (auto& f : p.field)
        f[0] = f[1] = f[2] = -1;
    size_t i = 0;
    if (length > 0 && bytes[0] >= 0x3C && bytes[0] <= 0x3F)
        p.prefix = static_cast<char>(bytes[i++]);
    int f = 0, sub = 0;
    bool any = false;
    int ignored = 0; // the place of a number that is not kept
    for (; i < length; ++i) {
        uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            int& v = f < 4 && sub < 3 ? p.field[f][sub] : ignored;
            v = v < 0 ? 0 : v;
            if (v > 1'000'000)
                p.too_long = true;
            else
                v = v * 10 + (b - '0');
            any = true;
        } else if (b == ';') {
            if (++f >= 4)
                p.too_long = true;
            sub = 0;
            ignored = 0;
            any = true;
        } else if (b == ':') {
            if (++sub >= 3)
                p.too_long = true;
            ignored = 0;
        } else if (b >= 0x20 && b <= 0x2F) {
            p.intermediate = static_cast<char>(b);
        } else {
            p.malformed = true;
        }
    }
    p.count = any || length > 0 ? f + 1 : 0;
    return p;
}

// Modifier parameter (1 + bits) to event bits; Meta counts as Alt. Bit 8 is Meta in
// xterm's scheme and Super (ignored, like Hyper and the locks) in kitty's.
uint8_t mods_of_parameter(int parameter, bool kitty) {
    if (parameter < 1)
        return 0;
    int bits = parameter - 1;
    uint8_t mods = bits & (MOD_SHIFT | MOD_ALT | MOD_CTRL);
    if (bits & (kitty ? KITTY_META : 8))
        mods |= MOD_ALT;
    return mods;
}

enum class Utf8 { OK, NEED_MORE, INVALID };

Utf8 decode_utf8(const uint8_t* bytes, size_t length, char32_t& code_point, size_t& used) {
    uint8_t lead = bytes[0];
    size_t n;
    char32_t cp;
    if (lead < 0x80) {
        code_point = lead;
        used = 1;
        return Utf8::OK;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return Utf8::INVALID;
    }
    for (size_t i = 1; i < n; ++i) {
        if (i >= length)
            return Utf8::NEED_MORE;
        if ((bytes[i] & 0xC0) != 0x80)
            return Utf8::INVALID;
        cp = cp << 6 | (bytes[i] & 0x3F);
    }
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Utf8::INVALID;
    code_point = cp;
    used = n;
    return Utf8::OK;
}

DecodeResult dropped(size_t consumed) {
    return {DecodeStatus::DROPPED, consumed, {}};
}

} // namespace

// One key event: a text key (Unicode code point, with the US-layout key it sits on when
// the terminal says so) or a special key, with its modifiers.
struct KeyDecoder::Event {
    char32_t text = 0;    // the character, for text keys
    char32_t own = 0;     // kitty: the key's unshifted character in the active layout
    char32_t base = 0;    // the key's US-layout character, 0 unknown
    int special = 0;      // a Special, or 0 for a text key
    uint8_t mods = 0;     // MOD_SHIFT | MOD_ALT | MOD_CTRL
    bool digit = false;   // keypad keys: the terminal sent the digit meaning
    bool dropped = false; // a key the PC has no reading for
};

KeyDecoder::KeyDecoder(DecoderOptions options) : m_options(options) {}

bool KeyDecoder::num_lock() const {
    return m_lock_bits_seen ? m_num_lock : m_num_lock_inferred;
}

// Once the terminal has shown lock bits, every key report carries the locks: kitty leaves the
// modifier field out when no modifier and no lock is on, so a report without it means none.
void KeyDecoder::note_locks(int kitty_modifiers) {
    int bits = kitty_modifiers < 1 ? 0 : kitty_modifiers - 1;
    if (bits & (KITTY_NUM_LOCK | KITTY_CAPS_LOCK))
        m_lock_bits_seen = true;
    if (m_lock_bits_seen) {
        m_num_lock = bits & KITTY_NUM_LOCK;
        m_caps_lock = bits & KITTY_CAPS_LOCK;
    }
}

// The key a byte without an escape sequence stands for; where one byte is several keys,
// the choice is the key a user most likely pressed:
//   09 Tab (not Ctrl+I, Ctrl+Tab)      0D Enter (not Ctrl+M, Ctrl/Shift+Enter)
//   0A Ctrl+J (not Ctrl+Enter)         00 Ctrl+2 (not Ctrl+Space)
//   1E Ctrl+6, 1F Ctrl+-               1B Esc (not Ctrl+[)
//   VERASE Backspace; the other of 08/7F Ctrl+Backspace (not Ctrl+H)
KeyDecoder::Event KeyDecoder::legacy_event(uint8_t byte) const {
    Event e;
    if (byte == m_options.erase_byte) {
        e.special = BACKSPACE;
    } else if (byte == 0x08 || byte == 0x7F) {
        e.special = BACKSPACE;
        e.mods = MOD_CTRL;
    } else if (byte == 0x09) {
        e.special = TAB;
    } else if (byte == 0x0D) {
        e.special = ENTER;
    } else if (byte == 0x1B) {
        e.special = ESCAPE;
    } else if (byte == 0x00) {
        e.text = '2';
        e.mods = MOD_CTRL;
    } else if (byte < 0x1B) {
        e.text = 'a' + byte - 1;
        e.mods = MOD_CTRL;
    } else if (byte < 0x20) {
        static constexpr char CTRL_PUNCTUATION[] = {'\\', ']', '6', '-'}; // 1C..1F
        e.text = CTRL_PUNCTUATION[byte - 0x1C];
        e.mods = MOD_CTRL;
    } else {
        e.text = byte;
    }
    return e;
}

DecodeResult KeyDecoder::key(const Event& event, size_t consumed) {
    uint8_t mods = shift_byte(event.mods);
    bool alt = event.mods & MOD_ALT, ctrl = event.mods & MOD_CTRL, shift = event.mods & MOD_SHIFT;
    BiosReading reading{0, 0, mods};
    bool found = false;

    if (event.dropped) {
        found = false;
    } else if (event.special == BREAK) {
        found = true;
    } else if (event.special >= KP_0 && event.special <= KP_DECIMAL) {
        const KeypadRow& row = KEYPAD[event.special - KP_0];
        m_num_lock_inferred = event.digit;
        // With the lock state known, digit = Num Lock XOR Shift; else trust the terminal.
        bool digit = m_lock_bits_seen ? m_num_lock != shift : event.digit;
        uint16_t word = alt ? row.alt : ctrl ? row.ctrl : digit ? row.digit : row.navigation;
        reading = reading_of_word(word, mods);
        found = word != NONE;
    } else if (event.special > 0 && event.special <= LAST_PC_KEY) {
        found = bios_reading_for_key(static_cast<PcKey>(event.special - 1), mods, reading);
    } else if (event.special == 0) {
        // Text: the key is the US key of the character it has in the active layout, as
        // xterm reports it (on a German keyboard the key marked Z is Z wherever it sits);
        // only a character no US key has is placed by the base-layout key the terminal
        // names, else the character typed.
        char32_t position = event.text;
        bool from_base = false;
        if (event.own != 0 && event.own < 0x80 &&
            us_layout_key(static_cast<uint8_t>(event.own)).scan != 0) {
            position = event.own;
        } else if (event.base != 0) {
            position = event.base;
            from_base = true;
        }
        LayoutKey layout =
            position < 0x80 ? us_layout_key(static_cast<uint8_t>(position)) : LayoutKey{};
        if (layout.shift && !from_base)
            mods |= LEFT_SHIFT;
        if (alt || ctrl) {
            found = position < 0x80 &&
                    bios_reading_for_main_key(static_cast<uint8_t>(position), mods, reading);
        } else if (event.text >= 0x20 && event.text < 0x7F) {
            reading = {static_cast<uint8_t>(event.text), layout.scan, mods};
            found = true;
        } else if (event.text >= 0x80) {
            // Text outside ASCII: its code page byte with scan 00, as Alt+keypad entry gives.
            found = cp437_from_unicode(event.text, reading.character);
            reading.scan = 0;
            reading.shift = mods;
        }
    }
    if (!found)
        return dropped(consumed);
    if (num_lock())
        reading.shift |= NUM_LOCK;
    if (m_caps_lock)
        reading.shift |= CAPS_LOCK;
    return {DecodeStatus::KEY, consumed, reading};
}

DecodeResult KeyDecoder::decode(const uint8_t* bytes, size_t length, bool final) {
    if (length == 0)
        return {};
    if (m_skipping) {
        DecodeResult skipped = skip_sequence(bytes, length);
        if (skipped.consumed > 0)
            return skipped;
    }
    if (m_in_paste) {
        DecodeResult r = decode_paste(bytes, length, final);
        r.pasted = r.status == DecodeStatus::KEY;
        return r;
    }
    uint8_t b = bytes[0];
    if (b == 0x1B)
        return decode_escape(bytes, length, final);
    if (b < 0x20 || b == 0x7F)
        return key(legacy_event(b), 1);
    return decode_text(bytes, length, final, 0);
}

// Inside an overlong sequence: parameter and intermediate bytes, then one final byte.
DecodeResult KeyDecoder::skip_sequence(const uint8_t* bytes, size_t length) {
    size_t i = 0;
    while (i < length && bytes[i] >= 0x20 && bytes[i] <= 0x3F)
        ++i;
    if (i < length) {
        m_skipping = false;
        if (bytes[i] >= 0x40 && bytes[i] <= 0x7E)
            ++i;
    }
    return dropped(i);
}

DecodeResult KeyDecoder::decode_text(const uint8_t* bytes, size_t length, bool final,
                                     uint8_t mods) {
    char32_t code_point;
    size_t used;
    if (!m_options.utf8) {
        code_point = bytes[0]; // Latin-1: the byte is the code point
        used = 1;
    } else {
        switch (decode_utf8(bytes, length, code_point, used)) {
        case Utf8::NEED_MORE:
            if (!final)
                return {};
            [[fallthrough]];
        case Utf8::INVALID:
            return dropped(1);
        case Utf8::OK:
            break;
        }
    }
    Event e;
    e.text = code_point;
    e.mods = mods;
    return key(e, used);
}

DecodeResult KeyDecoder::decode_escape(const uint8_t* bytes, size_t length, bool final,
                                       uint8_t extra_mods) {
    if (length == 1) {
        if (!final)
            return {};
        Event e = legacy_event(0x1B);
        e.mods |= extra_mods;
        return key(e, 1);
    }
    uint8_t next = bytes[1];
    if (next == 'P' && m_string_replies)
        return decode_dcs(bytes, length, final);
    if (m_alt_encoded && next != '[' && next != 'O') {
        Event e = legacy_event(0x1B);
        e.mods |= extra_mods;
        return key(e, 1);
    }
    if (next == '[' || next == 'O') {
        DecodeResult r = next == '[' ? decode_csi(bytes, length, extra_mods)
                                     : decode_ss3(bytes, length, extra_mods);
        if (r.status != DecodeStatus::NEED_MORE || !final)
            return r;
        // A sequence that stalled: ESC [ or ESC O was Alt with that key; the rest is
        // decoded again.
        Event e = legacy_event(next);
        e.mods |= MOD_ALT | extra_mods;
        return key(e, 2);
    }
    if (next == 0x1B && extra_mods == 0) {
        // ESC ESC: Alt+Esc, unless a sequence follows (rxvt sends Alt+Up as ESC ESC [ A).
        if (length == 2 && !final)
            return {};
        if (length > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
            DecodeResult inner = decode_escape(bytes + 1, length - 1, final, MOD_ALT);
            if (inner.status != DecodeStatus::NEED_MORE)
                inner.consumed += 1;
            return inner;
        }
    }
    if (next < 0x20 || next == 0x7F) {
        Event e = legacy_event(next);
        e.mods |= MOD_ALT | extra_mods;
        return key(e, 2);
    }
    DecodeResult r = decode_text(bytes + 1, length - 1, final, MOD_ALT | extra_mods);
    if (r.status != DecodeStatus::NEED_MORE)
        r.consumed += 1;
    return r;
}

namespace {

// Keys of CSI n ~ sequences (xterm, VT220, rxvt, Linux console).
int tilde_key(int number) {
    switch (number) {
    case 1:
    case 7:
        return HOME;
    case 2:
        return INSERT;
    case 3:
        return DELETE;
    case 4:
    case 8:
        return END;
    case 5:
        return PAGE_UP;
    case 6:
        return PAGE_DOWN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return F1 + number - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return F1 + 5 + number - 17;
    case 23:
        return F1 + 10;
    case 24:
        return F12;
    default:
        return IGNORED; // F13 and up, Menu: no PC key
    }
}

// Keys of CSI 1;m X and SS3 X with a letter final byte.
int letter_key(uint8_t final) {
    switch (final) {
    case 'A':
        return UP;
    case 'B':
        return DOWN;
    case 'C':
        return RIGHT;
    case 'D':
        return LEFT;
    case 'H':
        return HOME;
    case 'F':
        return END;
    case 'E':
        return KP_0 + 5; // keypad 5 with Num Lock off
    case 'P':
        return F1;
    case 'Q':
        return F1 + 1;
    case 'R':
        return F1 + 2;
    case 'S':
        return F1 + 3;
    default:
        return 0;
    }
}

// Kitty's codes for keys without text (functional keys in the private-use area).
bool kitty_functional_key(int code, int& special, bool& digit) {
    digit = false;
    if (code >= 57399 && code <= 57408) { // KP_0..KP_9
        special = KP_0 + (code - 57399);
        digit = true;
        return true;
    }
    // KP_LEFT, KP_RIGHT, KP_UP, KP_DOWN, KP_PAGE_UP, KP_PAGE_DOWN, KP_HOME, KP_END,
    // KP_INSERT, KP_DELETE, KP_BEGIN: the digit keys' other meaning.
    static constexpr int KEYPAD_NAVIGATION[] = {4, 6, 8, 2, 9, 3, 7, 1, 0, 10, 5};
    if (code >= 57417 && code <= 57427) {
        special = KP_0 + KEYPAD_NAVIGATION[code - 57417];
        return true;
    }
    switch (code) {
    case 57409:
        special = KP_DECIMAL, digit = true;
        return true;
    case 57410:
        special = KP_DIVIDE;
        return true;
    case 57411:
        special = KP_MULTIPLY;
        return true;
    case 57412:
        special = KP_MINUS;
        return true;
    case 57413:
        special = KP_PLUS;
        return true;
    case 57414:
        special = KP_ENTER;
        return true;
    case 57362:
        special = BREAK;
        return true; // Pause
    case 27:
        special = ESCAPE;
        return true;
    case 13:
        special = ENTER;
        return true;
    case 9:
        special = TAB;
        return true;
    case 8:
    case 127:
        special = BACKSPACE;
        return true;
    default:
        break;
    }
    if (code >= 57344 && code <= 63743) { // the rest of the private-use area: modifier and
        special = IGNORED;                // lock keys, F13..F35, media keys, KP_EQUAL...
        return true;
    }
    return false;
}

// A capital letter reported without Shift was typed with Caps Lock on (modifyOtherKeys
// reports the character typed; kitty the unshifted key): it sits on the key of its small
// letter, which Shift need not be added for.
char32_t caps_locked_letter(int code, int modifiers) {
    if (code < 'A' || code > 'Z' || (mods_of_parameter(modifiers, false) & MOD_SHIFT))
        return 0;
    return static_cast<char32_t>(code - 'A' + 'a');
}

} // namespace

DecodeResult KeyDecoder::decode_csi(const uint8_t* bytes, size_t length, uint8_t extra_mods) {
    size_t i = 2;
    // Linux console F1..F5: ESC [ [ A..E.
    if (i < length && bytes[i] == '[') {
        if (length < 4)
            return {};
        uint8_t c = bytes[3];
        if (c >= 'A' && c <= 'E') {
            Event e;
            e.special = F1 + (c - 'A');
            e.mods = extra_mods;
            return key(e, 4);
        }
        return dropped(c >= 0x40 && c <= 0x7E ? 4 : 3);
    }
    while (i < length && bytes[i] >= 0x20 && bytes[i] <= 0x3F) {
        if (i >= MAX_SEQUENCE) {
            m_skipping = true;
            return dropped(i);
        }
        ++i;
    }
    if (i == length)
        return {};
    uint8_t final_byte = bytes[i];
    if (final_byte < 0x40 || final_byte > 0x7E)
        return dropped(i); // broken: a control or 8-bit byte inside; it is decoded anew
    size_t consumed = i + 1;
    Parameters p = parse_parameters(bytes + 2, i - 2);
    if (p.malformed || (p.too_long && p.prefix != '?' && p.prefix != '>'))
        return dropped(consumed); // answers are read whatever their length, keys not

    if (p.prefix == '?') {
        DecodeResult reply{DecodeStatus::REPLY, consumed, {}};
        if (final_byte == 'c' && p.intermediate == 0) {
            reply.reply = ReplyKind::PRIMARY_ATTRIBUTES;
        } else if (final_byte == 'u' && p.intermediate == 0) {
            reply.reply = ReplyKind::KITTY_FLAGS;
            reply.reply_value = p.at(0) < 0 ? 0 : p.at(0);
        } else if (final_byte == 'y' && p.intermediate == '$') {
            reply.reply = ReplyKind::MODE_STATUS;
            reply.reply_mode = p.at(0);
            reply.reply_value = p.at(1) < 0 ? 0 : p.at(1);
        } else {
            return dropped(consumed);
        }
        return reply;
    }
    if (p.prefix == '>' && final_byte == 'm' && p.intermediate == 0) {
        DecodeResult reply{DecodeStatus::REPLY, consumed, {}};
        reply.reply = ReplyKind::KEY_MODIFIERS;
        reply.reply_mode = p.at(0);
        reply.reply_value = p.at(1) < 0 ? 0 : p.at(1);
        return reply;
    }
    if (p.prefix != 0 || p.intermediate != 0)
        return dropped(consumed); // other replies (DA2 and such): nothing to act on

    Event e;
    int modifiers = p.at(1);
    int event_type = p.at(1, 1);
    if (final_byte == '~') {
        int number = p.at(0);
        if (number == 200) {
            m_in_paste = true;
            return dropped(consumed);
        }
        if (number == 27) { // modifyOtherKeys: CSI 27 ; m ; code ~
            int code = p.at(2);
            if (code < 0 || code > 0x10FFFF)
                return dropped(consumed);
            if (!kitty_functional_key(code, e.special, e.digit))
                e.text = static_cast<char32_t>(code);
            e.base = caps_locked_letter(code, modifiers);
        } else {
            e.special = tilde_key(number);
        }
    } else if (final_byte == 'u') {
        int code = p.at(0);
        note_locks(modifiers);
        if (code < 0 || code > 0x10FFFF)
            return dropped(consumed);
        if (code == 0 || !kitty_functional_key(code, e.special, e.digit)) {
            // A text key. The code is the unshifted key (kitty) or what the key typed
            // (modifyOtherKeys in CSI u form); the base-layout code (flag 4) its place on a
            // US keyboard; the associated text (flag 16) what it typed.
            int shifted = p.at(0, 1);
            int base = p.at(0, 2);
            int text = p.at(2);
            if (code == 0 && text <= 0)
                return dropped(consumed);
            char32_t caps_locked = caps_locked_letter(code, modifiers);
            e.own = caps_locked != 0 ? caps_locked : static_cast<char32_t>(code);
            e.base = base > 0 && base < 0x80 ? static_cast<char32_t>(base) : caps_locked;
            e.text = static_cast<char32_t>(text > 0 && text <= 0x10FFFF ? text : code);
            if (text <= 0 && (mods_of_parameter(modifiers, true) & MOD_SHIFT)) {
                BiosReading typed;
                if (shifted > 0 && shifted <= 0x10FFFF)
                    e.text = static_cast<char32_t>(shifted);
                else if (e.text < 0x80 &&
                         bios_reading_for_main_key(static_cast<uint8_t>(e.text), LEFT_SHIFT, typed))
                    e.text = typed.character;
            }
        }
        e.mods = mods_of_parameter(modifiers, true);
    } else if (final_byte == 'Z') {
        e.special = TAB;
        e.mods = MOD_SHIFT; // back-tab is Shift+Tab even without a modifier parameter
    } else if (final_byte == 'G' && p.count <= 1) {
        e.special = KP_0 + 5; // Linux console keypad 5
    } else if (int k = letter_key(final_byte); k != 0 && p.at(0) <= 1) {
        e.special = k;
    } else {
        return dropped(consumed); // focus reports, cursor reports and the like
    }
    if (event_type == 3)
        return dropped(consumed); // kitty key release
    if (final_byte != 'u')
        e.mods |= mods_of_parameter(modifiers, false);
    e.mods |= extra_mods;
    if (e.special == BREAK && !(e.mods & MOD_CTRL))
        e.special = IGNORED; // Pause alone makes no reading; Ctrl+Pause is the break key
    if (e.special == IGNORED)
        e.dropped = true;
    return key(e, consumed);
}

DecodeResult KeyDecoder::decode_ss3(const uint8_t* bytes, size_t length, uint8_t extra_mods) {
    size_t i = 2;
    int modifiers = -1;
    while (i < length && bytes[i] >= '0' && bytes[i] <= '9' && i < 8) {
        modifiers = (modifiers < 0 ? 0 : modifiers * 10) + (bytes[i] - '0');
        ++i;
    }
    if (i == length)
        return {};
    uint8_t c = bytes[i];
    if (c < 0x40 || c > 0x7E)
        return dropped(i);
    size_t consumed = i + 1;
    Event e;
    e.mods = mods_of_parameter(modifiers, false) | extra_mods;
    if (m_options.linux_console && (c == 'l' || c == 'S' || c == 'R' || c == 'Q')) {
        // Linux application keypad: + - * / (where xterm has comma, F4, F3, F2).
        e.special = c == 'l' ? KP_PLUS : c == 'S' ? KP_MINUS : c == 'R' ? KP_MULTIPLY : KP_DIVIDE;
    } else if (c >= 'p' && c <= 'y') {
        e.special = KP_0 + (c - 'p');
        e.digit = true;
    } else if (c == 'n') {
        e.special = KP_DECIMAL;
        e.digit = true;
    } else if (c == 'j' || c == 'k' || c == 'm' || c == 'o' || c == 'M') {
        e.special = c == 'j'   ? KP_MULTIPLY
                    : c == 'k' ? KP_PLUS
                    : c == 'm' ? KP_MINUS
                    : c == 'o' ? KP_DIVIDE
                               : KP_ENTER;
    } else if (int k = letter_key(c); k != 0 && !(m_options.linux_console && c == 'P')) {
        e.special = k;
    } else {
        return dropped(consumed);
    }
    return key(e, consumed);
}

// A reply string: ESC P, its text, ESC \. Only the cursor-style status is read from it:
// "1$r" style " q" (valid) or "0$r" (the terminal does not know the request).
DecodeResult KeyDecoder::decode_dcs(const uint8_t* bytes, size_t length, bool final) {
    size_t end = 2;
    while (end + 1 < length && !(bytes[end] == 0x1B && bytes[end + 1] == '\\')) {
        if (end >= MAX_SEQUENCE)
            return dropped(end); // not a reply of ours; the rest is decoded as it comes
        ++end;
    }
    if (end + 1 >= length)
        return final ? dropped(length) : DecodeResult{};
    DecodeResult reply{DecodeStatus::REPLY, end + 2, {}};
    reply.reply = ReplyKind::CURSOR_STYLE;
    reply.reply_value = -1;
    const uint8_t* text = bytes + 2;
    size_t n = end - 2;
    if (n >= 5 && std::memcmp(text, "1$r", 3) == 0 && text[n - 2] == ' ' && text[n - 1] == 'q') {
        Parameters p = parse_parameters(text + 3, n - 5);
        if (!p.overflow() && p.count <= 1)
            reply.reply_value = p.at(0) < 0 ? 0 : p.at(0);
    }
    return reply;
}

// Inside a bracketed paste everything is text, up to ESC [ 2 0 1 ~.
DecodeResult KeyDecoder::decode_paste(const uint8_t* bytes, size_t length, bool final) {
    static constexpr uint8_t END[] = {0x1B, '[', '2', '0', '1', '~'};
    if (m_paste_bytes_left > 0) {
        --m_paste_bytes_left;
        return {DecodeStatus::KEY, 1, {bytes[0], 0, 0}};
    }
    size_t compare = length < sizeof END ? length : sizeof END;
    if (std::memcmp(bytes, END, compare) == 0) {
        if (compare == sizeof END) {
            m_in_paste = false;
            return dropped(sizeof END);
        }
        if (!final)
            return {};
    }
    uint8_t b = bytes[0];
    Event e;
    if (b == 0x0D || b == 0x0A) {
        // A pasted line break is Enter; CR LF is one.
        e.special = ENTER;
        size_t used = b == 0x0D && length > 1 && bytes[1] == 0x0A ? 2 : 1;
        return key(e, used);
    }
    if (b == 0x09) {
        e.special = TAB;
        return key(e, 1);
    }
    if (b < 0x20 || b == 0x7F) {
        // Other control bytes are characters: scan 00, as Alt+keypad entry types them.
        DecodeResult r{DecodeStatus::KEY, 1, {b, 0, 0}};
        return r;
    }
    return decode_pasted_byte(bytes, length, final);
}

// Pasted text: a character code page 437 has is its byte; any other comes byte by byte as
// UTF-8 (a file holds it so), and a byte that is no UTF-8 as itself: nothing pasted is lost.
DecodeResult KeyDecoder::decode_pasted_byte(const uint8_t* bytes, size_t length, bool final) {
    if (!m_options.utf8 || bytes[0] < 0x80)
        return decode_text(bytes, length, final, 0);
    char32_t code_point;
    size_t used;
    Utf8 state = decode_utf8(bytes, length, code_point, used);
    if (state == Utf8::NEED_MORE && !final)
        return {};
    uint8_t byte;
    if (state == Utf8::OK && cp437_from_unicode(code_point, byte))
        return {DecodeStatus::KEY, used, {byte, 0, 0}};
    m_paste_bytes_left = state == Utf8::OK ? static_cast<uint8_t>(used - 1) : 0;
    return {DecodeStatus::KEY, 1, {bytes[0], 0, 0}};
}
