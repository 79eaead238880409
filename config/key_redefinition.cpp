// Menu choice 2: the key redefinition screen.
#include "config/key_redefinition.hpp"

#include "common/configuration_area.hpp"
#include "common/function_codes.hpp"
#include "config/executable_image.hpp"
#include "config/glyph_text.hpp"
#include "config/key_descriptions.hpp"
#include "config/key_listing.hpp"
#include "config/list_window.hpp"
#include "config/screen_commit.hpp"
#include "config/screen_keys.hpp"
#include "platform/video.hpp"

#include <cstring>

namespace {
// Runs the key screen on one array of descriptions that stays in memory between visits.
// redefine_keys fills in the stored function of each described key, the list and the two print
// commands read the array, F5 changes it, and F10 copies it back into the key table and commits.
// run_list moves the bar by itself and returns on an exit key, which the loop in redefine_keys
// acts on before drawing the frame again. choose_command runs a second list of the same kind over
// the first and gives back a function code.
constexpr int NAME_OFFSET = 31; // the command's name, right of the description
constexpr int COMMAND_LIST_HEIGHT = 12;
constexpr int COMMAND_LIST_LOWEST_TOP = 12; // a list below the bar must start above this

KeyDescription keys[KEY_DESCRIPTION_COUNT];

// The 12 list lines fill inside rows 3 to 14, exactly between the separators at rows 2 and 15, so
// the height, the visible count and KEY_BOX_SEPARATORS must change together.
ListWindow key_list() {
    return {3, 2, 73, 21, 3, 2, 69, 12, KEY_DESCRIPTION_COUNT};
}

void put_blanks(int col, int row, int count, uint8_t attr) {
    for (int i = 0; i < count; ++i)
        put_char(' ', col + i, row, attr);
}

// The bar is blanked first because the list redraws in place and a shorter text would leave the
// end of the previous one. The name goes last, so it overwrites a description that runs past
// NAME_OFFSET.
void draw_key_line(const ListWindow& list, int entry, int line, uint8_t attr) {
    int row = list.screen_row(line);
    put_blanks(list.screen_col(), row, list.bar_width, attr);
    put_text(keys[entry].text, row, list.screen_col(), attr);
    put_text(function_display_name(keys[entry].function), row, list.screen_col() + NAME_OFFSET,
             attr);
}

void draw_command_line(const ListWindow& list, int entry, int line, uint8_t attr) {
    int row = list.screen_row(line);
    put_blanks(list.screen_col(), row, list.bar_width, attr);
    put_text(function_display_name(entry), row, list.screen_col(), attr);
}

// A line across a box at its inside row: ├───┤.
void draw_separator(const ListWindow& list, int row) {
    int screen_row = list.box_row + row;
    put_char(0xC3, list.box_col, screen_row, PLAIN_ATTRIBUTE);
    for (int col = 1; col < list.box_width - 1; ++col)
        put_char(0xC4, list.box_col + col, screen_row, PLAIN_ATTRIBUTE);
    put_char(0xB4, list.box_col + list.box_width - 1, screen_row, PLAIN_ATTRIBUTE);
}

// The box comes first because the separators replace cells of its left and right edges with
// joints. Row 0 ends the separators and a null text ends the items.
void draw_frame(const ListWindow& list, const TextItem* texts, const int* separators) {
    draw_box(list.box_col, list.box_row, list.box_width, list.box_height, PLAIN_ATTRIBUTE);
    for (const int* row = separators; *row != 0; ++row)
        draw_separator(list, *row);
    for (const TextItem* item = texts; item->text != nullptr; ++item)
        put_glyph_text(item->text, list.box_row + item->row, list.box_col + item->col,
                       PLAIN_ATTRIBUTE);
}

constexpr TextItem KEY_BOX_TEXTS[] = {
    {1, 2, "      Key                     Current Function           "},
    {16, 1, "  £ = 101 Keys    § = Extended Keys    ☺ = Brumo's 83/84 Extended Keys"},
    {18, 1, "               F3 = Quit       F5 = Change Function                  "},
    {19, 1, "  F7 = Print to File    F8 = Print to Printer    F10 = Save and exit "},
    {0, 0, nullptr},
};
constexpr int KEY_BOX_SEPARATORS[] = {2, 15, 17, 0};

constexpr TextItem COMMAND_BOX_TEXTS[] = {
    {1, 2, "  Available Functions"},
    {10, 1, " <Enter> = Select   <ESC> = Abort"},
    {0, 0, nullptr},
};
constexpr int COMMAND_BOX_SEPARATORS[] = {2, 9, 0};

// F5: the command list beside the bar; the chosen FunctionCode, or -1 after Esc.
int choose_command(const ListWindow& keys_list) {
    int bar_row = keys_list.screen_row(keys_list.cursor_line);
    // The box goes below the bar while its top is at most row 12, else above it. A bar on row 11
    // gives top 12 and rows 12 to 23; a bar on row 12 gives top 0 and rows 0 to 11, so the bar
    // stays in view.
    int top = bar_row + 1 > COMMAND_LIST_LOWEST_TOP ? bar_row - COMMAND_LIST_HEIGHT : bar_row + 1;
    // The bar starts on entry 0, whatever function the key has now. Entry numbers serve directly
    // as function codes.
    ListWindow list{20, top, 37, COMMAND_LIST_HEIGHT, 3, 2, 33, 6, FUNCTION_COUNT};
    // Without room to save the area the list is not shown, and the caller sees the same -1 as
    // after Esc.
    if (!save_area(list.box_col, list.box_row, list.box_width, list.box_height))
        return -1;
    draw_frame(list, COMMAND_BOX_TEXTS, COMMAND_BOX_SEPARATORS);
    static constexpr int EXITS[] = {screen_key::ENTER, screen_key::ESC, 0};
    int key = run_list(list, draw_command_line, EXITS);
    restore_area();
    return key == screen_key::ENTER ? list.current : -1;
}
} // namespace

