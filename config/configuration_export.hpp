// kwecfg --export: the settings of a kwe executable written as a configuration file.
#pragma once

// Writes the executable's six blocks to path as a configuration file, through the safe
// writer and without a question; the executable is only read. What the language cannot say
// is named on standard error. Returns the exit status: 0 written, 1 the executable not found,
// 2 it could not be read or is no kwe executable, or the file could not be written.
int export_configuration(const char* path, const char* executable);
