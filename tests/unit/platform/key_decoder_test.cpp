// Key decoding: byte sequences to PC readings and, through the editor's algorithm, KeyCodes.
#include "platform/key_decoder.hpp"

#include "editor/keyboard/keyboard.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Decoded {
    std::vector<BiosReading> readings;
    std::vector<DecodeResult> replies;
    std::vector<bool> pasted; // per reading
    size_t left = 0;          // bytes still waiting for more input
};

// Feeds all bytes as one read, settling what is left as the escape timeout would.
Decoded decode_all(KeyDecoder& decoder, const std::string& input, bool settle = true) {
    Decoded out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    size_t at = 0;
    for (int guard = 0; at < input.size() && guard < 10000; ++guard) {
        DecodeResult r = decoder.decode(bytes + at, input.size() - at, false);
        if (r.status == DecodeStatus::NEED_MORE) {
            if (!settle)
                break;
            r = decoder.decode(bytes + at, input.size() - at, true);
        }
        EXPECT_GT(r.consumed, 0u);
        if (r.consumed == 0)
            break;
        if (r.status == DecodeStatus::KEY) {
            out.readings.push_back(r.reading);
            out.pasted.push_back(r.pasted);
        }
        if (r.status == DecodeStatus::REPLY)
            out.replies.push_back(r);
        at += r.consumed;
    }
    out.left = input.size() - at;
    return out;
}

struct Case {
    const char* bytes;
    uint16_t reading; // scan * 256 + character
    int key_code;
    uint8_t shift = 0; // expected Shift/Ctrl/Alt bits of the shift byte
};

void check(const Case* cases, size_t count, DecoderOptions options = {}) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        KeyDecoder decoder(options);
        Decoded d = decode_all(decoder, c.bytes);
        std::string shown;
        for (const char* p = c.bytes; *p; ++p) {
            char hex[4];
            snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(*p));
            shown += hex;
        }
        ASSERT_EQ(d.readings.size(), 1u) << shown;
        BiosReading r = d.readings[0];
        EXPECT_EQ(r.word(), c.reading) << shown << std::hex << " got " << r.word();
        EXPECT_EQ(key_code_of_reading(r), c.key_code) << shown;
        EXPECT_EQ(r.shift & (LEFT_SHIFT | CTRL_DOWN | ALT_DOWN), c.shift) << shown;
    }
}

constexpr uint8_t S = LEFT_SHIFT, C = CTRL_DOWN, A = ALT_DOWN;

} // namespace

TEST(KeyDecoder, LegacyBytes) {
    static const Case cases[] = {
        {"a", 0x1E61, 97},
        {"A", 0x1E41, 65, S},
        {"!", 0x0221, 33, S},
        {"~", 0x297E, 126, S},
        {" ", 0x3920, 32},
        {"\x01", 0x1E01, 431, C},  // Ctrl+A
        {"\x03", 0x2E03, 433, C},  // Ctrl+C: an ordinary key
        {"\x1a", 0x2C1A, 456, C},  // Ctrl+Z
        {"\x09", 0x0F09, 268},     // Tab, not Ctrl+I
        {"\x0d", 0x1C0D, 262},     // Enter, not Ctrl+M
        {"\x0a", 0x240A, 440, C},  // Ctrl+J
        {"\x7f", 0x0E08, 265},     // Backspace (VERASE 7F)
        {"\x08", 0x0E7F, 267, C},  // Ctrl+Backspace rather than Ctrl+H
        {"\x1b", 0x011B, 258},     // Esc alone, after the timeout
        {"\x1c", 0x2B1C, 458, C},  // Ctrl+backslash
        {"\x1d", 0x1B1D, 459, C},  // Ctrl+]
        {"\x1e", 0x071E, 460, C},  // Ctrl+6
        {"\x1f", 0x0C1F, 461, C},  // Ctrl+-
        {"\xc3\xa9", 0x0082, 130}, // e acute: its code page byte, scan 0
        {"\xe2\x95\x94", 0x00C9, 201},
    };
    check(cases, std::size(cases));

    KeyDecoder decoder; // 00 is Ctrl+2 (Ctrl+@), not Ctrl+Space
    Decoded d = decode_all(decoder, std::string(1, '\0'));
    ASSERT_EQ(d.readings.size(), 1u);
    EXPECT_EQ(d.readings[0].word(), 0x0300);
    EXPECT_EQ(key_code_of_reading(d.readings[0]), 430);
}

