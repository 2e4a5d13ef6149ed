// User and system information from handheld.ini, registration, yield, byte order, and the
// ordinals the system imports.
#include "CondMgr.h"
#include "HSLog.h"
#include "PalmTestUtil.h"
#include "SyncMgr.h"
#include <gtest/gtest.h>
#include <cstring>

// Checks what the sync calls report about the user, the system and the clock against settings
// written to a scratch handheld, then covers registration handles, the message pump behind a
// yield, byte swapping and lookup by ordinal. Tests that depend on settings create a
// CScratchHandheld first, write the ini, and only then make the call. Rewriting the ini inside a
// test changes what the next call answers, so the order of writes and calls matters. The yield
// test counts through a global that its window procedure raises and that the test resets itself.
TEST(SyncInfo, UserInformationComesFromHandheldIni)
{
    CScratchHandheld hh;
    hh.WriteIni("[User]\r\nName=Ann Lee\r\nUserID=4242\r\nPasswordSet=1\r\nLastSyncPC=77\r\n"
                "LastSyncTime=1100000000\r\n");
    SyncUserInfo info;
    // Filling the struct with 0xCC makes a field the call leaves alone visible; the later check
    // that m_dwReserved is 0 depends on it.
    memset(&info, 0xCC, sizeof(info));
    ASSERT_EQ(SYNCERR_NONE, SyncReadUserInfo(&info));
    EXPECT_STREQ("Ann Lee", info.m_szUserName);
    // The length leaves out the terminator: "Ann Lee" is 7 characters.
    EXPECT_EQ(7u, info.m_dwUserNameLength);
    EXPECT_EQ(4242u, info.m_dwUserId);
    EXPECT_NE('\0', info.m_szPassword[0]);
    EXPECT_EQ(77u, info.m_dwLastSyncPC);
    EXPECT_EQ(1100000000, info.m_tLastSync);
    EXPECT_EQ(0u, info.m_dwReserved);

    // The same key also takes a date as text, which is read as local time and not as UTC.
    hh.WriteIni("[User]\r\nName=Bob\r\nPasswordSet=0\r\nLastSyncTime=2004-11-09 12:30:00\r\n");
    ASSERT_EQ(SYNCERR_NONE, SyncReadUserInfo(&info));
    EXPECT_EQ('\0', info.m_szPassword[0]);
    // The third member of SYSTEMTIME is the day of the week, so the 0 stands there and the 9 is
    // the day of the month. The conversion does not need the weekday.
    SYSTEMTIME local = {2004, 11, 0, 9, 12, 30, 0, 0}, utc;
    FILETIME ft;
    // A null time zone means the one active on this machine, so the expected value follows the
    // machine's own setting and the test holds in any zone.
    TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
    SystemTimeToFileTime(&utc, &ft);
    // FILETIME counts 100 ns steps from 1601. Taking off the steps up to 1970 and dividing by
    // 10,000,000 gives Unix seconds. The high half is widened before the shift, since shifting a
    // 32-bit value by 32 is undefined.
    const LONGLONG expected = ((LONGLONG(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) - 116444736000000000LL) / 10000000;
    EXPECT_EQ(expected, info.m_tLastSync);
}

// No ini is written here, so every value checked is the one the calls supply by themselves.
TEST(SyncInfo, MissingValuesTakeDefaults)
{
    CScratchHandheld hh;
    SyncUserInfo user;
    ASSERT_EQ(SYNCERR_NONE, SyncReadUserInfo(&user));
    EXPECT_STREQ("Palm User", user.m_szUserName);
    EXPECT_EQ(1u, user.m_dwUserId);
    EXPECT_EQ(0, user.m_tLastSync);
    EXPECT_EQ('\0', user.m_szPassword[0]);
    BYTE product[255];
    SyncSystemInfo sys = {};
    sys.m_pProductId = product;
    sys.m_bProductIdBufferSize = sizeof(product);
    ASSERT_EQ(SYNCERR_NONE, SyncReadSystemInfo(&sys));
    // The major version sits in the top byte and the minor one in the next four bits, so 4 and 1
    // read as version 4.1.
    EXPECT_EQ(4u, sys.m_dwRomVersion >> 24);
    EXPECT_EQ(1u, (sys.m_dwRomVersion >> 20) & 0xF);
    // The text is built from the reported length, so the check does not rely on a terminator in
    // the buffer.
    EXPECT_EQ("stand-in", std::string(reinterpret_cast<char*>(product), sys.m_bProductIdLength));
    LONG clock = 0;
    ASSERT_EQ(SYNCERR_NONE, SyncReadSysDateTime(&clock));
    // Without a DateTime setting the clock follows the host; up to a minute of difference is
    // allowed for a slow run.
    EXPECT_LT(std::abs(long(clock - LONG(time(nullptr)))), 60);
}

TEST(SyncInfo, SystemInformationAndClock)
{
    CScratchHandheld hh;
    hh.WriteIni("[System]\r\nRomVersion=3.5\r\nProductID=abcdefgh\r\nDateTime=1200000000\r\nFreeRam=1000\r\n"
                "RamSize=2000\r\n");
    BYTE product[5];
    memset(product, 0xEE, sizeof(product));
    SyncSystemInfo sys = {};
    sys.m_pProductId = product;
    // The buffer is declared one byte shorter than it is. The eight-character ID must be cut to
    // "abcd" and the 0xEE in product[4] must survive, which shows that the call respects the
    // stated size.
    sys.m_bProductIdBufferSize = 4;
    ASSERT_EQ(SYNCERR_NONE, SyncReadSystemInfo(&sys));
    // "3.5" puts 3 in the top byte and 5 in the next four bits: 0x035.....
    EXPECT_EQ(0x03503000u, sys.m_dwRomVersion);
    EXPECT_EQ(4, sys.m_bProductIdLength);
    EXPECT_EQ(0, memcmp(product, "abcd", 4));
    EXPECT_EQ(0xEE, product[4]);
    // The buffer size is still 4, so a null pointer that comes with a non-zero size is refused.
    sys.m_pProductId = nullptr;
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncReadSystemInfo(&sys));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncReadSystemInfo(nullptr));

    LONG clock = 0;
    ASSERT_EQ(SYNCERR_NONE, SyncReadSysDateTime(&clock));
    EXPECT_EQ(1200000000, clock);

    SyncCardInfo card = {};
    ASSERT_EQ(SYNCERR_NONE, SyncReadSingleCardInfo(&card));
    EXPECT_EQ(1000u, card.m_dwFreeRam);
    EXPECT_EQ(2000u, card.m_dwRamSize);
    // The zeroed struct above asked for card 0; any other number tried here is reported as not
    // found.
    card.m_bCardNo = 1;
    EXPECT_EQ(SYNCERR_NOT_FOUND, SyncReadSingleCardInfo(&card));
    // MAKELONG takes the low word first, so the minor version is the low word and the major
    // version the high word.
    EXPECT_EQ(MAKELONG(SYNC_API_MINOR, SYNC_API_MAJOR), LONG(SyncGetAPIVersion()));
}

