// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#include "config/config_file_reader.hpp"

#include "config/config_line.hpp"
#include "config/executable_image.hpp"
#include "platform/file_reader.hpp"
#include "platform/plain_key.hpp"
#include "platform/teletype.hpp"
#include "platform/video.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr int CONTROL_Z = 0x1A;

// One line into buffer (NUL-terminated, its LF kept). False at the end of the file.
bool read_text_line(std::FILE* file, char (&buffer)[LINE_ROOM], bool& ended) {
    int length = 0;
    while (!ended && length < LINE_ROOM - 1) {
        int c = getc_unlocked(file);
        if (c == EOF || c == CONTROL_Z) {
            ended = true;
            break;
        }
        if (c == '\r') {
            int next = getc_unlocked(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, file);
        }
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    return length > 0;
}

constexpr char NAME_PROMPT[] = "Enter configuration file name, e.g. kwe.cfg  :";
constexpr int NAME_ROW = 3;
} // namespace

bool read_configuration_lines(ConfigReader& reader, std::FILE* file) {
    static char line[LINE_ROOM];
    bool ended = false;
    while (read_text_line(file, line, ended)) {
        parse_configuration_line(reader, line);
        ++reader.config_line;
    }
    return std::ferror(file) == 0;
}

void read_configuration_file() {
    clear_screen();
    set_cursor(0, NAME_ROW);
    teletype_print(NAME_PROMPT);
    char name[4096];
    if (teletype_read_line(name, sizeof name) == 0)
        return;

    struct stat st;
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

    static ConfigReader reader;
    read_config_blocks(reader.blocks);
    start_config_pass(reader);
    bool complete = read_configuration_lines(reader, stream);
    std::fclose(stream);
    file.close();
    if (!complete) {
        teletype_print("\r\n\r\nError: Cannot read configuration file.");
    } else {
        write_config_blocks(reader.blocks);
        teletype_print("\r\n\r\n");
        teletype_print(commit_blocks() ? "    Configuration file read.  Press a key to continue :"
                                       : COMMIT_FAILED_TEXT);
    }
    read_key();
    clear_screen();
}
