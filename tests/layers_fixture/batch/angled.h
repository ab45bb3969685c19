// An include of a folder above, in angle brackets.
#include <cli/report.h>
