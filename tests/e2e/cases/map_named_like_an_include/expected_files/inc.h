/* The bytes the run must leave in inc.h: one define of X as 1. */
#define X 1
