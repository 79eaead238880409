// Menu choice 5: the macro file installer.
#include "config/macro_installer.hpp"

#include "common/configuration_area.hpp"
#include "common/macro_file.hpp"
#include "config/executable_image.hpp"
#include "config/installer_menu.hpp"

#include <cstdint>

namespace {
// Replaces the macro buffer in the opened executable with one read from a macro file. The file is
// read and closed first, then checked by read_macro_file, and the block is written only when that
// accepts it.
constexpr TextItem TEXTS[] = {
    {1, 0, "This utility reads an existing macro file.  The file must exist"},
    {2, 0, "before running this utility.  If you create a few favorite macros"},
    {3, 0, "in kwe and save them to a file, you may use this utility to store"},
    {4, 0, "them in kwe.exe, so that those macros will be available each time"},
    {5, 0, "you use kwe."},
    {10, 20, "1. Install a macro file."},
    {12, 20, "2. Exit"},
    {0, 0, nullptr},
};
} // namespace

void install_macro_file() {
    std::FILE* file =
        ask_install_file(TEXTS, "Enter file name that contains the macro definitions :",
                         "Cannot open macro file.  Press any key to contine.");
    // There is no stream to close here, and no block has been touched.
    if (file == nullptr)
        return;
    // One byte more than a macro file holds tells a longer file from a whole one.
    static uint8_t bytes[MACRO_FILE_SIZE + 1];
    std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
    // The error flag must be read before fclose, after which the stream can no longer be asked.
    bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    static MacroBuffer buffer;
    // The buffer starts as the stored block. A refusal may leave this copy half changed, but the
    // copy is then not written back.
    read_block(MACROS_OFFSET, &buffer, sizeof buffer);
    if (read_error || !read_macro_file(bytes, size, buffer)) {
        install_refused("Not a kwe macro file.  Press any key to continue.");
        return;
    }
    write_block(MACROS_OFFSET, &buffer, sizeof buffer);
    install_done("New macros successfully installed.  Press any key to continue.");
}
