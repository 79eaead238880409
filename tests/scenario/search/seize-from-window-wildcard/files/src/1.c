/* One short line that does not contain the word needle. */
no
