// Word wrap while typing, and paragraph formatting.
#include "editor/edit/word_wrap.hpp"

// Not built yet: a placeholder so that the editor links.

void word_wrap_step(WindowInfo*) {}
