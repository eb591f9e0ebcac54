// <windows.h> for the program's Win32 files. The platform seam has a method
// named ReplaceFile, which <windows.h> turns into ReplaceFileA/W by macro;
// the macro goes, so the seam keeps one name everywhere. Call ReplaceFileW
// by its full name where the Windows function is meant.
#pragma once

#include <windows.h>

#ifdef ReplaceFile
#undef ReplaceFile
#endif
