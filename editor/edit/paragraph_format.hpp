// FormatParagraph and FormatText: a paragraph re-flowed between the margins.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t format_paragraph(WindowInfo* window);
