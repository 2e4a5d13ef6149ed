#pragma once
// The session log file: one line per call, indented by tabs and ended by CR LF, appended
// with the file opened and closed for every line, so that both libraries can write to it.
#include <afx.h>

// The rule that frames a section: 76 '-' characters.
extern const char kLogSectionRule[];
// The rule that ends a detail block: 50 '-' characters.
extern const char kLogBlockRule[];

// Appends nIndent tabs (none when nIndent <= 0), strText and CR LF to strPath through
// file. An empty path or a file that cannot be opened or written loses the line silently.
void AppendSessionLogLine(CFile& file, const CString& strPath, const CString& strText, int nIndent);
