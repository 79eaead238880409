/* One line of plain text, again just the file's name. */
b.c
