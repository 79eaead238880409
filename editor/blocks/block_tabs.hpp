// BlockExpandTabs, and BlockCompressTabs with BlockIndentTabs (one handler): the tabs of a
// line block's lines expanded to blanks, or runs of blanks turned into tabs.
#pragma once

#include <cstdint>

struct WindowInfo;

// text with each tab replaced by blanks up to the next stop of `tab`, into out (room for
// out_size bytes): its length, or -1 when it would not fit. The stops count cells in UTF-8 text.
int expand_all_tabs(const char* text, int length, int tab, char* out, int out_size,
                    bool utf8 = false);

int16_t BlockExpandTabs(WindowInfo* window);
int16_t block_compress_tabs(WindowInfo* window);
