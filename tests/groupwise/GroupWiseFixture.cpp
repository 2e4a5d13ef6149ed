#include "GroupWiseFixture.h"
#include <cstdio>
#include <fstream>

namespace gwtest {

static void CaptureBox(LPCSTR pszText, UINT nType)
{
    Boxes().push_back({pszText ? pszText : "", nType});
}

std::vector<CapturedBox>& Boxes()
{
    static std::vector<CapturedBox> boxes;
    return boxes;
}

std::vector<std::string> TakeBoxTexts()
{
    std::vector<std::string> texts;
    for (const CapturedBox& b : Boxes())
        texts.push_back(b.text);
    Boxes().clear();
    return texts;
}

ScopedClientBuild::ScopedClientBuild(const char* pszBuild)
{
    static int counter = 0;
    char name[128];
    std::snprintf(name, sizeof name, "Software\\KwGroupWiseTest\\%lu-%d", GetCurrentProcessId(), ++counter);
    m_strKey = name;
    RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
    if (pszBuild) {
        HKEY hClient = nullptr;
        RegCreateKeyExA(m_hKey, "SOFTWARE\\Novell\\GroupWise", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hClient,
                        nullptr);
        RegSetValueExA(hClient, "BuildNumber", 0, REG_SZ, (const BYTE*)pszBuild, (DWORD)strlen(pszBuild) + 1);
        RegCloseKey(hClient);
    }
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_hKey);
}

ScopedClientBuild::~ScopedClientBuild()
{
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(m_hKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, m_strKey.c_str());
}

void GroupWiseTest::SetUp()
{
    GWSetMessageHook(CaptureBox);
    Boxes().clear();
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    static int counter = 0;
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%skwgw-%lu-%d", tmp, GetCurrentProcessId(), ++counter);
    m_strFolder = name;
    for (char& c : m_strFolder)
        c = (char)tolower((unsigned char)c);
    CreateDirectoryA(m_strFolder.c_str(), nullptr);
    GwStandInSetApiVersion(4, 0);
    GwStandInSetFault(nullptr, 0, 0);
    m_nLiveAtStart = GwStandInLiveObjects();
    WriteMailbox(SampleMailbox());
}

void GroupWiseTest::EndSession()
{
    delete m_pSession;
    m_pSession = nullptr;
}

void GroupWiseTest::TearDown()
{
    EndSession();
    EXPECT_EQ(m_nLiveAtStart, GwStandInLiveObjects()) << "server objects left unreleased";
    GwStandInSetFault(nullptr, 0, 0);
    GwStandInSetApiVersion(-1, 0);
    GwStandInSetQueryPolls(0);
    GwStandInSetParentFolder(nullptr, nullptr);
    GWSetMessageHook(nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((m_strFolder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((m_strFolder + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(m_strFolder.c_str());
}

json GroupWiseTest::SampleMailbox(const std::string& user)
{
    return json::parse(R"J({
      "account": {"userId": ")J" + user + R"J(", "displayName": "John Doe", "email": "jdoe@example.org",
                  "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
      "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": [
        {"fid": "7.", "name": "Mailbox", "type": 4, "role": "mailbox", "items": [
          {"class": "GW.MESSAGE.MAIL", "subject": "Budget", "body": "Numbers\r\n", "from": "Ann",
           "props": {"date": "2024-03-01 10:00:00", "modified": "2024-03-02 08:00:00"},
           "fields": {"Talqo Category": "Work"}},
          {"class": "GW.MESSAGE.NOTE.TALQO.CONTACT", "subject": "Contact note",
           "props": {"date": "2024-03-05 00:00:00"}, "kindProps": {"date": "2024-03-05 00:00:00"}}]},
        {"fid": "8.", "name": "Calendar", "type": 6, "role": "calendar", "items": [
          {"class": "GW.MESSAGE.APPOINTMENT", "subject": "Review", "props": {"date": "2024-04-01 09:00:00"},
           "kindProps": {"start": "2024-04-10 09:30:00", "end": "2024-04-10 10:00:00", "place": "Room 1"}},
          {"class": "GW.MESSAGE.TASK", "subject": "Report", "kindProps": {"due": "2024-03-03 14:30:00"}}]},
        {"fid": "9.", "name": "Cabinet", "type": 5, "role": "cabinet", "folders": [
          {"fid": "20.", "name": "Projects", "type": 0}]},
        {"fid": "A.", "name": "Work In Progress", "type": 7, "role": "work"}]},
      "addressBooks": [
        {"name": "Personal Address Book", "kind": 1,
         "fieldDefinitions": [{"name": "PDA Record ID", "type": 1}, {"name": "Company", "type": 1}],
         "entries": [
           {"name": "Ann Smith", "email": "ann@example.org", "kind": 1, "fields": {"PDA Record ID": "42", "Company": "Acme"}},
           {"name": "Bob \"The Builder\" Jones", "email": "bob@example.org", "kind": 1, "fields": {"Company": "C:\\Tools"}}]},
        {"name": "Frequent Contacts", "kind": 2}],
      "filters": [{"name": "Nothing", "text": "", "expression": "()"},
                  {"name": "Mail only", "text": "Mail", "expression": "(MAIL)"}]
    })J");
}

void GroupWiseTest::WriteMailbox(const json& doc, const std::string& user)
{
    std::ofstream f(m_strFolder + "\\" + user + ".json", std::ios::binary | std::ios::trunc);
    f << doc.dump(1);
}

CGWSession* GroupWiseTest::NewSession()
{
    EndSession();
    m_pSession = new CGWSession;
    m_pSession->SetRequirements(2, 0, 1414);
    EXPECT_TRUE(m_pSession->Start(FALSE, FALSE)) << (TakeBoxTexts().empty() ? "" : "box shown");
    return m_pSession;
}

CGWSession* GroupWiseTest::LoginSession(const std::string& user, const std::string& password)
{
    CGWSession* pSession = NewSession();
    BOOL bOk = pSession->LoginPrimary(user.c_str(), CommandLine().c_str(), password.c_str(), 0, 1);
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(Boxes().empty());
    return bOk ? pSession : nullptr;
}

} // namespace gwtest
