// afxlite: geometry, GDI objects, menus, windows, dialogs with data exchange, the
// standard controls (included by afxwin.h).
#ifndef AFXLITE_AFXWND_H
#define AFXLITE_AFXWND_H

// ---------------------------------------------------------------------------
// Geometry
class CSize : public tagSIZE {
public:
    // The default constructor zeroes both members, so a fresh object is a usable (0, 0). A bare
    // SIZE local would hold garbage until it was filled.
    CSize() { cx = cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
    // Unpacks two 16-bit halves, as found in an LPARAM. The cast to short keeps the sign:
    // 0xFFFE0003 gives cx = 3 and cy = -2, where a plain HIWORD would give 65534.
    CSize(DWORD dwSize) { cx = (short)LOWORD(dwSize); cy = (short)HIWORD(dwSize); }
    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// Adds no data and no virtual functions to tagPOINT, so a CPoint has the memory layout of a POINT.
// CRect::TopLeft() and BottomRight() rely on that when they view half of a RECT as a CPoint.
class CPoint : public tagPOINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
    CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
    // Sign-extends the halves as CSize(DWORD) does. Mouse coordinates need it: while the mouse is
    // captured, a point left of or above the client area is negative, and 0xFFFF would otherwise
    // read as 65535 instead of -1.
    CPoint(DWORD dwPoint) { x = (short)LOWORD(dwPoint); y = (short)HIWORD(dwPoint); }
    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { x += size.cx; y += size.cy; }
    void operator-=(SIZE size) { x -= size.cx; y -= size.cy; }
    void operator+=(POINT point) { x += point.x; y += point.y; }
    void operator-=(POINT point) { x -= point.x; y -= point.y; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    // Subtracting a SIZE moves the point and gives a CPoint. Subtracting a POINT, in the overload
    // further down, gives the distance between the two as a CSize. The operand type therefore
    // decides the result type.
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
};

// A RECT with methods. As with RECT in GDI, right and bottom lie just outside the area, so the
// width is right - left with no + 1. The constructors store what they are given without ordering
// the sides; NormalizeRect() does that on request.
class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    CRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    // Works out the far corner while storing the near one: point (10, 20) with size (30, 40) gives
    // left 10, top 20, right 40, bottom 60.
    CRect(POINT point, SIZE size) { right = (left = point.x) + size.cx; bottom = (top = point.y) + size.cy; }
    CRect(POINT topLeft, POINT bottomRight) { left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y; }

    // Negative when right is less than left, so call NormalizeRect() first on a rectangle that
    // was, for example, dragged out backwards with the mouse.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Views left and top as a CPoint inside this rectangle, not as a copy, so writing through the
    // reference moves the corner. It depends on RECT being four LONGs in the order left, top,
    // right, bottom.
    CPoint& TopLeft() { return *((CPoint*)this); }
    // The second CPoint-sized half of the RECT, that is right and bottom. Adding a data member or
    // a virtual function to CPoint would make the + 1 step land in the wrong place.
    CPoint& BottomRight() { return *((CPoint*)this + 1); }
    const CPoint& TopLeft() const { return *((const CPoint*)this); }
    const CPoint& BottomRight() const { return *((const CPoint*)this + 1); }
    // Integer division drops the fraction towards zero: left 1 and right 4 give x = 2, while left
    // -3 and right 0 give x = -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // These two conversions let a CRect be passed straight to Windows functions and to the methods
    // here that take LPRECT or LPCRECT. The pointer refers to this object, so a callee given the
    // LPRECT form changes the CRect itself.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // True when the width or the height is zero or negative. IsRectNull() is stricter and wants
    // four zeros: (5, 5, 5, 9) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Points on the left and top edges count as inside, points on the right and bottom edges do
    // not. A rectangle with left greater than right contains no point, so normalize it first.
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // Takes the four members of lpRect as separate margins, not as a rectangle to merge with.
    // Margins (1, 2, 3, 4) applied to (10, 10, 20, 20) give (9, 8, 23, 24).
    void InflateRect(LPCRECT lpRect) { left -= lpRect->left; top -= lpRect->top; right += lpRect->right; bottom += lpRect->bottom; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) { left += lpRect->left; top += lpRect->top; right -= lpRect->right; bottom -= lpRect->bottom; }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    // Swaps the sides that are in the wrong order, each axis by itself: (50, 10, 20, 40) becomes
    // (20, 10, 50, 40). Hit tests and intersections expect ordered sides.
    void NormalizeRect()
    {
        if (left > right) { int t = left; left = right; right = t; }
        if (top > bottom) { int t = top; top = bottom; bottom = t; }
    }
    // Stores the overlap here and returns FALSE, with this rectangle set empty, when the two do
    // not overlap.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    // Gives the smallest rectangle around both sources. An empty source is ignored, so a union
    // that starts from an empty CRect does not get stretched to the origin.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    // The result has to be a rectangle, so something is cut off only where lpRectSrc2 spans the
    // full width or the full height of lpRectSrc1. Otherwise the result is lpRectSrc1 unchanged.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return ::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

    // Returns void, so assignments of rectangles cannot be chained as in a = b = c.
    void operator=(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    BOOL operator==(const RECT& rect) const { return ::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const { return !::EqualRect(this, &rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // With a rectangle on the right, += grows the sides by its members, and the matching -=
    // shrinks them. Use |= for a union. With a POINT or SIZE the same operators move the rectangle
    // instead.
    void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
    // This rectangle is both source and target. Without an overlap it ends up empty, and the
    // operator returns nothing to tell so; check IsRectEmpty() afterwards.
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator&(const RECT& rect2) const { CRect r; ::IntersectRect(&r, this, &rect2); return r; }
    CRect operator|(const RECT& rect2) const { CRect r; ::UnionRect(&r, this, &rect2); return r; }
};

// ---------------------------------------------------------------------------
// GDI objects. FromHandle gives a temporary wrapper that the library owns.
class AFXLITE_API CGdiObject : public CObject {
    // CObject's run-time class support; the DYNCREATE form also lets an object be created from its
    // class information, for which it needs the default constructor below.
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject();
    virtual ~CGdiObject();   // deletes the object it holds

    // The one handle that the derived classes share. They add no handle of their own, and their
    // inline methods cast this member to the type that a GDI call needs.
    HGDIOBJ m_hObject;
    operator HGDIOBJ() const;
    HGDIOBJ GetSafeHandle() const;

    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // The way a handle gets into this object, used by the inline Create methods of the derived
    // classes. After that the destructor deletes the handle, so a handle that must outlive the
    // object has to be taken out with Detach() first.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    // Stock objects belong to the system and are shared by the process, so they need no deletion
    // by the program.
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

// Wraps a pen. The Create methods make the GDI pen and hand the handle to Attach(), whose BOOL is
// the result; a failed ::CreatePen thus reaches Attach() as a NULL handle.
class AFXLITE_API CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen();
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    // The downcast is unchecked. It relies on CPen having no data members beyond those of
    // CGdiObject and on the caller passing a real pen handle. Don't keep the pointer: the wrapper
    // may be a temporary one.
    static CPen* PASCAL FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
    // A width of 0 gives a pen one pixel wide whatever the mapping mode. The dashed and dotted
    // styles work only up to a width of 1; wider pens are drawn solid.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    operator HPEN() const;
    int GetLogPen(LOGPEN* pLogPen) { return ::GetObjectA(m_hObject, sizeof(LOGPEN), pLogPen); }
};

class AFXLITE_API CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush();
    // Being explicit, it stops a plain COLORREF, which is just a number, from turning silently
    // into a temporary brush where a CBrush is expected.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // ::GetSysColorBrush returns a cached brush that belongs to the system, unlike the other
    // Create methods here, which make a new GDI object.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    operator HBRUSH() const;
    int GetLogBrush(LOGBRUSH* pLogBrush) { return ::GetObjectA(m_hObject, sizeof(LOGBRUSH), pLogBrush); }
};

class AFXLITE_API CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont();
    static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
    // Calls the narrow-character function with a LOGFONT, so the header expects a build where
    // LOGFONT and LPCTSTR are the char versions. The same goes for the other calls here that end
    // in A.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
    // A positive nHeight is the cell height and a negative one the character height without
    // internal leading. Zero asks for a default size. GDI picks the closest font it has when the
    // named face is missing, so success does not prove that the face was found.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
    {
        return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                    cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                    lpszFacename));
    }
    // nPointSize in tenths of a point
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
    operator HFONT() const;
    int GetLogFont(LOGFONT* pLogFont) { return ::GetObjectA(m_hObject, sizeof(LOGFONT), pLogFont); }
};

class AFXLITE_API CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap();
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);   // from AfxGetResourceHandle()
    BOOL LoadBitmap(UINT nIDResource);
    // A NULL module makes Windows look among its own predefined bitmaps, the OBM_ values, rather
    // than in the program's resources.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(NULL, MAKEINTRESOURCEA(nIDBitmap))); }
    BOOL LoadMappedBitmap(UINT nIDBitmap, UINT nFlags = 0, LPCOLORMAP lpColorMap = NULL, int nMapSize = 0);
    // lpBits may be NULL, which leaves the pixels undefined. Otherwise its scan lines must be
    // padded to 16 bits: a monochrome bitmap 10 pixels wide takes 2 bytes per line.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) { return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap); }
    operator HBITMAP() const;
};

