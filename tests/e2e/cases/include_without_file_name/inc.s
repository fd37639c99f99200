#include nothere.inc
