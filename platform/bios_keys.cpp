// BIOS keys: the readings a 101/102-key keyboard with the enhanced BIOS services gives.
#include "platform/bios_keys.hpp"

#include "platform/cp437.hpp"

#include <array>
#include <utility>

namespace {

// Only these four bits pass from a caller's modifiers into a reading's shift byte. Lock bits such
// as NUM_LOCK or CAPS_LOCK are masked off, so two readings of the same key compare equal whichever
// locks were set.
constexpr uint8_t MODIFIER_BITS = LEFT_SHIFT | RIGHT_SHIFT | CTRL_DOWN | ALT_DOWN;

// Reading words (scan << 8 | character) per column; 0 where the BIOS gives no reading.
struct KeyReadings {
    // Just one column is used per reading. Ctrl with Alt has no word of its own: the Alt column
    // serves it, and the shift byte shows both.
    uint16_t plain, shift, ctrl, alt;
};

// In PcKey order. Grey-block keys keep E0h in the character byte; keypad 5 with Alt is
// Alt-keypad entry and gives no reading of its own.
constexpr KeyReadings PC_KEYS[] = {
    {0x011B, 0x011B, 0x011B, 0x0100}, // ESC
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, // BACKSPACE
    {0x0F09, 0x0F00, 0x9400, 0xA500}, // TAB
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}, // ENTER
    {0x3B00, 0x5400, 0x5E00, 0x6800}, // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900}, // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00}, // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00}, // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00}, // F5
    {0x4000, 0x5900, 0x6300, 0x6D00}, // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00}, // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00}, // F8
    {0x4300, 0x5C00, 0x6600, 0x7000}, // F9
    {0x4400, 0x5D00, 0x6700, 0x7100}, // F10
    {0x8500, 0x8700, 0x8900, 0x8B00}, // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00}, // F12
    {0x52E0, 0x52E0, 0x92E0, 0xA200}, // INSERT
    {0x53E0, 0x53E0, 0x93E0, 0xA300}, // DELETE
    {0x47E0, 0x47E0, 0x77E0, 0x9700}, // HOME
    {0x4FE0, 0x4FE0, 0x75E0, 0x9F00}, // END
    {0x49E0, 0x49E0, 0x84E0, 0x9900}, // PGUP
    {0x51E0, 0x51E0, 0x76E0, 0xA100}, // PGDN
    {0x48E0, 0x48E0, 0x8DE0, 0x9800}, // UP
    {0x50E0, 0x50E0, 0x91E0, 0xA000}, // DOWN
    {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}, // LEFT
    {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}, // RIGHT
    {0x4C00, 0x4C35, 0x8F00, 0},      // CENTER
    {0xE02F, 0xE02F, 0x9500, 0xA400}, // PAD_SLASH
    {0x372A, 0x372A, 0x9600, 0x3700}, // PAD_STAR
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}, // PAD_MINUS
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00}, // PAD_PLUS
    {0xE00D, 0xE00D, 0xE00A, 0xA600}, // PAD_ENTER
};
// The table is indexed by the value of PcKey, so a new key needs its row at the same position.
// This catches a missing or extra row but not two rows in the wrong order, and it relies on
// PAD_ENTER being the last key.
static_assert(std::size(PC_KEYS) == static_cast<std::size_t>(PcKey::PAD_ENTER) + 1);

// A main-block key with both its characters. Only the Ctrl and Alt words are stored whole; the
// plain and shifted ones are built as scan << 8 | character.
struct MainKey {
    uint8_t scan;
    char plain;
    char shifted;
    uint16_t ctrl; // 0: none
    uint16_t alt;
};