// Wraps a region. The Create methods make a new region, while SetRectRgn, CombineRgn, CopyRgn and
// OffsetRgn change the one already held and so need a created region first.
class AFXLITE_API CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn();
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
    operator HRGN() const;
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) { return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3)); }
    // nMode chooses how overlapping parts are filled: ALTERNATE leaves holes where the outline
    // crosses itself, WINDING fills them. The polygon is closed automatically.
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) { return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode)); }
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The result is written into this object's region, which must exist already, for example from
    // CreateRectRgn(0, 0, 0, 0). It may also be one of the sources. The return value tells the
    // kind of region (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR, so it is not a plain
    // BOOL.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) { return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), (HRGN)pRgn2->GetSafeHandle(), nCombineMode); }
    // RGN_COPY uses the first source alone, hence the NULL for the second. The target region must
    // exist before the call here too.
    int CopyRgn(CRgn* pRgnSrc) { return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->GetSafeHandle(), NULL, RGN_COPY); }
    BOOL EqualRgn(CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->GetSafeHandle()); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT point) const { return ::PtInRegion((HRGN)m_hObject, point.x, point.y); }
    // True as soon as some part of the rectangle lies in the region; it does not mean that the
    // whole rectangle is inside.
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
};

// ---------------------------------------------------------------------------
class AFXLITE_API CDC : public CObject {
    // Wraps a device context. The inline methods pass m_hDC to the GDI function of the same name,
    // both for drawing and for queries, so the GDI rules for the current pen, brush, font and
    // mapping mode apply unchanged.
    DECLARE_DYNCREATE(CDC)
public:
    CDC();
    virtual ~CDC();   // deletes a DC it created

