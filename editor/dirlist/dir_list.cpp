// DirList: pick a file from a listing of a directory or pattern and open it.
#include "editor/dirlist/dir_list.hpp"

#include "editor/dirlist/browse.hpp"
#include "editor/files/open_file.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

int16_t DirList(WindowInfo* window) {
    if (window != nullptr && write_back(window) != 0)
        return -1;
    int row = message_row(window);
    char name[NAME_SIZE] = "";
    if (int16_t result = read_line("Search path or pattern : ", row, name, sizeof name,
                                   color(ColorEntry::MessageLine));
        result != 0)
        return result;
    char directory[NAME_SIZE];
    if (check_path(name, sizeof name, directory, sizeof directory) != 0) {
        // After a device fault answered with Quit nothing more is said.
        if (critical_error.failed != -1)
            warning(row, "Invalid path or file name");
        return 0;
    }
    if (int16_t result = browse(name, sizeof name, directory, window); result != 0)
        return result;
    bool binary = is_program(name);
    open_file(name, window != nullptr ? FURTHER_WINDOW : FIRST_WINDOW,
              binary ? BINARY_MODE : TEXT_MODE, binary ? editor_status.record_length : 0);
    return 0;
}
