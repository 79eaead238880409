// Tab expansion and compression of lines, and conversion between columns and indexes.
#pragma once

#include <cstdint>

struct TextSpan {
    const char* text;
    int16_t length;
};

struct FileInfo;

// Columns count cells in a UTF-8 file (editor/text/characters.hpp): every function here
// measures the text as the current file's, or as the file a MeasuredFile names while it lives.
class MeasuredFile {
public:
    explicit MeasuredFile(const FileInfo* file);
    ~MeasuredFile();
    MeasuredFile(const MeasuredFile&) = delete;
    MeasuredFile& operator=(const MeasuredFile&) = delete;

private:
    const FileInfo* m_previous;
};

// With InflateTabs off all but compress_tabs return their input unchanged (and the
// conversions count cells, one a byte but in UTF-8 text). Results in
// expand_buffer stay valid until the next expansion or compression.

TextSpan expanded_copy(const char* text, int length);
// Expands a line for painting into expand_buffer (with the end-of-line mark when it is shown);
// returns the expanded length.
int16_t expand_tabs(const char* text, int length);
TextSpan compress_tabs(const char* text, int length);
// For the block tab commands, whatever InflateTabs says: compress_tabs for the indentation
// only, and every tab expanded to PTabSize stops (false, with a cut expansion, when that
// would pass the longest line).
TextSpan compress_indent(const char* text, int length);
bool expand_every_tab(const char* text, int length, TextSpan& expanded);
void expand_line_buffer();
void compress_line_buffer();
// The screen column of the character at index (just after it when it is a tab). The index
// must lie inside the text; the form with the length takes any index, counting one column
// for each index past the end.
int16_t column_of_index(const char* text, int index);
int16_t column_of_index(const char* text, int length, int index);
// The index of the character that covers a screen column; the length past the end.
int16_t index_of_column(const char* text, int length, int column);
