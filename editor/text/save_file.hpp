// Saving files, backups, file attributes and quitting.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

// kind 0: lines from_line..to_line of file; 1 box, 2 line, 3 stream: the marked block.
int16_t write_lines(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                    int32_t to_line, int16_t kind);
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
