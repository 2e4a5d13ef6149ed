#pragma once
// Column widths of report lists that show each heading whole: the header control draws
// its text between margins of its own, which the list's own sizing to the heading does
// not always leave room for.
#include <windows.h>

// The width that column nColumn of the report list needs for its whole heading.
int HeadingWidth(HWND hList, int nColumn);

// Widens column nColumn to HeadingWidth when it is narrower.
void WidenToHeading(HWND hList, int nColumn);