    HDC m_hDC;
    // A second handle beside m_hDC. The inline methods of this class do not read it, so changing
    // it alone has no effect on them.
    HDC m_hAttribDC;
    operator HDC() const;
    HDC GetSafeHdc() const;
    static CDC* PASCAL FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    // Pushes the state of the DC on a stack and returns its level, or 0 on failure. It is a
    // compact way to undo a series of selections and colour changes.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive value names a level returned by SaveDC(), a negative one counts back from the
    // top, so -1 restores the latest. States saved after the restored one are dropped.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Selecting a stock object is a way to push one's own object out of the DC before deleting it.
    // The result is the object that was selected before.
    CGdiObject* SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }
    // Returns the pen that was selected before. Put it back before the new pen is deleted, since a
    // GDI object must not be deleted while it is selected in a DC. The returned wrapper may be
    // temporary, so use it within the same function. The brush and font versions work alike.
    CPen* SelectObject(CPen* pPen) { return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle())); }
    CBrush* SelectObject(CBrush* pBrush) { return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle())); }
    CFont* SelectObject(CFont* pFont) { return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle())); }
    // A bitmap can be selected into memory DCs alone, and into one DC at a time. Select the old
    // bitmap back before using this one elsewhere or deleting it.
    CBitmap* SelectObject(CBitmap* pBitmap) { return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle())); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle())); }
    // Works on raw handles and makes no wrapper, so the returned old handle can be stored without
    // regard to the lifetime of temporary objects.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // GDI copies the region, so pRgn can be changed or deleted afterwards. Use this for clipping
    // rather than SelectObject: for a region ::SelectObject returns a complexity code, not the
    // previous handle.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    // Returns the former mode for restoring later. TRANSPARENT keeps text from painting its
    // background box; with OPAQUE the colour from SetBkColor() fills it.
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    // Treats the RECT as an array of two points, which works because its four LONGs lie in the
    // order x, y, x, y. In mapping modes where y grows upwards, top and bottom can come out in
    // reverse order, so normalize before measuring.
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, (LPPOINT)lpRect, 2); }
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, (LPPOINT)lpRect, 2); }
    // The former origin comes back through p, so a caller can shift the origin, draw, and hand the
    // returned point back to restore it. SetWindowOrg() moves drawing the opposite way: a window
    // origin of (0, 100) shows logical y 100 at the viewport origin.
    CPoint SetViewportOrg(int x, int y) { POINT p; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(int x, int y) { POINT p; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }

    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    // Can only make the clip area smaller. To widen it again, restore a saved DC state or select
    // another clip region.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT lpRect) { return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT lpRect) { return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }

    // Moves the current position, from which LineTo() starts, and returns the previous one.
    CPoint MoveTo(int x, int y) { POINT p; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Draws with the current pen from the current position up to the given point without that
    // point's own pixel, then makes it the new position. A closed figure drawn by several calls
    // has no gaps, but a single line ends one pixel short.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
    // Draws just the segments between the given points, without using or moving the current
    // position. Polygon() also joins the last point to the first and fills the inside with the
    // current brush.
    BOOL Polyline(LPPOINT lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Polygon(LPPOINT lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Outlines with the current pen and fills with the current brush. For an outline alone, select
    // the stock NULL_BRUSH first; FillRect() and FrameRect() take their brush as an argument
    // instead.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect) { return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    // Inverting the same rectangle a second time restores the pixels, which makes it useful for
    // highlights that are switched on and off.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // Drawn with XOR, so a second call with the same rectangle removes it. A missed or doubled
    // call leaves the focus mark in the wrong state.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    // lpRect is not const: with BF_ADJUST in nFlags it is shrunk to the area inside the edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
    // Returns the colour that was really set, which may differ from crColor on a device with fewer
    // colours, or -1 when the point is outside the clip area.
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    // Has no source DC, so dwRop must be a code that combines the current brush and the target,
    // such as PATCOPY, PATINVERT or BLACKNESS.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    // The target is this DC and pSrcDC is where the pixels come from, usually a memory DC with a
    // bitmap selected. The size is not scaled; StretchBlt() scales and also mirrors when the
    // source and target widths or heights differ in sign.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
    }

    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
    // Passes the stored length instead of searching for the terminator, so characters after an
    // embedded zero are drawn too.
    BOOL TextOut(int x, int y, const CString& str) { return ::TextOutA(m_hDC, x, y, str, str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths)
    {
        return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, str, str.GetLength(), lpDxWidths);
    }
    // nCount may be -1 for a zero-terminated string. With DT_CALCRECT nothing is drawn and lpRect
    // is changed to the size the text needs.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) { return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat); }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat); }
    // Starts from {0, 0}, so a failed call gives a zero size instead of garbage. It measures one
    // line in the selected font and does not break at newline characters; use DrawText() with
    // DT_CALCRECT for several lines.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const { SIZE s = {0, 0}; ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &s); return s; }
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
};

class AFXLITE_API CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Made for WM_PAINT handling with a local object: the constructor and destructor bracket the
    // drawing. A handler that skips both this and the default processing leaves the update region
    // in place, and Windows keeps sending WM_PAINT.
    explicit CPaintDC(CWnd* pWnd);
    virtual ~CPaintDC();
    // The structure type that ::BeginPaint fills. Its rcPaint is the part of the client area that
    // needs drawing, which a slow paint routine can use to skip the rest.
    PAINTSTRUCT m_ps;
protected:
    HWND m_hWnd;
};

class AFXLITE_API CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // Being explicit, it keeps a CWnd* from turning into a DC object by accident. Declare it as a
    // local so that the destructor runs on each way out of the function.
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();
protected:
    HWND m_hWnd;
};

