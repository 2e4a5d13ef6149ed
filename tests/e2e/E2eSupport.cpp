/*
 * Builds the surroundings of an end-to-end run, starts the program in them and reads back what it
 * left behind. Temporary folders stand for the handheld and the conduit, and environment variables
 * point the Sync calls and child processes at them and at a registry key of the test's own. A run
 * inherits those variables, so the objects that set them up must exist before it starts and
 * outlive it. While the program runs, a driver callback is shown its windows and acts on them with
 * posted clicks. Output, logs and registry values are then read back through small helpers.
 */
#include "E2eSupport.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <SyncMgr.h>

namespace e2e
{
namespace
{
const char kHandheldVariable[] = "HOTSYNC_HANDHELD_DIR";
const char kConduitsVariable[] = "HOTSYNC_CONDUITS_KEY";
const int kCategoryCount = 16;
const int kCategoryLabelSize = 16;
// The sum is 2 + 16 * 16 + 16 + 2 = 276 bytes: labels start at offset 2, ids at 258, and the byte
// after the ids is at 274.
const int kCategoryBlockSize = 2 + kCategoryCount * kCategoryLabelSize + kCategoryCount + 2;
LONG g_nSerial = 0;

// The process id separates test programs running side by side, and the counter separates calls
// within one. The tag "kw-out" in process 1234 gives "kw-out-1234-1" on the first call. The result
// is cut at 63 characters.
std::string Unique(const std::string& tag)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "%s-%lu-%ld", tag.c_str(), GetCurrentProcessId(),
             InterlockedIncrement(&g_nSerial));
    return buf;
}

bool CopyOne(const std::string& from, const std::string& to)
{
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::string Quote(const std::string& arg)
{
    // Nothing inside is escaped, so an argument must not contain a quote or end in a backslash.
    return "\"" + arg + "\"";
}

}

HandheldScope::HandheldScope(const std::string& dir)
{
    SetEnvironmentVariableA(kHandheldVariable, dir.c_str());
}

HandheldScope::~HandheldScope()
{
    // The variable is removed, not put back to an earlier value, so scopes must not be nested.
    SetEnvironmentVariableA(kHandheldVariable, NULL);
}

std::string BinFolder()
{
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path);
    // The last backslash is dropped too, so callers add their own.
    return s.substr(0, s.find_last_of('\\'));
}

std::string NewTempFolder(const std::string& tag)
{
    char temp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its result with a backslash, so none is added here.
    std::string dir = std::string(temp) + Unique("kw-" + tag);
    CreateDirectoryA(dir.c_str(), NULL);
    return dir;
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string name = data.cFileName;
            // Following these two entries would recurse into the same folder without end, or climb
            // into its parent.
            if (name == "." || name == "..")
                continue;
            std::string full = path + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &data));
        // The search handle keeps the folder in use, so it is closed before the folder is removed.
        FindClose(h);
    }
    // Windows removes only empty folders, which is why the contents go first.
    RemoveDirectoryA(path.c_str());
}

