/*
 * Turns folder records into bytes and back, and keeps the handheld's folder list in step with the
 * GroupWise folder tree. RemoveStaleRecords drops the records of folders that the server no longer
 * finds. ProcessFolderInformation starts at the root folder and lets ProcessFolder recurse,
 * writing a parent's record before those of its children. The recursion shares one position
 * counter and prefs.m_nFoldersVisited. Identifiers have a GroupWise form, used for server calls,
 * and a handheld form, stored in records; the walk converts between them at each step.
 */
#include "PdaFolderRecord.h"

#include <string.h>

#include "AppServices.h"
#include "ClientIds.h"
#include "GWAccount.h"
#include "GWCall.h"
#include "GWClientSyncParams.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "PdaUserPreferences.h"
#include "RecordBytes.h"
#include "SyncClientApp.h"
#include "SyncTypes.h"

// Layout of a folder record: type 5, text flags, position, depth, child count, kind
// code, kind, shown flag, GroupWise flag, then the name, identifier and parent
// identifier when flagged. "The kind byte" that decides the shown flag is the byte at
// offset 6 (the GroupWise kind), the same byte that the record lookup compares with a
// folder's kind. Position, depth and child count stop at 255.

namespace
{
const char kProcessFolderInformation[] = "Process Folder Information";
const char kSentItemsName[] = "Sent Items";
const char kSentItemsID[] = "KW4";
const char kTrashName[] = "Trash";
const char kTrashID[] = "KW3";
const char kHandheldFolderPrefix[] = "KW";
const char* const kSkippedIDPrefixes[] = {"19.", "1B.", "1C."};

const int kByteMax = 255;
// Folders of kind 2 that are not themselves chosen show this many children.
const long kDefaultChildCount = 7;

// GroupWise kind to kind code; any other kind gives 0.
const struct
{
    long nKind;
    int nCode;
} kKindCodes[] = {{1, 3}, {2, 2}, {4, 10}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 11}, {10, 12}, {11, 13}, {13, 14}};

// A negative number becomes 0 and 300 becomes 255, so an over-large count is pinned instead of
// wrapping to its low byte.
int CapByte(long n)
{
    return n < 0 ? 0 : (n > kByteMax ? kByteMax : static_cast<int>(n));
}

// ProcessFolder returns before it reaches the children of such a folder, so a TRUE here leaves out
// the whole subtree.
BOOL IsSkippedFolder(const CGWFolder& folder)
{
    long nKind = folder.m_nFolderType;
    if (nKind == 3 || nKind == 12 || nKind == 14 || nKind == 15)
        return TRUE;
    for (LPCSTR pszPrefix : kSkippedIDPrefixes)
        if (folder.m_strFolderID.Left(static_cast<int>(strlen(pszPrefix))) == pszPrefix)
            return TRUE;
    return FALSE;
}

// Sub-folders whose kind is neither 0 nor 3.
long CountShownSubFolders(CGWFolder& folder)
{
    if (!folder.GetSubFolders() || !folder.m_pSubFolders)
        return 0;
    long nCount = 0;
    // The collection counts from 1, so the last valid index is m_nCount itself.
    for (long i = 1; i <= folder.m_pSubFolders->m_nCount; ++i)
    {
        CGWFolder sub;
        CGWFolder* pSub = &sub;
        // A sub-folder that cannot be read is left out of the count and does not end it.
        if (folder.m_pSubFolders->Item(i, &pSub) && sub.m_nFolderType != 0 && sub.m_nFolderType != 3)
            ++nCount;
    }
    return nCount;
}
} // namespace

CPdaFolderRecord::CPdaFolderRecord()
    : m_nRecordType(eRecordType), m_byTextFlags(0), m_nPosition(0), m_nDepth(0), m_nChildCount(0),
      m_nKindCode(0), m_nKind(0), m_nShown(0), m_nGWFlag(0)
{
    // Gives FreeBuffer a null buffer pointer to meet when the record is destroyed without ever
    // being packed.
    memset(&m_rec, 0, sizeof(m_rec));
}

CPdaFolderRecord::~CPdaFolderRecord()
{
    FreeBuffer();
}

void CPdaFolderRecord::FreeBuffer()
{
    CPdaUserPreferences::FreeRecordBuffer(m_rec);
}