TEST(KeyDecoder, EraseByteDecidesBackspace) {
    static const Case cases[] = {
        {"\x08", 0x0E08, 265},
        {"\x7f", 0x0E7F, 267, C},
    };
    DecoderOptions options;
    options.erase_byte = 0x08;
    check(cases, std::size(cases), options);
}

TEST(KeyDecoder, EscapePrefixedAlt) {
    static const Case cases[] = {
        {"\x1bx", 0x2D00, 301, A},     // Alt+X
        {"\x1bq", 0x1000, 272, A},     // Alt+Q
        {"\x1bQ", 0x1000, 474, S | A}, // Alt+Shift+Q
        {"\x1b!", 0x7800, 462, S | A}, // Alt+Shift+1
        {"\x1b"
         "1",
         0x7800, 376, A},                 // Alt+1
        {"\x1b=", 0x8300, 387, A},        // Alt+=
        {"\x1b\x7f", 0x0E00, 270, A},     // Alt+Backspace
        {"\x1b\x0d", 0x1C00, 284, A},     // Alt+Enter
        {"\x1b\x09", 0xA500, 421, A},     // Alt+Tab
        {"\x1b\x01", 0x1E00, 286, C | A}, // Ctrl+Alt+A
        {"\x1b\x1b", 0x0100, 257, A},     // Alt+Esc (both bytes in one read)
        {"\x1b ", 0x3920, 32, A},         // Alt+Space
        {"\x1b,", 0x3300, 307, A},        // Alt+comma
        {"\x1b[", 0x1A00, 282, A},        // a stalled CSI is Alt+[
        {"\x1bO", 0x1800, 482, S | A},    // a stalled SS3 is Alt+Shift+O
        {"\x1b\x1b[A", 0x9800, 408, A},   // Alt+Up, rxvt style
    };
    check(cases, std::size(cases));
}

TEST(KeyDecoder, CursorAndFunctionKeys) {
    static const Case cases[] = {
        {"\x1b[A", 0x48E0, 328},           {"\x1bOA", 0x48E0, 328},
        {"\x1b[1;5A", 0x8DE0, 397, C},     {"\x1b[1;3A", 0x9800, 408, A},
        {"\x1b[1;2A", 0x48E0, 328, S},     {"\x1b[1;6D", 0x73E0, 426, S | C},
        {"\x1b[1;6C", 0x74E0, 427, S | C}, {"\x1b[H", 0x47E0, 327},
        {"\x1b[F", 0x4FE0, 335},           {"\x1b[1~", 0x47E0, 327},
        {"\x1b[4~", 0x4FE0, 335},          {"\x1b[7~", 0x47E0, 327},
        {"\x1b[2~", 0x52E0, 338},          {"\x1b[3;5~", 0x93E0, 403, C},
        {"\x1b[5~", 0x49E0, 329},          {"\x1b[6;5~", 0x76E0, 374, C},
        {"\x1b[1;5F", 0x75E0, 373, C},     {"\x1b[1;5H", 0x77E0, 375, C},
        {"\x1bOP", 0x3B00, 315},           {"\x1b[1;2P", 0x5400, 340, S},
        {"\x1b[1;5R", 0x6000, 352, C},     {"\x1bO2P", 0x5400, 340, S},
        {"\x1b[15~", 0x3F00, 319},         {"\x1b[21;3~", 0x7100, 369, A},
        {"\x1b[23~", 0x8500, 389},         {"\x1b[24;2~", 0x8800, 392, S},
        {"\x1b[23;5~", 0x8900, 393, C},    {"\x1b[24;3~", 0x8C00, 396, A},
        {"\x1b[11~", 0x3B00, 315},         {"\x1b[[A", 0x3B00, 315},
        {"\x1b[[E", 0x3F00, 319},          {"\x1b[Z", 0x0F00, 271, S},
        {"\x1b[E", 0x4C00, 332},           {"\x1b[1;5E", 0x8F00, 399, C},
        {"\x1b[1;9A", 0x9800, 408, A}, // Meta counts as Alt
    };
    check(cases, std::size(cases));
}