// Handles are non-zero and differ while both are held. Releasing one ends only that one: a second
// release of a fails, as does releasing 0, while b can still be released afterwards.
TEST(SyncInfo, RegistrationHandles)
{
    DWORD a = 0, b = 0;
    ASSERT_EQ(SYNCERR_NONE, SyncRegisterConduit(&a));
    ASSERT_EQ(SYNCERR_NONE, SyncRegisterConduit(&b));
    EXPECT_NE(0u, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(SYNCERR_NONE, SyncUnRegisterConduit(a));
    EXPECT_NE(SYNCERR_NONE, SyncUnRegisterConduit(a));
    EXPECT_NE(SYNCERR_NONE, SyncUnRegisterConduit(0));
    EXPECT_EQ(SYNCERR_NONE, SyncUnRegisterConduit(b));
    EXPECT_EQ(SYNCERR_REMOTE_BAD_ARG, SyncRegisterConduit(nullptr));
}

TEST(SyncInfo, RegistrationFailsWhenTheLinkIsLost)
{
    CScratchHandheld hh;
    hh.WriteIni("[System]\r\nLinkLost=1\r\n");
    DWORD h = 0;
    EXPECT_EQ(SYNCERR_LOST_CONNECTION, SyncRegisterConduit(&h));
    // A failed registration leaves the caller's handle at 0, a value that is not a valid handle.
    EXPECT_EQ(0u, h);
    SyncUserInfo info;
    EXPECT_EQ(SYNCERR_NONE, SyncReadUserInfo(&info));   // what the handheld told before stays readable
    // The setting is looked at again on the next call, so the link can come back within the same
    // process.
    hh.WriteIni("[System]\r\nLinkLost=0\r\n");
    ASSERT_EQ(SYNCERR_NONE, SyncRegisterConduit(&h));
    EXPECT_EQ(SYNCERR_NONE, SyncUnRegisterConduit(h));
}

namespace {
int g_delivered = 0;
// Counts WM_APP alone, so the messages Windows sends while creating or destroying the window do
// not disturb the total.
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_APP)
        ++g_delivered;
    return DefWindowProcA(w, m, wp, lp);
}
}

