// Settings written as configuration-file lines: what kwecfg --export writes, and what kwe
// --show-config shows. Lines are made in code page 437 and written to a file as UTF-8.
#pragma once

#include "common/names.hpp"
#include "settings/config_blocks.hpp"
#include "settings/config_reader_state.hpp"

#include <string>
#include <string_view>
#include <vector>

// One setting as its line, in code page 437 without a line end. A value that has no word
// of its own is written as its number (the reader refuses such a line).
std::string mode_line_text(const ModeSettings& modes, ModeKeyword keyword);
std::string sort_line_text(const SortOrderTables& sort, bool ignore_case);
std::string color_line_text(const ColorTable& colors, int set, int entry);
// "KEY COMMAND"; empty for a key index without a name or a code without a command.
std::string key_line_text(int key_index, int function);
// "KEY SECOND COMMAND"; empty when the entry cannot be written so.
std::string two_key_line_text(const TwoKeyEntry& entry);
// The strokes of key_index's macro as macro text (literals and key names), without the
// records they stand in; empty for a key without a macro.
std::string macro_text(const MacroBuffer& macros, int key_index);

// A line of code page 437 as a file holds it: UTF-8, with the glyph that stands for each
// byte outside printable ASCII (the reader takes the glyph back as that byte). NUL and line
// feed have none.
std::string file_text(std::string_view line);

// The configuration file of a set of blocks: read into a copy of `fresh`, it gives `blocks`
// back byte for byte, but for what the language cannot say, which `lost` describes (a
// refused line is written as a comment).
struct ConfigFile {
    std::string text; // UTF-8
    std::vector<std::string> lost;
};
ConfigFile write_configuration(const ConfigBlocks& blocks, const ConfigBlocks& fresh);

// Reads a configuration file held in memory (UTF-8, or bytes when it is not) into the
// reader's blocks, as one pass. False when it could not be read.
bool read_configuration_text(ConfigReader& reader, std::string_view text);

// Where two sets of blocks differ, one description each ("the binding of f5", "the CaseMatch
// table", ...); empty when they are the same byte for byte.
std::vector<std::string> block_differences(const ConfigBlocks& a, const ConfigBlocks& b);
