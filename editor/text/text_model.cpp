// The text model: lines, files, windows and the editor-wide status.
