// Includes the first half of the cycle.
#include "engine/storage/second.h"
#include "engine/storage/first.h"
