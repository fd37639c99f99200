#include "self.s"