class AFXLITE_API CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    virtual ~CWindowDC();
protected:
    // Kept beside the DC because ::ReleaseDC wants the window as well as the DC handle.
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------
class AFXLITE_API CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    virtual ~CMenu();   // destroys a menu it holds

    HMENU m_hMenu;
    operator HMENU() const;
    HMENU GetSafeHmenu() const;
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(LPCTSTR lpszResourceName);   // from AfxGetResourceHandle()
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    // nPosition is a command id with MF_BYCOMMAND or a zero-based index with MF_BYPOSITION. If the
    // item opens a submenu, that submenu is destroyed as well.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Takes the item out but leaves its submenu alive, unlike DeleteMenu(). Fetch the submenu with
    // GetSubMenu() beforehand if it is to be used again or destroyed.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    // With MF_POPUP, nIDNewItem carries the handle of the submenu instead of a command id, which
    // is why it is a UINT_PTR. The submenu then belongs to this menu and is destroyed with it.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL) { return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL) { return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL) { return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    // Returns the earlier state, or (UINT)-1 when there is no such item, so a test for zero does
    // not detect a missing item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    // fByPos is TRUE when uItem is an index and FALSE when it is a command id. A uItem of -1
    // leaves the menu without a default item.
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
    // The API returns -1 on failure, which the cast turns into 0xFFFFFFFF. A loop up to the count
    // would then run almost without end, so have a valid menu first.
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    // Gives (UINT)-1 for an item that opens a submenu, as such an item has no command id.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    // For an item that opens a submenu, the low byte holds the flags and the high byte the number
    // of submenu items. A missing item gives (UINT)-1, which has the flag bits set, so compare
    // with that before testing flags.
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The parent menu still owns the submenu, so the returned object must not be used to destroy
    // it while the parent lives.
    CMenu* GetSubMenu(int nPos) const { return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);
};

// ---------------------------------------------------------------------------
class AFXLITE_API CWnd : public CCmdTarget {
    // A window object bound to m_hWnd. Messages come in through AfxWndProc and the virtual
    // functions below; the inline methods go the other way and call Windows with m_hWnd. They
    // don't test the handle first, so use them between creation or Attach() and destruction.
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    virtual ~CWnd();   // destroys a window it still holds

    HWND m_hWnd;
    operator HWND() const;
    HWND GetSafeHwnd() const;
    // Compares handles, not objects: the permanent object and another wrapper of the same window
    // are equal, and so are two objects that both hold NULL.
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Handle maps: the permanent map holds attached objects; FromHandle makes a
    // temporary wrapper (owned by the library) for any other window.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // Looks in the map of attached objects alone, so it suits code that wants the program's own
    // CWnd-derived object and not a temporary wrapper lacking its members.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    // cs is passed by reference, so an override can change the class, style, position or size
    // before the window exists.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();