// Reads in the same order as Pack writes. After a 1 the fields may be partly overwritten, so the
// record must not be used as if it were unchanged.
int CPdaFolderRecord::Unpack(const BYTE* pData, DWORD dwSize)
{
    CRecordReader r(pData, dwSize);
    if (!r.Byte(m_nRecordType) || m_nRecordType != eRecordType)
        return 1;
    if (!r.Byte(m_byTextFlags) || !r.Byte(m_nPosition) || !r.Byte(m_nDepth) || !r.Byte(m_nChildCount) ||
        !r.Byte(m_nKindCode) || !r.Byte(m_nKind) || !r.Byte(m_nShown) || !r.Byte(m_nGWFlag))
        return 1;
    // A text whose flag is clear is not read below, so without this it would keep its value from
    // an earlier Unpack.
    m_strName.Empty();
    m_strID.Empty();
    m_strParentID.Empty();
    if ((m_byTextFlags & eTextName) && !r.Text(m_strName))
        return 1;
    if ((m_byTextFlags & eTextID) && !r.Text(m_strID))
        return 1;
    if ((m_byTextFlags & eTextParentID) && !r.Text(m_strParentID))
        return 1;
    return 0;
}

// Pack makes its buffer exactly this big, so a text added to the record has to be counted here
// too.
DWORD CPdaFolderRecord::GetPackedSize() const
{
    return eFixedSize + TextBytesWithoutCR(m_strName) + TextBytesWithoutCR(m_strID) +
           TextBytesWithoutCR(m_strParentID);
}

int CPdaFolderRecord::Pack()
{
    const struct
    {
        BYTE byFlag;
        const CString& str;
    } texts[] = {{eTextName, m_strName}, {eTextID, m_strID}, {eTextParentID, m_strParentID}};
    // The three flags follow the texts as they are now, while the other bits of the byte stay as
    // they were. A name and an identifier without a parent set 0x80 and 0x40, together 0xC0.
    for (const auto& t : texts)
    {
        if (t.str.IsEmpty())
            m_byTextFlags &= ~t.byFlag;
        else
            m_byTextFlags |= t.byFlag;
    }
    // Checked before the old buffer is freed, so a refused record still has the buffer it had.
    DWORD dwSize = GetPackedSize();
    if (dwSize > SYNC_MAX_RECORD_SIZE)
        return 1;
    FreeBuffer();
    m_rec.m_pBuffer = new BYTE[dwSize];
    m_rec.m_wBufferSize = static_cast<WORD>(dwSize);
    CRecordWriter w(m_rec.m_pBuffer, dwSize);
    w.Byte(eRecordType);
    w.Byte(m_byTextFlags);
    w.Byte(CapByte(m_nPosition));
    w.Byte(CapByte(m_nDepth));
    w.Byte(CapByte(m_nChildCount));
    w.Byte(m_nKindCode);
    w.Byte(m_nKind);
    w.Byte(m_nShown);
    w.Byte(m_nGWFlag);
    // Table order is record order: name, identifier, parent identifier, as Unpack expects them.
    for (const auto& t : texts)
        w.Text(t.str);
    if (w.Failed())
        return 1;
    m_rec.m_dwRecordSize = w.Position();
    return 0;
}

int CPdaFolderRecord::KindCode(long nGWKind)
{
    for (const auto& k : kKindCodes)
        if (k.nKind == nGWKind)
            return k.nCode;
    return 0;
}

// Kinds above 11 move up by one: 11 stays 11, 12 becomes 13 and 13 becomes 14. The mask then keeps
// the low byte, so 255 ends as 0.
int CPdaFolderRecord::KindByte(long nGWKind)
{
    return static_cast<int>(nGWKind > 11 ? nGWKind + 1 : nGWKind) & 0xFF;
}

// Position and texts are left to the caller. m_nMappedChildren must already hold the child count,
// which is why ProcessFolder settles it first.
void CPdaFolderRecord::SetFromFolder(const CGWFolder& folder)
{
    m_nRecordType = eRecordType;
    m_nDepth = CapByte(folder.m_nDepth);
    m_nChildCount = CapByte(folder.m_nMappedChildren);
    m_nKindCode = KindCode(folder.m_nFolderType);
    m_nKind = KindByte(folder.m_nFolderType);
    // Tested on the converted byte, not on the folder's own kind. Bytes 0, 3 and 6 are hidden;
    // kind 7 keeps its number and is shown.
    m_nShown = (m_nKind == 0 || m_nKind == 3 || m_nKind == 6) ? 0 : 1;
    m_nGWFlag = folder.m_bFlag23 ? 1 : 0;
}

// ----- Stale records ---------------------------------------------------------------------

