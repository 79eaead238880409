// The live configuration area of this executable.
#include "editor/state/configuration.hpp"

#include "common/shipped_configuration.hpp"

// Holds the one configuration area, ready before any start-up code runs, and binds short names to
// four blocks.
constinit ConfigurationArea configuration = shipped_configuration();

ModeSettings& mode_settings = configuration.modes;
KeyTable& key_table = configuration.keys;
TwoKeyTable& two_key_table = configuration.two_keys;
MacroBuffer& macro_buffer = configuration.macros;
