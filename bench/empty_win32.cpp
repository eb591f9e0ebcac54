// What Wine costs by itself: a Windows program that starts and ends.
#include "platform/windows_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
