// Includes the other half of the cycle.
#include "engine/storage/first.h"
#include "engine/storage/second.h"
