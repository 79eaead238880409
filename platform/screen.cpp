// Video memory: the one text screen.
#include "platform/screen.hpp"

Screen& video_memory() {
    static Screen screen;
    return screen;
}