TEST(KeyDecoder, ApplicationKeypad) {
    static const Case cases[] = {
        {"\x1bOM", 0xE00D, 285},     // keypad Enter
        {"\x1bO2M", 0xE00D, 298, S}, // Shift+keypad Enter
        {"\x1bO5M", 0xE00A, 299, C}, // Ctrl+keypad Enter
        {"\x1bOm", 0x4A2D, 423},     // grey minus, Num Lock off
        {"\x1bOk", 0x4E2B, 424},     // grey plus
        {"\x1bO5k", 0x9000, 400, C}, // Ctrl+grey plus
        {"\x1bOj", 0x372A, 42},      // keypad *
        {"\x1bO5j", 0x9600, 406, C}, // Ctrl+keypad *
        {"\x1bOo", 0xE02F, 47},      // keypad /
        {"\x1bO5o", 0x9500, 405, C}, // Ctrl+keypad /
        {"\x1bOw", 0x4737, 55},      // keypad 7 as a digit
        {"\x1bOn", 0x532E, 46},      // keypad .
        {"\x1bOu", 0x4C35, 53},      // keypad 5
    };
    check(cases, std::size(cases));
}

TEST(KeyDecoder, LinuxConsoleKeypadOperators) {
    static const Case cases[] = {
        {"\x1bOl", 0x4E2B, 424}, {"\x1bOS", 0x4A2D, 423}, {"\x1bOR", 0x372A, 42},
        {"\x1bOQ", 0xE02F, 47},  {"\x1b[G", 0x4C00, 332},
    };
    DecoderOptions options;
    options.linux_console = true;
    check(cases, std::size(cases), options);
}

TEST(KeyDecoder, ModifyOtherKeys) {
    static const Case cases[] = {
        {"\x1b[27;5;105~", 0x1709, 439, C},    // Ctrl+I, apart from Tab
        {"\x1b[27;5;9~", 0x9400, 404, C},      // Ctrl+Tab
        {"\x1b[27;5;109~", 0x320D, 443, C},    // Ctrl+M, apart from Enter
        {"\x1b[27;5;13~", 0x1C0A, 264, C},     // Ctrl+Enter
        {"\x1b[27;2;13~", 0x1C0D, 263, S},     // Shift+Enter
        {"\x1b[27;5;104~", 0x2308, 438, C},    // Ctrl+H, apart from Ctrl+Backspace
        {"\x1b[27;2;127~", 0x0E08, 266, S},    // Shift+Backspace
        {"\x1b[27;5;27~", 0x011B, 260, C},     // Ctrl+Esc
        {"\x1b[27;2;27~", 0x011B, 259, S},     // Shift+Esc
        {"\x1b[27;3;27~", 0x0100, 257, A},     // Alt+Esc
        {"\x1b[27;3;120~", 0x2D00, 301, A},    // Alt+X
        {"\x1b[27;3;65~", 0x1E00, 286, A},     // Alt+a with Caps Lock: no Shift
        {"\x1b[27;5;65~", 0x1E01, 431, C},     // Ctrl+a with Caps Lock
        {"\x1b[27;6;65~", 0x1E01, 431, S | C}, // Ctrl+Shift+A
        {"\x1b[27;4;33~", 0x7800, 462, S | A}, // Alt+Shift+1
        {"\x1b[27;5;32~", 0x3920, 32, C},      // Ctrl+Space
        {"\x1b[27;5;50~", 0x0300, 430, C},     // Ctrl+2
        // The same in CSI u form (tmux extended keys).
        {"\x1b[9;5u", 0x9400, 404, C},
        {"\x1b[13;5u", 0x1C0A, 264, C},
        {"\x1b[13;2u", 0x1C0D, 263, S},
        {"\x1b[127;5u", 0x0E7F, 267, C},
        {"\x1b[65;6u", 0x1E01, 431, S | C},
        {"\x1b[65;3u", 0x1E00, 286, A}, // Alt+a with Caps Lock
        {"\x1b[32;2u", 0x3920, 32, S},
    };
    check(cases, std::size(cases));
}

