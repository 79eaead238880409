// Keys for in-process tests: a headless console that hands out the keys of a script.
#pragma once

#include <string>

// Replaces the console with one holding these keys (macro-text notation). When they run
// out the process ends, so give a test more keys than it can use.
void feed_keys(const std::string& script);
