// The configuration area: the byte layout both programs share inside the kwe executable.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Every word of the area is stored little-endian; the records below are used in place.
static_assert(std::endian::native == std::endian::little);

constexpr int NO_MACRO = 1025;      // first_stroke entry without a macro; `next` of a free record
constexpr int MACRO_STROKES = 1024; // stroke records shared by all macros
constexpr int MACRO_KEYS = 256;     // one first_stroke entry per key index
constexpr int FREE_STROKE_KEYCODE = 257;
constexpr int END_OF_CHAIN = -1;
constexpr int TWO_KEY_ENTRIES = 128;
constexpr int KEY_TABLE_ENTRIES = 256;
constexpr int SIGN_ON_LINES = 11;
constexpr int SIGN_ON_LINE_SIZE = 55; // 54 characters and a NUL
constexpr int HELP_LINES = 25;
constexpr int HELP_LINE_SIZE = 81; // up to 80 characters, padded with NULs

enum class ColorEntry : int {
    FileHeader,
    Text,
    DirtyLine,
    ModeLine,
    Blocks,
    MessageLine,
    HelpScreen,
    Wrapped,
    EndOfFile,
    CurLine,
    Ruler,
    RulerPointer,
    HilitedFile,
    Overscan,
};
constexpr int COLOR_COUNT = 14;
constexpr int MONO_SET = 0;  // used on a monochrome adapter
constexpr int COLOR_SET = 1; // used on a colour adapter

// pack(1) rules out padding; alignas(2) keeps the words of every record (and of a block read
// on its own into a local buffer) on even addresses, so references to fields stay valid.
#pragma pack(push, 1)

struct SortOrderTables {
    uint8_t CaseIgnore[256];
    uint8_t CaseMatch[256];
};

struct alignas(2) ModeSettings {
    char marker[8];
    int16_t reserved_8;
    int16_t SyncMode;
    int16_t SyncGuard;
    int16_t RecordingMode;
    int16_t InsertMode;
    int16_t IndentMode;
    int16_t PTabSize;
    int16_t LTabSize;
    int16_t SmartTabMode;
    int16_t InflateTabs;
    int16_t InitialCaseMode;
    int16_t EnhancedKeyboard;
    int16_t CursorStyle;
    int16_t EndOfFileText; // offset of the end-of-file text from the start of the area
    int16_t ControlZ;
    int16_t EndOfLineStyle;
    int16_t TrimTrailingBlanks;
    int16_t DisplayEndOfLine;
    int16_t WordWrapMode;
    int16_t LeftMargin;
    int16_t ParagraphMargin;
    int16_t RightMargin;
    int16_t JustifyRightMargin;
    int16_t reserved_54;
    int16_t UndoDepth;
    int16_t Backups;
    int16_t Ruler;
    int16_t DateStyle;
    int16_t TimeStyle;
};

struct alignas(2) ColorTable {
    char marker[8];
    int16_t sets[2][COLOR_COUNT]; // low byte: attribute (Overscan: border colour); high byte 0
};

struct alignas(2) StrokeRecord {
    int16_t keycode;
    int16_t next; // next record of the chain, END_OF_CHAIN at its last, NO_MACRO when free
};

struct alignas(2) MacroBuffer {
    char marker[8];
    int16_t first_stroke[MACRO_KEYS];
    StrokeRecord stroke[MACRO_STROKES];
};

struct KeyTable {
    char marker[8];
    uint8_t function[KEY_TABLE_ENTRIES]; // FunctionCode of KeyCode 256 + i
};

struct alignas(2) TwoKeyEntry {
    int16_t first_key; // 0: the entry is empty
    int16_t second_key;
    int16_t function;
};

struct alignas(2) TwoKeyTable {
    char marker[8];
    TwoKeyEntry entry[TWO_KEY_ENTRIES];
};

