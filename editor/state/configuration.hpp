// The live configuration area of this executable and names for its blocks.
#pragma once

#include "common/configuration_area.hpp"

// Mutable initialised data: the bytes sit in the executable file and are used in place.
extern ConfigurationArea configuration;

extern ModeSettings& mode_settings;
extern KeyTable& key_table;
extern TwoKeyTable& two_key_table;
extern MacroBuffer& macro_buffer;