    // Reads the current style bits from Windows, so changes made by other code since the creation
    // are seen.
    DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the previous id. The id slot of a top-level window holds its menu instead, so this
    // is meant for child windows.
    int SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID); }

    // Returns after the window has handled the message, with its result, so pointers to local data
    // may be passed.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageA(m_hWnd, message, wParam, lParam); }
    // Returns at once, before the message is handled. Pointers in wParam or lParam must still be
    // valid later, so locals must not be passed; the BOOL only says that the message was queued.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessageA(m_hWnd, message, wParam, lParam); }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    void SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    // The control keeps using the handle and makes no copy of the font, so pFont must live as long
    // as the control uses it. A local CFont would be deleted at the end of its function.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw); }
    // WM_GETFONT answers NULL when the control uses the system font, so FromHandle is then given a
    // NULL handle.
    CFont* GetFont() const { return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }

    CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    // Windows destroys the menu of a window together with the window, but not a menu replaced
    // here; that one stays the caller's job. Call DrawMenuBar() after later changes to the menu
    // bar.
    BOOL SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }
    // FALSE gives a copy of the system menu that may be changed; TRUE puts the standard one back,
    // and the API then returns NULL.
    CMenu* GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
    // Turns edges into the position and size that the API wants: (10, 20, 110, 70) becomes x 10, y
    // 20, width 100, height 50. For a child window these are client coordinates of the parent.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Gives screen coordinates, while GetClientRect() gives client coordinates whose left and top
    // are 0. Convert with ScreenToClient() before mixing the two.
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount); }
    // Passes both corners in one call with a count of 2. Windows then keeps left and right in
    // order when one of the windows is mirrored, which mapping the corners one by one would not
    // do. A NULL target handle means screen coordinates.
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), (LPPOINT)lpRect, 2); }
    void CenterWindow(CWnd* pAlternateOwner = NULL);

    // The DC has to go back through ReleaseDC() on the same window, as the wrapper is a temporary
    // one. CClientDC ties that to the lifetime of a local object.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    int ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()); }
    // Just marks the client area as out of date; WM_PAINT comes later, when the queue has nothing
    // more urgent. UpdateWindow() sends it at once if something is marked.
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE) { ::InvalidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle(), bErase); }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // A region takes precedence over lpRectUpdate, and with neither given the whole client area is
    // meant. The default flags erase and repaint before the call returns.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? (HRGN)prgnUpdate->GetSafeHandle() : NULL, flags);
    }
    // Switch off before filling a list with many items and on again afterwards, then call
    // Invalidate(), because the changes made in between were not drawn.
    void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    // Returns whether the window was visible before, not whether the call worked.
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    // Returns nonzero if the window was disabled before. Move the focus away before disabling the
    // window that has it, or keyboard input ends up nowhere.
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindow() const;

    // Looks at windows of the calling thread alone. GetForegroundWindow() is the one that also
    // finds windows of other programs.
    static CWnd* PASCAL GetActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }
    CWnd* SetActiveWindow() { return CWnd::FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* PASCAL GetForegroundWindow() { return CWnd::FromHandle(::GetForegroundWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* PASCAL GetCapture() { return CWnd::FromHandle(::GetCapture()); }
    // Sends mouse messages here even when the pointer is outside, until ::ReleaseCapture is
    // called. Returns the window that had the capture before.
    CWnd* SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* PASCAL GetFocus() { return CWnd::FromHandle(::GetFocus()); }
    CWnd* SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* PASCAL GetDesktopWindow() { return CWnd::FromHandle(::GetDesktopWindow()); }
    static CWnd* PASCAL WindowFromPoint(POINT point) { return CWnd::FromHandle(::WindowFromPoint(point)); }
    // Compares the whole title, ignoring case. Either argument may be NULL, which matches whatever
    // class or title there is.
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) { return CWnd::FromHandle(::FindWindowA(lpszClassName, lpszWindowName)); }

    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    // Checks nIDCheckButton and clears the others from the first to the last id, so the ids of a
    // radio group must be consecutive numbers.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) { ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton); }
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    // Asks FromHandle for an object, which may be a temporary wrapper. The overload below writes
    // the bare HWND and makes no object at all.
    CWnd* GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
    void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
    // Returns 0 both for an entry of 0 and for text that is no number; pass lpTrans to tell them
    // apart. With bSigned, cast the UINT result to int to get a negative number back.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const { return ::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount); }
    int GetDlgItemText(int nID, CString& rString) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const { return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious)); }
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const { return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious)); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    // Sends to the child with this id without making a wrapper for it.
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam); }
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }

    // For a popup window the API may return the owner instead of a parent. GetOwner() below asks
    // for the owner alone, which a child window does not have.
    CWnd* GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
    // Returns the former parent. It does not change WS_CHILD or WS_POPUP, so a window that becomes
    // a child or stops being one needs its style adjusted as well.
    CWnd* SetParent(CWnd* pWndNewParent) { return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }
    CWnd* GetOwner() const { return CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* GetTopWindow() const { return CWnd::FromHandle(::GetTopWindow(m_hWnd)); }
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nFlag)); }
    CWnd* GetLastActivePopup() const { return CWnd::FromHandle(::GetLastActivePopup(m_hWnd)); }
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
    // Takes client coordinates, while WindowFromPoint() takes screen coordinates. It also finds
    // hidden and disabled children, and gives this window when the point lies on no child.
    CWnd* ChildWindowFromPoint(POINT point) const { return CWnd::FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
    static CWnd* PASCAL GetSafeOwner(CWnd* pParent = NULL, HWND* pWndTop = NULL);

    // Using an id already in use on this window replaces that timer. With lpfnTimer NULL the timer
    // arrives as WM_TIMER in the message queue, where several expirations are merged into one
    // message, so ticks are not a clock.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw); }
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, nBar, bShow); }
    void DragAcceptFiles(BOOL bAccept = TRUE) { ::DragAcceptFiles(m_hWnd, bAccept); }
    // bBigIcon matches the message's values, 0 for the small icon and 1 for the large one. The
    // previous icon is returned and neither icon is destroyed by Windows, so the caller keeps
    // responsibility for both.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) { return (HICON)SendMessage(WM_SETICON, bBigIcon, (LPARAM)hIcon); }
    HICON GetIcon(BOOL bBigIcon) const { return (HICON)::SendMessageA(m_hWnd, WM_GETICON, bBigIcon, 0); }
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);
    BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

    // Data exchange between the controls and the members (DoDataExchange).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // One routine serves both directions: pDX->m_bSaveAndValidate tells whether values go from the
    // controls to the members or back. Derived classes list their DDX_ and DDV_ calls here and
    // reach it through UpdateData().
    virtual void DoDataExchange(CDataExchange* pDX);

    // Message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The BOOL tells whether the message was handled, and the value for Windows goes out through
    // pResult. The two must stay separate because 0 is a valid result of a handled message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // For WM_COMMAND the low word of wParam is the id, the high word the notification code, and
    // lParam the control's handle, which is 0 for menus and accelerators.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Here lParam points to an NMHDR, which names the sending control and the code; larger
    // structures for specific controls begin with it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The receiving end of reflection: a control gets the messages that Windows sends to its
    // parent about it. This lets a class such as CListBox draw its own items wherever it is
    // placed.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void PostNcDestroy();
    // lpClientRect is both input and output.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);
    LRESULT Default();   // the default processing of the message being handled
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    const MSG* GetCurrentMessage();

    // Default message handlers (Default(), and reflection to the control for
    // WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM)
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // WM_NCDESTROY is the last message a window receives, after its children are gone, so work
    // that still needs m_hWnd belongs before it.
    afx_msg void OnNcDestroy();
    // The default processing of WM_CLOSE destroys the window. A handler that asks the user first
    // should skip the base call when the answer is no.
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg void OnTimer(UINT nIDEvent);
    // cx and cy are the new client size and are both 0 when the window is minimized, so layout
    // code must cope with zero. The first call can come while the window is being created, before
    // its child controls exist.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    // point is in client coordinates and can be negative while the mouse is captured.
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Windows uses the low four bits of nID for itself, so compare nID & 0xFFF0 with the SC_
    // values. Ids added to the system menu should leave those bits clear.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    // nPos means something just for SB_THUMBPOSITION and SB_THUMBTRACK, and the message carries it
    // in 16 bits. For larger ranges read nTrackPos through ::GetScrollInfo.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    // Returning TRUE says that the background is done. A window that paints its whole area itself
    // can do this without erasing to avoid flicker.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // Windows uses the returned brush after the handler ends and does not delete it. Keep the
    // brush in a member; a new one per call would leak, and a local one would already be gone.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Can arrive before WM_CREATE, so it must not count on child controls or on members set up in
    // OnCreate().
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // pos is in screen coordinates and is (-1, -1) when the menu was asked for with the keyboard,
    // in which case the handler has to choose a place itself.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // point is in screen coordinates, unlike in the client mouse handlers above.
    afx_msg UINT OnNcHitTest(CPoint point);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg BOOL OnHelpInfo(HELPINFO* lpHelpInfo);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    // The handler has to free hDropInfo with ::DragFinish once it has read the file names.
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    // ActiveX control hosting: the control lives in a child host window that this
    // object holds; its properties and methods are reached by dispatch id.
    virtual BOOL CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE,
                               BSTR bstrLicKey = NULL);
    // Takes the control's class as text instead of a CLSID. It is not virtual; overrides go on the
    // CLSID version.
    BOOL CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CFile* pPersist = NULL, BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
    LPUNKNOWN GetControlUnknown();
    // Failures throw COleException* or COleDispatchException* (afxdisp.h).
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    // The value follows as a variable argument that the compiler cannot check, so its type must
    // match vtProp. A float is passed as a double there by the rules of C++.
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    // pvProp must point to a variable of the type that vtProp names; a smaller one would be
    // overwritten past its end.
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

    WNDPROC m_pfnSuper;                 // the window procedure below ours
    AFX_MODULE_STATE* m_pModuleState;   // selected while this window handles a message
    // The type is merely named here and not defined, so users of this header can hold the pointer
    // but not look inside.
    struct CControlSite* m_pCtrlSite;   // the hosted control, if any

    DECLARE_MESSAGE_MAP()
};

