/*
 * Puts both sides of a test on disk: a GroupWise mailbox as a JSON file with the registry values
 * that point to it, and a handheld folder with an ini file and record databases. ClientWorld joins
 * them: its constructor builds both and leaves HOTSYNC_HANDHELD_DIR on the handheld folder, its
 * destructor takes that back. CreateDatabase and ReadDatabase go through the Sync calls and point
 * the variable at the folder they are given just for the call, so they work with or without a
 * ClientWorld. Variable and registry values are shared by the whole process, so two worlds must
 * not live at once.
 */
#pragma once
// Fixtures of the client library's tests: a handheld folder with the handheld client's
// databases (through SYNC20.dll), their records read back, and record bytes as the
// handheld client application writes them.
#include <windows.h>

#include <string>
#include <vector>

#include "SyncMgr.h"

namespace clienttest
{
const char kHandheldVariable[] = "HOTSYNC_HANDHELD_DIR";
const DWORD kCreatorKWGW = 0x4B574757; // 'KWGW'
const DWORD kTypeUser = 0x4B577573;    // 'KWus'
const DWORD kTypeMessages = 0x4B576D73; // 'KWms'

// The terminator is part of the returned size: "ab" becomes 3 bytes, which is what puts the NUL
// into the record.
inline std::string Nul(const std::string& text)
{
    return text + '\0';
}

// The user preference record: a 352-byte fixed part (carried bytes hold a pattern) and
// the display name and user identifier when given.
inline std::string UserRecord(const std::string& strUserID, int nMajor = 1, int nMinor = 0,
                              const std::string& strName = "")
{
    std::string fixed(352, '\0');
    // The pattern wraps at a byte: index 10 holds 71, index 37 holds 260 cut to 4. The assignments
    // after the loop overwrite it, so they have to stay behind it.
    for (size_t i = 0; i < fixed.size(); ++i)
        fixed[i] = static_cast<char>(i * 7 + 1);
    fixed[0] = 3;
    // A presence bit is set exactly when its text is appended below. With a user identifier alone
    // the flags are 0x4000, stored high byte first as 0x40, 0x00.
    WORD wFlags = (strName.empty() ? 0 : 0x8000) | (strUserID.empty() ? 0 : 0x4000);
    fixed[1] = static_cast<char>(wFlags >> 8);
    fixed[2] = static_cast<char>(wFlags & 0xFF);
    fixed[3] = 0;
    fixed[4] = 0x21;
    fixed[5] = static_cast<char>(nMajor);
    fixed[6] = static_cast<char>(nMinor);
    fixed.replace(7, 4, std::string(4, '\0')); // never synchronized
    fixed[26] = 1;
    fixed[336] = 0;
    std::string texts;
    // The name goes before the identifier; the texts carry no tag, so only the flags and this
    // order tell them apart.
    if (!strName.empty())
        texts += Nul(strName);
    if (!strUserID.empty())
        texts += Nul(strUserID);
    return fixed + texts;
}

// The header record of "KWMsgDB": version 8, no text.
inline std::string MessageHeaderRecord()
{
    std::string r(21, '\0');
    r[0] = 8;
    return r;
}

// A folder record as the handheld keeps it.
inline std::string FolderRecord(const std::string& strName, const std::string& strID, int nKind, int nGWFlag = 0,
                                const std::string& strParent = "")
{
    std::string r;
    r += '\x05';
    // One bit for each text that follows, in the order they are appended: name and identifier
    // without a parent give 0xC0.
    r += static_cast<char>((strName.empty() ? 0 : 0x80) | (strID.empty() ? 0 : 0x40) | (strParent.empty() ? 0 : 0x20));
    // The length is given because the literal starts with a NUL and would otherwise make an empty
    // string. The part before the texts comes to 9 bytes in all.
    r += std::string("\x00\x01\x00", 3);
    r += '\x00';
    r += static_cast<char>(nKind);
    r += '\x01';
    r += static_cast<char>(nGWFlag);
    if (!strName.empty())
        r += Nul(strName);
    if (!strID.empty())
        r += Nul(strID);
    if (!strParent.empty())
        r += Nul(strParent);
    return r;
}

// HOTSYNC_HANDHELD_DIR for the scope.
struct HandheldScope
{
    explicit HandheldScope(const std::string& dir)
    {
        char prev[MAX_PATH] = {0};
        // The call returns 0 for a variable that is not set; the zeroed buffer then leaves
        // m_strPrevious empty, and the destructor removes the variable instead of setting it to an
        // empty text.
        m_bHadPrevious = GetEnvironmentVariableA(kHandheldVariable, prev, MAX_PATH) > 0;
        m_strPrevious = prev;
        SetEnvironmentVariableA(kHandheldVariable, dir.c_str());
    }
    ~HandheldScope() { SetEnvironmentVariableA(kHandheldVariable, m_bHadPrevious ? m_strPrevious.c_str() : NULL); }
    bool m_bHadPrevious;
    std::string m_strPrevious;
};

inline void WriteHandheldIni(const std::string& dir, const std::string& freeRam = "4194304")
{
    std::string text = "[User]\r\nName=Client User\r\nUserID=4242\r\n[System]\r\nRomVersion=4.1\r\nFreeRam=" +
                       freeRam + "\r\n";
    HANDLE h = CreateFileA((dir + "\\handheld.ini").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, NULL);
    CloseHandle(h);
}

// A database of the handheld client with these records, written to the handheld folder.
inline bool CreateDatabase(const std::string& dir, const char* pszName, DWORD dwType,
                           const std::vector<std::string>& records)
{
    // Declared first, so the variable is set before the first Sync call and restored after the
    // close, on the early return too.
    HandheldScope scope(dir);
    SyncCreateDbInfo create;
    memset(&create, 0, sizeof(create));
    create.m_dwCreator = kCreatorKWGW;
    create.m_dwType = dwType;
    // The copy stops one short of the array, so the zero from memset still ends a name that is too
    // long.
    strncpy(create.m_szName, pszName, sizeof(create.m_szName) - 1);
    // An older database of the same name is replaced. The result is ignored because there is
    // usually none to delete.
    SyncDeleteDB(pszName, 0);
    if (SyncCreateDB(&create) != SYNCERR_NONE)
        return false;
    bool bOk = true;
    for (const std::string& bytes : records)
    {
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.m_bFileHandle = create.m_bFileHandle;
        rec.m_pBuffer = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
        // The size travels as a WORD, so a record given here must not exceed 65535 bytes.
        rec.m_wBufferSize = static_cast<WORD>(bytes.size());
        rec.m_dwRecordSize = static_cast<DWORD>(bytes.size());
        // After a failed write the later ones are skipped, as && stops at the false bOk, but the
        // loop still runs out and the database is closed.
        bOk = bOk && SyncWriteRec(&rec) == SYNCERR_NONE;
    }
    // The close stands left of && so that it is carried out even when a write failed.
    return SyncCloseDB(create.m_bFileHandle) == SYNCERR_NONE && bOk;
}

struct StoredRecord
{
    DWORD dwId;
    std::string bytes;
};

// Every record of a database, in index order.
inline std::vector<StoredRecord> ReadDatabase(const std::string& dir, const char* pszName)
{
    HandheldScope scope(dir);
    std::vector<StoredRecord> records;
    BYTE bHandle = 0;
    // A database that cannot be opened gives an empty list, the same as one without records.
    if (SyncOpenDB(pszName, 0, &bHandle, SYNC_OPEN_READ) != SYNCERR_NONE)
        return records;
    WORD wCount = 0;
    SyncGetDBRecordCount(bHandle, &wCount);
    // As large as a WORD size allows, so one buffer serves each record in turn; the bytes are
    // copied out before the next read overwrites them.
    std::vector<BYTE> buffer(0xFFFF);
    for (WORD i = 0; i < wCount; ++i)
    {
        SyncRawRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.m_bFileHandle = bHandle;
        rec.m_wRecordIndex = i;
        rec.m_pBuffer = buffer.data();
        rec.m_wBufferSize = 0xFFFF;
        // A record that cannot be read is left out, so a position in the result need not be its
        // index in the database.
        if (SyncReadRecordByIndex(&rec) == SYNCERR_NONE)
            records.push_back({rec.m_dwRecordId, std::string(reinterpret_cast<char*>(buffer.data()), rec.m_dwRecordSize)});
    }
    SyncCloseDB(bHandle);
    return records;
}

// The texts of a record after its fixed part, split at their NULs.
inline std::vector<std::string> TextsAfter(const std::string& bytes, size_t nFixed)
{
    std::vector<std::string> texts;
    size_t pos = nFixed;
    while (pos < bytes.size())
    {
        size_t nul = bytes.find('\0', pos);
        // A last text without its NUL is dropped. Two NULs in a row yield an empty text: "ab",
        // NUL, NUL gives "ab" and "".
        if (nul == std::string::npos)
            break;
        texts.push_back(bytes.substr(pos, nul - pos));
        pos = nul + 1;
    }
    return texts;
}
} // namespace clienttest

