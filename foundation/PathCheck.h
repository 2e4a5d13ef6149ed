#pragma once
// Remembers a path and tells whether it exists.
#include <afx.h>

class CPathCheck
{
public:
    explicit CPathCheck(const CString& strPath) : m_strPath(strPath) {}
    virtual ~CPathCheck() {}

    BOOL Exists() const;

    CString m_strPath;
};
