// The working state of one pass of the configuration file reader, and its messages.
#pragma once

#include "settings/config_blocks.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ConfigReader;

// What a line set, for a caller that tells where each setting came from.
enum class SettingKind : uint8_t { KEY, MACRO, TWO_KEY, COLOR, MODE, SORT_ORDER };
struct Setting {
    SettingKind kind;
    int first;  // key index (KEY, MACRO), first KeyCode (TWO_KEY), set (COLOR), ModeKeyword
                // (MODE), 0 CaseIgnore or 1 CaseMatch (SORT_ORDER)
    int second; // second KeyCode (TWO_KEY), entry (COLOR), else 0
};

// Where the reader's text goes. print takes the echo of the line and the message, as the
// teletype shows them (nothing is printed when it is null); on_report, when set, takes each
// message instead, without echo or line break (the line is in `line`).
using ConfigPrint = void (*)(const char* text, std::size_t length);
using ConfigReport = void (*)(ConfigReader& reader, std::string_view message);
using ConfigNote = void (*)(ConfigReader& reader, const Setting& setting);

struct ConfigReader {
    ConfigBlocks blocks;
    uint32_t config_line = 1;
    // Free stroke records, plus the placeholder of the macro being read.
    int strokes_free = 0;
    const char* line = ""; // the line being parsed, NUL-terminated, for the echo
    ConfigPrint print = nullptr;
    ConfigReport on_report = nullptr;
    ConfigNote on_set = nullptr; // told of every setting a line stores, when set
    void* context = nullptr;     // the callbacks' own
    // Problems reported in this pass; from report_limit on they are only counted.
    uint32_t reports = 0;
    uint32_t report_limit = UINT32_MAX;
    // The record an "@N" token of macro text chose for the next stroke, or -1.
    int next_record = -1;
};

// Takes the blocks as they are (read from the executable, or set up by a test) and counts
// the free stroke records.
void start_config_pass(ConfigReader& reader);

// Tells on_set of a setting a line stored.
inline void note_setting(ConfigReader& reader, SettingKind kind, int first, int second = 0) {
    if (reader.on_set != nullptr)
        reader.on_set(reader, Setting{kind, first, second});
}

// Reports a problem of the current line: with print, the echo "==> " and the line as read (up
// to a NUL), then the message made from format and a line break.
void report(ConfigReader& reader, const char* format, ...) __attribute__((format(printf, 2, 3)));