void redefine_keys() {
    KeyTable table;
    // The table is read whole because F10 writes it back whole.
    read_block(KEYS_OFFSET, &table, sizeof table);
    make_key_descriptions(keys);
    // This also overwrites functions chosen on an earlier visit that was left without F10. It
    // needs the key_index of each description.
    for (KeyDescription& key : keys)
        key.function = table.function[key.key_index];

    ListWindow list = key_list();
    // A failed save does not stop the screen; only the restore at the end is skipped.
    bool saved = save_area(list.box_col, list.box_row, list.box_width, list.box_height);
    draw_frame(list, KEY_BOX_TEXTS, KEY_BOX_SEPARATORS);
    set_cursor(HIDDEN_CURSOR, HIDDEN_CURSOR);

    static constexpr int EXITS[] = {screen_key::F3,
                                    screen_key::F5,
                                    screen_key::F7,
                                    screen_key::F8,
                                    screen_key::F10,
                                    screen_key::ESC,
                                    0};
    int key;
    // The list keeps its position from one pass to the next, so the bar is still on the same key
    // after F5, F7 or F8.
    while ((key = run_list(list, draw_key_line, EXITS)) != screen_key::F3 &&
           key != screen_key::ESC && key != screen_key::F10) {
        if (key == screen_key::F5) {
            int chosen = choose_command(list);
            if (chosen >= 0) {
                KeyDescription& described = keys[list.current];
                // The mark is set even when the function chosen is the one the key already had.
                described.text[0] = CHANGED_MARK;
                described.function = static_cast<uint8_t>(chosen);
            }
        } else if (key == screen_key::F7) {
            print_keys_to_file(keys);
        } else if (key == screen_key::F8) {
            print_keys_to_printer(keys);
        }
        // A long file name's echo may have scrolled the screen: the box is drawn again.
        draw_frame(list, KEY_BOX_TEXTS, KEY_BOX_SEPARATORS);
        set_cursor(HIDDEN_CURSOR, HIDDEN_CURSOR);
    }
    if (saved)
        restore_area();
    if (key == screen_key::F10) {
        // Keys without a description keep their entries.
        for (const KeyDescription& described : keys)
            table.function[described.key_index] = described.function;
        // The block must be written before commit_screen, which commits the blocks written so far
        // and reports a failure.
        write_block(KEYS_OFFSET, &table, sizeof table);
        commit_screen();
    }
    clear_screen();
}
