// Search-and-seize's look into a candidate file before it is opened: its bytes read into one
// buffer that every candidate reuses and scanned there, so that only a file that holds the
// string is loaded into lines.
#pragma once

struct SearchPattern;

enum class Candidate {
    WITHOUT,     // a regular file that does not hold the string
    WITH,        // a regular file that holds it: open it
    NOT_REGULAR, // a FIFO, a device, a directory: passed over unread
    UNREAD,      // it could not be opened or read, or the break key stopped the reading: opening
                 // it says so
};

// Whether the file `name` holds pattern within one of the text lines its load would make,
// under the current search case, as a UTF-8 or a code-page-437 file would hold it; one that
// folds by characters (a letter beyond ASCII ignoring case) is left to the load's own scan.
// A file of records is only found to be regular (WITH): its loading scans it.
Candidate scan_candidate(const char* name, const SearchPattern& pattern, bool records);