// The Ctrl word of the 2 key, 0300h, has character 0 but is not 0 itself, so it still counts as a
// reading. Space is listed as its own shifted character and therefore never asks for Shift.
constexpr MainKey SYMBOL_KEYS[] = {
    {0x02, '1', '!', 0, 0x7800},      {0x03, '2', '@', 0x0300, 0x7900},
    {0x04, '3', '#', 0, 0x7A00},      {0x05, '4', '$', 0, 0x7B00},
    {0x06, '5', '%', 0, 0x7C00},      {0x07, '6', '^', 0x071E, 0x7D00},
    {0x08, '7', '&', 0, 0x7E00},      {0x09, '8', '*', 0, 0x7F00},
    {0x0A, '9', '(', 0, 0x8000},      {0x0B, '0', ')', 0, 0x8100},
    {0x0C, '-', '_', 0x0C1F, 0x8200}, {0x0D, '=', '+', 0, 0x8300},
    {0x1A, '[', '{', 0x1A1B, 0x1A00}, {0x1B, ']', '}', 0x1B1D, 0x1B00},
    {0x27, ';', ':', 0, 0x2700},      {0x28, '\'', '"', 0, 0x2800},
    {0x29, '`', '~', 0, 0x2900},      {0x2B, '\\', '|', 0x2B1C, 0x2B00},
    {0x33, ',', '<', 0, 0x3300},      {0x34, '.', '>', 0, 0x3400},
    {0x35, '/', '?', 0, 0x3500},      {0x39, ' ', ' ', 0x3920, 0x3920},
};

// The letter rows, from their first scan code: letters give scan·100h + letter, Ctrl the
// letter - 60h, Alt scan·100h.
struct LetterRow {
    // Scan codes run without a gap along a row, so letter i has first_scan + i: "e" in the first
    // row is 10h + 2 = 12h.
    uint8_t first_scan;
    std::string_view letters;
};
constexpr LetterRow LETTER_ROWS[] = {{0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}};

// The symbols and the three letter rows joined at compile time. The 26 must equal the rows' total
// length, 10 + 9 + 7: more letters would write past the array and fail to compile, fewer would
// leave zeroed entries that main_key_of finds for byte 0.
constexpr auto MAIN_KEYS = [] {
    std::array<MainKey, std::size(SYMBOL_KEYS) + 26> keys{};
    std::size_t n = 0;
    for (const MainKey& key : SYMBOL_KEYS)
        keys[n++] = key;
    for (const LetterRow& row : LETTER_ROWS) {
        for (std::size_t i = 0; i < row.letters.size(); ++i) {
            auto scan = static_cast<uint8_t>(row.first_scan + i);
            char letter = row.letters[i];
            // For "a" with scan 1Eh: shifted 61h - 20h = 41h, Ctrl 1E01h, Alt 1E00h.
            keys[n++] = {scan, letter, static_cast<char>(letter - 32),
                         static_cast<uint16_t>(scan << 8 | (letter - 0x60)),
                         static_cast<uint16_t>(scan << 8)};
        }
    }
    return keys;
}();

// Either character leads to the same entry, so "1" and "!" give one key, and the caller works out
// whether Shift is meant. Null for a byte that no key types, such as 80h and above.
const MainKey* main_key_of(uint8_t c) {
    for (const MainKey& key : MAIN_KEYS)
        if (static_cast<uint8_t>(key.plain) == c || static_cast<uint8_t>(key.shifted) == c)
            return &key;
    return nullptr;
}

// The low byte is the character and the high byte the scan code: 1C0Dh gives 0Dh and 1Ch. The text
// field stays 0.
BiosReading reading_of_word(uint16_t word, uint8_t shift) {
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), shift};
}

// Several names may share a key, as "ins" and "greyins" do. Names must be in lower case here,
// because the lookup lowers its input before comparing.
struct NamedKey {
    std::string_view name;
    PcKey key;
};

