// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#include "config/config_file_reader.hpp"

#include "config/executable_image.hpp"
#include "platform/file_reader.hpp"
#include "platform/plain_key.hpp"
#include "platform/teletype.hpp"
#include "platform/video.hpp"
#include "settings/config_text.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr char NAME_PROMPT[] = "Enter configuration file name, e.g. kwe.cfg  :";
constexpr int NAME_ROW = 3;
} // namespace

// CONFIG_BLOCK_PLACES gives each block's offset in the area, its offset in ConfigBlocks and its
// size. The copy is made bytewise, so the structs must have exactly the layout of the area.
void read_config_blocks(ConfigBlocks& blocks) {
    for (const BlockPlace& block : CONFIG_BLOCK_PLACES)
        read_block(block.area_offset, reinterpret_cast<char*>(&blocks) + block.copy_offset,
                   block.size);
}

void write_config_blocks(const ConfigBlocks& blocks) {
    for (const BlockPlace& block : CONFIG_BLOCK_PLACES)
        write_block(block.area_offset, reinterpret_cast<const char*>(&blocks) + block.copy_offset,
                    block.size);
}

// Writes each line feed as CR LF: "a\nb" goes out as "a", CR LF, "b". The text needs no
// terminating NUL, and nothing is added after a last line without a line feed.
void print_to_teletype(const char* text, std::size_t length) {
    const char* end = text + length;
    while (text < end) {
        const char* line_feed = std::find(text, end, '\n');
        teletype_write(text, static_cast<std::size_t>(line_feed - text));
        if (line_feed == end)
            break;
        teletype_write("\r\n", 2);
        text = line_feed + 1;
    }
}

void read_configuration_file() {
    clear_screen();
    set_cursor(0, NAME_ROW);
    teletype_print(NAME_PROMPT);
    char name[4096];
    if (teletype_read_line(name, sizeof name) == 0)
        return;

    struct stat st;
    // Other stat failures, such as a denied permission, pass on to open() and get its message.
    if (::stat(name, &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        teletype_print("\r\n\r\n Error: File not found.");
        read_key();
        return;
    }
    // Only a regular file is read: a directory, a FIFO or a device (which could block or
    // never end) is refused.
    FileReader file;
    std::FILE* stream = file.open(name) == 0 && !file.is_fifo() ? read_stream(file) : nullptr;
    if (stream == nullptr) {
        teletype_print("\r\n\r\nError: Cannot open configuration file.");
        read_key();
        return;
    }
    teletype_print("\r\n");

    // A first pass tells UTF-8 from code page 437; the second one reads the lines.
    ConfigTextShape shape = scan_config_text(stream);
    std::fclose(stream);
    // The second pass rewinds the file already open instead of opening the name again, so both
    // passes read the same file.
    stream = !shape.read_error && file.seek(0) ? read_stream(file) : nullptr;
    // Static, so it keeps its contents between calls; the blocks are therefore read afresh before
    // each pass.
    static ConfigReader reader;
    reader.print = print_to_teletype;
    read_config_blocks(reader.blocks);
    start_config_pass(reader);
    bool complete = stream != nullptr && read_configuration_lines(reader, stream, shape.utf8);
    if (stream != nullptr)
        std::fclose(stream);
    file.close();
    // After a failed read the changed blocks stay in memory and are not written back, so a
    // half-read file changes nothing in the executable.
    if (!complete) {
        teletype_print("\r\n\r\nError: Cannot read configuration file.");
    } else {
        write_config_blocks(reader.blocks);
        teletype_print("\r\n\r\n");
        teletype_print(commit_blocks() ? "    Configuration file read.  Press a key to continue :"
                                       : commit_failed_text());
    }
    // Waits for a key so that the message can be read before the screen is cleared.
    read_key();
    clear_screen();
}
