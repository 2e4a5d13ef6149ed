#pragma once
// The client library's steps against the GroupWise stand-in and the Sync Manager
// stand-in: a synchronization with its application object kept for inspection, a mailbox
// with items of every kind, and the handheld records read back and changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ClientSettings.h"
#include "ClientTestSupport.h"
#include "Countdown.h"
#include "GWCall.h"
#include "GWClientSyncParams.h"
#include "GWQuerySettings.h"
#include "GWSession.h"
#include "GWStandIn.h"
#include "LanguageLibrary.h"
#include "PdaFolderRecord.h"
#include "PdaMessageRecord.h"
#include "PdaRecipient.h"
#include "DateTimeHelpers.h"
#include "Registry.h"
#include "SyncCancelDlg.h"
#include "SyncClientApp.h"
#include "SyncEngine.h"

using namespace clienttest;

namespace
{
// Message texts caught by the hook, in the order shown. SetUp empties the list, so a test sees
// only its own.
std::vector<std::string> g_boxes;

// A null text is kept as an empty entry, because a std::string must not be built from null and the
// box should still be counted.
void CaptureBox(LPCSTR pszText, UINT)
{
    g_boxes.push_back(pszText ? pszText : "");
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The parameters hold plain pointers to the engine, its query settings and the cancel dialog, so
// those have to outlive the application object that uses them. TearDown and EndApp keep that
// order.
class ClientSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadLanguageDll(GetLanguageDllPath("KWCLNT", "US"));
        CCountdown::SetSecondLength(1);
        GWSetMessageHook(CaptureBox);
        g_boxes.clear();
        m_strSettingsKey = "Software\\KwClientTest\\" + std::to_string(GetCurrentProcessId()) + "\\";
        SetRegNumber((m_strSettingsKey + "Environment").c_str(), "Large Folder List", 1, HKEY_CURRENT_USER);
        m_world.reset(new ClientWorld);
        m_params.m_strSettingsKey = m_strSettingsKey.c_str();
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        m_params.m_bEnableLogging = TRUE;
        m_params.m_strLoginUserID = "jdoe";
        // The engine's own settings object, so a test that changes it through the engine changes
        // what the next Sync uses.
        m_params.m_pQuerySettings = m_engine.m_pQuerySettings;
        m_params.m_pSyncEngine = &m_engine;
        m_params.m_dwSyncType = 0;
        m_params.m_bCreateAlarms = FALSE;
        m_pDlg.reset(new CSyncCancelDlg(NULL));
        m_params.m_pCancelDlg = m_pDlg.get();
    }
    void TearDown() override
    {
        // Has to come first: ending the session writes the mailbox into the folder that the world
        // owns, and the parameters still point to the dialog.
        EndApp();
        m_pDlg.reset();
        m_world.reset();
        GwStandInSetRunning(FALSE);
        GWSetMessageHook(NULL);
        CCountdown::SetSecondLength(0);
        FreeLanguageDll();
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KwClientTest");
    }
    // One synchronization; the application object stays for inspection until EndApp.
    int Sync(int* pnStatus = NULL)
    {
        // Ends the earlier session before the new object is built. The reset below alone would
        // construct the new one first, while the old mailbox was still unwritten.
        EndApp();
        m_pApp.reset(new CSyncClientApp);
        int nStatus = 0;
        int nResult = m_pApp->PerformSync(&m_params, &nStatus);
        if (pnStatus)
            *pnStatus = nStatus;
        return nResult;
    }
    // The application object goes, and with it the session: the mailbox is written.
    void EndApp() { m_pApp.reset(); }
    std::string Log() const { return ReadText(m_world->m_mailbox.File("session.log")); }
    void ClearLog() const { DeleteFileA(m_world->m_mailbox.File("session.log").c_str()); }
    // The folder records of "KWUserDB": name to (id, parent, bytes).
    std::vector<std::vector<std::string>> Folders() const
    {
        std::vector<std::vector<std::string>> folders;
        for (const StoredRecord& r : m_world->UserDB())
            if (!r.bytes.empty() && r.bytes[0] == 5)
            {
                // Byte 0 is the record type, 5 for a folder, and the texts start after nine fixed
                // bytes. An entry is thus the nine bytes at [0], the name at [1], the id at [2]
                // and the parent at [3].
                std::vector<std::string> texts = TextsAfter(r.bytes, 9);
                texts.insert(texts.begin(), r.bytes.substr(0, 9));
                folders.push_back(texts);
            }
        return folders;
    }
    // Returns the first folder of that name, or null. The pointer leads into the caller's list and
    // is valid only while that list is unchanged.
    const std::vector<std::string>* FindFolder(const std::vector<std::vector<std::string>>& folders,
                                               const std::string& name) const
    {
        for (const auto& f : folders)
            if (f.size() > 1 && f[1] == name)
                return &f;
        return nullptr;
    }