TEST(KeyDecoder, KittyKeyboardProtocol) {
    static const Case cases[] = {
        {"\x1b[27u", 0x011B, 258},             // Esc, no timeout needed
        {"\x1b[27;3u", 0x0100, 257, A},        // Alt+Esc
        {"\x1b[13u", 0x1C0D, 262},             // Enter (flag 8)
        {"\x1b[13;5u", 0x1C0A, 264, C},        // Ctrl+Enter
        {"\x1b[9;2u", 0x0F00, 271, S},         // Shift+Tab
        {"\x1b[127;5u", 0x0E7F, 267, C},       // Ctrl+Backspace
        {"\x1b[97;;97u", 0x1E61, 97},          // a with its text
        {"\x1b[97:65;2;65u", 0x1E41, 65, S},   // Shift+a: shifted key and text A
        {"\x1b[97;2u", 0x1E41, 65, S},         // Shift+a without the text
        {"\x1b[97;3u", 0x1E00, 286, A},        // Alt+a
        {"\x1b[97;4u", 0x1E00, 488, S | A},    // Shift+Alt+a
        {"\x1b[97;5u", 0x1E01, 431, C},        // Ctrl+a
        {"\x1b[105;5u", 0x1709, 439, C},       // Ctrl+i
        {"\x1b[49:33;4u", 0x7800, 462, S | A}, // Shift+Alt+1
        {"\x1b[122::121;;122u", 0x2C7A, 122},  // German z on the US y key
        {"\x1b[1;5P", 0x5E00, 350, C},         // Ctrl+F1 (legacy shape)
        {"\x1b[13;2~", 0x5600, 342, S},        // Shift+F3
        {"\x1b[57414u", 0xE00D, 285},          // KP_ENTER
        {"\x1b[57414;5u", 0xE00A, 299, C},     // Ctrl+KP_ENTER
        {"\x1b[57412u", 0x4A2D, 423},          // KP_SUBTRACT, Num Lock unknown: off
        {"\x1b[57413;129u", 0x4E2B, 43},       // KP_ADD with Num Lock on
        {"\x1b[57413;5u", 0x9000, 400, C},     // Ctrl+KP_ADD
        {"\x1b[57406u", 0x4737, 55},           // KP_7
        {"\x1b[57423u", 0x4700, 327},          // KP_HOME
        {"\x1b[57423;129u", 0x4737, 55},       // KP_HOME, but Num Lock is on
        {"\x1b[57406;130u", 0x4700, 327, S},   // Shift+KP_7 with Num Lock: navigation
        {"\x1b[57427;5u", 0x8F00, 399, C},     // Ctrl+KP_BEGIN
        {"\x1b[57410u", 0xE02F, 47},           // KP_DIVIDE
        {"\x1b[57362;5u", 0x0000, 256, C},     // Ctrl+Pause: Control-Break
        {"\x1b[97;9u", 0x1E61, 97},            // Super ignored
        {"\x1b[97;33u", 0x1E00, 286, A},       // Meta as Alt
    };
    check(cases, std::size(cases));
}

// Keys are those of the character they have in the active layout, as xterm reports them;
// the base-layout key only places a character no US key has.
TEST(KeyDecoder, KittyKeysOfOtherLayouts) {
    static const Case cases[] = {
        {"\x1b[122::121;5u", 0x2C1A, 456, C},    // German Ctrl+Z, on the US Y key
        {"\x1b[121::122;5u", 0x1519, 455, C},    // German Ctrl+Y, on the US Z key
        {"\x1b[122::121;3u", 0x2C00, 300, A},    // German Alt+Z
        {"\x1b[97::113;5u", 0x1E01, 431, C},     // French Ctrl+A, on the US Q key
        {"\x1b[113::97;5u", 0x1011, 447, C},     // French Ctrl+Q, on the US A key
        {"\x1b[122::119;5u", 0x2C1A, 456, C},    // French Ctrl+Z, on the US W key
        {"\x1b[1103::122;5u", 0x2C1A, 456, C},   // Russian Ctrl+ya: no US key, the base one
        {"\x1b[1103::122;3u", 0x2C00, 300, A},   // Russian Alt+ya
        {"\x1b[97::113;6u", 0x1E01, 431, S | C}, // French Ctrl+Shift+A
    };
    check(cases, std::size(cases));
}