struct alignas(2) ConfigurationArea {
    SortOrderTables sort_order;
    ModeSettings modes;
    ColorTable colors;
    uint8_t dispatch_gap[540];
    MacroBuffer macros;
    uint8_t gap_after_macros[316];
    KeyTable keys;
    TwoKeyTable two_keys;
    uint8_t gap_after_two_keys[4454]; // begins with the end-of-file text
    char mark[24];
    char sign_on[SIGN_ON_LINES][SIGN_ON_LINE_SIZE];
    char help[HELP_LINES][HELP_LINE_SIZE];
};

#pragma pack(pop)

// Offsets from the start of the area (the start of SortOrderTables).
constexpr std::size_t SORT_ORDER_OFFSET = offsetof(ConfigurationArea, sort_order);
constexpr std::size_t MODES_OFFSET = offsetof(ConfigurationArea, modes);
constexpr std::size_t COLORS_OFFSET = offsetof(ConfigurationArea, colors);
constexpr std::size_t MACROS_OFFSET = offsetof(ConfigurationArea, macros);
constexpr std::size_t KEYS_OFFSET = offsetof(ConfigurationArea, keys);
constexpr std::size_t TWO_KEYS_OFFSET = offsetof(ConfigurationArea, two_keys);
constexpr std::size_t END_OF_FILE_TEXT_OFFSET = offsetof(ConfigurationArea, gap_after_two_keys);
constexpr std::size_t MARK_OFFSET = offsetof(ConfigurationArea, mark);
constexpr std::size_t SIGN_ON_OFFSET = offsetof(ConfigurationArea, sign_on);
constexpr std::size_t HELP_OFFSET = offsetof(ConfigurationArea, help);
// The macro file is the MacroBuffer without its marker.
constexpr std::size_t MACRO_FILE_OFFSET = MACROS_OFFSET + offsetof(MacroBuffer, first_stroke);
constexpr std::size_t MACRO_FILE_SIZE = sizeof(MacroBuffer) - offsetof(MacroBuffer, first_stroke);

// Where the area began in the executable the layout was first drawn for; the blocks lie at
// this offset plus their own. A build places the area where its linker puts it.
constexpr std::size_t ORIGINAL_AREA_FILE_OFFSET = 106470;

// The markers (NUL included) and the mark, at their offsets in the area. Neither program
// reads them at run time; kwecfg checks them to recognise a kwe executable.
inline constexpr std::string_view MODES_MARKER{"$ modes", 8};
inline constexpr std::string_view COLORS_MARKER{"$colors", 8};
inline constexpr std::string_view MACROS_MARKER{"$macbuf", 8};
inline constexpr std::string_view KEYS_MARKER{"$  keys", 8};
inline constexpr std::string_view TWO_KEYS_MARKER{"$twokey", 8};
inline constexpr std::string_view AREA_MARK{"Configuration area mark", 24};

struct AreaMarker {
    std::size_t offset;
    std::string_view text;
};
inline constexpr AreaMarker AREA_MARKERS[] = {
    {MODES_OFFSET, MODES_MARKER},       {COLORS_OFFSET, COLORS_MARKER},
    {MACROS_OFFSET, MACROS_MARKER},     {KEYS_OFFSET, KEYS_MARKER},
    {TWO_KEYS_OFFSET, TWO_KEYS_MARKER}, {MARK_OFFSET, AREA_MARK},
};

inline constexpr char DEFAULT_END_OF_FILE_TEXT[] = "<=======   End of File   =======>";

// The end-of-file marker text named by ModeSettings EndOfFileText; the default text when the
// word does not name a NUL-terminated text inside the area.
const char* end_of_file_text(const ConfigurationArea& area);

static_assert(sizeof(SortOrderTables) == 512);
static_assert(sizeof(ModeSettings) == 66);
static_assert(sizeof(ColorTable) == 64);
static_assert(sizeof(StrokeRecord) == 4);
static_assert(sizeof(MacroBuffer) == 4616);
static_assert(sizeof(KeyTable) == 264);
static_assert(sizeof(TwoKeyEntry) == 6);
static_assert(sizeof(TwoKeyTable) == 776);
static_assert(sizeof(ConfigurationArea) == 14262);
static_assert(alignof(ConfigurationArea) == 2);

