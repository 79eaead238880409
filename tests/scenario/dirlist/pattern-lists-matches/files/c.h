/* One line of plain text: the header's name, no declarations. */
c.h