TEST(KeyDecoder, KittyReportsWithoutModifiersMeanNoLocks) {
    struct LockCase {
        const char* bytes;
        std::vector<uint16_t> words;
        std::vector<uint8_t> locks; // NUM_LOCK and CAPS_LOCK bits of each shift byte
    } cases[] = {
        // Num Lock on, then off: the keypad goes from digits back to navigation.
        {"\x1b[57399;129u\x1b[57399u", {0x5230, 0x5200}, {NUM_LOCK, 0}},
        // Caps Lock on, then a plain key without the field: no lock any more.
        {"\x1b[97;65u\x1b[97u", {0x1E61, 0x1E61}, {CAPS_LOCK, 0}},
        {"\x1b[97;193u\x1b[98;1u", {0x1E61, 0x3062}, {NUM_LOCK | CAPS_LOCK, 0}},
        // No lock bits ever: the keypad says what it sent, and Num Lock is inferred from it.
        {"\x1b[57399u\x1b[57425u", {0x5230, 0x5200}, {NUM_LOCK, 0}},
    };
    for (const LockCase& c : cases) {
        KeyDecoder decoder;
        Decoded d = decode_all(decoder, c.bytes);
        std::vector<uint16_t> words;
        std::vector<uint8_t> locks;
        for (auto r : d.readings) {
            words.push_back(r.word());
            locks.push_back(r.shift & (NUM_LOCK | CAPS_LOCK));
        }
        EXPECT_EQ(words, c.words) << c.bytes + 1;
        EXPECT_EQ(locks, c.locks) << c.bytes + 1;
    }
}

TEST(KeyDecoder, EscThenACharacterIsTwoKeysWhenAltIsEncoded) {
    struct EscCase {
        const char* bytes;
        bool encoded;
        std::vector<uint16_t> words;
    } cases[] = {
        {"\x1bx", false, {0x2D00}},           // Alt+x, the legacy way
        {"\x1bx", true, {0x011B, 0x2D78}},    // Esc, then x
        {"\x1b\x1b", true, {0x011B, 0x011B}}, // Esc twice, not Alt+Esc
        {"\x1b\x1b", false, {0x0100}},        // Alt+Esc
        {"\x1b[A", true, {0x48E0}},           // sequences stay whole
        {"\x1bOP", true, {0x3B00}},           // F1
        {"\x1b[27;3;120~", true, {0x2D00}},   // Alt+x as the protocol sends it
        {"\x1b\x0d", true, {0x011B, 0x1C0D}}, // Esc, Enter
    };
    for (const EscCase& c : cases) {
        KeyDecoder decoder;
        decoder.set_alt_encoded(c.encoded);
        Decoded d = decode_all(decoder, c.bytes);
        std::vector<uint16_t> words;
        for (auto r : d.readings)
            words.push_back(r.word());
        EXPECT_EQ(words, c.words) << c.bytes + 1 << (c.encoded ? " encoded" : "");
    }
}

TEST(KeyDecoder, NoReadingForKeysThePcSwallows) {
    for (const char* input : {
             "\x1b[27;5;49~",      // Ctrl+1
             "\x1b[59;5u",         // Ctrl+;
             "\x1b[57441;2u",      // the Shift key itself
             "\x1b[57360u",        // Num Lock key
             "\x1b[57362u",        // Pause without Ctrl: the PC gives no reading
             "\x1b[57362;2u",      // nor with Shift
             "\x1b[57376u",        // F13
             "\x1b[97;5:3u",       // a key release
             "\x1b[29~",           // Menu
             "\x1b[I",             // focus in
             "\x1b[200~\x1b[201~", // an empty paste
             "\x1b[>84;0;0c",      // secondary attributes
         }) {
        KeyDecoder decoder;
        Decoded d = decode_all(decoder, input);
        EXPECT_TRUE(d.readings.empty()) << input + 1;
        EXPECT_EQ(d.left, 0u);
    }
}