// Temporary wrappers made by FromHandle (all kinds) are kept until the handle is gone.
AFXLITE_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
AFXLITE_API CWnd* AFXAPI AfxGetMainWnd();
AFXLITE_API BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);
// Gives back a class name that can be passed on to Create() or CreateEx().
AFXLITE_API LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0, HICON hIcon = 0);
// Subclasses the next window this thread creates to pWnd (used by Create and dialogs).
AFXLITE_API void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// The counterpart of AfxHookWindowCreate(). The hook takes whichever window the thread creates
// next, so it must not stay armed when the intended creation fails early, or an unrelated window
// would be bound to pWnd.
AFXLITE_API BOOL AFXAPI AfxUnhookWindowCreate();

// ---------------------------------------------------------------------------
// Dialogs
class AFXLITE_API CDialog : public CWnd {
    // A dialog window, modeless through Create() or modal through DoModal(). In both cases the
    // controls come from a template, and the values travel through UpdateData() and
    // DoDataExchange().
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Modeless
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
    // Modal, from the template of the current resource handle
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

    // Converts dialog units to pixels with the dialog's own font, so it works only once the dialog
    // window exists.
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    // wParam 0 means the next control and 1 the previous one, when lParam is 0. PrevDlgCtrl()
    // differs in just that value.
    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    // The 1 in lParam says that wParam is a window handle. Going through this message rather than
    // SetFocus() keeps the border of the default push button and the selection in edit fields
    // correct.
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1); }
    void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
    // If there is a default button, the high word is DC_HASDEFID and the low word its id;
    // otherwise the result is 0. Take LOWORD() before comparing with an id.
    DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
    void EndDialog(int nResult);

    // An override calls the base version first so that the controls are filled, and returns FALSE
    // if it has set the focus itself.
    virtual BOOL OnInitDialog();   // UpdateData(FALSE); TRUE: focus on the first control
    virtual void OnSetFont(CFont* pFont);
    // EndDialog() serves the modal case. A modeless dialog overrides both this and OnCancel() to
    // destroy its window instead.
    virtual void OnOK();           // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();       // EndDialog(IDCANCEL)
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult;
    BOOL m_bModal;

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure. Unlike a window procedure it does not call ::DefWindowProc; a zero result
// leaves the message to the dialog manager.
AFXLITE_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Data exchange. On a refusal the control gets the focus and Fail() throws a
// CUserException that UpdateData catches (UpdateData then returns FALSE).
class AFXLITE_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    // The direction of the transfer: TRUE reads the controls into the variables and checks them,
    // FALSE shows the variables in the controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Leaves by throwing, so code after it in a DDX_ or DDV_ routine, and the rest of
    // DoDataExchange(), does not run. Members handled earlier in the list have already been
    // changed by then.
    void Fail();
    // The link from a refused value back to its control. The DDV_ routines get no control id, so a
    // DDV_ call must come directly after the DDX_ call for the same field; otherwise the focus
    // goes to another control.
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// The type of the variable picks the overload and so how the text is read. The parameter is a
// non-const reference, as the routine may write it, so a variable of another type does not compile
// instead of being converted.
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
AFXLITE_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
AFXLITE_API void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first button of the group, and the variable holds a zero-based position within the
// group rather than a control id.
AFXLITE_API void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
AFXLITE_API void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
// Wants the whole text to match. It matters when one entry begins with another, such as "Item 1"
// and "Item 10".
AFXLITE_API void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
AFXLITE_API void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
AFXLITE_API void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
AFXLITE_API void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
AFXLITE_API void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
AFXLITE_API void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
// Ties a CWnd-derived member to the control rather than moving a value, so the other code of the
// dialog can call that object's methods.
AFXLITE_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

