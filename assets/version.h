// The one place of the program's version: the resource script and the code read it.
#pragma once

#define VISTREL_VERSION_MAJOR 2
#define VISTREL_VERSION_MINOR 3
#define VISTREL_VERSION_REVISION 0

#define VISTREL_STR2(x) #x
#define VISTREL_STR(x) VISTREL_STR2(x)
#define VISTREL_VERSION_TEXT \
  VISTREL_STR(VISTREL_VERSION_MAJOR) "." VISTREL_STR(VISTREL_VERSION_MINOR) "." VISTREL_STR(VISTREL_VERSION_REVISION)
