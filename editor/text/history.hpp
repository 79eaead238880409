// The history of each file's text: the steps Undo takes back and Redo does again.
//
// The model's primitives report each change before or after they make it; the shell brackets
// every command, and the changes one command makes to a file are one step of that file (a
// command that changes two files makes one step in each, undone and redone together). Edits in
// the line buffer reach the model when the line is stored: they join the step of the command
// that first edited the buffer, and a run of typed characters is one step with its word wrap.
//
// A step keeps only what changed: the old text block of each stored line (taken over, not
// copied), the lines taken out (kept, not freed, while a step may put them back), the order of
// sorted lines. The history owns those blocks and frees them when its steps go.
#pragma once

#include "editor/state/records.hpp"

#include <cstddef>
#include <cstdint>

// The shell calls these around each command; nested commands (macro playback, synced windows)
// belong to the outermost one.
void history_command_begin(WindowInfo* window, int16_t function);
void history_command_end();

// Hooks of the model. Each does nothing for a file whose history is not being kept (it is
// still being loaded, or a step is being replayed).
//
// The text of line is about to be replaced by new_text: true when the history took the old
// block, which the caller must then not free (it keeps no record when nothing changes).
bool history_take_text(FileInfo* file, LineNode* line, const char* new_text, int new_length);
// True when a store into line must give it a new block, so that the old one can be kept.
bool history_wants_text(const FileInfo* file);
// The text of line is about to change in place: the history keeps a copy.
void history_copy_text(FileInfo* file, LineNode* line);
// The continuation flag or dirty mark of line is about to change.
void history_line_flags(FileInfo* file, LineNode* line);
// first..last (a chain in list order) was just linked into file.
void history_linked(FileInfo* file, LineNode* first, LineNode* last);
// first..last is about to be taken out of file.
void history_unlinking(FileInfo* file, LineNode* first, LineNode* last);
// The count lines after before (from the start when null) are about to be sorted, and have
// been: the texts the sort moved between lines go back to their lines, which move instead.
void history_reordering(FileInfo* file, LineNode* before, int32_t count);
void history_reordered(FileInfo* file, LineNode* before, int32_t count);
// The count lines from first, taken out of their file in this command, are to be freed: true
// when the history keeps them instead.
bool history_retire(LineNode* first, int32_t count);
// A change of file cannot be recorded: its history ends here (the change goes on).
void history_end_here(FileInfo* file);
// file is being closed: its history goes, and every step of another file tied to one of its.
void history_forget(FileInfo* file);

enum class HistoryMove : int16_t { MOVED, NOTHING, OTHER_FILE_FIRST };
// Takes back the newest step of window's file (and its partners), or does the next undone one
// again; the cursor goes back to where the step left it.
HistoryMove history_undo(WindowInfo* window);
HistoryMove history_redo(WindowInfo* window);

// Steps kept for file that can be undone and redone (for tests).
size_t history_undo_steps(const FileInfo* file);
size_t history_redo_steps(const FileInfo* file);
// True once file's history was cut for memory.
bool history_cut(const FileInfo* file);
// The bytes the history holds, over all files.
size_t history_bytes();
// The name of a file whose history was cut for memory since the last call, or null; each
// file's first cut only.
const char* history_cut_notice();
// The most the history may hold: set from the memory budget on first use; tests set it.
void history_set_limit(size_t bytes);
