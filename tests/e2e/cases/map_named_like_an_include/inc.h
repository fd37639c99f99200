/* Case input copied into the run directory, defining X as 1. */
#define X 1
