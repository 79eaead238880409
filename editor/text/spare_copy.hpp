// Copies of a file's text that the user did not name: an emergency copy, or the whole text of
// a save that left its file damaged. They go beside the file, else into a private folder.
#pragma once

#include "editor/text/write_lines.hpp"

#include <string>

struct FileInfo;

// Writes file's text as the spare copy of `name`: NAME.save beside it (NAME.save.1, .2 ... when
// that is taken, so that an earlier copy, perhaps the only one of an earlier session's work, is
// never replaced), else into the state directory, else into a private folder of $TMPDIR; the
// last two readable by the user alone. `kept`, where not empty, is a complete copy already
// written (a failed save's), which is renamed into place rather than written again; with no
// file (what was kept is not the file's whole text, a block) nothing else is written. Faults
// are asked about, whatever the critical-error flag said before; the flag is left as it was.
// The name written, or empty.
std::string write_spare_copy(const char* name, FileInfo* file, CopyTarget copy, const char* kept);