namespace clienttest
{
// The GroupWise account "jdoe" of the stand-in, with a folder tree: "Work" and
// "Workshop" look alike, "Renamed" carries the slot-23 flag.
inline const char* SampleMailbox()
{
    return R"J({
      "account": {"userId": "jdoe", "displayName": "John Doe", "email": "jdoe@example.org",
                  "postOfficePath": "\\\\server\\po1", "ipAddress": "10.0.0.5", "ipPort": 1677},
      "root": {"fid": "1.", "name": "John Doe", "type": 2, "folders": [
        {"fid": "7.", "name": "Mailbox", "type": 4, "role": "mailbox", "folders": [
          {"fid": "7.1", "name": "Work", "type": 0},
          {"fid": "7.2", "name": "Workshop", "type": 0, "folders": [
            {"fid": "7.2.1", "name": "Plan", "type": 0, "folders": [
              {"fid": "7.2.1.1", "name": "Deep", "type": 0}]}]},
          {"fid": "7.4", "name": "Renamed", "type": 0, "flag23": true}]},
        {"fid": "8.", "name": "Calendar", "type": 6, "role": "calendar"},
        {"fid": "9.", "name": "Cabinet", "type": 5, "role": "cabinet"},
        {"fid": "19.1", "name": "Hidden", "type": 0},
        {"fid": "A.", "name": "Work In Progress", "type": 7, "role": "work"}]},
      "addressBooks": [], "filters": []
    })J";
}