AFXLITE_API void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
// The value is converted to the parameter type before the check. Use the routine that fits the
// variable: an int of 300 passed here would be checked as 44.
AFXLITE_API void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
// For unsigned variables; an int of -1 passed here would be checked as 4294967295.
AFXLITE_API void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
AFXLITE_API void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

// The texts shown when an entry is refused ("%1", "%2" are the bounds).
AFXLITE_API extern const char afxIdpParseInt[];
// extern is needed at the definitions too unless this header is included there, as a const array
// is otherwise private to its source file in C++. The length is not known here, so use strlen()
// and not sizeof.
AFXLITE_API extern const char afxIdpParseUInt[];
AFXLITE_API extern const char afxIdpParseReal[];
AFXLITE_API extern const char afxIdpParseIntRange[];
AFXLITE_API extern const char afxIdpParseRealRange[];
AFXLITE_API extern const char afxIdpParseStringSize[];
AFXLITE_API extern const char afxIdpParseByte[];

// ---------------------------------------------------------------------------
// Standard controls: wrappers over the control's messages; no data of their own, so a
// temporary CWnd of the control may be used as one ((CEdit*)GetDlgItem(id)).
class AFXLITE_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic();
    // The default id 0xffff is the 16-bit form of -1, the usual id of labels that the program does
    // not address one by one.
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Hides CWnd::SetIcon, which has two parameters and sets the title bar icon. This one sets the
    // picture shown by the control and returns the former one.
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0); }
    // Needs the SS_BITMAP style. The control does not take ownership: the caller deletes the
    // returned former bitmap and, in the end, this one too.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
    // Shows the cursor as a picture in the control; it has no effect on the mouse pointer.
    HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)SendMessage(STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
    // For controls with an owner-draw style. Windows sends WM_DRAWITEM to the parent, which
    // reflects it to the control's OnChildNotify().
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class AFXLITE_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton();
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight, 0); }
    // Returns 0 for clear, 1 for checked and 2 for the undetermined state of a three-state button,
    // so it should not be treated as a plain BOOL.
    int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
    // Does not send BN_CLICKED to the parent, so code that depends on that notification has to be
    // called separately.
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck, 0); }
    // Keeps the low byte of the window style, where the BS_ button type is stored; the general WS_
    // bits are higher up.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xff; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class AFXLITE_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
    int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified, 0); }
    void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    // Packs start and end into 16 bits each, which is not enough for positions above 65535. The
    // overload below receives both as full 32-bit values.
    DWORD GetSel() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETSEL, 0, 0); }
    void GetSel(int& nStartChar, int& nEndChar) const { ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&nStartChar, (LPARAM)&nEndChar); }
    // Before the call the first WORD of lpszBuffer must hold the size of the buffer in characters.
    // The copied text gets no terminator, so use the returned count to add one.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessageA(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer); }
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER, 0, 0); }
    // -1 asks for the line with the caret, or the one where the selection begins.
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
    int LineIndex(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, nLine, 0); }
    // EM_LINELENGTH takes a character index, not a line number, whatever the parameter is called.
    // For line n pass LineIndex(n). With -1 it counts the unselected characters on the lines that
    // the selection touches.
    int LineLength(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, nLine, 0); }
    // The message wants the characters in wParam and the lines in lParam, the reverse of the
    // parameter order here.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
    // Inserts at the caret if nothing is selected. With bCanUndo left at FALSE the user cannot
    // undo the change.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    // The cast to BYTE stops sign extension: the char 0xB7 is -73 when char is signed and would
    // reach the control as 0xFFFFFFB7. Passing 0 shows the text in clear again.
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
    TCHAR GetPasswordChar() const { return (TCHAR)::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly, 0); }
    // Limits what the user can type, not text set by the program, and does not shorten existing
    // text. 0 selects the control's largest limit.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars, 0); }
    void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO, 0, 0); }
    void Clear() { SendMessage(WM_CLEAR, 0, 0); }
    void Copy() { SendMessage(WM_COPY, 0, 0); }
    void Cut() { SendMessage(WM_CUT, 0, 0); }
    void Paste() { SendMessage(WM_PASTE, 0, 0); }
};

