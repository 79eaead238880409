// kwecfg's main menu: the six operations and exit.
#pragma once

// A menu operation: works on blocks of exe_file() and leaves a cleared screen behind it.
using MenuOperation = void (*)();

// The operations of choices 1 to 6; a null entry returns to the menu at once.
extern MenuOperation menu_operations[6];

void draw_main_menu();
// Draws the menu and runs the chosen operations until choice 7 is taken.
void run_main_menu();