TEST(SyncInfo, YieldPumpsTheThreadsMessages)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PalmYieldProbe";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("PalmYieldProbe", "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, w);
    g_delivered = 0;
    PostMessageA(w, WM_APP, 0, 0);
    PostMessageA(w, WM_APP, 0, 0);
    // A single yield must empty the queue: both posted messages arrive before it returns.
    EXPECT_EQ(SYNCERR_NONE, SyncYieldCycles(1));
    EXPECT_EQ(2, g_delivered);
    // Right after a pump the queue waits for a short interval, not for ever: the yields of
    // the records that follow deliver it.
    PostMessageA(w, WM_APP, 0, 0);
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps. The 15
    // second limit ends the loop should the message never arrive.
    const DWORD dwStart = GetTickCount();
    while (g_delivered < 3 && GetTickCount() - dwStart < 15000)
        SyncYieldCycles(1);
    EXPECT_EQ(3, g_delivered);
    PostQuitMessage(3);
    // A pump that meets WM_QUIT must leave it for the outer message loop. The peek finds it still
    // queued with its exit code 3, and removes it so that it cannot end a loop in a later test.
    SyncYieldCycles(1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    DestroyWindow(w);
}

TEST(SyncInfo, ByteOrder)
{
    // Both directions are the same byte swap on this little-endian host, so applying it twice
    // gives back the value.
    EXPECT_EQ(0x3412, SyncHHToHostWord(0x1234));
    EXPECT_EQ(0x3412, SyncHostToHHWord(0x1234));
    EXPECT_EQ(0x78563412u, SyncHHToHostDWord(0x12345678));
    EXPECT_EQ(0x78563412u, SyncHostToHHDWord(0x12345678));
    // A small value shows that all four bytes are swapped, not just the low word: 0x000000FF
    // becomes 0xFF000000.
    EXPECT_EQ(0xFF000000u, SyncHostToHHDWord(0xFF));
}

namespace {
// Looks an export up by number: MAKEINTRESOURCEA carries the ordinal in the low word of the name
// pointer. GetModuleHandleA does not load anything, so the DLL must already be in the process. F
// comes from decltype of the declared function, which keeps signature and calling convention
// right.
template <class F> F ByOrdinal(const char* dll, WORD ordinal)
{
    return reinterpret_cast<F>(GetProcAddress(GetModuleHandleA(dll), MAKEINTRESOURCEA(ordinal)));
}
}

