// Emergency copies: on SIGHUP, SIGTERM or an abort every modified file is written beside itself.
#include "editor/files/emergency_save.hpp"

#include "common/printable.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/spare_copy.hpp"
#include "platform/files.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr char UNNAMED[] = "kwe"; // for a file that has no name yet

struct Written {
    std::string file;
    std::string copy; // empty: no copy could be written
};
std::vector<Written> written;

bool buffer_differs() {
    const EditorStatus& es = editor_status;
    const LineNode* node = es.buffer_node;
    int length = node->text() == nullptr ? 0 : node->length();
    return length != es.buffer_length ||
           (length > 0 && std::memcmp(node->text(), es.line_buffer, length) != 0);
}
} // namespace

// Shows nothing and asks nothing: the terminal is going away. The line being edited is
// taken from the line buffer.
void emergency_save() {
    EditorStatus& es = editor_status;
    written.clear();
    for (FileInfo* file = es.file_list; file != nullptr; file = file->next) {
        bool editing = es.buffer_loaded == 1 && es.current_window != nullptr &&
                       es.current_window->file == file && buffer_differs();
        if (!file->modified && !editing)
            continue;
        bool named = file->file_name[0] != '\0';
        const char* name = named ? file->file_name : UNNAMED;
        CopyTarget copy{named ? file->file_name : nullptr, false, true,
                        editing ? es.buffer_node : nullptr};
        critical_error.failed = 0;
        std::string where = write_spare_copy(name, file, copy, "");
        written.push_back({name, where});
    }
}

void report_emergency_copies(FILE* out) {
    if (left_damaged()[0] != '\0')
        std::fprintf(out, "kwe: '%s' is damaged: the save into it failed part way\n",
                     printable(left_damaged()).c_str());
    for (const Written& w : written) {
        if (w.copy.empty())
            std::fprintf(out, "kwe: no emergency copy of '%s' could be written\n",
                         printable(w.file).c_str());
        else
            std::fprintf(out, "kwe: emergency copy of '%s' written to '%s'\n",
                         printable(w.file).c_str(), printable(w.copy).c_str());
    }
}
