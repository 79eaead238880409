// The user's settings file: found, checked and read over the live configuration area at
// start-up, and what --show-config tells of where each setting came from.
#pragma once

#include <cstdio>
#include <string>

struct UserSettings {
    enum class Source {
        USUAL, // $XDG_CONFIG_HOME/kwe/kwe.cfg, else ~/.config/kwe/kwe.cfg, when it exists
        NAMED, // --config=FILE
        NONE,  // --no-config
    };
    Source source = Source::USUAL;
    std::string path; // NAMED
};

// The usual place of the file; empty when neither XDG_CONFIG_HOME nor HOME is an absolute
// path.
std::string usual_settings_path();

// Reads the file over the six blocks of the live configuration area, as kwecfg's menu
// choice 6 reads one into the executable. Call it before the screen starts and before the
// macro keys are bound. Nothing stops the editor: each bad line is reported on standard
// error with the file's name and the line's number (the first 20, then a count of the
// rest) and the good lines hold; a file that cannot be read (not a regular file, not
// readable, not UTF-8, too large or with too long a line) is named in one line and changes
// nothing. A missing file at the usual place is no problem. The messages go to `messages`.
void read_user_settings(const UserSettings& settings, std::FILE* messages = stderr);

// Prints, as configuration lines, every setting that differs from those kwe is shipped
// with, each with where it came from: the executable's configuration area, or the line of
// the user's file that set it.
void show_settings(std::FILE* out);
