// The command table: one handler per FunctionCode.
#pragma once

#include <cstdint>

struct WindowInfo;

using CommandHandler = int16_t (*)(WindowInfo* window);

constexpr int COMMAND_COUNT = 135;

extern const CommandHandler command_table[COMMAND_COUNT];

// FunctionCodes that other code names.
enum FunctionCode : int16_t {
    RTURN = 2,
    NEXT_LINE = 3,
    BEG_NEXT_LINE = 4,
    LINE_DOWN = 5,
    CHAR_RIGHT = 7,
    CHAR_LEFT = 8,
    END_OF_LINE = 19,
    BEG_OF_LINE = 20,
    JUMP_TO_LINE = 21,
    CENTER_WINDOW = 22,
    CENTER_LINE = 23,
    BACK_SPACE = 53,
    DELETE_CHAR = 54,
    STREAM_DELETE_CHAR = 55,
    DELETE_LINE = 56,
    ADD_LINE = 59,
    SPLIT_LINE = 60,
    ABORT_COMMAND = 63,
    UNDO_LINE = 64,
    TOGGLE_SEARCH_CASE = 66,
    REPEAT_FIND_FORWARD1 = 69,
    REPEAT_FIND_BACKWARD1 = 71,
    REPLACE_STRING = 73,
    DEFINE_DIFF = 74,
    REPEAT_DIFF = 75,
    DEFINE_SEARCH_AND_SEIZE = 109,
    REPEAT_SEARCH_AND_SEIZE = 110,
    PLAY_BACK = 126,
    TWO_CHAR_KEY = 134,
};

// KeyCodes that other code names.
enum KeyCode : int16_t {
    KEY_BREAK = 256,
    KEY_ESC = 258,
    KEY_ENTER = 262,
};