// The calls that the system imports by ordinal do what their ordinal stands for.
TEST(SyncInfo, OrdinalsTheSystemImports)
{
    CScratchHandheld hh;
    hh.WriteIni("[User]\r\nName=Ordinal User\r\n");
    auto reg = ByOrdinal<decltype(&SyncRegisterConduit)>("SYNC20.dll", 22);
    auto unreg = ByOrdinal<decltype(&SyncUnRegisterConduit)>("SYNC20.dll", 23);
    auto user = ByOrdinal<decltype(&SyncReadUserInfo)>("SYNC20.dll", 24);
    auto open = ByOrdinal<decltype(&SyncOpenDB)>("SYNC20.dll", 26);
    auto create = ByOrdinal<decltype(&SyncCreateDB)>("SYNC20.dll", 27);
    auto close = ByOrdinal<decltype(&SyncCloseDB)>("SYNC20.dll", 28);
    auto remove = ByOrdinal<decltype(&SyncDeleteDB)>("SYNC20.dll", 29);
    auto purge = ByOrdinal<decltype(&SyncPurgeAllRecs)>("SYNC20.dll", 41);
    auto log = ByOrdinal<decltype(&HsLogAddEntry)>("HSLOG20.dll", 52);
    auto creatorText = ByOrdinal<decltype(&CmCreatorToText)>("CONDMGR.dll", 100);
    auto conduitName = ByOrdinal<decltype(&CmGetConduitName)>("CONDMGR.dll", 55);
    // All pointers are checked before the first is called, so a missing ordinal fails here and not
    // as a jump to null.
    for (void* p : {(void*)reg, (void*)unreg, (void*)user, (void*)open, (void*)create, (void*)close, (void*)remove,
                    (void*)purge, (void*)log, (void*)creatorText, (void*)conduitName})
        ASSERT_NE(nullptr, p);

    DWORD session = 0;
    ASSERT_EQ(SYNCERR_NONE, reg(&session));
    SyncUserInfo info = {};
    ASSERT_EQ(SYNCERR_NONE, user(&info));
    EXPECT_STREQ("Ordinal User", info.m_szUserName);
    SyncCreateDbInfo db = {};
    strcpy(db.m_szName, "OrdinalDB");
    ASSERT_EQ(SYNCERR_NONE, create(&db));
    SyncRawRecord rec = {};
    rec.m_bFileHandle = db.m_bFileHandle;
    ASSERT_EQ(SYNCERR_NONE, SyncWriteRec(&rec));
    ASSERT_EQ(SYNCERR_NONE, close(db.m_bFileHandle));
    // The file is looked for only after the handle has been closed.
    EXPECT_TRUE(FileExists(hh.DbPath("OrdinalDB")));
    BYTE h = 0;
    ASSERT_EQ(SYNCERR_NONE, open("OrdinalDB", 0, &h, SYNC_OPEN_READ | SYNC_OPEN_WRITE));
    ASSERT_EQ(SYNCERR_NONE, purge(h));
    // Starts at 1 so that the 0 expected below can only come from the call.
    WORD count = 1;
    SyncGetDBRecordCount(h, &count);
    EXPECT_EQ(0, count);
    ASSERT_EQ(SYNCERR_NONE, close(h));
    ASSERT_EQ(SYNCERR_NONE, remove("OrdinalDB", 0));
    EXPECT_FALSE(FileExists(hh.DbPath("OrdinalDB")));
    EXPECT_EQ(SYNCERR_NONE, unreg(session));

    EXPECT_EQ(0, log("by ordinal", HSLOG_ACT_TEXT, 0));
    const std::vector<BYTE> bytes = ReadBytes(hh.Path("HotSync.log"));
    EXPECT_NE(std::string::npos, std::string(bytes.begin(), bytes.end()).find("\t-1\tby ordinal"));
    char text[256];
    int size = sizeof(text);
    // The creator's bytes are read from the highest down: 61 64 64 72 are the letters of "addr".
    ASSERT_EQ(CMERR_NONE, creatorText(0x61646472, text, &size));
    EXPECT_STREQ("addr", text);
    // The size was handed over by pointer before, so it is set to the full buffer again.
    size = sizeof(text);
    EXPECT_EQ(CMERR_NOT_FOUND, conduitName("zzzz", text, &size));
    EXPECT_NE(nullptr, GetProcAddress(GetModuleHandleA("SYNC20.dll"), "SyncReadRecordByIndex"));
    // SyncOpenDB was found above as ordinal 26 but has no exported name, unlike
    // SyncReadRecordByIndex.
    EXPECT_EQ(nullptr, GetProcAddress(GetModuleHandleA("SYNC20.dll"), "SyncOpenDB"));
}