int CPdaFolderRecord::RemoveStaleRecords(CSyncClientApp& app, CPdaUserPreferences& prefs)
{
    CGWAccount* pAccount = app.m_pSession ? app.m_pSession->m_pAccount : NULL;
    // The collection is made once; later calls answer FALSE and keep it.
    if (pAccount)
        pAccount->GetFolders();
    if (!pAccount || !pAccount->m_pFolders)
        return 1;
    const GWQuerySettings* pQuery = app.m_pParams ? app.m_pParams->m_pQuerySettings : NULL;
    // A non-zero m_nDeleteOnHH keeps the records of vanished folders; the loop still runs but
    // removes nothing.
    BOOL bKeepDeleted = pQuery && pQuery->m_nDeleteOnHH != 0;
    POSITION pos = prefs.m_FolderRecords.GetHeadPosition();
    while (pos)
    {
        // GetNext moves pos on to the following record, so the current place is kept for RemoveAt,
        // which then leaves pos valid.
        POSITION posThis = pos;
        CPdaFolderRecord* pRecord = static_cast<CPdaFolderRecord*>(prefs.m_FolderRecords.GetNext(pos));
        YieldToSync(0);
        // Records without an identifier, or with one that starts with "KW" such as "KW4" for Sent
        // Items, are not looked up on the server and stay.
        if (pRecord->m_strID.IsEmpty() || pRecord->m_strID.Left(2) == kHandheldFolderPrefix)
            continue;
        CGWFolder* pFolder = new CGWFolder;
        BOOL bFound = pAccount->m_pFolders->ItemByFolderID(CSyncClientApp::ToGroupWiseFolderId(pRecord->m_strID), &pFolder);
        // Only the server's "not found" means the folder is gone.
        BOOL bGone = !bFound && GWLastCallNotFound();
        delete pFolder;
        if (!bGone || bKeepDeleted)
            continue;
        // The handheld's copy goes first, because m_rec, which names it, is destroyed with
        // pRecord.
        SyncDeleteRec(&pRecord->m_rec);
        prefs.m_FolderRecords.RemoveAt(posThis);
        delete pRecord;
    }
    return 0;
}

// ----- The walk --------------------------------------------------------------------------

int CPdaFolderRecord::ProcessFolderInformation(CSyncClientApp& app, CPdaUserPreferences& prefs)
{
    app.Log(CString());
    app.Log(kProcessFolderInformation);
    CGWAccount* pAccount = app.m_pSession ? app.m_pSession->m_pAccount : NULL;
    if (!pAccount || !pAccount->m_pRootFolder)
        return 1;
    YieldToSync(0);
    app.ShowStatusLine(IDS_CLIENT_STATUS_FOLDERS);
    // In this direction the walk rewrites records that exist already and adds none.
    BOOL bHandheldToGWOnly = app.m_pParams && app.m_pParams->m_dwSyncType == esyncPDAtoPC;
    YieldToSync(0);
    if (app.IsCancelled())
        return 1;
    // Passed by pointer through the whole recursion, so the positions number the recorded folders
    // in the order they are visited.
    int nPosition = 0;
    long nSubFolders = 0;
    ProcessFolder(app, prefs, pAccount->m_pRootFolder, CString(), bHandheldToGWOnly, &nPosition, &nSubFolders);

    // With no earlier sync, the records for Sent Items and Trash, if found, are hung under the
    // root folder and written again.
    if (prefs.m_dwLastSyncTime == 0 && !bHandheldToGWOnly)
    {
        const struct
        {
            LPCSTR pszName;
            LPCSTR pszID;
        } specials[] = {{kSentItemsName, kSentItemsID}, {kTrashName, kTrashID}};
        for (const auto& s : specials)
        {
            // Carries just the name, identifier and flag for FindFolderRecord to search by; it is
            // not a folder read from the server.
            CGWFolder probe;
            probe.m_strName = s.pszName;
            probe.m_strFolderID = s.pszID;
            probe.m_bFlag23 = TRUE;
            CPdaFolderRecord* pRecord = app.FindFolderRecord(&probe);
            if (!pRecord)
                continue;
            pRecord->m_strParentID = pAccount->m_pRootFolder->m_strFolderID;
            // The loop does not advance m_nFoldersVisited, so after 12 visited folders both
            // records get position 13.
            pRecord->m_nPosition = CapByte(prefs.m_nFoldersVisited + 1);
            // A failure ends these extra writes but not the step, which still returns 0.
            if (pRecord->Pack() != 0 || app.WritePdaRecord(pRecord->m_rec) != 0)
                break;
        }
    }
    app.HideStatus();
    YieldToSync(0);
    return 0;
}