static_assert(SORT_ORDER_OFFSET == 106470 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(MODES_OFFSET == 106982 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(COLORS_OFFSET == 107048 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(offsetof(ConfigurationArea, dispatch_gap) == 107112 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(MACROS_OFFSET == 107652 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(MACRO_FILE_OFFSET == 107660 - ORIGINAL_AREA_FILE_OFFSET && MACRO_FILE_SIZE == 4608);
static_assert(offsetof(ConfigurationArea, gap_after_macros) == MACROS_OFFSET + 4616);
static_assert(KEYS_OFFSET == 112584 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(TWO_KEYS_OFFSET == 112848 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(END_OF_FILE_TEXT_OFFSET == TWO_KEYS_OFFSET + 776);
static_assert(MARK_OFFSET == 118078 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(SIGN_ON_OFFSET == 118102 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(HELP_OFFSET == 118707 - ORIGINAL_AREA_FILE_OFFSET);
static_assert(HELP_OFFSET + HELP_LINES * HELP_LINE_SIZE == sizeof(ConfigurationArea));
static_assert(END_OF_FILE_TEXT_OFFSET <= INT16_MAX);

static_assert(offsetof(ColorTable, sets) == 8 && offsetof(ColorTable, sets[1]) == 36);
static_assert(offsetof(MacroBuffer, first_stroke) == 8 && offsetof(MacroBuffer, stroke) == 520);
static_assert(offsetof(StrokeRecord, next) == 2);
static_assert(offsetof(KeyTable, function) == 8);
static_assert(offsetof(TwoKeyTable, entry) == 8);
static_assert(offsetof(TwoKeyEntry, second_key) == 2 && offsetof(TwoKeyEntry, function) == 4);

static_assert(offsetof(ModeSettings, reserved_8) == 8);
static_assert(offsetof(ModeSettings, SyncMode) == 10);
static_assert(offsetof(ModeSettings, SyncGuard) == 12);
static_assert(offsetof(ModeSettings, RecordingMode) == 14);
static_assert(offsetof(ModeSettings, InsertMode) == 16);
static_assert(offsetof(ModeSettings, IndentMode) == 18);
static_assert(offsetof(ModeSettings, PTabSize) == 20);
static_assert(offsetof(ModeSettings, LTabSize) == 22);
static_assert(offsetof(ModeSettings, SmartTabMode) == 24);
static_assert(offsetof(ModeSettings, InflateTabs) == 26);
static_assert(offsetof(ModeSettings, InitialCaseMode) == 28);
static_assert(offsetof(ModeSettings, EnhancedKeyboard) == 30);
static_assert(offsetof(ModeSettings, CursorStyle) == 32);
static_assert(offsetof(ModeSettings, EndOfFileText) == 34);
static_assert(offsetof(ModeSettings, ControlZ) == 36);
static_assert(offsetof(ModeSettings, EndOfLineStyle) == 38);
static_assert(offsetof(ModeSettings, TrimTrailingBlanks) == 40);
static_assert(offsetof(ModeSettings, DisplayEndOfLine) == 42);
static_assert(offsetof(ModeSettings, WordWrapMode) == 44);
static_assert(offsetof(ModeSettings, LeftMargin) == 46);
static_assert(offsetof(ModeSettings, ParagraphMargin) == 48);
static_assert(offsetof(ModeSettings, RightMargin) == 50);
static_assert(offsetof(ModeSettings, JustifyRightMargin) == 52);
static_assert(offsetof(ModeSettings, reserved_54) == 54);
static_assert(offsetof(ModeSettings, UndoDepth) == 56);
static_assert(offsetof(ModeSettings, Backups) == 58);
static_assert(offsetof(ModeSettings, Ruler) == 60);
static_assert(offsetof(ModeSettings, DateStyle) == 62);
static_assert(offsetof(ModeSettings, TimeStyle) == 64);
