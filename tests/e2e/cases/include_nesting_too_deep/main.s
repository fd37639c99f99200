#include "1.inc"
