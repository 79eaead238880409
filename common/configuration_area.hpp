// The configuration area: the defaults kwe carries inside its own executable.
// (Provisional layout; the complete one with every check comes with the shipped contents.)
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct SortOrderTables {
    uint8_t CaseIgnore[256];
    uint8_t CaseMatch[256];
};

struct ModeSettings {
    char marker[8];
    int16_t reserved_8, SyncMode, SyncGuard, RecordingMode, InsertMode, IndentMode, PTabSize,
        LTabSize, SmartTabMode, InflateTabs, InitialCaseMode, EnhancedKeyboard, CursorStyle,
        EndOfFileText, ControlZ, EndOfLineStyle, TrimTrailingBlanks, DisplayEndOfLine,
        WordWrapMode, LeftMargin, ParagraphMargin, RightMargin, JustifyRightMargin, reserved_54,
        UndoDepth, Backups, Ruler, DateStyle, TimeStyle;
};

enum class ColorEntry : int {
    FileHeader, Text, DirtyLine, ModeLine, Blocks, MessageLine, HelpScreen, Wrapped, EndOfFile,
    CurLine, Ruler, RulerPointer, HilitedFile, Overscan
};
constexpr int COLOR_COUNT = 14;

struct ColorTable {
    char marker[8];
    int16_t sets[2][COLOR_COUNT];
};

constexpr int16_t NO_MACRO = 1025;
constexpr int MACRO_STROKES = 1024;

struct StrokeRecord {
    int16_t keycode;
    int16_t next;
};

struct MacroBuffer {
    char marker[8];
    int16_t first_stroke[256];
    StrokeRecord stroke[MACRO_STROKES];
};

struct KeyTable {
    char marker[8];
    uint8_t function[256];
};

struct TwoKeyEntry {
    int16_t first_key, second_key, function;
};

struct TwoKeyTable {
    char marker[8];
    TwoKeyEntry entry[128];
};

struct ConfigurationArea {
    SortOrderTables sort_order;
    ModeSettings modes;
    ColorTable colors;
    uint8_t dispatch_gap[540];
    MacroBuffer macros;
    uint8_t gap_after_macros[316];
    KeyTable keys;
    TwoKeyTable two_keys;
    uint8_t gap_after_two_keys[4454];
    char mark[24];
    char sign_on[11][55];
    char help[25][81];
};
#pragma pack(pop)

static_assert(sizeof(ConfigurationArea) == 14262);

const char* end_of_file_text(const ConfigurationArea& area);
