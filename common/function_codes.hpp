// FunctionCodes: the number of every command, as the key tables and the dispatch use them.
#pragma once

#include <cstdint>

constexpr int FUNCTION_COUNT = 135;

// The FunctionCodes that code names; the names of all of them are in names.hpp.
enum FunctionCode : int16_t {
    TYPE_CHARACTER = 0, // insert the typed character
    RTURN = 2,
    NEXT_LINE = 3,
    BEG_NEXT_LINE = 4,
    LINE_DOWN = 5,
    LINE_UP = 6,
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
    DIR_LIST = 103,
    DEFINE_SEARCH_AND_SEIZE = 109,
    REPEAT_SEARCH_AND_SEIZE = 110,
    PLAY_BACK = 126,
    CLEAR_MACRO = 129,
    TWO_CHAR_KEY = 134,
};
