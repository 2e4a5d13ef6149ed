#pragma once
// Support for the end-to-end scenarios: a handheld folder, a conduit folder with its own
// copy of the conduit, registrations, hotsync.exe runs with a window driver that acts as
// the user, and the registry and files that a session leaves behind.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e
{
const char kProduct[] = "Talqo Quillhaven";
const char kSettingsBase[] = "Software\\Talqo\\GroupWise\\Quillhaven\\Palm";

std::string BinFolder();
std::string NewTempFolder(const std::string& tag);
void RemoveTree(const std::string& path);
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
std::vector<std::string> SplitLines(const std::string& text);

// The handheld folder of SYNC20.dll calls made by this process, for a scope.
struct HandheldScope
{
    explicit HandheldScope(const std::string& dir);
    ~HandheldScope();
};

// A handheld folder with handheld.ini; databases are made through SYNC20.dll.
struct Handheld
{
    explicit Handheld(const std::string& user, const std::string& rom = "4.1");
    ~Handheld();
    // An Address Book database with these categories (slot = index) and no records.
    void AddAddressBook(const std::vector<std::string>& categories);
    // An empty record database of this name.
    void AddDatabase(const std::string& name, DWORD creator, DWORD type);
    bool HasDatabase(const std::string& name) const;
    std::string LogText() const;  // HotSync.log

    std::string m_strDir;
    std::string m_strUser;
};

// A folder holding a copy of KWCOND.dll and its language library (and, when asked, a
// client library), so that each scenario has its own session log folder.
struct ConduitFolder
{
    enum ClientKind { eNoClient, eFakeClient, eFakeClientWithoutExport };
    explicit ConduitFolder(ClientKind client = eFakeClient);
    ~ConduitFolder();
    std::string DllPath() const { return m_strDir + "\\KWCOND.dll"; }
    std::vector<std::string> LogFiles(const std::string& subfolder) const;

    std::string m_strDir;
};

// Conduit registrations in a key of their own (HOTSYNC_CONDUITS_KEY) for this process
// and the hotsync.exe runs it starts.
struct Registrations
{
    Registrations();
    ~Registrations();
    void Add(const std::string& creator, const std::string& name, const std::string& dll,
             const std::string& remote);

    std::string m_strKey;
};

// A handheld folder and one conduit, registered, in a folder of its own.
struct Scene
{
    Scene(const std::string& user, const std::string& creator, const std::string& name,
          const std::string& remote, const std::string& rom = "4.1",
          ConduitFolder::ClientKind client = ConduitFolder::eFakeClient)
        : m_hh(user, rom), m_conduit(client)
    {
        m_reg.Add(creator, name, m_conduit.DllPath(), remote);
    }

    Handheld m_hh;
    ConduitFolder m_conduit;
    Registrations m_reg;
};

// One top-level window of the child process as the driver sees it.
struct Window
{
    HWND hWnd;
    std::string strTitle;
    std::string strClass;
};

// Called about every 50 ms while hotsync.exe runs; returns true when it acted.
typedef std::function<void(const std::vector<Window>& windows)> Driver;

struct RunResult
{
    DWORD dwExitCode;
    std::string strOutput;
    long OpenResult() const;           // the "OpenConduit: n" line, or LONG_MIN
    bool HasLine(const std::string& line) const;
};

RunResult RunHotSync(const std::vector<std::string>& args, const Driver& driver = Driver(),
                     DWORD dwTimeoutMs = 120000);
// Any program of ours, with its output gathered in the result.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const Driver& driver = Driver(), DWORD dwTimeoutMs = 120000);

// Window helpers for drivers.
HWND FindChild(HWND hParent, int nId, bool bVisibleOnly = true);
std::string WindowText(HWND hWnd);
void Click(HWND hButton);
bool ClickChild(HWND hParent, int nId);

// Settings of a handheld user and conduit type ("" for none).
std::string SettingsKey(const std::string& user, const std::string& type);
bool GetDword(const std::string& key, const std::string& value, DWORD* pdw);
bool GetString(const std::string& key, const std::string& value, std::string* pstr);
void SetDword(const std::string& key, const std::string& value, DWORD dw);
void SetString(const std::string& key, const std::string& value, const std::string& text);
bool KeyExists(const std::string& key);
std::map<std::string, DWORD> ListDwords(const std::string& key);
void DeleteUserSettings(const std::string& user);

// Entries of HotSync.log: (activity, text).
std::vector<std::pair<int, std::string>> LogEntries(const std::string& logText);
}
