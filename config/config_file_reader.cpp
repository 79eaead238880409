// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#include "config/config_file_reader.hpp"

#include "platform/video.hpp"

void read_configuration_file() {
    clear_screen();
}