// Records one folder, then recurses into its sub-folders. A 1 means cancelled or failed and
// unwinds the whole walk; a 0 lets the caller go on with the next sibling. strParentID comes in
// GroupWise form.
int CPdaFolderRecord::ProcessFolder(CSyncClientApp& app, CPdaUserPreferences& prefs, CGWFolder* pFolder,
                                    const CString& strParentID, BOOL bHandheldToGWOnly, int* pnPosition,
                                    long* pnSubFolders)
{
    YieldToSync(0);
    if (app.IsCancelled())
        return 1;
    if (!pFolder || IsSkippedFolder(*pFolder))
        return 0;
    // Relies on ProcessFolderInformation having checked the session and account before the walk.
    CGWAccount* pAccount = app.m_pSession->m_pAccount;

    BOOL bRecord = TRUE;
    // With a folder map, a folder of class 0 without m_bFlag23 gets no record, yet its children
    // are still visited. With an empty map each folder is recorded, and a missing child count is
    // taken from the server.
    if (!app.m_pFolderMap->IsEmpty())
    {
        int nClass = app.ClassifyFolder(pFolder);
        if (nClass != 2 && pFolder->m_nFolderType == 2 && pFolder->m_nMappedChildren == 0)
            pFolder->m_nMappedChildren = kDefaultChildCount;
        if (nClass == 0 && !pFolder->m_bFlag23)
            bRecord = FALSE;
    }
    else if (pFolder->m_nMappedChildren == 0)
        pFolder->m_nMappedChildren = CountShownSubFolders(*pFolder);

    if (bRecord)
    {
        CPdaFolderRecord* pOld = app.FindFolderRecord(pFolder);
        if (pOld || !bHandheldToGWOnly)
        {
            if (pFolder->m_strPath.IsEmpty())
            {
                // GetPath is called with the identifier in GroupWise form; it is turned back to
                // the handheld form below, before it goes into the record.
                pFolder->m_strFolderID = CSyncClientApp::ToGroupWiseFolderId(pFolder->m_strFolderID);
                pFolder->GetPath(pAccount);
            }
            YieldToSync(0);
            if (app.IsCancelled())
                return 1;
            pFolder->m_strFolderID = CSyncClientApp::ToHandheldFolderId(pFolder->m_strFolderID);

            CPdaFolderRecord record;
            record.SetFromFolder(*pFolder);
            // The first recorded folder gets 0. Folders without a record use up no number, and the
            // counter itself runs on past 255 while the stored value stays there.
            record.m_nPosition = CapByte((*pnPosition)++);
            record.m_strName = pFolder->m_strName;
            record.m_strID = pFolder->m_strFolderID;
            record.m_strParentID = CSyncClientApp::ToHandheldFolderId(strParentID);
            record.m_rec.m_bFileHandle = prefs.m_bHandle;
            YieldToSync(0);
            if (app.IsCancelled() || record.Pack() != 0)
                return 1;
            // The new record is written first; only then does the old one go.
            if (app.WritePdaRecord(record.m_rec) != 0)
                return 1;
            if (pOld)
            {
                // Must come before the new record id is copied into pOld, or the record just
                // written would be the one deleted. Afterwards pOld stands for the new record.
                SyncDeleteRec(&pOld->m_rec);
                pOld->m_strID = record.m_strID;
                pOld->m_strParentID = record.m_strParentID;
                pOld->m_rec.m_dwRecordId = record.m_rec.m_dwRecordId;
            }
        }
    }

    YieldToSync(0);
    // A folder without a sub-folder collection is a leaf and a success, unless the user has
    // cancelled.
    if (app.IsCancelled() || !pFolder->GetSubFolders() || !pFolder->m_pSubFolders)
        return app.IsCancelled() ? 1 : 0;
    // The identifier may be in handheld form by now, so it is converted back, as the recursive
    // call expects a GroupWise parent.
    CString strGWID = CSyncClientApp::ToGroupWiseFolderId(pFolder->m_strFolderID);
    long nCount = pFolder->m_pSubFolders->m_nCount;
    for (long i = 1; i <= nCount; ++i)
    {
        YieldToSync(0);
        if (app.IsCancelled())
            return 1;
        CGWFolder* pSub = new CGWFolder;
        // Unlike in the counting above, a sub-folder that cannot be read ends the walk.
        if (!pFolder->m_pSubFolders->Item(i, &pSub))
        {
            delete pSub;
            return 1;
        }
        long nGrandChildren = 0;
        int nResult = ProcessFolder(app, prefs, pSub, strGWID, bHandheldToGWOnly, pnPosition, &nGrandChildren);
        delete pSub;
        if (nResult == 1)
            return 1;
        // Counts skipped and unrecorded sub-folders as well, but not the root, which no parent
        // counts.
        ++prefs.m_nFoldersVisited;
    }
    if (pnSubFolders)
        *pnSubFolders = nCount;
    return 0;
}
