// kwecfg's main menu.
#include "config/main_menu.hpp"

#include "config/color_editor.hpp"
#include "config/config_file_reader.hpp"
#include "config/default_modes.hpp"
#include "config/help_installer.hpp"
#include "config/key_redefinition.hpp"
#include "config/macro_installer.hpp"
#include "platform/plain_key.hpp"
#include "platform/video.hpp"

namespace {
// Shows the menu and runs the chosen operation through a table of function pointers, in a loop
// that ends with choice 7. The menu is drawn anew on each pass because the operations leave a
// cleared screen.
constexpr uint8_t MENU_ATTRIBUTE = 0x07;

constexpr TextItem MENU[] = {
    {5, 25, "1.  Change colors"},
    {7, 25, "2.  Redefine keys"},
    {9, 25, "3.  Install new help screen"},
    {11, 25, "4.  Set default modes"},
    {13, 25, "5.  Install permanent macro file"},
    {15, 25, "6.  Read in a configuration file"},
    {17, 25, "7.  Exit"},
    {20, 20, "Please enter choice: "},
    {0, 0, nullptr},
};
constexpr int CHOICE_ROW = 20;
// The prompt's 21 characters fill columns 20 to 40, so the cursor stands one blank after it.
constexpr int CHOICE_COL = 42;
} // namespace

MenuOperation menu_operations[6] = {
    change_colors,     redefine_keys,      install_help_screen,
    set_default_modes, install_macro_file, read_configuration_file,
};

void draw_main_menu() {
    clear_screen();
    put_text_list(0, 0, MENU, MENU_ATTRIBUTE);
}

void run_main_menu() {
    for (;;) {
        draw_main_menu();
        int key;
        do {
            // The cursor is placed again before each key. Other keys are ignored without a redraw.
            set_cursor(CHOICE_COL, CHOICE_ROW);
            key = read_key();
        } while (key < '1' || key > '7');
        if (key == '7')
            return;
        // Choice 3 gives index 2, install_help_screen. 7 has already returned, so the index stays
        // within 0 to 5.
        MenuOperation operation = menu_operations[key - '1'];
        if (operation != nullptr)
            operation();
    }
}
