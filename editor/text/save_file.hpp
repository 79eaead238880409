// Saving files, backups, file attributes and quitting.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;
struct WindowInfo;

// kind 0: lines from_line..to_line of file; 1 box, 2 line, 3 stream: the marked block.
// Replacing a file never loses it: the old file stays whole until the new one is complete.
// The line buffer is left as it is.
int16_t write_lines(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                    int32_t to_line, int16_t kind);
// The same, taking the text of `buffered` from the line buffer when it holds that line.
int16_t write_lines_from(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                         int32_t to_line, int16_t kind, const LineNode* buffered);
int16_t save_to_name(WindowInfo* window, const char* name);
int16_t make_backup(WindowInfo* window);
void make_backup_name(FileInfo* file);
int16_t confirm_read_only(const char* name, int row);
// Writes every modified file beside itself as NAME.save; called on SIGHUP and SIGTERM.
void emergency_save();

int16_t File(WindowInfo* window);
int16_t Save(WindowInfo* window);
int16_t SaveAs(WindowInfo* window);
int16_t SetFileAttributes(WindowInfo* window);
int16_t Quit(WindowInfo* window);
