// The keystroke-macro fields of the status line: the free-stroke count and "Recording".
#pragma once

// "  Avail strokes = " and EditorStatus strokes_free.
void show_free_strokes();
// "Recording", blinking, at col of the status line.
void show_recording(int col);
