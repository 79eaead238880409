// The shared records of the text model: lines, markers, files and windows.
#pragma once

#include "platform/far_memory.hpp"
#include "platform/file_attributes.hpp"
#include "platform/screen.hpp"

#include <cstddef>
#include <cstdint>

// Room for a file name with its path. The original fields held 80 characters (a DOS limit);
// a path cut short would save to the wrong file, so the name fields hold any path Linux allows.
constexpr int NAME_SIZE = 4096;

// One line of text, or a sentinel (length -1). Lines hold no terminator.
//
// A file of a million lines has a million of these, so a node is packed into one far-memory
// record of 16 bytes: the text's address with the length and the two flags above it (user
// addresses stay below 2^48 on Linux), and the links as record numbers.
struct LineNode {
    char* text() const { return reinterpret_cast<char*>(m_text & ADDRESS_MASK); }
    int16_t length() const {
        return static_cast<int16_t>(((m_text >> LENGTH_SHIFT) & LENGTH_MASK) - 1);
    }
    // 1 when changed since the file was loaded or last saved
    int16_t dirty() const { return (m_text & DIRTY_BIT) != 0 ? 1 : 0; }
    // 1 when the loader cut a longer file line here: the next line goes on the same file line,
    // so no line end is written after this one.
    int16_t no_line_end() const { return (m_text & NO_LINE_END_BIT) != 0 ? 1 : 0; }
    LineNode* next() const {
        return static_cast<LineNode*>(far_record(m_next));
    } // null after the end-of-file sentinel
    LineNode* prev() const {
        return static_cast<LineNode*>(far_record(m_prev));
    } // null before the first

    void set_text(char* text) {
        m_text = (m_text & ~ADDRESS_MASK) | reinterpret_cast<uintptr_t>(text);
        far_record_points_to(this, text);
    }
    void set_length(int length) {
        m_text = (m_text & ~(LENGTH_MASK << LENGTH_SHIFT)) |
                 ((static_cast<uint64_t>(length + 1) & LENGTH_MASK) << LENGTH_SHIFT);
    }
    void set_dirty(int dirty) { m_text = dirty != 0 ? m_text | DIRTY_BIT : m_text & ~DIRTY_BIT; }
    void set_no_line_end(int cut) {
        m_text = cut != 0 ? m_text | NO_LINE_END_BIT : m_text & ~NO_LINE_END_BIT;
    }
    // All of a line as a loader makes it, in one store: its text, length and cut, not dirty.
    void set_loaded(char* text, int length, int cut) {
        m_text = reinterpret_cast<uintptr_t>(text) |
                 (static_cast<uint64_t>(length + 1) & LENGTH_MASK) << LENGTH_SHIFT |
                 (cut != 0 ? NO_LINE_END_BIT : 0);
        far_record_points_to(this, text);
    }
    void set_next(LineNode* next) { m_next = far_record_number(next); }
    void set_prev(LineNode* prev) { m_prev = far_record_number(prev); }

private:
    static constexpr int LENGTH_SHIFT = 48;
    static constexpr uint64_t ADDRESS_MASK = (uint64_t{1} << LENGTH_SHIFT) - 1;
    static constexpr uint64_t LENGTH_MASK = 0x1fff; // length + 1: up to 8190 characters
    static constexpr uint64_t DIRTY_BIT = uint64_t{1} << 61;
    static constexpr uint64_t NO_LINE_END_BIT = uint64_t{1} << 62;

    uint64_t m_text = 0;
    RecordNumber m_next = 0;
    RecordNumber m_prev = 0;
};
static_assert(sizeof(LineNode) == RECORD_SIZE);
static_assert(sizeof(uintptr_t) == 8, "the packed line node needs 64-bit addresses");

inline bool is_sentinel(const LineNode* node) {
    return node->length() == -1;
}

struct Marker {
    int32_t line_number;
    int16_t line_col;
    int16_t cursor_col;
    int16_t first_col;
    int16_t set; // 1 once set
};