// Base names of the configuration notation; the plain cursor keys are the grey ones.
constexpr NamedKey NAMED_KEYS[] = {
    {"esc", PcKey::ESC},        {"backspace", PcKey::BACKSPACE},
    {"tab", PcKey::TAB},        {"enter", PcKey::ENTER},
    {"f1", PcKey::F1},          {"f2", PcKey::F2},
    {"f3", PcKey::F3},          {"f4", PcKey::F4},
    {"f5", PcKey::F5},          {"f6", PcKey::F6},
    {"f7", PcKey::F7},          {"f8", PcKey::F8},
    {"f9", PcKey::F9},          {"f10", PcKey::F10},
    {"f11", PcKey::F11},        {"f12", PcKey::F12},
    {"ins", PcKey::INSERT},     {"del", PcKey::DELETE},
    {"home", PcKey::HOME},      {"end", PcKey::END},
    {"pgup", PcKey::PGUP},      {"pgdn", PcKey::PGDN},
    {"up", PcKey::UP},          {"down", PcKey::DOWN},
    {"left", PcKey::LEFT},      {"right", PcKey::RIGHT},
    {"greyins", PcKey::INSERT}, {"greydel", PcKey::DELETE},
    {"greyhome", PcKey::HOME},  {"greyend", PcKey::END},
    {"greypgup", PcKey::PGUP},  {"greypgdn", PcKey::PGDN},
    {"greyup", PcKey::UP},      {"greydown", PcKey::DOWN},
    {"greyleft", PcKey::LEFT},  {"greyright", PcKey::RIGHT},
    {"center", PcKey::CENTER},  {"grey/", PcKey::PAD_SLASH},
    {"grey*", PcKey::PAD_STAR}, {"grey-", PcKey::PAD_MINUS},
    {"grey+", PcKey::PAD_PLUS}, {"greyenter", PcKey::PAD_ENTER},
};

} // namespace

// The reading is written only on success, so the caller's value survives a false return.
bool bios_reading_for_key(PcKey key, uint8_t modifiers, BiosReading& reading) {
    auto index = static_cast<std::size_t>(key);
    if (index >= std::size(PC_KEYS))
        return false;
    const KeyReadings& readings = PC_KEYS[index];
    // The order of the tests is the precedence: Ctrl+Alt+F1 gives the Alt word 6800h, with both
    // bits kept in the shift byte.
    uint16_t word = modifiers & ALT_DOWN                     ? readings.alt
                    : modifiers & CTRL_DOWN                  ? readings.ctrl
                    : modifiers & (LEFT_SHIFT | RIGHT_SHIFT) ? readings.shift
                                                             : readings.plain;
    // Keypad 5 with Alt is the one combination in the table that ends here.
    if (word == 0)
        return false;
    reading = reading_of_word(word, modifiers & MODIFIER_BITS);
    return true;
}

// "A" and "a" both give scan 1Eh; shift is true for "A" alone, since only there does the key's
// plain character differ from the byte asked for.
LayoutKey us_layout_key(uint8_t c) {
    const MainKey* key = main_key_of(c);
    if (key == nullptr)
        return {};
    return {key->scan, static_cast<uint8_t>(key->plain) != c};
}

// The character only finds the key; the modifiers choose what it gives. "A" without Shift yields
// 1E61h, and "a" with Shift yields 1E41h.
bool bios_reading_for_main_key(uint8_t c, uint8_t modifiers, BiosReading& reading) {
    const MainKey* key = main_key_of(c);
    if (key == nullptr)
        return false;
    uint16_t word;
    if (modifiers & ALT_DOWN)
        word = key->alt;
    else if (modifiers & CTRL_DOWN)
        word = key->ctrl;
    else
        word = static_cast<uint16_t>(key->scan << 8 |
                                     static_cast<uint8_t>(modifiers & (LEFT_SHIFT | RIGHT_SHIFT)
                                                              ? key->shifted
                                                              : key->plain));
    // Reached by Ctrl with a key that has no control word, such as 1 or the semicolon. Plain and
    // shifted words cannot be 0, as each key has a nonzero scan code.
    if (word == 0)
        return false;
    reading = reading_of_word(word, modifiers & MODIFIER_BITS);
    return true;
}

