// Handle accessors that accept a null object (pWnd->GetSafeHwnd() with pWnd NULL).
// This file is built with -fno-delete-null-pointer-checks.
#include "afxcmn.h"

namespace {
// Reads a handle through a pointer to member, giving NULL for a NULL object. The build flag
// matters because a compiler may otherwise assume that this is never NULL and drop the test.
template <class T, class H>
H SafeHandle(const T* p, H T::*member)
{
    return p == NULL ? NULL : p->*member;
}
}  // namespace

CGdiObject::operator HGDIOBJ() const { return SafeHandle(this, &CGdiObject::m_hObject); }
HGDIOBJ CGdiObject::GetSafeHandle() const { return SafeHandle(this, &CGdiObject::m_hObject); }
// Goes through GetSafeHandle because m_hObject is a CGdiObject member: SafeHandle would deduce T
// as both CPen and CGdiObject and fail to compile.
CPen::operator HPEN() const { return (HPEN)GetSafeHandle(); }
CBrush::operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
CFont::operator HFONT() const { return (HFONT)GetSafeHandle(); }
CBitmap::operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
CRgn::operator HRGN() const { return (HRGN)GetSafeHandle(); }
CDC::operator HDC() const { return SafeHandle(this, &CDC::m_hDC); }
HDC CDC::GetSafeHdc() const { return SafeHandle(this, &CDC::m_hDC); }
CMenu::operator HMENU() const { return SafeHandle(this, &CMenu::m_hMenu); }
HMENU CMenu::GetSafeHmenu() const { return SafeHandle(this, &CMenu::m_hMenu); }
CWnd::operator HWND() const { return SafeHandle(this, &CWnd::m_hWnd); }
HWND CWnd::GetSafeHwnd() const { return SafeHandle(this, &CWnd::m_hWnd); }
BOOL CWnd::IsWindow() const
{
    HWND h = SafeHandle(this, &CWnd::m_hWnd);
    // A stored handle can outlive its window, so the system is asked as well.
    return h != NULL && ::IsWindow(h);
}
CImageList::operator HIMAGELIST() const { return SafeHandle(this, &CImageList::m_hImageList); }
HIMAGELIST CImageList::GetSafeHandle() const { return SafeHandle(this, &CImageList::m_hImageList); }
