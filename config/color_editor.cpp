// Menu choice 1: the colour editor.
#include "config/color_editor.hpp"

#include "common/configuration_area.hpp"
#include "common/shipped_configuration.hpp"
#include "config/executable_image.hpp"
#include "config/glyph_text.hpp"
#include "config/screen_commit.hpp"
#include "config/screen_keys.hpp"
#include "config/video_state.hpp"
#include "platform/plain_key.hpp"
#include "platform/video.hpp"

#include <cstdio>

namespace {
// Edits the attributes of one ColorTable set on a sample screen and stores them on F10. A working
// array of values, indexed by position in FIELDS, is filled from the table, drawn over the sample
// text and changed one field at a time by the key loop. A change redraws the field's number and
// repaints the sample cells that use it, so array and screen stay in step. Only F10 copies the
// array back into the table, writes the block and commits; F3 and Esc drop it.
constexpr int ATTRIBUTE_LIMIT = 127;
constexpr int BORDER_LIMIT = 15;
// The low four bits of an attribute are the foreground and the next three the background, so a
// step of 16 changes only the background.
constexpr int BACKGROUND_STEP = 16;

// Rows 0 to 11 are the two sample windows and rows 12 to 16 the field labels. FIELDS holds
// positions in this text, so moving a line or column here means changing that table too.
constexpr const char* SAMPLE[] = {
    "┌───────┤ Sample Help Screen ├────────┐ ┌────────┤ Sample Text Screen ├────────┐",
    "│ * Enter, ↑, ↓ move to next field    │ │ File Header    Size = xxx    Line:Col│",
    "│ * ← and → change foreground         │ │.¶..♦.┤..1....♦....2.↓..♦....3..├.♦...│",
    "│ * PgUp and PgDn change background   │ │ Regular text is this color.  text    │",
    "│                                     │ │ The cursor line is this color.       │",
    "│    F2 = Load default colors         │ │ Dirty lines are this color.          │",
    "│    F3 = Quit                        │ │ Block area.  Line, stream, and box   │",
    "│   F10 = Write colors to kwe.exe     │ │ blocks are marked in this color.     │",
    "│                                     │ │ <====== End of File ======>          │",
    "│                                     │ │ Warning Messages                     │",
    "│             SAMPLE.FIL              │ │ Mode/Information         wrapped...  │",
    "└─────────────────────────────────────┘ └──────────────────────────────────────┘",
    " Help screen [   ]        Warning Messages [   ]           Ruler line     [   ] ",
    " File Header [   ]        Mode/Information [   ]           Ruler pointer  [   ] ",
    " Text Area   [   ]        wrapped...       [   ]           Block color    [   ] ",
    " Cursor Line [   ]        End of File      [   ]           Hilited File   [   ] ",
    " Dirty Line  [   ]        Overscan         [   ]                                ",
};
// The chart starts right under the 17 sample rows and takes eight more; 16 cells of five columns
// fill an 80 column line.
constexpr int CHART_ROW = 17;
constexpr int CHART_CELL = 5;

// A painted part of the sample: count cells from (row, col).
struct Region {
    int row;
    int col;
    int count;
};

// One editable colour: row and col are where the opening bracket of its number goes, and regions
// are the sample cells that show it.
struct ColorField {
    ColorEntry entry;
    int row;
    int col;
    Region regions[11]; // unused ones have no cells
};

constexpr int FIELD_COUNT = 14;
// Must stay the index of the Overscan row in FIELDS, because paint and the key loop recognise the
// border field by this number alone.
constexpr int OVERSCAN_FIELD = 9;
constexpr int RIGHT_SAMPLE = 41; // first painted column of the text screen sample
constexpr int SAMPLE_WIDTH = 38; // columns 41 to 78
// Enter and Down follow this order. Regions do not overlap: on row 10 the help screen leaves
// columns 14 to 24 to HilitedFile, and on row 2 the ruler leaves column 62 to its pointer, so
// fields can be repainted in any order.
constexpr ColorField FIELDS[FIELD_COUNT] = {
    {ColorEntry::HelpScreen,
     12,
     13,
     {{1, 1, 37},
      {2, 1, 37},
      {3, 1, 37},
      {4, 1, 37},
      {5, 1, 37},
      {6, 1, 37},
      {7, 1, 37},
      {8, 1, 37},
      {9, 1, 37},
      {10, 1, 13},
      {10, 25, 13}}},
    {ColorEntry::FileHeader, 13, 13, {{1, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::Text, 14, 13, {{3, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::CurLine, 15, 13, {{4, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::DirtyLine, 16, 13, {{5, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::MessageLine, 12, 43, {{9, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::ModeLine, 13, 43, {{10, RIGHT_SAMPLE, 26}}},
    {ColorEntry::Wrapped, 14, 43, {{10, 67, 12}}},
    {ColorEntry::EndOfFile, 15, 43, {{8, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::Overscan, 16, 43, {}},
    {ColorEntry::Ruler, 12, 74, {{2, RIGHT_SAMPLE, 21}, {2, 63, 16}}},
    {ColorEntry::RulerPointer, 13, 74, {{2, 62, 1}}},
    {ColorEntry::Blocks,
     14,
     74,
     {{6, RIGHT_SAMPLE, SAMPLE_WIDTH}, {7, RIGHT_SAMPLE, SAMPLE_WIDTH}}},
    {ColorEntry::HilitedFile, 15, 74, {{10, 14, 11}}},
};

// "[  7]" or, for the current field, "*  7*", in the value's own attribute.
void put_value(int value, int row, int col, bool current) {
    char text[8];
    char edge = current ? '*' : '[';
    std::snprintf(text, sizeof text, "%c%3d%c", edge, value & 0xFF, current ? '*' : ']');
    put_text(text, row, col, static_cast<uint8_t>(value));
}

void paint(int field, int value) {
    if (field == OVERSCAN_FIELD) {
        set_border(static_cast<uint8_t>(value));
        return;
    }
    auto attr = static_cast<uint8_t>(value);
    for (const Region& region : FIELDS[field].regions)
        if (region.count > 0)
            set_cell_attributes(region.col, region.row, region.count, attr);
}

void show_field(int field, int value, bool current) {
    put_value(value, FIELDS[field].row, FIELDS[field].col, current);
    if (current)
        set_cursor(FIELDS[field].col + 3, FIELDS[field].row);
}

// Draws every field as not current, so a caller with a current field must show that one again
// afterwards.
void show_all(const int (&values)[FIELD_COUNT]) {
    for (int field = 0; field < FIELD_COUNT; ++field) {
        paint(field, values[field]);
        show_field(field, values[field], false);
    }
}

void draw_screen(const int (&values)[FIELD_COUNT]) {
    clear_screen();
    set_cursor(HIDDEN_CURSOR, HIDDEN_CURSOR);
    int row = 0;
    for (const char* line : SAMPLE)
        put_glyph_text(line, row++, 0, PLAIN_ATTRIBUTE);
    // Attribute 100 goes to row 17 + 6 and column 5 * 4, so a chart row shares a background and a
    // chart column a foreground.
    for (int attr = 0; attr <= ATTRIBUTE_LIMIT; ++attr)
        put_value(attr, CHART_ROW + attr / BACKGROUND_STEP, CHART_CELL * (attr % BACKGROUND_STEP),
                  false);
    show_all(values);
}

void load_set(const ColorTable& table, int set, int (&values)[FIELD_COUNT]) {
    for (int field = 0; field < FIELD_COUNT; ++field)
        values[field] = table.sets[set][static_cast<int>(FIELDS[field].entry)] & 0xFF;
}
} // namespace

int color_step_right(int value, bool overscan) {
    ++value;
    return value > (overscan ? BORDER_LIMIT : ATTRIBUTE_LIMIT) ? 0 : value;
}

int color_step_left(int value, bool overscan) {
    --value;
    return value < 0 ? (overscan ? BORDER_LIMIT : ATTRIBUTE_LIMIT) : value;
}

// Past the last background the foreground is kept: 116 + 16 is 132, which becomes 4.
int color_step_pgdn(int value, bool overscan) {
    if (overscan)
        return value;
    value += BACKGROUND_STEP;
    return value > ATTRIBUTE_LIMIT ? value & 0x0F : value;
}

// The reverse wrap: 4 - 16 is -12, whose low four bits are 4, and adding 0x70 gives 116.
int color_step_pgup(int value, bool overscan) {
    if (overscan)
        return value;
    value -= BACKGROUND_STEP;
    return value < 0 ? (value & 0x0F) + 0x70 : value;
}

void change_colors() {
    ColorTable table;
    read_block(COLORS_OFFSET, &table, sizeof table);
    const int set = video_state.color_adapter != 0 ? COLOR_SET : MONO_SET;
    int values[FIELD_COUNT];
    load_set(table, set, values);
    draw_screen(values);

    int current = 0;
    show_field(current, values[current], true);
    bool save = false;
    for (bool done = false; !done;) {
        int key = read_key();
        // Refers to the field that was current when the key was read; after current moves, the new
        // field has to be read through values[current].
        int& value = values[current];
        int changed = value;
        bool overscan = current == OVERSCAN_FIELD;
        switch (key) {
        case screen_key::ENTER:
        case screen_key::DOWN:
        case screen_key::UP:
            show_field(current, value, false);
            // Up adds 13 modulo 14, which steps back one without a negative remainder: field 0
            // goes to field 13.
            current = (current + (key == screen_key::UP ? FIELD_COUNT - 1 : 1)) % FIELD_COUNT;
            show_field(current, values[current], true);
            continue;
        case screen_key::RIGHT:
            changed = color_step_right(value, overscan);
            break;
        case screen_key::LEFT:
            changed = color_step_left(value, overscan);
            break;
        case screen_key::PGDN:
            changed = color_step_pgdn(value, overscan);
            break;
        case screen_key::PGUP:
            changed = color_step_pgup(value, overscan);
            break;
        case screen_key::F2:
            load_set(utility_default_colors(), set, values);
            show_all(values);
            show_field(current, values[current], true);
            continue;
        case screen_key::F10:
            save = true;
            done = true;
            continue;
        case screen_key::F3:
        case screen_key::ESC:
            done = true;
            continue;
        default:
            continue;
        }
        if (changed != value) {
            value = changed;
            show_field(current, value, true);
            paint(current, value);
        }
    }

    // Drawing or editing the overscan field changes the real border, so it is set again whether or
    // not the colours are saved.
    set_border(video_state.border_color);
    if (save) {
        // Only the edited set is replaced; the other set goes back as it was read.
        for (int field = 0; field < FIELD_COUNT; ++field)
            table.sets[set][static_cast<int>(FIELDS[field].entry)] =
                static_cast<int16_t>(values[field]);
        write_block(COLORS_OFFSET, &table, sizeof table);
        commit_screen();
    }
    clear_screen();
}
