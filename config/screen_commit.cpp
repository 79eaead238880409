// The end of a screen that wrote blocks.
#include "config/screen_commit.hpp"

#include "config/executable_image.hpp"
#include "config/screen_keys.hpp"
#include "platform/plain_key.hpp"
#include "platform/screen.hpp"
#include "platform/video.hpp"

// Clears the screen before committing the blocks, so that a failure message stands alone on the
// bottom row until a key comes.
void commit_screen() {
    clear_screen();
    if (!commit_blocks()) {
        put_text(commit_failed_text(), video_memory().rows() - 1, 0, PLAIN_ATTRIBUTE);
        read_key();
        clear_screen();
    }
}
