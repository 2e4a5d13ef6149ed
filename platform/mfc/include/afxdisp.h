// afxlite: OLE helpers (COleDateTime, COleDateTimeSpan, COleVariant, AfxOleInit).
#ifndef AFXLITE_AFXDISP_H
#define AFXLITE_AFXDISP_H

#include "afxwin.h"
#include <ole2.h>

// Gives C++ value types to OLE Automation data, and a driver to call Automation objects with them.
// Dates and spans are doubles counted in days, each paired with a status, so adding a span to a
// date or subtracting two dates stays in one unit. COleVariant is a VARIANT with constructors and
// conversions, and so passes straight to OLE calls. COleDispatchDriver holds an IDispatch pointer
// and describes each call's arguments by a string of type bytes. Failures have two exception
// classes, thrown as heap pointers by the inline helpers.
class COleDateTimeSpan;

class AFXLITE_API COleDateTime {
public:
    // Zero means valid, so a status, or the result of SetDateTime, is true as a condition when the
    // value is not usable.
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    static COleDateTime PASCAL GetCurrentTime();   // local time

    COleDateTime();
    COleDateTime(const COleDateTime& dateSrc);
    COleDateTime(const VARIANT& varSrc);
    COleDateTime(DATE dtSrc);
    // DATE is a day count in a double, while time_t counts seconds in an integer. A plain int
    // converts equally well to both, so COleDateTime(0) is ambiguous and needs a cast that says
    // which is meant.
    COleDateTime(time_t timeSrc);               // local time of the moment
    COleDateTime(const SYSTEMTIME& systimeSrc);
    COleDateTime(const FILETIME& filetimeSrc);  // UTC file time, shown as local time
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    // DOS time stores seconds in units of two, so odd seconds can't be expressed.
    COleDateTime(WORD wDosDate, WORD wDosTime);

    // Whole days since 30 December 1899, with the time of day as the fraction: 1.25 is 31 December
    // 1899, 06:00. Before that day the fraction still counts forward from midnight, so -1.25 is 29
    // December 1899, 06:00, and raw doubles don't sort by time there. Being public, it can be
    // assigned without touching m_status; whoever does so must keep the two in step.
    DATE m_dt;
    DateTimeStatus m_status;

    // Changes the status alone; m_dt keeps its old number.
    void SetStatus(DateTimeStatus status) { m_status = status; }
    DateTimeStatus GetStatus() const { return m_status; }

    // -1 when the value is not valid
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;   // 1 = Sunday
    int GetDayOfYear() const;   // 1 = 1 January
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    const COleDateTime& operator=(const COleDateTime& dateSrc);
    const COleDateTime& operator=(const VARIANT& varSrc);
    const COleDateTime& operator=(DATE dtSrc);
    const COleDateTime& operator=(const time_t& timeSrc);
    const COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    const COleDateTime& operator=(const FILETIME& filetimeSrc);

    BOOL operator==(const COleDateTime& date) const;
    BOOL operator!=(const COleDateTime& date) const;
    BOOL operator<(const COleDateTime& date) const;
    BOOL operator>(const COleDateTime& date) const;
    BOOL operator<=(const COleDateTime& date) const;
    BOOL operator>=(const COleDateTime& date) const;

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    const COleDateTime& operator+=(const COleDateTimeSpan dateSpan);
    const COleDateTime& operator-=(const COleDateTimeSpan dateSpan);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    // Hands out the raw number without looking at m_status, so check GetStatus before using the
    // result as a date.
    operator DATE() const { return m_dt; }

    // Each returns the new status: 0 (valid) or 1 (invalid).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // Through the OLE variant conversion (VarDateFromStr); FALSE and invalid when it fails.
    BOOL ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;   // VarBstrFromDate
    CString Format(LPCTSTR lpszFormat) const;   // strftime codes ("#" drops leading zeros)
    // The argument's exact type picks the overload: a DWORD (unsigned long) is taken as dwFlags, a
    // UINT (unsigned int) as nFormatID. An int such as 2 matches neither exactly and makes the
    // call ambiguous.
    CString Format(UINT nFormatID) const;

protected:
    void CheckRange();
};