TEST(KeyDecoder, BrokenSequencesAreDroppedNotTyped) {
    struct Broken {
        std::string input;
        std::vector<uint16_t> readings; // what follows the broken part
    } cases[] = {
        {"\x1b[1;5\x03", {0x2E03}},                          // a control byte cuts it short
        {"\x1b[12;99999999999999999999~x", {0x2D78}},        // absurd number
        {"\x1b[" + std::string(1000, '1') + "Ax", {0x2D78}}, // overlong, skipped to its end
        {"\x1b[1;2;3;4;5;6Ab", {0x3062}},                    // too many fields
        {"\xff\xc3"
         "b",
         {0x3062}}, // invalid UTF-8
        {"\xed\xa0\x80"
         "b",
         {0x3062}}, // a UTF-16 surrogate
        {"\x1b[?"
         "1;2c"
         "b",
         {0x3062}}, // a reply is no key
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        Decoded d = decode_all(decoder, c.input);
        std::vector<uint16_t> words;
        for (auto r : d.readings)
            words.push_back(r.word());
        EXPECT_EQ(words, c.readings) << c.input.substr(0, 20);
    }
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b\x1b",
                               "\xe2\x95", "\x1b[[", "\x1b[27;5;10"}) {
        KeyDecoder decoder;
        DecodeResult r =
            decoder.decode(reinterpret_cast<const uint8_t*>(prefix), std::strlen(prefix), false);
        EXPECT_EQ(r.status, DecodeStatus::NEED_MORE) << prefix + 1;
        EXPECT_EQ(r.consumed, 0u);
    }
}

TEST(KeyDecoder, BracketedPasteIsText) {
    KeyDecoder decoder;
    Decoded d = decode_all(decoder, "\x1b[200~a\x1b[A\r\nb\t\xc3\xa9\x1b[201~\x1b[A");
    std::vector<uint16_t> words;
    for (auto r : d.readings)
        words.push_back(r.word());
    // a, ESC [ A as three characters, one Enter for CR LF, b, Tab, e acute; then a real Up.
    std::vector<uint16_t> expected = {0x1E61, 0x001B, 0x1A5B, 0x1E41, 0x1C0D,
                                      0x3062, 0x0F09, 0x0082, 0x48E0};
    EXPECT_EQ(words, expected);
    EXPECT_FALSE(decoder.in_paste());
}

TEST(KeyDecoder, PastedCharactersOutsideCodePage437KeepTheirBytes) {
    struct PasteCase {
        const char* bytes;
        std::vector<uint16_t> words;
    } cases[] = {
        {"\xe2\x82\xac", {0x00E2, 0x0082, 0x00AC}},             // the euro sign: its UTF-8 bytes
        {"\xf0\x9f\x98\x80", {0x00F0, 0x009F, 0x0098, 0x0080}}, // outside the BMP
        {"\xe2\x95\x94", {0x00C9}},                             // a box corner is one character
        {"\xff\xc3", {0x00FF, 0x00C3}},                         // no UTF-8: the bytes as they are
        {"\x1b[200~", {0x001B, 0x1A5B, 0x0332, 0x0B30, 0x0B30, 0x297E}}, // a nested opening
    };
    for (const PasteCase& c : cases) {
        KeyDecoder decoder;
        Decoded d = decode_all(decoder, std::string("\x1b[200~") + c.bytes + "\x1b[201~x");
        std::vector<uint16_t> words;
        for (auto r : d.readings)
            words.push_back(r.word());
        std::vector<uint16_t> expected = c.words;
        expected.push_back(0x2D78); // x, typed after the paste
        EXPECT_EQ(words, expected) << c.bytes + 1;
        std::vector<bool> pasted(c.words.size(), true);
        pasted.push_back(false);
        EXPECT_EQ(d.pasted, pasted) << c.bytes + 1;
    }
}

