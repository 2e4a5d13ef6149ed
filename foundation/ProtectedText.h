#pragma once
// Secrets kept in the registry with the per-user data protection of the system:
// a marker followed by the protected bytes in hex. Texts without the marker are read
// as the older scrambled form.
#include <afx.h>

extern const char kProtectedTextMarker[];

BOOL IsProtectedText(const CString& strStored);
// The protected form of strPlain; empty for an empty text or when protection fails.
CString ProtectText(const CString& strPlain);
// The plain text of a protected or scrambled form; *pbLegacy (may be null) is set when
// the stored text was in the scrambled form and should be written again protected.
CString UnprotectText(const CString& strStored, BOOL* pbLegacy);
