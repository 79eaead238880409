/* One line of plain text that repeats the file's own name. */
a.c