// Lowers the name, strips the modifier prefixes, then tries the named keys before single
// characters. "S+A+Q" leaves "q" with Shift and Alt, which gives 1000h.
bool bios_reading_for_key_name(std::string_view name, BiosReading& reading) {
    // The longest valid spelling fits: "s+c+a+" and a nine-letter name such as "backspace" make 15
    // characters. Anything over 16 is refused before it is copied.
    char lowered[16];
    if (name.empty() || name.size() > sizeof lowered)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    // A view into the local buffer, which has no terminating NUL; it must not outlive this call.
    std::string_view rest(lowered, name.size());

    // Prefixes in the notation's order: s+, then c+, then a+; each needs something after it.
    uint8_t modifiers = 0;
    constexpr std::pair<std::string_view, uint8_t> PREFIXES[] = {
        {"s+", LEFT_SHIFT}, {"c+", CTRL_DOWN}, {"a+", ALT_DOWN}};
    // Each prefix is tried once, in this order, so "a+c+x" loses only "a+" and then matches
    // nothing. "a++" leaves "+", the key reading 8300h with Alt.
    for (const auto& [prefix, bit] : PREFIXES) {
        if (rest.size() > prefix.size() && rest.starts_with(prefix)) {
            modifiers |= bit;
            rest.remove_prefix(prefix.size());
        }
    }
    // A matching name settles the result even when the combination has no reading: "a+center"
    // returns false here.
    for (const NamedKey& named : NAMED_KEYS)
        if (named.name == rest)
            return bios_reading_for_key(named.key, modifiers, reading);
    // A character key is named only with Ctrl or Alt; alone it is typed, not named.
    if (rest.size() == 1 && (modifiers & (CTRL_DOWN | ALT_DOWN)))
        return bios_reading_for_main_key(static_cast<uint8_t>(rest[0]), modifiers, reading);
    return false;
}

BiosReading bios_reading_for_character(uint8_t c) {
    // These four bytes are also Ctrl+H, Ctrl+I, Ctrl+M and Ctrl+[. They must be answered before
    // the Ctrl search below, which would give those keys instead.
    switch (c) {
    case 8:
        return reading_of_word(PC_KEYS[static_cast<int>(PcKey::BACKSPACE)].plain, 0);
    case 9:
        return reading_of_word(PC_KEYS[static_cast<int>(PcKey::TAB)].plain, 0);
    case 13:
        return reading_of_word(PC_KEYS[static_cast<int>(PcKey::ENTER)].plain, 0);
    case 27:
        return reading_of_word(PC_KEYS[static_cast<int>(PcKey::ESC)].plain, 0);
    default:
        break;
    }
    if (c < 32) {
        // The whole word is tested against 0, not its character, so byte 0 finds Ctrl+2 (0300h)
        // and skips the keys without a Ctrl word. Byte 3 finds Ctrl+C, 2E03h.
        for (const MainKey& key : MAIN_KEYS)
            if (key.ctrl != 0 && (key.ctrl & 0xFF) == c)
                return reading_of_word(key.ctrl, CTRL_DOWN);
    }
    LayoutKey key = us_layout_key(c);
    // "A" becomes character 41h, scan 1Eh with LEFT_SHIFT, as if typed on the key.
    if (c >= 32 && c < 127 && key.scan != 0)
        return {c, key.scan, static_cast<uint8_t>(key.shift ? LEFT_SHIFT : 0)};
    return {c, 0, 0};
}

BiosReading bios_reading_for_text(char32_t code_point) {
    BiosReading reading;
    // After a failed conversion the question mark differs from the code point, so the one
    // comparison below fills in the text both for missing characters and for look-alikes.
    if (!cp437_from_unicode(code_point, reading.character))
        reading.character = OUTSIDE_CP437;
    // A byte that stands for look-alikes (E1h for both sharp s and beta) cannot say which was
    // typed: the text does.
    if (cp437_to_unicode(reading.character) != code_point)
        reading.text = code_point;
    return reading;
}
