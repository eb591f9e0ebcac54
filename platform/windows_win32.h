// <windows.h> for the program's Win32 files, with what they all need of it.
#pragma once

#include <windows.h>
