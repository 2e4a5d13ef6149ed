#pragma once
// The painter kinds of the control painter, chosen by window class and style.
#include <windows.h>

class CPaintedControl;

// The painter for the window, or NULL when it gets none. Children that are painted in
// its place or beside it (the edit of a simple combo box, a list's header, a toolbar's
// buttons...) are handed to the control painter here.
CPaintedControl* NewPaintedControl(HWND hWnd, LPCSTR pszClass);
