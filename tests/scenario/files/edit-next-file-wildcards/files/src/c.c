/* A single word as text, in a .c among headers. */
sea
