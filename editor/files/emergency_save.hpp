// Emergency copies: on SIGHUP or SIGTERM every modified file is written beside itself.
#pragma once

#include <cstdint>

// Writes every modified file beside itself as NAME.save; called on SIGHUP and SIGTERM.
void emergency_save();
