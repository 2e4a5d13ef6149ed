// The GroupWise filter expression that chooses the items for the handheld.
#include "SyncClientApp.h"

#include "AppServices.h"
#include "ComHelpers.h"
#include "DateTimeHelpers.h"
#include "GWClientSyncParams.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "SyncEngine.h"

namespace
{
const int kDateStyle = 10;
const int kTimeStyle = 1;
// Notes of the conduit's custom classes are left out from this client build on.
const DWORD kCustomClassBuild = 2017;

const char kBadDate[] = "Error: Date not understood, left out of the query: ";
const char kAt[] = " AT ";
const char kFirstTerm[] = "(";
const char kNextTerm[] = " OR (";
const char kEndTerm[] = ")";
const char kCategoryField[] = "<Talqo Category,STRING> CONTAINS ";
const char kCustomClasses[] = " AND CLASS_NAME DoesNotContain \"TALQO\"";

struct KindWords
{
    int nKind;
    const char* pszKeyword;
    const char* pszStartField;
    const char* pszEndField;
};
// ComposeFilterFormula walks these rows by position, so their order must match its anWanted array.
// An appointment is tested by its end against the start bound and by its start against the end
// bound, so one that runs from 9 to 11 March still matches a range that begins on 10 March.
const KindWords kKinds[] = {
    {CSyncClientApp::eKindMail, "MAIL", " AND MODIFY_DATE >= ", " AND MODIFY_DATE < "},
    {CSyncClientApp::eKindAppointment, "APPOINTMENT", " AND DUEEND_DATE >= ", " AND START_DATE < "},
    {CSyncClientApp::eKindTask, "TASK", " AND START_DATE >= ", " AND START_DATE < "},
    {CSyncClientApp::eKindNote, "NOTE", " AND START_DATE >= ", " AND START_DATE < "},
};

// Indexed by the opened type; BuildItemTerm admits only 1 and 2 as an index.
const char* const kOpened[] = {"", " AND READ", " AND NOT READ"};
const char* const kBoxes[] = {" AND BOX_TYPE <> INCOMING", " AND BOX_TYPE <> OUTGOING", " AND BOX_TYPE <> PERSONAL",
                              " AND BOX_TYPE <> DRAFT"};

// Units of "Before Type" and "After Type": 0 days, 1 weeks, 2 months, 3 years.
BOOL MoveByUnits(COleDateTime& dt, int nCount, int nType)
{
    // A negative count moves the date back. Two weeks become 14 days, while months and years go to
    // AddToDate as they are, since their length in days varies. An unknown unit adds nothing.
    switch (nType)
    {
    case 0: return AddToDate(dt, 0, 0, nCount);
    case 1: return AddToDate(dt, 0, 0, 7 * nCount);
    case 2: return AddToDate(dt, 0, nCount, 0);
    case 3: return AddToDate(dt, nCount, 0, 0);
    default: return AddToDate(dt, 0, 0, 0);
    }
}
} // namespace

// On failure the unreadable text goes to the log and FALSE tells the caller to leave that bound
// out; the query itself still runs.
BOOL CSyncClientApp::ParseQueryDate(const CString& strText, COleDateTime& dt)
{
    if (ParseDateText(strText, dt))
        return TRUE;
    Log(kBadDate + strText, 1);
    return FALSE;
}

// Gathers the settings, the clock and the session data, and leaves the text to
// ComposeFilterFormula. An empty result makes UpdateMessageDatabase skip the query.
CString CSyncClientApp::BuildFilterFormula()
{
    if (!m_pParams || !m_pParams->m_pQuerySettings)
        return CString();
    COleDateTime dtNow, dtLastSync;
    GetCurrentDateTime(&dtNow, TRUE);
    if (m_pParams->m_pSyncEngine)
        dtLastSync = m_pParams->m_pSyncEngine->m_dtLastSync;
    // Without a session the build counts as 0, which is below kCustomClassBuild, so the class term
    // for notes is not added.
    return ComposeFilterFormula(*m_pParams->m_pQuerySettings, dtNow, dtLastSync,
                                m_pSession ? m_pSession->m_dwClientBuild : 0);
}

