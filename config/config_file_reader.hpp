// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#pragma once

// Asks for the file's name, applies it line by line and commits the blocks.
void read_configuration_file();
