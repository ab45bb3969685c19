// An include of a folder above, with spaces after the #.
#  include   "batch/batch.h"
