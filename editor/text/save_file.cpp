// Saving files, backups, file attributes and quitting.
#include "editor/text/save_file.hpp"

// Not built yet: placeholders so that the editor links.

int16_t write_lines(const char*, int16_t, FileInfo*, int32_t, int32_t, int16_t) { return 0; }
int16_t save_to_name(WindowInfo*, const char*) { return 0; }
int16_t make_backup(WindowInfo*) { return 0; }
void make_backup_name(FileInfo*) {}
int16_t confirm_read_only(const char*, int) { return 0; }
void emergency_save() {}
int16_t File(WindowInfo*) { return 0; }
int16_t Save(WindowInfo*) { return 0; }
int16_t SaveAs(WindowInfo*) { return 0; }
int16_t SetFileAttributes(WindowInfo*) { return 0; }
int16_t Quit(WindowInfo*) { return 0; }