// Works out the two date bounds once, then joins one parenthesized term for each wanted kind, as
// in "(MAIL AND ...) OR (TASK AND ...)".
CString CSyncClientApp::ComposeFilterFormula(const GWQuerySettings& q, const COleDateTime& dtNow,
                                             const COleDateTime& dtLastSync, DWORD dwClientBuild)
{
    // A selected filter replaces everything else: kinds, dates and categories are not looked at.
    if (q.m_bUseFilter && q.m_bFilterSelected)
        return q.m_strFilterExpression;

    CString strStart, strEnd;
    // Type 0 leaves both bounds empty, so no date condition is added.
    if (q.m_nRetrieveType != 0)
    {
        COleDateTime dt;
        // An empty date counts as known, so that "Before" can still count back from now. Only text
        // that fails to parse blocks it.
        BOOL bStartKnown = q.m_strStartDate.IsEmpty() || ParseQueryDate(q.m_strStartDate, dt);
        if (!q.m_strStartDate.IsEmpty() && bStartKnown)
            strStart = FormatDateStyle(&dt, kDateStyle);
        COleDateTime dtEnd;
        BOOL bEndKnown = q.m_strEndDate.IsEmpty() || ParseQueryDate(q.m_strEndDate, dtEnd);
        // The end condition is a strict "<", so one day is added: an end date of 10 March becomes
        // "< 11 March" and keeps the whole of the 10th.
        if (!q.m_strEndDate.IsEmpty() && bEndKnown && AddToDate(dtEnd, 0, 0, 1))
            strEnd = FormatDateStyle(&dtEnd, kDateStyle);
        if (q.m_bBefore && bStartKnown)
        {
            // Replaces the start set above: 15 March with 2 weeks before gives 1 March. A unit
            // count of 0 keeps the base date.
            COleDateTime dtFrom = q.m_strStartDate.IsEmpty() ? dtNow : dt;
            if (q.m_nBeforeUnit > 0)
                MoveByUnits(dtFrom, -q.m_nBeforeUnit, q.m_nBeforeType);
            strStart = FormatDateStyle(&dtFrom, kDateStyle);
        }
        // The time of the last synchronization only refines a start date that is there.
        if (q.m_nRetrieveType == 1 && !strStart.IsEmpty())
            strStart += kAt + FormatTimeStyle(&dtLastSync, kTimeStyle);
        if (q.m_bAfter && bEndKnown)
        {
            COleDateTime dtTo = dtNow;
            // The text is parsed afresh because dtEnd has already moved on by a day. An end of 10
            // March with 3 days after gives 13 March, and the extra day below makes it "< 14
            // March".
            if (!q.m_strEndDate.IsEmpty())
                ParseQueryDate(q.m_strEndDate, dtTo);
            if (q.m_nAfterUnit > 0)
                MoveByUnits(dtTo, q.m_nAfterUnit, q.m_nAfterType);
            AddToDate(dtTo, 0, 0, 1);
            strEnd = FormatDateStyle(&dtTo, kDateStyle);
        }
    }

    // Same order as kKinds; 0 means that the kind is not wanted.
    const int anWanted[] = {q.m_nMailType, q.m_nApptType, q.m_nTaskType, q.m_nNoteType};
    CString strCategories = BuildCategoryTerms(q.m_pCategories);
    CString strFormula;
    for (int i = 0; i < 4; ++i)
    {
        if (anWanted[i] == 0)
            continue;
        CString strTerm = BuildItemTerm(kKinds[i].nKind, strStart, strEnd, q, dwClientBuild);
        if (strTerm.IsEmpty())
            continue;
        strFormula += strFormula.IsEmpty() ? kFirstTerm : kNextTerm;
        strFormula += strTerm + strCategories + kEndTerm;
    }
    return strFormula;
}

CString CSyncClientApp::BuildItemTerm(int nKind, const CString& strStart, const CString& strEnd,
                                      const GWQuerySettings& q, DWORD dwClientBuild)
{
    const KindWords* pWords = NULL;
    for (const KindWords& k : kKinds)
        if (k.nKind == nKind)
            pWords = &k;
    if (!pWords)
        return CString();

    // The type field does double duty: any nonzero value wants the kind, and the values tested
    // below also narrow it by status.
    int nOpened = 0, nType = 0;
    switch (nKind)
    {
    case eKindMail: nOpened = q.m_nMailOpenedType; nType = q.m_nMailType; break;
    case eKindAppointment: nOpened = q.m_nApptOpenedType; nType = q.m_nApptType; break;
    case eKindTask: nOpened = q.m_nTaskOpenedType; nType = q.m_nTaskType; break;
    default: nOpened = q.m_nNoteOpenedType; nType = q.m_nNoteType; break;
    }

    CString strTerm = pWords->pszKeyword;
    if (!strStart.IsEmpty())
        strTerm += pWords->pszStartField + strStart;
    if (!strEnd.IsEmpty())
        strTerm += pWords->pszEndField + strEnd;
    if (nOpened == 1 || nOpened == 2)
        strTerm += kOpened[nOpened];
    if (nType == 4)
        strTerm += " AND ACCEPTED";
    else if (nType == 5)
        strTerm += " AND NOT ACCEPTED";
    else if (nKind == eKindTask && nType == 6)
        strTerm += " AND COMPLETED";
    else if (nKind == eKindTask && nType == 7)
        strTerm += " AND NOT COMPLETED";

    if (q.m_nPrivateType == 0)
        strTerm += " AND PRIVATE";
    else if (q.m_nPrivateType == 2)
        strTerm += " AND NOT PRIVATE";
    // Same order as kBoxes. A box that is switched off adds an exclusion, so with all four on
    // there is no box condition.
    const BOOL abBoxes[] = {q.m_bItemsIncoming, q.m_bItemsOutgoing, q.m_bItemsPosted, q.m_bItemsDraft};
    for (int i = 0; i < 4; ++i)
        if (!abBoxes[i])
            strTerm += kBoxes[i];
    if (nKind == eKindNote && dwClientBuild >= kCustomClassBuild)
        strTerm += kCustomClasses;
    return strTerm;
}

// The categories A and B give one " AND (... OR ...)" group. A null list, or one with only empty
// names, gives an empty string and so no restriction.
CString CSyncClientApp::BuildCategoryTerms(const CStringList* pCategories)
{
    if (!pCategories)
        return CString();
    // Joined inside parentheses, so that the alternatives bind to the category alone.
    CString strTerms;
    for (POSITION pos = pCategories->GetHeadPosition(); pos;)
    {
        const CString& strName = pCategories->GetNext(pos);
        YieldToSync(0);
        // Skipped before the separator is added, so an empty name leaves no dangling " OR ".
        if (strName.IsEmpty())
            continue;
        if (!strTerms.IsEmpty())
            strTerms += " OR ";
        strTerms += kCategoryField + QuoteGWValue(strName);
    }
    return strTerms.IsEmpty() ? strTerms : " AND (" + strTerms + ")";
}