// display_state values: what the next screen update repaints.
enum DisplayState : int16_t {
    REPAINT_NONE = 0,
    REPAINT_CURRENT = 1, // the current window
    REPAINT_OTHERS = 2,  // the other windows on this file
    REPAINT_ALL = 3,     // every window on this file
};

// backed_up values. After a failed backup the file has none until it is closed, and its
// editing and saving go on without.
enum BackupState : int16_t { BACKUP_DUE = 0, BACKUP_DONE = 1, BACKUP_FAILED = 2 };

// eol_mode values.
enum EolMode : int16_t {
    EOL_CRLF = 2,
    EOL_LF = 3,
    EOL_BINARY = 4, // fixed-length records, no line ends
};

// Block kinds.
enum BlockType : int16_t { NO_BLOCK = 0, BOX = 1, LINE = 2, STREAM = 3 };

// One open file. Created zero-filled; owns its LineNodes, their texts and its undo entries.
struct FileInfo {
    LineNode* first_line;  // the sentinel itself when the file has no line
    LineNode* last_line;   // the end-of-file sentinel; never changes while the file is open
    LineNode* undo_top;    // newest undo entry, or undo_bottom when empty
    LineNode* undo_bottom; // undo sentinel
    int16_t undo_count;
    Marker marker[3];
    int32_t line_count; // real lines, sentinel excluded
    // Bytes of all lines' texts: kept by append_line, unlink_line and store_line, so that the
    // offset of a line near the end is found from the end.
    int64_t byte_count;
    int16_t modified;
    int16_t display_state;
    int16_t new_file;
    int16_t backed_up; // BACKUP_DUE, BACKUP_DONE (or not wanted), BACKUP_FAILED
    int16_t eol_mode;
    char file_name[NAME_SIZE];
    char backup_name[NAME_SIZE];
    int16_t block_type;
    LineNode* block_start;
    LineNode* block_end;
    int16_t block_begin_col;
    int32_t block_begin_line;
    int16_t block_end_col;
    int32_t block_end_line;
    int16_t file_number;
    int16_t window_count;
    int16_t next_letter;
    int16_t attributes; // read-only 1, hidden 2, system 4, archive 20h
    // 1 after a load cut short by memory: the text of file_name from unloaded_offset on was
    // not loaded. Saves of the whole file append it from there, so that it is not lost.
    int16_t loaded_in_part;
    int64_t unloaded_offset;
    // file_name as it was when loaded or last saved: another program changed it when its
    // stamp differs.
    FileStamp disk_stamp;
    FileInfo* next;
    FileInfo* prev;
};

// One window: a header row, an optional ruler row, text rows.
struct WindowInfo {
    FileInfo* file;
    LineNode* current_line; // may be the end-of-file sentinel
    int16_t cursor_col;     // screen column of the cursor
    int16_t line_col;       // column in the line, 0-based, at most 1039
    int16_t first_col;      // line column shown in the first screen column
    int16_t cursor_row;
    int32_t line_number; // 1-based
    int64_t line_offset; // bytes of the lines above current_line; 64-bit for files over 2 GB
    int16_t top_row;     // first row below the header
    int16_t bottom_row;  // last text row
    int16_t vertical;
    int16_t start_col;
    int16_t end_col;
    int16_t page_lines;
    int16_t visible;
    int16_t letter;
    int16_t ruler; // 1 when a ruler is shown on row top_row
    char ruler_line[Screen::MAX_COLUMNS + 2];
    WindowInfo* next;
    WindowInfo* prev;
};

inline int first_text_row(const WindowInfo* window) {
    return window->top_row + window->ruler;
}

// How a file is opened: in the first window of all or another one; as text or as records.
enum OpenKind : int16_t { FURTHER_WINDOW = 1, FIRST_WINDOW = 3 };
enum OpenMode : int16_t { BINARY_MODE = 4, TEXT_MODE = 5 };
