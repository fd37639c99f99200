// Placeholder; the POSIX layer is being written.
#include "platform/platform.h"