class AFXLITE_API CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetHorizontalExtent() const { return (int)::SendMessageA(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
    void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent, 0); }
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex, 0); }
    // An error is reported as LB_ERR, which is -1, so a stored value of -1 looks the same as a bad
    // index.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, nIndex, 0); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
    int GetSel(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, nIndex, 0); }
    // The buffer must have room for GetTextLen(nIndex) + 1 characters, since the message has no
    // parameter for its size. The CString overload below spares the caller that.
    int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, nIndex, 0); }
    void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, cxWidth, 0); }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)SendMessage(LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0); }
    // The height goes into the low word of lParam. nIndex counts only for lists with
    // LBS_OWNERDRAWVARIABLE; for others pass 0 and the height applies to all items.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
    // For single-selection lists; -1 removes the selection. The parent gets no LBN_SELCHANGE for a
    // change made this way.
    int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect, 0); }
    // For multiple-selection lists. The message has the flag in wParam and the index in lParam,
    // and an index of -1 addresses all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
    int GetSelCount() const { return (int)::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex); }
    // Returns the index of the new item, which in a sorted list need not be the last. Use that
    // result for a following SetItemData().
    int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    // The items after the deleted one move up by one, so a loop that deletes several should run
    // from the end to the start.
    int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex, 0); }
    // An index of -1 adds at the end. Unlike AddString() it does not sort, even in a list with
    // LBS_SORT.
    int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
    void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
    // Finds an item that starts with lpszItem, ignoring case. The search begins after nStartAfter
    // and wraps round to the top; -1 searches from the first item. FindStringExact() compares the
    // whole text.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // For sorted owner-draw lists without strings. The result is -1, 0 or 1 for the first item
    // sorting before, equal to or after the second.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // The place to free memory that the item data points to when an item goes away.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // Receives the owner-draw messages that the parent reflects and is where the virtual item
    // functions above connect to them.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class AFXLITE_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
    // -1 clears the selection and the edit field. The parent gets no CBN_SELCHANGE for a change
    // made by the program.
    int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect, 0); }
    DWORD GetEditSel() const { return (DWORD)::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0); }
    BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars, 0); }
    // Both positions share one 32-bit value, 16 bits each. (0, -1) packs to 0xFFFF0000 and selects
    // the whole text.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // The buffer must hold GetLBTextLen(nIndex) + 1 characters, as with the list box.
    int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
    // An index of -1 sets the height of the selection field instead of the list items.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
    int SetExtendedUI(BOOL bExtended = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, bExtended, 0); }
    BOOL GetExtendedUI() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETEXTENDEDUI, 0, 0); }
    // Gives screen coordinates of the list in its dropped state.
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth, 0); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt, 0); }
    int AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex, 0); }
    // Does not sort, even with CBS_SORT; -1 adds at the end.
    int InsertString(int nIndex, LPCTSTR lpszString) { return (int)SendMessage(CB_INSERTSTRING, nIndex, (LPARAM)lpszString); }
    void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszString) { return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString); }
    void Clear() { SendMessage(WM_CLEAR, 0, 0); }
    void Copy() { SendMessage(WM_COPY, 0, 0); }
    void Cut() { SendMessage(WM_CUT, 0, 0); }
    void Paste() { SendMessage(WM_PASTE, 0, 0); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class AFXLITE_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Hides the CWnd function of the same name, which takes a bar argument. SB_CTL says that the
    // window itself is the scroll bar, not a window with a bar on its edge.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // The caller fills cbSize and fMask here, unlike in GetScrollInfo(). ::SetScrollInfo returns
    // the resulting scroll position, so 0 can simply mean position 0.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); }
    // Sets cbSize and fMask itself, because Windows rejects the structure without them; the
    // caller's values in these two fields are overwritten.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) { lpScrollInfo->cbSize = sizeof(SCROLLINFO); lpScrollInfo->fMask = nMask; return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo); }
    // Gives the top of the range without regard to the page size. With a maximum of 100 and a page
    // of 10 the thumb stops at 100 - 10 + 1 = 91.
    int GetScrollLimit() { int nMin, nMax; GetScrollRange(&nMin, &nMax); return nMax; }
};

#endif
