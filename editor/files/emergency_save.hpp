// Emergency copies: on SIGHUP, SIGTERM or an abort every modified file is written beside itself.
#pragma once

#include <cstdio>

// Writes every modified file beside itself as NAME.save (NAME.save.1, .2, ... when that is
// taken), or, where it cannot be written there, into the private state directory, else into a
// private folder of $TMPDIR (for a user with no home folder); called on SIGHUP and SIGTERM and
// by an abort. The originals are never written.
void emergency_save();
// One line per modified file: where its copy went, or that none could be written; first, a
// file that an abort left written in part. For after the terminal was given back; names are
// printed with control bytes escaped.
void report_emergency_copies(FILE* out);
