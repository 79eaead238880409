// The start both installers share.
#include "config/installer_menu.hpp"

#include "config/executable_image.hpp"
#include "config/screen_keys.hpp"
#include "platform/plain_key.hpp"
#include "platform/teletype.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Carries the dialogue before and after an installation. ask_install_file returns an open stream,
// which the caller reads and closes before writing its blocks and ending with install_done. A
// nullptr means the user has already been answered and the screen cleared, so the caller just
// returns.
constexpr TextItem MENU_PROMPT[] = {
    {14, 15, "Please enter your choice: "},
    {0, 0, nullptr},
};
constexpr int CHOICE_ROW = 14;
// The prompt's 26 characters fill columns 15 to 40, so the cursor stands one blank column past its
// end.
constexpr int CHOICE_COL = 42;
} // namespace

void install_refused(const char* text) {
    teletype_print("\r\n");
    teletype_print(text);
    read_key();
    clear_screen();
}

std::FILE* ask_install_file(const TextItem* texts, const char* prompt,
                            const char* cannot_open_text) {
    clear_screen();
    put_text_list(0, 0, texts, PLAIN_ATTRIBUTE);
    put_text_list(0, 0, MENU_PROMPT, PLAIN_ATTRIBUTE);
    set_cursor(CHOICE_COL, CHOICE_ROW);
    int key;
    do
        key = read_key();
    while (key != '1' && key != '2');
    if (key == '2') {
        clear_screen();
        return nullptr;
    }
    teletype_print("\r\n\r\n\r\n");
    teletype_print(prompt);
    static char name[INSTALL_NAME_ROOM];
    teletype_read_line(name, sizeof name);

    struct stat st;
    // Other stat errors, such as a denied directory, fall through to the open and get
    // cannot_open_text.
    if (::stat(name, &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        install_refused("File not found.  Press any key to continue.");
        return nullptr;
    }
    // Only a regular file is read: a FIFO or a device could keep the read waiting for ever,
    // so the file is opened without waiting and looked at before anything is read.
    std::FILE* file = nullptr;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // fstat looks at the opened file itself, whatever the name means by now; O_NONBLOCK is then
    // cleared for ordinary reads.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd, "rb");
    // fdopen owns the descriptor only when it succeeds.
    if (file == nullptr && fd >= 0)
        ::close(fd);
    if (file == nullptr)
        install_refused(cannot_open_text);
    return file;
}

void install_done(const char* success_text) {
    // Commits first, since the text depends on the outcome.
    bool committed = commit_blocks();
    teletype_print("\r\n\r\n\r\n");
    teletype_print(committed ? success_text : commit_failed_text());
    read_key();
    clear_screen();
}