bool FileExists(const std::string& path)
{
    // A folder counts as existing too.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as empty
// text.
std::string ReadFile(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return std::string();
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

void WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\" + pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // Bare names are collected, without the folder, in the order the file system gives them.
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return names;
}

// "a\r\n\r\nb" gives "a", "" and "b": blank lines are kept, while a newline at the very end adds
// no extra entry.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

Handheld::Handheld(const std::string& user, const std::string& rom)
    : m_strDir(NewTempFolder("handheld")), m_strUser(user)
{
    WriteFile(m_strDir + "\\handheld.ini",
              "[User]\r\nName=" + user + "\r\nUserID=4242\r\nPasswordSet=1\r\nLastSyncPC=77\r\n"
              "LastSyncTime=2026-03-07 12:30:00\r\n[System]\r\nRomVersion=" + rom +
              "\r\nProductID=stand-in\r\n");
}

Handheld::~Handheld()
{
    RemoveTree(m_strDir);
}

void Handheld::AddAddressBook(const std::vector<std::string>& categories)
{
    // The Sync calls below run in this process, so the variable is needed until the database is
    // closed.
    HandheldScope scope(m_strDir);
    SyncCreateDbInfo create;
    memset(&create, 0, sizeof(create));
    create.m_dwCreator = 0x61646472; // 'addr'
    create.m_dwType = 0x44415441; // 'DATA'
    strcpy(create.m_szName, "AddressDB");
    if (SyncCreateDB(&create) != SYNCERR_NONE)
        return;
    BYTE block[kCategoryBlockSize] = {0};
    for (size_t i = 0; i < categories.size() && i < kCategoryCount; ++i)
    {
        // At most 15 characters are copied into a zeroed block, so a label keeps its terminator.
        // Category 1 has its label at offset 18 and its id at 259.
        strncpy(reinterpret_cast<char*>(block + 2 + i * kCategoryLabelSize),
                categories[i].c_str(), kCategoryLabelSize - 1);
        block[2 + kCategoryCount * kCategoryLabelSize + i] = static_cast<BYTE>(i);
    }
    // With three categories the ids are 0, 1 and 2, and this byte is 3.
    block[2 + kCategoryCount * kCategoryLabelSize + kCategoryCount] =
        static_cast<BYTE>(categories.size());
    SyncBlockInfo info;
    memset(&info, 0, sizeof(info));
    strcpy(info.m_szName, "AddressDB");
    info.m_wBufferSize = sizeof(block);
    info.m_wBytes = sizeof(block);
    info.m_pBuffer = block;
    SyncWriteDBAppInfoBlock(create.m_bFileHandle, &info);
    SyncCloseDB(create.m_bFileHandle);
}

void Handheld::AddDatabase(const std::string& name, DWORD creator, DWORD type)
{
    HandheldScope scope(m_strDir);
    SyncCreateDbInfo create;
    memset(&create, 0, sizeof(create));
    create.m_dwCreator = creator;
    create.m_dwType = type;
    // The last byte stays zero from the memset, so a long name is cut but still terminated.
    strncpy(create.m_szName, name.c_str(), sizeof(create.m_szName) - 1);
    if (SyncCreateDB(&create) == SYNCERR_NONE)
        SyncCloseDB(create.m_bFileHandle);
}

bool Handheld::HasDatabase(const std::string& name) const
{
    // The check looks for the database's file on disk and opens no Sync session.
    return FileExists(m_strDir + "\\" + name + ".pdb");
}

std::string Handheld::LogText() const
{
    return ReadFile(m_strDir + "\\HotSync.log");
}

ConduitFolder::ConduitFolder(ClientKind client) : m_strDir(NewTempFolder("conduit"))
{
    const std::string bin = BinFolder();
    // A conduit loaded from its own folder finds the libraries it uses on the path, as
    // the installed ones would be found.
    char path[8192] = {0};
    GetEnvironmentVariableA("PATH", path, sizeof(path));
    // The test is for the very start of the path, so a second ConduitFolder in the same process
    // does not add the folder again.
    if (std::string(path).find(bin + ";") != 0)
        SetEnvironmentVariableA("PATH", (bin + ";" + path).c_str());
    CopyOne(bin + "\\KWCOND.dll", m_strDir + "\\KWCOND.dll");
    CopyOne(bin + "\\KWCONDUS.dll", m_strDir + "\\KWCONDUS.dll");
    if (client == eFakeClient)
        CopyOne(bin + "\\e2e_fake_client.dll", m_strDir + "\\KWCLNT.dll");
    else if (client == eFakeClientWithoutExport)
        CopyOne(bin + "\\e2e_no_export_client.dll", m_strDir + "\\KWCLNT.dll");
}

ConduitFolder::~ConduitFolder()
{
    RemoveTree(m_strDir);
}

std::vector<std::string> ConduitFolder::LogFiles(const std::string& subfolder) const
{
    return ListFiles(m_strDir + "\\" + subfolder, "*.txt");
}

Registrations::Registrations() : m_strKey("Software\\HotSync\\" + Unique("E2E"))
{
    // Set in this process so that programs started later inherit it and use this key.
    SetEnvironmentVariableA(kConduitsVariable, m_strKey.c_str());
}

Registrations::~Registrations()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, m_strKey.c_str());
    SetEnvironmentVariableA(kConduitsVariable, NULL);
}

void Registrations::Add(const std::string& creator, const std::string& name,
                        const std::string& dll, const std::string& remote)
{
    std::vector<std::string> args = {"--register", creator, name, dll};
    // An empty remote name is left out altogether, since it would otherwise reach the program as
    // an empty quoted argument.
    if (!remote.empty())
        args.push_back(remote);
    RunHotSync(args);
}

