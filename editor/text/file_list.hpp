// The file list: closing an open file and freeing everything it owns.
#pragma once

struct FileInfo;

// Frees the file's LineNodes with their texts, its undo entries and the FileInfo itself. The
// file must not be in the file list (never linked, or unlinked first).
void free_file(FileInfo* file);

// Closes a file of the file list: drops the marked block when it is in this file, renumbers the
// files after it, unlinks and frees it, and counts it off EditorStatus file_count.
void close_file(FileInfo* file);
// The same for the editor's last file when the editor ends, without the frees: the system takes
// the memory back whole at exit, in a moment, where freeing a big file's lines takes long.
// A sanitized build frees it all the same, for the leak checker.
void close_file_as_editor_ends(FileInfo* file);
