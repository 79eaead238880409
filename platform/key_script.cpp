// Key scripts: keys written in the macro-text notation, turned into BIOS readings.
#include "platform/key_script.hpp"

#include "platform/bios_keys.hpp"
#include "platform/screen.hpp"

#include <fstream>
#include <sstream>

namespace {
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::string_view RESIZE = "resize=";

// Takes digits only, with no sign or blanks. The five-digit limit keeps the sum at 99999 or less,
// so it can't overflow. On failure `value` may hold a partial result: "12a" leaves 12.
bool parse_number(std::string_view text, int& value) {
    if (text.empty() || text.size() > 5)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
} // namespace

// Splits at the first 'x', so "132x43" gives 132 and 43, while "80x25x2" fails on the second 'x'.
// Limits are left to the caller.
bool parse_screen_size(std::string_view text, int& columns, int& rows) {
    size_t x = text.find('x');
    return x != std::string_view::npos && parse_number(text.substr(0, x), columns) &&
           parse_number(text.substr(x + 1), rows);
}

// Appends to `keys` without clearing it; after a failure, the keys read before the error are still
// there.
bool parse_key_script(std::string_view text, std::vector<BiosReading>& keys, std::string& error,
                      std::vector<ScriptResize>* resizes) {
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        char c = text[i];
        // Must come before the is_blank test, which also accepts a newline and would leave `line`
        // uncounted.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (is_blank(c)) {
            ++i;
        } else if (c == ';') {
            // Stops on the newline itself so that the main loop counts it.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size() || text[i] == '\n') {
                    error = "line " + std::to_string(line) + ": literal not closed";
                    return false;
                }
                // A doubled quote stands for one quote character: "a""b" gives a, " and b.
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        keys.push_back(bios_reading_for_character('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Goes byte by byte. The cast keeps bytes from 0x80 up positive where char is
                // signed.
                keys.push_back(bios_reading_for_character(static_cast<uint8_t>(text[i])));
                ++i;
            }
        } else {
            size_t start = i;
            // Only a blank ends a name, so a ';' or '"' inside one belongs to it.
            while (i < text.size() && !is_blank(text[i]))
                ++i;
            std::string_view name = text.substr(start, i - start);
            if (name.substr(0, RESIZE.size()) == RESIZE) {
                int columns = 0, rows = 0;
                if (!parse_screen_size(name.substr(RESIZE.size()), columns, rows) ||
                    columns < Screen::MIN_COLUMNS || rows < Screen::MIN_ROWS ||
                    columns > Screen::MAX_COLUMNS || rows > Screen::MAX_ROWS) {
                    error = "line " + std::to_string(line) + ": a resize needs a size from " +
                            "40x12 up, such as resize=132x43";
                    return false;
                }
                // The index is the number of keys read so far: a resize after two keys gets 2.
                // Without a list the size is still checked, then ignored.
                if (resizes != nullptr)
                    resizes->push_back({keys.size(), rows, columns});
                continue;
            }
            BiosReading reading;
            if (!bios_reading_for_key_name(name, reading)) {
                error =
                    "line " + std::to_string(line) + ": unknown key '" + std::string(name) + "'";
                return false;
            }
            keys.push_back(reading);
        }
    }
    return true;
}

bool read_key_script(const char* path, std::vector<BiosReading>& keys, std::string& error,
                     std::vector<ScriptResize>* resizes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot read the key file '") + path + "'";
        return false;
    }
    std::stringstream text;
    // An empty file sets only the stream's fail state; the text stays empty and parses as no keys.
    text << in.rdbuf();
    if (!parse_key_script(text.str(), keys, error, resizes)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}
