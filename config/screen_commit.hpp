// The end of a screen that wrote blocks: the commit, and its failure shown on the bottom row.
#pragma once

// Commits the blocks written; when the file could not be replaced, shows commit_failed_text()
// on the bottom row and waits for a key. Leaves a cleared screen.
void commit_screen();
