/* A single three-letter word as text, with no declarations. */
bee