// A scratch folder removed with its files.
struct Folder
{
    explicit Folder(const char* pszTag)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The counter keeps folders of one process apart, the process identifier those of test
        // processes running side by side.
        static LONG s_n = 0;
        m_path = std::string(temp) + "kwclient-" + pszTag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(InterlockedIncrement(&s_n));
        for (char& c : m_path)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        CreateDirectoryA(m_path.c_str(), NULL);
    }
    ~Folder()
    {
        // Removes files only, and RemoveDirectoryA needs an empty folder: files must be closed by
        // now and no subfolder made in here. The "." and ".." entries just fail to delete.
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_path + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
                DeleteFileA((m_path + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(m_path.c_str());
    }
    std::string File(const char* pszName) const { return m_path + "\\" + pszName; }
    std::string m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, NULL);
    CloseHandle(h);
}

inline std::string ReadText(const std::string& path)
{
    std::string text;
    // Sharing for writing lets a log be read while the session still holds it open for writing. A
    // file that cannot be opened reads as an empty text.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return text;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof(buf), &n, NULL) && n > 0)
        text.append(buf, n);
    CloseHandle(h);
    return text;
}

inline void SetHkcuString(const char* pszKey, const char* pszValue, const std::string& text)
{
    HKEY h = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, pszKey, 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value counts its closing NUL. An empty value name writes the key's
    // default value, as ClientWorld does for the account name.
    RegSetValueExA(h, pszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(h);
}

// A mailbox folder with "jdoe", made the stand-in's default folder and account, and a
// handheld folder with "KWUserDB" (a user record) and a "KWMsgDB" of its header alone.
struct ClientWorld
{
    ClientWorld() : m_mailbox("gw"), m_handheld("hh")
    {
        WriteText(m_mailbox.File("jdoe.json"), SampleMailbox());
        SetHkcuString("Software\\Novell\\GroupWise\\Login Parameters", "Mailbox Folder", m_mailbox.m_path);
        SetHkcuString("Software\\Novell\\GroupWise\\Login Parameters\\Account Name", "", "jdoe");
        WriteHandheldIni(m_handheld.m_path);
        CreateDatabase(m_handheld.m_path, "KWUserDB", kTypeUser, {UserRecord("")});
        CreateDatabase(m_handheld.m_path, "KWMsgDB", kTypeMessages, {MessageHeaderRecord()});
        // Stays set for the life of the world, unlike the short scope inside CreateDatabase, so
        // that a session started by the test finds the folder.
        SetEnvironmentVariableA(kHandheldVariable, m_handheld.m_path.c_str());
    }
    // The folders are members and go after this body, so the variable no longer names the handheld
    // folder when it is removed. The tree deletion takes the account name key along.
    ~ClientWorld()
    {
        SetEnvironmentVariableA(kHandheldVariable, NULL);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Novell\\GroupWise\\Login Parameters");
    }
    std::vector<StoredRecord> UserDB() const { return ReadDatabase(m_handheld.m_path, "KWUserDB"); }

    Folder m_mailbox;
    Folder m_handheld;
};
} // namespace clienttest