    std::string m_strSettingsKey;
    std::unique_ptr<ClientWorld> m_world;
    CSyncEngine m_engine;
    GWClientSyncParams m_params;
    std::unique_ptr<CSyncCancelDlg> m_pDlg;
    std::unique_ptr<CSyncClientApp> m_pApp;
};
} // namespace

namespace
{
// The sample mailbox with items of every kind: mail in the mailbox and a sub-folder, an
// appointment and a task in the calendar, a note of the conduit's own classes.
std::string MailboxWithItems(const std::string& budgetSubject, const std::string& budgetModified)
{
    // The items are spliced into the sample's JSON text at two markers. If the sample lost a
    // marker, find would give npos and replace would throw.
    std::string text = SampleMailbox();
    const std::string mailbox = R"J("role": "mailbox", )J";
    // The second item is a note of a class that the tests expect to stay off the handheld: of
    // these four items, three arrive.
    const std::string items = R"J("role": "mailbox", "items": [
          {"class": "GW.MESSAGE.MAIL", "subject": ")J" + budgetSubject + R"J(", "body": "Numbers\r\nmore", "from": "Ann",
           "props": {"date": "2024-03-01 10:00:00", "modified": ")J" + budgetModified + R"J(", "boxType": 1}},
          {"class": "GW.MESSAGE.NOTE.TALQO.CONTACT", "subject": "Contact note",
           "props": {"date": "2024-03-05 00:00:00"}, "kindProps": {"date": "2024-03-05 00:00:00"}}], )J";
    text.replace(text.find(mailbox), mailbox.size(), items);
    const std::string calendar = R"J("role": "calendar"})J";
    const std::string calendarItems = R"J("role": "calendar", "items": [
          {"class": "GW.MESSAGE.APPOINTMENT", "subject": "Review", "props": {"date": "2024-04-01 09:00:00", "modified": "2024-04-01 09:00:00"},
           "kindProps": {"start": "2024-04-10 09:30:00", "end": "2024-04-10 10:00:00", "place": "Room 1"}},
          {"class": "GW.MESSAGE.TASK", "subject": "Report", "props": {"date": "2024-03-03 08:00:00", "modified": "2024-03-03 08:00:00"},
           "kindProps": {"due": "2024-03-03 14:30:00"}}]})J";
    text.replace(text.find(calendar), calendar.size(), calendarItems);
    return text;
}

// The record id is kept so that tests can tell a record left alone from one that was replaced.
struct HandheldItem
{
    DWORD dwId;
    CString strSubject, strFolderKey, strText;
    int nItemType;
};

std::vector<HandheldItem> HandheldItems(const ClientWorld& world)
{
    // Records whose first byte is not 1, such as the header record, are passed over. The rest are
    // sorted by subject, so tests may index them without relying on database order.
    std::vector<HandheldItem> items;
    for (const StoredRecord& r : ReadDatabase(world.m_handheld.m_path, "KWMsgDB"))
    {
        if (r.bytes.empty() || r.bytes[0] != 1)
            continue;
        CPdaMessageRecord rec;
        EXPECT_EQ(0, rec.Unpack(reinterpret_cast<const BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size())));
        items.push_back({r.dwId, rec.m_strSubject, rec.m_strFolderKey, rec.m_strMessageText, rec.m_nItemType});
    }
    std::sort(items.begin(), items.end(),
              [](const HandheldItem& a, const HandheldItem& b) { return a.strSubject < b.strSubject; });
    return items;
}
} // namespace

namespace
{
// Rewrites "KWMsgDB" with each message record passed through the change.
void ChangeHandheld(const ClientWorld& world, const std::function<void(CPdaMessageRecord&)>& change,
                    const std::vector<std::string>& added = {})
{
    // Records of other types are copied byte for byte in their place, and the added ones go to the
    // end.
    std::vector<std::string> records;
    for (const StoredRecord& r : ReadDatabase(world.m_handheld.m_path, "KWMsgDB"))
    {
        if (r.bytes.empty() || r.bytes[0] != 1)
        {
            records.push_back(r.bytes);
            continue;
        }
        CPdaMessageRecord rec;
        EXPECT_EQ(0, rec.Unpack(reinterpret_cast<const BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size())));
        change(rec);
        // A change may alter the length of a text, so the buffer is allocated anew before packing.
        EXPECT_TRUE(rec.AllocateBuffer());
        EXPECT_EQ(0, rec.Pack());
        records.push_back(std::string(reinterpret_cast<char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize));
    }
    records.insert(records.end(), added.begin(), added.end());
    EXPECT_TRUE(CreateDatabase(world.m_handheld.m_path, "KWMsgDB", kTypeMessages, records));
}

size_t Count(const std::string& text, const std::string& part)
{
    // The search moves on by one character, so overlapping finds count: "aa" occurs twice in
    // "aaa".
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
} // namespace
