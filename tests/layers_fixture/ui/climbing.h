// An include that climbs out of its folder.
#include "../app/main_window.h"