// The number after the first tag is returned, so "OpenConduit: -5" gives -5. LONG_MIN means the
// tag was not printed, which keeps that case apart from a result of 0.
long RunResult::OpenResult() const
{
    const std::string tag = "OpenConduit: ";
    size_t pos = strOutput.find(tag);
    if (pos == std::string::npos)
        return LONG_MIN;
    return strtol(strOutput.c_str() + pos + tag.size(), NULL, 10);
}

// The whole line must match, leading spaces included.
bool RunResult::HasLine(const std::string& line) const
{
    for (const std::string& l : SplitLines(strOutput))
        if (l == line)
            return true;
    return false;
}

namespace
{
struct EnumContext
{
    DWORD dwPid;
    std::vector<Window>* pWindows;
};

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    EnumContext* pContext = reinterpret_cast<EnumContext*>(lParam);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    // Returning TRUE skips this window and goes on; FALSE would end the enumeration.
    if (dwPid != pContext->dwPid || !IsWindowVisible(hWnd))
        return TRUE;
    char szClass[64] = {0};
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    pContext->pWindows->push_back(Window{hWnd, WindowText(hWnd), szClass});
    return TRUE;
}
}

RunResult RunHotSync(const std::vector<std::string>& args, const Driver& driver,
                     DWORD dwTimeoutMs)
{
    return RunProgram(BinFolder() + "\\hotsync.exe", args, driver, dwTimeoutMs);
}

// Output goes to a file, not a pipe, so the program cannot stall on a full pipe while the loop
// below is busy with its windows.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const Driver& driver, DWORD dwTimeoutMs)
{
    // This exit code, 0xFFFFFFFF, remains if the program never starts.
    RunResult result = {DWORD(-1), std::string()};
    std::string outPath = NewTempFolder("out") + "\\stdout.txt";
    // The final TRUE makes the handle inheritable, without which the child could not write to it.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hOut = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    std::string cmd = Quote(program);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hOut;
    si.hStdError = hOut;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a writable command line, so the text is copied into a buffer with its
    // own terminator.
    std::vector<char> cmdline(cmd.begin(), cmd.end());
    cmdline.push_back('\0');
    // A start can fail for a moment on a busy machine; a program that cannot start says why.
    BOOL bStarted = FALSE;
    DWORD dwStartError = 0;
    // Five tries with 200 ms between them add at most 800 ms of waiting.
    for (int nTry = 0; nTry < 5 && !bStarted; ++nTry)
    {
        if (nTry > 0)
            Sleep(200);
        bStarted = CreateProcessA(NULL, cmdline.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi);
        // Read at once, before another call can replace the error.
        if (!bStarted)
            dwStartError = GetLastError();
    }
    if (!bStarted)
    {
        CloseHandle(hOut);
        result.strOutput = "(" + program + " did not start: error " + std::to_string(dwStartError) + ")";
        return result;
    }
    // The child holds its own inherited copy, so closing this one does not cut off its output.
    CloseHandle(hOut);
    DWORD dwStart = GetTickCount();
    // The 50 ms wait also sets the pace at which the driver is called.
    while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT)
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. Time spent in the driver counts towards the limit.
        if (GetTickCount() - dwStart > dwTimeoutMs)
        {
            TerminateProcess(pi.hProcess, 99);
            // Termination is only requested by the call above; the wait lets the process end
            // before its exit code and output are read.
            WaitForSingleObject(pi.hProcess, 5000);
            break;
        }
        if (driver)
        {
            // The list is rebuilt on each pass, so a driver must not keep pointers into it between
            // calls.
            std::vector<Window> windows;
            EnumContext context = {pi.dwProcessId, &windows};
            EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&context));
            driver(windows);
        }
    }
    GetExitCodeProcess(pi.hProcess, &result.dwExitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    result.strOutput = ReadFile(outPath);
    // The placeholder gives a failed expectation something to show when the program printed
    // nothing.
    if (result.strOutput.empty())
        result.strOutput = "(no output; exit code " + std::to_string(result.dwExitCode) + ")";
    RemoveTree(outPath.substr(0, outPath.find_last_of('\\')));
    return result;
}

