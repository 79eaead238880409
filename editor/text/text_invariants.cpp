// The invariants of the text model, checked after every step of the randomized tests.
#include "editor/text/text_invariants.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <cstdint>

namespace {
// Stores the message and returns false, so that a check can end with it in one statement. A null
// file stands for a problem that belongs to no single file; the message then starts with the
// colon.
bool fail(std::string& problem, const FileInfo* file, const std::string& what) {
    problem = std::string(file == nullptr ? "" : file->file_name) + ": " + what;
    return false;
}

// Checks the two ends first, then walks the links, and compares the totals last, because the sums
// mean something only once the walk has reached last_line.
bool check_lines(const FileInfo* file, std::string& problem) {
    const LineNode* last = file->last_line;
    if (file->first_line == nullptr || last == nullptr)
        return fail(problem, file, "no line list");
    if (!is_sentinel(last) || last->next() != nullptr || last->text() != nullptr)
        return fail(problem, file, "last_line is not a sentinel at the end");
    if (file->first_line->prev() != nullptr)
        return fail(problem, file, "first_line has a previous node");
    int64_t count = 0;
    const LineNode* node = file->first_line;
    // The walk is bounded by line_count, so that a cycle cannot hang the check.
    for (; node != last; node = node->next()) {
        // Null is tested before anything reads the node. The bound lets one line too many through:
        // with line_count 3 a list of 4 lines still reaches last_line and is reported by the count
        // comparison below, while a fifth node stops the walk here.
        if (node == nullptr || count > file->line_count)
            return fail(problem, file, "the list does not end at last_line after line_count lines");
        ++count;
        if (is_sentinel(node))
            return fail(problem, file, "a sentinel at line " + std::to_string(count));
        if (node->length() < 0 || node->length() > display_info.max_line_length)
            return fail(problem, file,
                        "line " + std::to_string(count) + " has length " +
                            std::to_string(node->length()));
        // An empty line may have a null text, as a node fresh from new_line_node has.
        if (node->length() > 0 && node->text() == nullptr)
            return fail(problem, file, "line " + std::to_string(count) + " has no text");
        // For the last real line the next node is the sentinel, so this also proves the sentinel's
        // link back. In a file without lines the loop does not run, and first_line is the sentinel
        // whose previous link was tested above.
        if (node->next() == nullptr || node->next()->prev() != node)
            return fail(problem, file, "line " + std::to_string(count) + " is badly linked");
    }
    // This second walk needs no bound or null test, since the first one proved that the list ends
    // at last_line. It adds up the stored node lengths, without line ends, which is how the
    // linking functions and take_line_text keep byte_count; an edit still in the line buffer is
    // not part of it.
    int64_t bytes = 0;
    for (const LineNode* n = file->first_line; n != last; n = n->next())
        bytes += n->length();
    if (bytes != file->byte_count)
        return fail(problem, file,
                    "byte_count " + std::to_string(file->byte_count) + ", " +
                        std::to_string(bytes) + " bytes in the lines");
    if (count != file->line_count)
        return fail(problem, file,
                    "line_count " + std::to_string(file->line_count) + ", " +
                        std::to_string(count) + " lines in the list");
    return true;
}

// The same scheme as check_lines for the stack from undo_top down to its sentinel. The entries
// carry no byte total, and their length is not compared with the maximum.
bool check_undo(const FileInfo* file, std::string& problem) {
    const LineNode* bottom = file->undo_bottom;
    if (bottom == nullptr || file->undo_top == nullptr || !is_sentinel(bottom) ||
        bottom->next() != nullptr)
        return fail(problem, file, "the undo stack has no sentinel at its bottom");
    if (file->undo_top->prev() != nullptr)
        return fail(problem, file, "undo_top has a previous entry");
    int count = 0;
    for (const LineNode* entry = file->undo_top; entry != bottom; entry = entry->next()) {
        // The order of the tests matters: a null entry must be caught before is_sentinel reads it.
        // A sentinel found here is a second one, as the loop ends at the real bottom.
        if (entry == nullptr || count > file->undo_count || is_sentinel(entry))
            return fail(problem, file, "the undo stack does not end at undo_bottom");
        if (entry->length() < 0 || (entry->length() > 0 && entry->text() == nullptr))
            return fail(problem, file, "a broken undo entry");
        if (entry->next() == nullptr || entry->next()->prev() != entry)
            return fail(problem, file, "the undo stack is badly linked");
        ++count;
    }
    if (count != file->undo_count)
        return fail(problem, file,
                    "undo_count " + std::to_string(file->undo_count) + ", " +
                        std::to_string(count) + " entries");
    // The limit is compared only when it is positive: with UndoDepth 0 push_undo adds a first
    // entry and then keeps replacing it, so the count stays at 1.
    if (mode_settings.UndoDepth > 0 && count > mode_settings.UndoDepth)
        return fail(problem, file, "more undo entries than UndoDepth");
    return true;
}

// Compares addresses only and walks to the null after the sentinel, so it needs a list that
// check_lines has found to end.
bool holds_node(const FileInfo* file, const LineNode* wanted) {
    for (const LineNode* node = file->first_line; node != nullptr; node = node->next())
        if (node == wanted)
            return true;
    return false;
}

bool check_line_buffer(std::string& problem) {
    const EditorStatus& es = editor_status;
    // An unloaded buffer may keep an old buffer_node, as free_list clears only buffer_loaded, so
    // the other fields are not looked at.
    if (es.buffer_loaded == 0)
        return true;
    if (es.buffer_loaded != 1)
        return fail(problem, nullptr, "buffer_loaded is " + std::to_string(es.buffer_loaded));
    if (es.buffer_length < 0 || es.buffer_length > display_info.max_line_length)
        return fail(problem, nullptr,
                    "the line buffer holds " + std::to_string(es.buffer_length) + " characters");
    const WindowInfo* window = es.current_window;
    if (es.buffer_node == nullptr || is_sentinel(es.buffer_node))
        return fail(problem, nullptr, "the line buffer is loaded without a line");
    // Comparing with current_line is not enough: the window and the buffer could both point to the
    // same node after it was taken out of the file, so the node must also be found in the list.
    if (window == nullptr || window->current_line != es.buffer_node ||
        !holds_node(window->file, es.buffer_node))
        return fail(problem, nullptr, "the line buffer holds another line than the cursor's");
    return true;
}
} // namespace

// The line buffer comes last because its check walks a file's list, which must be known to be well
// linked. The first failure ends the check, so problem describes that one only.
bool check_text_invariants(std::string& problem) {
    const EditorStatus& es = editor_status;
    int files = 0;
    for (const FileInfo* file = es.file_list; file != nullptr; file = file->next) {
        if (file->next != nullptr && file->next->prev != file)
            return fail(problem, file, "the file list is badly linked");
        if (!check_lines(file, problem) || !check_undo(file, problem))
            return false;
        ++files;
    }
    if (files != es.file_count)
        return fail(problem, nullptr,
                    "file_count " + std::to_string(es.file_count) + ", " + std::to_string(files) +
                        " files in the list");
    return check_line_buffer(problem);
}
