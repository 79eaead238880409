/* A single short word as text, different from its neighbours' words. */
ay
