// An indented include of a folder above.
  #include "app/main_window.h"
