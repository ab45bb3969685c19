// An include of a folder above, with a digit in its name.
#include "engine/text/utf8.h"
