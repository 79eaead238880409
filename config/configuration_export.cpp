// kwecfg --export: the settings of a kwe executable written as a configuration file.
#include "config/configuration_export.hpp"

#include "common/printable.hpp"
#include "common/shipped_configuration.hpp"
#include "config/area_finder.hpp"
#include "platform/file_attributes.hpp"
#include "platform/file_reader.hpp"
#include "platform/file_writer.hpp"
#include "settings/config_writer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {
// Turns the settings held inside an executable into configuration text. read_executable loads the
// file, finds the configuration area in its bytes and fills the blocks; export_configuration then
// hands them to write_configuration along with the shipped settings and saves the resulting text.
// Each failure goes through fail, which prints one line and hands back the status it was given, so
// a step is reported and ended in a single return.
int fail(const char* name, const char* text, int status) {
    std::fprintf(stderr, "kwecfg: %s: %s\n", printable(name).c_str(), text);
    return status;
}

// The six blocks of the executable, read and never written. 0, or the exit status.
int read_executable(const char* executable, ConfigBlocks& blocks) {
    struct stat st;
    if (::stat(executable, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? fail(executable, "File not found.", 1)
                   : fail(executable, "Cannot open executable file.", 2);
    // Tested before the open, because opening a FIFO could wait for a writer and st_size gives the
    // content's length only for a regular file.
    if (!S_ISREG(st.st_mode))
        return fail(executable, "Cannot open executable file.", 2);
    // The bound comes before the vector is sized, so an oversized file costs no memory.
    if (static_cast<std::size_t>(st.st_size) > MAX_EXECUTABLE_SIZE)
        return fail(executable, "Not a kwe executable file.", 2);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    FileReader file;
    if (file.open(executable) != 0 || file.read(reinterpret_cast<char*>(bytes.data()),
                                                bytes.size()) != static_cast<long>(bytes.size()))
        return fail(executable, "Cannot open executable file.", 2);
    long base = find_area(bytes.data(), bytes.size());
    if (base < 0)
        return fail(executable, "Not a kwe executable file.", 2);
    static ConfigurationArea area;
    // Copied rather than pointed into: base may be any byte offset, which need not suit the
    // alignment of ConfigurationArea.
    std::memcpy(&area, bytes.data() + base, sizeof area);
    copy_blocks_from(area, blocks);
    return 0;
}

const char* write_error_text(int16_t error) {
    switch (error) {
    case DOS_FILE_NOT_FOUND:
    case DOS_PATH_NOT_FOUND:
        return "cannot write the configuration file: no such directory";
    case DOS_ACCESS_DENIED:
        return "cannot write the configuration file: permission denied";
    // DOS_WRITE_FAULT, which export_configuration sets for a failed write, ends up here.
    default:
        return "cannot write the configuration file";
    }
}
} // namespace

int export_configuration(const char* path, const char* executable) {
    static ConfigBlocks blocks;
    if (int status = read_executable(executable, blocks); status != 0)
        return status;
    // Must precede writer.open, or the text would take the executable's place.
    if (same_file(path, executable))
        return fail(path, "is the executable itself: nothing written", 2);
    static constexpr ConfigBlocks SHIPPED = blocks_of(shipped_configuration());
    ConfigFile file = write_configuration(blocks, SHIPPED);

    FileWriter writer;
    int16_t error = writer.open(path, false);
    if (error == 0 && !writer.write(file.text.data(), file.text.size()))
        error = DOS_WRITE_FAULT;
    // Commit only after a complete write; a failed open or write is abandoned and keeps its own
    // error code.
    if (error == 0)
        error = writer.commit();
    else
        writer.abandon();
    if (error != 0)
        return fail(path, write_error_text(error), 2);
    // Reached only after the commit; settings left out are named, but the status stays 0.
    for (const std::string& lost : file.lost)
        std::fprintf(stderr, "kwecfg: %s: a configuration file cannot say %s; left out\n",
                     printable(path).c_str(), lost.c_str());
    return 0;
}