TEST(KeyDecoder, StartUpRepliesAboutWhatIsGivenBack) {
    struct ReplyCase {
        const char* bytes;
        ReplyKind kind;
        int mode;
        int value;
    } cases[] = {
        {"\x1bP1$r2 q\x1b\\", ReplyKind::CURSOR_STYLE, 0, 2}, // a steady block
        {"\x1bP1$r q\x1b\\", ReplyKind::CURSOR_STYLE, 0, 0},
        {"\x1bP0$r\x1b\\", ReplyKind::CURSOR_STYLE, 0, -1}, // the request is not known
        {"\x1bP1$r1;2 q\x1b\\", ReplyKind::CURSOR_STYLE, 0, -1},
        {"\x1b[?1036;1$y", ReplyKind::MODE_STATUS, 1036, 1},
        {"\x1b[>4;2m", ReplyKind::KEY_MODIFIERS, 4, 2},
        {"\x1b[>4m", ReplyKind::KEY_MODIFIERS, 4, 0},
    };
    for (const ReplyCase& c : cases) {
        KeyDecoder decoder;
        decoder.set_string_replies(true);
        Decoded d = decode_all(decoder, c.bytes);
        ASSERT_EQ(d.replies.size(), 1u) << c.bytes + 1;
        EXPECT_TRUE(d.readings.empty()) << c.bytes + 1;
        EXPECT_EQ(d.replies[0].reply, c.kind) << c.bytes + 1;
        EXPECT_EQ(d.replies[0].reply_mode, c.mode) << c.bytes + 1;
        EXPECT_EQ(d.replies[0].reply_value, c.value) << c.bytes + 1;
    }
    // Outside the start-up queries ESC P is Alt+Shift+P.
    KeyDecoder decoder;
    Decoded d = decode_all(decoder, "\x1bP");
    ASSERT_EQ(d.readings.size(), 1u);
    EXPECT_EQ(d.readings[0].word(), 0x1900);
}

TEST(KeyDecoder, RepliesToQueries) {
    KeyDecoder decoder;
    Decoded d = decode_all(decoder, "\x1b[?31u\x1b[?2026;2$y\x1b[?62;22c");
    ASSERT_EQ(d.replies.size(), 3u);
    EXPECT_EQ(d.replies[0].reply, ReplyKind::KITTY_FLAGS);
    EXPECT_EQ(d.replies[0].reply_value, 31);
    EXPECT_EQ(d.replies[1].reply, ReplyKind::MODE_STATUS);
    EXPECT_EQ(d.replies[1].reply_mode, 2026);
    EXPECT_EQ(d.replies[1].reply_value, 2);
    EXPECT_EQ(d.replies[2].reply, ReplyKind::PRIMARY_ATTRIBUTES);
    EXPECT_TRUE(d.readings.empty());

    // Answers of any length: xterm's device attributes have 12 parameters.
    for (const char* answer : {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[?1;2c",
                               "\x1b[?65;1;2;3;4;6;7;8;9;12;15;16;17;18;21;22;28;29;52c",
                               "\x1b[?64;1:2:3:4;99999999999c"}) {
        KeyDecoder one;
        Decoded all = decode_all(one, answer);
        ASSERT_EQ(all.replies.size(), 1u) << answer + 1;
        EXPECT_EQ(all.replies[0].reply, ReplyKind::PRIMARY_ATTRIBUTES) << answer + 1;
        EXPECT_TRUE(all.readings.empty()) << answer + 1;
    }
    KeyDecoder one;
    Decoded status = decode_all(one, "\x1b[?1036;2;7;8$y");
    ASSERT_EQ(status.replies.size(), 1u);
    EXPECT_EQ(status.replies[0].reply_mode, 1036);
    EXPECT_EQ(status.replies[0].reply_value, 2);
    // A key has no such length: dropped, not typed.
    Decoded key = decode_all(one, "\x1b[97;5;1;2;3u");
    EXPECT_TRUE(key.readings.empty());
    EXPECT_TRUE(key.replies.empty());
}

TEST(KeyDecoder, NumLockStateFollowsTheKeypad) {
    KeyDecoder decoder;
    // A keypad digit says Num Lock is on: grey minus is then the minus character.
    Decoded d = decode_all(decoder, "\x1bOm\x1bOq\x1bOm");
    ASSERT_EQ(d.readings.size(), 3u);
    EXPECT_EQ(key_code_of_reading(d.readings[0]), 423);
    EXPECT_EQ(key_code_of_reading(d.readings[1]), '1');
    EXPECT_EQ(key_code_of_reading(d.readings[2]), '-');
    EXPECT_TRUE(d.readings[2].shift & NUM_LOCK);
}
