// The shipped contents of the configuration area. (Provisional: modes and colours only.)
#pragma once

#include "common/configuration_area.hpp"

constexpr ConfigurationArea shipped_configuration() {
    ConfigurationArea area{};
    area.modes = {{'$', ' ', 'm', 'o', 'd', 'e', 's', 0}, 0, 0, 1, 0, 1, 1, 8, 8, 1, 0, 1, 0, 0,
                  7154, 0, 1, 1, 0, 0, 0, 0, 71, 0, 0, 200, 1, 1, 5, 1};
    const int16_t mono[COLOR_COUNT] = {0x70, 0x07, 0x01, 0x70, 0x70, 0x0F, 0x07,
                                       0x07, 0x0F, 0x0F, 0x0F, 0x70, 0x70, 0x07};
    const int16_t colour[COLOR_COUNT] = {0x40, 0x07, 0x0F, 0x40, 0x70, 0x0C, 0x70,
                                         0x4E, 0x03, 0x03, 0x04, 0x0C, 0x7F, 0x00};
    for (int i = 0; i < COLOR_COUNT; ++i) {
        area.colors.sets[0][i] = mono[i];
        area.colors.sets[1][i] = colour[i];
    }
    for (int i = 0; i < 256; ++i)
        area.macros.first_stroke[i] = NO_MACRO;
    for (auto& s : area.macros.stroke)
        s = {257, NO_MACRO};
    const char eof[] = "<=======   End of File   =======>";
    for (unsigned i = 0; i < sizeof eof; ++i)
        area.gap_after_two_keys[i] = static_cast<uint8_t>(eof[i]);
    area.keys.function[2] = 63;  // esc AbortCommand
    area.keys.function[6] = 2;   // enter Rturn
    area.keys.function[59] = 1;  // f1 Help
    area.keys.function[61] = 131; // f3 Quit
    return area;
}