namespace
{
struct FindContext
{
    int nId;
    bool bVisibleOnly;
    HWND hFound;
};

BOOL CALLBACK FindById(HWND hWnd, LPARAM lParam)
{
    FindContext* pContext = reinterpret_cast<FindContext*>(lParam);
    if (GetDlgCtrlID(hWnd) == pContext->nId &&
        (!pContext->bVisibleOnly || (IsWindowVisible(hWnd) && IsWindowEnabled(hWnd))))
    {
        pContext->hFound = hWnd;
        // FALSE ends the search, so the first match wins.
        return FALSE;
    }
    return TRUE;
}
}

HWND FindChild(HWND hParent, int nId, bool bVisibleOnly)
{
    FindContext context = {nId, bVisibleOnly, NULL};
    // The enumeration covers nested children as well, so a control on a page inside a sheet is
    // found from the sheet's own handle.
    EnumChildWindows(hParent, &FindById, reinterpret_cast<LPARAM>(&context));
    return context.hFound;
}

std::string WindowText(HWND hWnd)
{
    char buf[512] = {0};
    DWORD_PTR n = 0;
    // WM_GETTEXT is sent directly because GetWindowText cannot read a control in another process.
    // The time limit keeps a hung window from blocking the test; the text is then empty, as it is
    // for a null handle.
    SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf),
                        SMTO_ABORTIFHUNG, 1000, &n);
    return buf;
}

void Click(HWND hButton)
{
    // Posted, not sent: a click that opens a modal box would otherwise hold the caller until that
    // box closed.
    PostMessageA(hButton, BM_CLICK, 0, 0);
}

// True means that the click was queued, not that it has taken effect. False lets a driver try
// again on its next pass.
bool ClickChild(HWND hParent, int nId)
{
    HWND hChild = FindChild(hParent, nId);
    if (hChild == NULL)
        return false;
    Click(hChild);
    return true;
}

std::string SettingsKey(const std::string& user, const std::string& type)
{
    std::string key = std::string(kSettingsBase) + "\\" + user;
    if (!type.empty())
        key += "\\" + type;
    return key;
}

bool GetDword(const std::string& key, const std::string& value, DWORD* pdw)
{
    DWORD size = sizeof(DWORD), type = 0;
    // A missing value and one of another type both give false.
    return RegGetValueA(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_DWORD, &type,
                        pdw, &size) == ERROR_SUCCESS;
}

// On failure the caller's string is left untouched.
bool GetString(const std::string& key, const std::string& value, std::string* pstr)
{
    char buf[2048] = {0};
    DWORD size = sizeof(buf), type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, &type, buf,
                     &size) != ERROR_SUCCESS)
        return false;
    *pstr = buf;
    return true;
}

void SetDword(const std::string& key, const std::string& value, DWORD dw)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_DWORD, &dw, sizeof(dw));
}

void SetString(const std::string& key, const std::string& value, const std::string& text)
{
    // The size of a registry string includes its terminator, hence the added one.
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>(text.size() + 1));
}

bool KeyExists(const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

std::map<std::string, DWORD> ListDwords(const std::string& key)
{
    std::map<std::string, DWORD> values;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i)
    {
        char name[256];
        // The sizes are reset for each value because the call overwrites them with the lengths it
        // found.
        DWORD nameSize = sizeof(name), type = 0, data = 0, dataSize = sizeof(data);
        if (RegEnumValueA(h, i, name, &nameSize, NULL, &type, reinterpret_cast<BYTE*>(&data),
                          &dataSize) != ERROR_SUCCESS)
            break;
        if (type == REG_DWORD)
            values[name] = data;
    }
    RegCloseKey(h);
    return values;
}

void DeleteUserSettings(const std::string& user)
{
    // The empty type yields the user's own key, so the settings of all types below it go together.
    RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey(user, "").c_str());
}

// A line needs two tabs to count. "x\t3\tDone" gives 3 and "Done"; later tabs stay in the text,
// and an activity that is not a number reads as 0.
std::vector<std::pair<int, std::string>> LogEntries(const std::string& logText)
{
    std::vector<std::pair<int, std::string>> entries;
    for (const std::string& line : SplitLines(logText))
    {
        size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos)
            continue;
        size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue;
        int activity = atoi(line.substr(tab1 + 1, tab2 - tab1 - 1).c_str());
        entries.emplace_back(activity, line.substr(tab2 + 1));
    }
    return entries;
}
}