class AFXLITE_API COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan();
    COleDateTimeSpan(double dblSpanSrc);
    COleDateTimeSpan(const COleDateTimeSpan& dateSpanSrc);
    COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    // Length in days, negative for a span that runs backwards.
    double m_span;
    DateTimeSpanStatus m_status;

    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    DateTimeSpanStatus GetStatus() const { return m_status; }

    double GetTotalDays() const { return m_span; }
    // The GetTotal functions convert the whole span and keep the fraction: 1.5 days gives 36
    // hours, 2160 minutes or 129600 seconds. They don't consult m_status.
    double GetTotalHours() const { return m_span * 24.0; }
    double GetTotalMinutes() const { return m_span * 24.0 * 60.0; }
    double GetTotalSeconds() const { return m_span * 24.0 * 60.0 * 60.0; }

    long GetDays() const;
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;

    const COleDateTimeSpan& operator=(double dblSpanSrc);
    const COleDateTimeSpan& operator=(const COleDateTimeSpan& dateSpanSrc);

    BOOL operator==(const COleDateTimeSpan& dateSpan) const;
    BOOL operator!=(const COleDateTimeSpan& dateSpan) const;
    BOOL operator<(const COleDateTimeSpan& dateSpan) const;
    BOOL operator>(const COleDateTimeSpan& dateSpan) const;
    BOOL operator<=(const COleDateTimeSpan& dateSpan) const;
    BOOL operator>=(const COleDateTimeSpan& dateSpan) const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    const COleDateTimeSpan& operator+=(const COleDateTimeSpan dateSpan);
    const COleDateTimeSpan& operator-=(const COleDateTimeSpan dateSpan);
    COleDateTimeSpan operator-() const;

    operator double() const { return m_span; }

    void SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nID) const;

protected:
    void CheckRange();
};

// ---------------------------------------------------------------------------
class AFXLITE_API COleVariant : public tagVARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& varSrc);
    COleVariant(const COleVariant& varSrc);
    COleVariant(LPCTSTR lpszSrc);
    COleVariant(const CString& strSrc);
    COleVariant(BYTE nSrc);
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
    // COleVariant(5) doesn't compile, as an int converts equally well to BYTE, short, long, float
    // and double; write 5L or cast.
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    COleVariant(const COleDateTime& timeSrc);
    ~COleVariant();

    void Clear();
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
    void Attach(VARIANT& varSrc);
    VARIANT Detach();

    const COleVariant& operator=(const VARIANT& varSrc);
    const COleVariant& operator=(const COleVariant& varSrc);
    const COleVariant& operator=(LPCTSTR lpszSrc);
    const COleVariant& operator=(const CString& strSrc);
    const COleVariant& operator=(long lSrc);
    const COleVariant& operator=(double dblSrc);
    const COleVariant& operator=(const COleDateTime& dateSrc);

    BOOL operator==(const VARIANT& varSrc) const;
    // The class adds no data and no virtual functions, so this is the VARIANT itself, not a copy.
    // A callee that overwrites it without clearing it first leaks a BSTR or interface pointer held
    // there.
    operator LPVARIANT() { return this; }
    operator const VARIANT*() const { return this; }
};

AFXLITE_API BOOL AFXAPI AfxOleInit();
// Allows CWnd::CreateControl (OLE is initialised on the thread when a control is made).
AFXLITE_API void AFXAPI AfxEnableControlContainer();

// ---------------------------------------------------------------------------
class AFXLITE_API COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    static SCODE PASCAL Process(const CException* pAnyException);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    SCODE m_sc;
};

class AFXLITE_API COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    WORD m_wCode;
    SCODE m_scError;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
};

// Inline, as the other AfxThrow functions (afx.h).
inline void AFXAPI AfxThrowOleException(SCODE sc)
{
    // The constructor takes no code, so m_sc is filled in before the throw. Handlers must catch a
    // COleException pointer, and the one that finishes with the exception has to free it.
    COleException* e = new COleException;
    e->m_sc = sc;
    throw e;
}
inline void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0)
{
    // The constructor wants the help ID before the code, the reverse of this function's
    // parameters. Both are integers, so a swap would go unnoticed by the compiler.
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

// Parameter type strings of InvokeHelper: one VARTYPE byte per argument. A VTS_BSTR
// argument is an LPCTSTR; a VT_BSTR result is stored into a CString.
#define VT_MFCBYREF 0x40
// These are string literals so that neighbours join into one list: VTS_I4 VTS_BSTR, written
// without a comma, is the bytes 03 08. No argument count is passed along with it.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
// By-reference forms are VT_MFCBYREF plus the plain type: 0x40 + 0x02 = 0x42 for VTS_PI2. The real
// VT_BYREF, 0x4000, wouldn't fit in one byte.
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PDATE "\x47"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"

// Calls an IDispatch by dispatch id, with InvokeHelper's parameter rules.
AFXLITE_API void AFXAPI AfxInvokeHelperV(LPDISPATCH lpDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet,
                                         void* pvRet, const BYTE* pbParamInfo, va_list argList);

class AFXLITE_API COleDispatchDriver {
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
    ~COleDispatchDriver();
    const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);

    // COM must already be initialised on the calling thread.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = NULL);
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // The compiler can't check the variable arguments against pbParamInfo, so their number, order
    // and types must match it exactly. A float arrives as a double and a short as an int; cast a
    // CString to LPCTSTR for VTS_BSTR.
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    // Lends the stored pointer without AddRef, so the caller must not release it.
    operator LPDISPATCH() { return m_lpDispatch; }

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};

#endif
