// The client library's steps against the GroupWise stand-in and the Sync Manager
// stand-in: the login, the command line, the folder map and folder records, the user
// preference record, and items in both directions.
#include "ClientSessionFixture.h"

// Only a running client under a different account leads to a secondary login. A stopped client, an
// empty user id, or an id that equals the default account apart from letter case gives a primary
// one.
TEST_F(ClientSession, LoginIsPrimaryOrSecondaryByTheRunningClientAndTheDefaultAccount)
{
    struct Case
    {
        const char* pszWhat;
        BOOL bRunning;
        const char* pszUser;
        const char* pszDefault;
        const char* pszVia;
    } cases[] = {
        {"client not running", FALSE, "jdoe", "other", "Connect via Primary"},
        {"running under another account", TRUE, "jdoe", "other", "Connect via Secondary"},
        {"empty user id", TRUE, "", "jdoe", "Connect via Primary"},
        {"same id in another letter case", TRUE, "JDoe", "jdoe", "Connect via Primary"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        GwStandInSetRunning(c.bRunning);
        SetHkcuString("Software\\Novell\\GroupWise\\Login Parameters\\Account Name", "", c.pszDefault);
        // The stand-in's empty login takes its own default account.
        if (!*c.pszUser)
            SetHkcuString("Software\\Novell\\GroupWise\\Login Parameters\\Account Name", "", "jdoe");
        m_params.m_strLoginUserID = c.pszUser;
        // Without this, a "Connect via" line left by the case before could satisfy the check.
        ClearLog();
        int nStatus = 0;
        EXPECT_EQ(0, Sync(&nStatus));
        EXPECT_TRUE(m_pApp->m_bConnected);
        std::string log = Log();
        // The line break belongs to the searched text, so a longer line that merely starts the
        // same way does not pass.
        EXPECT_TRUE(Has(log, std::string(c.pszVia) + "\r\n")) << log;
        EXPECT_TRUE(Has(log, "Account UserID: jdoe\r\n"));
        EXPECT_TRUE(Has(log, "Account Display Name: John Doe\r\n"));
        EXPECT_TRUE(Has(log, "TCP/IP Port: 1677\r\n"));
        // The session ends before the next case switches the running state and the default account
        // under it.
        EndApp();
    }
    // Four successful logins must not have shown a single message box.
    EXPECT_TRUE(g_boxes.empty());

    // A different user, whose mailbox is not there: the login fails as a connection.
    m_params.m_strLoginUserID = "ann";
    GwStandInSetRunning(FALSE);
    int nStatus = 0;
    EXPECT_EQ(1, Sync(&nStatus));
    EXPECT_EQ(eClientStatusNoConnection, nStatus);
    // Comparing the whole list also proves that the failure was shown exactly once.
    EXPECT_EQ(std::vector<std::string>{"Error: Unable to login to account"}, g_boxes);
}

// Settings become switches in a fixed order: address, port, then the other switches as typed. A
// value that holds a quote or a further switch would alter the line, so the login is refused and
// the log names the setting.
TEST_F(ClientSession, CommandLineFromTheSettingsAndValuesThatWouldChangeIt)
{
    const std::string mailbox = m_world->m_mailbox.m_path;
    struct Case
    {
        const char* pszWhat;
        const char* pszAddress;
        DWORD dwPort;
        std::string caching;
        const char* pszOther;
        std::string expected; // empty: refused
        const char* pszRefused;
    } cases[] = {
        {"address, port and other", "10.1.2.3", 1677, "", "/ph-x", " /ipa-10.1.2.3 /ipp-1677 /ph-x", ""},
        {"caching path", "", 0, mailbox, "", " /pc-" + mailbox, ""},
        {"quote in the address", "10.0.0.1\" /pc-c:\\other", 0, "", "", "", "Login IP Address"},
        {"switch in the caching path", "", 0, mailbox + " /pc-c:\\other", "", "", "Login Caching Path"},
        {"quote in the other switches", "", 0, "", "/ph-\"x", "", "Login Other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_params.m_strLoginIPAddress = c.pszAddress;
        // Port 0 means that no port switch is written: the caching-path case expects the /pc-
        // switch alone.
        m_params.m_nLoginIPPort = c.dwPort;
        m_params.m_strLoginCachingPath = c.caching.c_str();
        m_params.m_strLoginOther = c.pszOther;
        // Set again for each case, since the checks at the end expect the copies to be emptied. It
        // is a distinctive text, so finding it in the log would prove a leak.
        m_params.m_strLoginPassword = "pw-Secret-1";
        ClearLog();
        int nStatus = 0;
        int nResult = Sync(&nStatus);
        std::string log = Log();
        if (!c.expected.empty())
        {
            EXPECT_EQ(0, nResult);
            EXPECT_EQ(CString(c.expected.c_str()), m_pApp->m_strConnectCmdLine);
        }
        else
        {
            EXPECT_EQ(1, nResult);
            EXPECT_EQ(eClientStatusNoConnection, nStatus);
            EXPECT_TRUE(Has(log, std::string("Error: Login setting refused: ") + c.pszRefused)) << log;
            // No login is tried.
            EXPECT_FALSE(Has(log, "Connect via"));
            // The session object exists even after a refusal; only its account is still null.
            EXPECT_EQ(nullptr, m_pApp->m_pSession->m_pAccount);
        }
        // The password copy is gone once the login returned, and never logged.
        EXPECT_TRUE(m_pApp->m_strConnectPassword.IsEmpty());
        // The settings store has a copy of its own, which has to be emptied as well as the
        // application's.
        EXPECT_TRUE(ClientSettings::GetLoginPassword().IsEmpty());
        EXPECT_FALSE(Has(log, "pw-Secret-1"));
        EndApp();
    }
}

// One folder is chosen, yet its whole line of ancestors has to reach the handheld, or it would
// have no parent record there. The two cases differ only in what happens to a handheld folder that
// GroupWise no longer has.
TEST_F(ClientSession, FolderMapOverATreeWithNestedRenamedDeletedAndLookAlikeFolders)
{
    struct Case
    {
        const char* pszWhat;
        int nDeleteOnHH;
        bool bGoneStays;
    } cases[] = {{"deleted folders removed", 0, false}, {"deleted folders kept", 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // The old world goes before the new one is built; a single reset would have both alive at
        // once.
        m_world.reset();
        m_world.reset(new ClientWorld);
        // The new world has its own folder, so the log path has to follow it.
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        // The handheld starts with a folder under its former name, one that GroupWise lacks, and
        // its own Trash, whose id begins with KW.
        CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser,
                       {UserRecord(""), FolderRecord("Old Name", "0.4", 0), FolderRecord("Gone", "0.9", 0),
                        FolderRecord("Trash", "KW3", 0, 1, "x")});
        // The engine lives through both cases, so the second would otherwise have the chosen
        // folder twice in its list.
        m_engine.m_pQuerySettings->m_pFolders->RemoveAll();
        m_engine.m_pQuerySettings->m_pFolders->AddTail("7.2.1");
        m_engine.m_pQuerySettings->m_nDeleteOnHH = c.nDeleteOnHH;

        ASSERT_EQ(0, Sync());
        EndApp();
        auto folders = Folders();
        std::vector<std::string> names;
        for (const auto& f : folders)
            names.push_back(f[1]);
        // The chosen folder, its ancestors and the root, the flagged folder (renamed, in
        // place of its old record), and the handheld's own Trash.
        std::vector<std::string> expected = {"Trash", "John Doe", "Mailbox", "Workshop", "Plan", "Renamed"};
        if (c.bGoneStays)
            expected.insert(expected.begin(), "Gone");
        std::vector<std::string> sortedNames = names, sortedExpected = expected;
        // Both lists are sorted, because the set of folders matters here and not the order of the
        // records.
        std::sort(sortedNames.begin(), sortedNames.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ(sortedExpected, sortedNames);

        const auto* pRoot = FindFolder(folders, "John Doe");
        const auto* pMailbox = FindFolder(folders, "Mailbox");
        const auto* pPlan = FindFolder(folders, "Plan");
        const auto* pTrash = FindFolder(folders, "Trash");
        ASSERT_TRUE(pRoot && pMailbox && pPlan && pTrash);
        // type, flags, position, depth, children, kind code, kind, shown, GroupWise flag
        EXPECT_EQ(std::string("\x05\xC0\x00\x00\x01\x02\x02\x01\x00", 9), (*pRoot)[0]);
        EXPECT_EQ("1.", (*pRoot)[2]);
        EXPECT_EQ(std::string("\x05\xE0\x01\x01\x01\x0A\x04\x01\x00", 9), (*pMailbox)[0]);
        EXPECT_EQ("0.", (*pMailbox)[2]);
        EXPECT_EQ("1.", (*pMailbox)[3]);
        // Position 3 and depth 3: the root, the mailbox and one more folder come before it in the
        // chain. It has no children, is of kind 0 and is not marked as shown.
        EXPECT_EQ(std::string("\x05\xE0\x03\x03\x00\x00\x00\x00\x00", 9), (*pPlan)[0]);
        EXPECT_EQ("0.2.1", (*pPlan)[2]);
        EXPECT_EQ("0.2", (*pPlan)[3]);
        // First synchronization: the handheld's Trash hangs below the root.
        EXPECT_EQ("1.", (*pTrash)[3]);

        // A second synchronization rewrites the records without adding any.
        size_t nRecords = m_world->UserDB().size();
        ASSERT_EQ(0, Sync());
        EndApp();
        EXPECT_EQ(nRecords, m_world->UserDB().size());
    }
}

// An empty user id is taken over by the GroupWise user, while another user's id stops the pass.
// Versions up to 2.0 are accepted and 2.1 is refused. A refused record has to stay as it was, and
// an accepted one may change only in the fields checked below.
TEST_F(ClientSession, UserRecordIsCheckedAgainstTheGroupWiseUserAndRewritten)
{
    struct Case
    {
        const char* pszWhat;
        std::string record;
        const char* pszError; // null: accepted
    } cases[] = {
        {"empty user id", UserRecord(""), nullptr},
        {"same user in another letter case, version 1.5", UserRecord("JDOE", 1, 5), nullptr},
        {"version 2.0", UserRecord("jdoe", 2, 0), nullptr},
        {"a record larger than 1320 bytes", UserRecord("jdoe", 1, 0, std::string(2000, 'n')), nullptr},
        {"version 2.1", UserRecord("jdoe", 2, 1), "Error: Invalid Database Version: 2.1"},
        {"another user", UserRecord("ann"), "Error: Mismatching User ID: GroupWise: jdoe    Palm: ann"},
        {"no user record", FolderRecord("x", "0.1", 0), "Error: Invalid user preference record"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_world.reset();
        m_world.reset(new ClientWorld);
        m_params.m_strLogFilePath = m_world->m_mailbox.File("session.log").c_str();
        CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser, {c.record});
        int nStatus = 0;
        int nResult = Sync(&nStatus);
        EndApp();
        std::vector<StoredRecord> records = m_world->UserDB();
        // Asserted rather than expected, since records[0] is read next.
        ASSERT_FALSE(records.empty());
        if (c.pszError)
        {
            EXPECT_EQ(1, nResult);
            // Both this and a failed login return 1; the status shows that the login itself had
            // worked.
            EXPECT_EQ(eClientStatusStepFailed, nStatus);
            EXPECT_TRUE(Has(Log(), std::string("\t") + c.pszError + "\r\n")) << Log();
            // The refusal comes before any write, so the bytes on the handheld are unchanged.
            EXPECT_EQ(c.record, records[0].bytes);
            continue;
        }
        EXPECT_EQ(0, nResult);
        const std::string& bytes = records[0].bytes;
        ASSERT_GE(bytes.size(), 352u);
        // The fixed part takes 352 bytes, and the texts follow it in this order: display name,
        // user id, post office path, address, port, then three folder ids.
        std::vector<std::string> texts = TextsAfter(bytes, 352);
        std::vector<std::string> expected = {"John Doe", "jdoe", "\\\\server\\po1", "10.0.0.5", "1677", "1.", "0.", "0."};
        EXPECT_EQ(expected, texts);
        // String flags: 0x8000 0x4000 0x0400 0x0200 0x0100 0x0080 0x0040 0x0010.
        EXPECT_EQ(std::string("\xC7\xD0", 2), bytes.substr(1, 2));
        // Alarms off sets 0x1000 of the options; the rest stays as the handheld had it.
        EXPECT_EQ(std::string("\x10\x21", 2), bytes.substr(3, 2));
        // Status and time of this synchronization.
        EXPECT_EQ(1, bytes[26]);
        // The exact time is not known to the test, so it only has to differ from zero.
        EXPECT_NE(std::string(4, '\0'), bytes.substr(7, 4));
        // Every carried byte as the handheld wrote it.
        for (size_t i = 11; i < 352; ++i)
        {
            if (i != 26)
            {
                EXPECT_EQ(c.record[i], bytes[i]) << i;
            }
        }
    }
}

// Both runs return 1, so a caller can tell a cancel from a failure only by the status.
TEST_F(ClientSession, CancelIsToldApartFromAFailure)
{
    // Cancelled before the login.
    m_pDlg->m_bCancelled = TRUE;
    int nStatus = 0;
    EXPECT_EQ(1, Sync(&nStatus));
    EXPECT_EQ(eClientStatusCancelled, nStatus);
    EndApp();
    // A failed step with no cancel stays a failure.
    m_pDlg->m_bCancelled = FALSE;
    // The mailbox user is jdoe, so a record of another user makes the user check fail after a good
    // login.
    CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser, {UserRecord("ann")});
    EXPECT_EQ(1, Sync(&nStatus));
    EXPECT_EQ(eClientStatusStepFailed, nStatus);
}

// The limit is inclusive: with reserves of 8 and 11, free memory of 1019 lets the record through
// and 1018 gives the no-space result.
TEST_F(ClientSession, WritesNeedTheMinimumMemoryAndAddedRecordsKeepTheirIds)
{
    // Free RAM exactly at the floor writes; one byte below refuses before the write.
    struct Case
    {
        const char* pszFreeRam;
        long lExpected;
    } cases[] = {{"1019", 0}, {"1018", CSyncClientApp::eWriteNoSpace}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFreeRam);
        WriteHandheldIni(m_world->m_handheld.m_path, c.pszFreeRam);
        size_t nBefore = m_world->UserDB().size();
        // Built directly and not through Sync, so parameters and reserves that a full pass would
        // bring are set by hand.
        CSyncClientApp app;
        app.m_pParams = &m_params;
        app.m_dwSpaceReserve1 = 8;
        app.m_dwSpaceReserve2 = 11;
        BYTE bHandle = 0;
        BOOL bOpen = FALSE;
        ASSERT_EQ(0, app.OpenDatabase(&bHandle, CSyncClientApp::eDatabaseUser, &bOpen));
        CPdaFolderRecord rec;
        rec.m_strName = "N";
        // A record carries the handle of the database it goes to; without it WritePdaRecord would
        // not know where to write.
        rec.m_rec.m_bFileHandle = bHandle;
        ASSERT_EQ(0, rec.Pack());
        EXPECT_EQ(c.lExpected, app.WritePdaRecord(rec.m_rec));
        if (c.lExpected == 0)
        {
            // The new record's id comes back; writing again replaces it.
            EXPECT_NE(0u, rec.m_rec.m_dwRecordId);
            // The id set by the first write makes this one a replacement, which the count at the
            // end confirms: two writes, one more record.
            EXPECT_EQ(0, app.WritePdaRecord(rec.m_rec));
        }
        app.CloseDatabase(&bHandle, &bOpen);
        // The parameters belong to the fixture and are detached before the local object goes.
        app.m_pParams = NULL;
        EXPECT_EQ(nBefore + (c.lExpected == 0 ? 1 : 0), m_world->UserDB().size());
    }
}

// The flag set by the first failed open marks that the user has been told, while the log gets a
// line for each attempt.
TEST_F(ClientSession, MissingDatabasesAreToldOnceAndLoggedEachTime)
{
    // SetUp created both databases, so they have to be removed before the opens can fail.
    SyncDeleteDB("KWUserDB", 0);
    SyncDeleteDB("KWMsgDB", 0);
    CSyncClientApp app;
    // No synchronization runs here to pass the log path and the logging switch on, so both are set
    // directly.
    app.m_strLogPath = m_world->m_mailbox.File("session.log").c_str();
    ClientSettings::SetEnableLogging(1);
    BYTE bHandle = 0;
    BOOL bOpen = FALSE;
    EXPECT_NE(0, app.OpenDatabase(&bHandle, CSyncClientApp::eDatabaseUser, &bOpen));
    EXPECT_TRUE(app.m_bOpenFailureShown);
    EXPECT_NE(0, app.OpenDatabase(&bHandle, CSyncClientApp::eDatabaseMessages, &bOpen));
    EXPECT_FALSE(bOpen);
    std::string log = Log();
    // The whole log is compared, which rules out a third line as well as a missing one.
    EXPECT_EQ(std::string("\t\tError: Database does not exist\r\n\t\tError: Database does not exist\r\n"), log);
}

// The last argument of WriteToDatabase selects adding (FALSE) or replacing (TRUE). Adding stores
// the new id in the record, and replacing uses that id, so the two calls have to share one record
// object.
TEST_F(ClientSession, MessageRecordsAreAddedWithTheirIdAndReplacedInPlace)
{
    CSyncClientApp app;
    app.m_pParams = &m_params;
    ASSERT_EQ(0, app.OpenDatabase(&app.m_MessageDB.m_bHandle, CSyncClientApp::eDatabaseMessages, &app.m_bMsgDBOpen));
    CPdaMessageRecord rec(6);
    rec.m_strKey = "KEY-1";
    rec.m_strSubject = "First";
    ASSERT_EQ(0, CPdaMessageRecord::WriteToDatabase(app.m_MessageDB, rec, FALSE));
    DWORD dwId = rec.m_rec.m_dwRecordId;
    EXPECT_NE(0u, dwId);
    rec.m_strSubject = "Second";
    ASSERT_EQ(0, CPdaMessageRecord::WriteToDatabase(app.m_MessageDB, rec, TRUE));
    EXPECT_EQ(dwId, rec.m_rec.m_dwRecordId);
    // Copies the bytes of the second packing, to be compared with what the database holds after
    // closing.
    std::string expected(reinterpret_cast<char*>(rec.m_rec.m_pBuffer), rec.m_rec.m_dwRecordSize);
    app.CloseDatabase(&app.m_MessageDB.m_bHandle, &app.m_bMsgDBOpen);
    app.m_pParams = NULL;
    std::vector<StoredRecord> records = ReadDatabase(m_world->m_handheld.m_path, "KWMsgDB");
    ASSERT_EQ(2u, records.size()); // the header record and the one message record
    EXPECT_EQ(dwId, records[1].dwId);
    EXPECT_EQ(expected, records[1].bytes);
}

TEST_F(ClientSession, DamagedFolderRecordIsLoggedAndSkipped)
{
    // The damaged record has nine fixed bytes and the six characters of its name, 15 in all, so
    // the literal's closing NUL is left out and the name never ends. It lies between two good
    // records to show that reading goes on after it; as indexes start at 0, the log names index 1.
    CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser,
                   {UserRecord(""), std::string("\x05\x80\x00\x00\x00\x00\x00\x01\x00No NUL", 15),
                    FolderRecord("Trash", "KW3", 0, 1)});
    ASSERT_EQ(0, Sync());
    EndApp();
    EXPECT_TRUE(Has(Log(), "\tError: Damaged record skipped: index 1")) << Log();
    // The good record after it was read: Trash was found again, not lost.
    auto folders = Folders();
    EXPECT_NE(nullptr, FindFolder(folders, "Trash"));
}

TEST_F(ClientSession, PlaceholderAccountNameComesFromTheRunningClient)
{
    // The placeholder name is patched into the sample by length: 10 characters cover "John Doe"
    // with its quotes, and 12 cover the opening of the account object. Searching with the email
    // key behind the name picks the account's entry and not the root folder's name.
    std::string mailbox = SampleMailbox();
    mailbox.replace(mailbox.find("\"John Doe\", \"email\""), 10, "\"$$$\"");
    mailbox.replace(mailbox.find("\"account\": {"), 12, "\"account\": {\"clientName\": \"Jane Client\", ");
    WriteText(m_world->m_mailbox.File("jdoe.json"), mailbox);
    struct Case
    {
        BOOL bRunning;
        const char* pszName;
    } cases[] = {{FALSE, "$$$"}, {TRUE, "Jane Client"}};
    // A stopped client has no name to offer, so the placeholder stays. A running one supplies the
    // client name, which has to reach both the log and the user record.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        GwStandInSetRunning(c.bRunning);
        ClearLog();
        ASSERT_EQ(0, Sync());
        EXPECT_TRUE(Has(Log(), std::string("Account Display Name: ") + c.pszName + "\r\n")) << Log();
        EndApp();
        std::vector<StoredRecord> records = m_world->UserDB();
        ASSERT_FALSE(records.empty());
        // The display name is the first text after the 352 fixed bytes.
        EXPECT_EQ(c.pszName, TextsAfter(records[0].bytes, 352)[0]);
    }
}

// In this direction the folder map may refresh what the handheld has but must not add to it.
// Although the sample mailbox has more folders, the one record stays the only one.
TEST_F(ClientSession, HandheldToGroupWiseOnlyRewritesTheRecordsThatExist)
{
    CreateDatabase(m_world->m_handheld.m_path, "KWUserDB", kTypeUser,
                   {UserRecord(""), FolderRecord("Mailbox", "0.", 4, 0, "1.")});
    // The fixture's default of 0 would bring the other folders as well.
    m_params.m_dwSyncType = 2;
    ASSERT_EQ(0, Sync());
    EndApp();
    auto folders = Folders();
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ("Mailbox", folders[0][1]);
    // Rewritten from GroupWise: position 0 (the first record written), kind code, and no
    // children (its sub-folders are all of kind 0).
    EXPECT_EQ(std::string("\x05\xE0\x00\x01\x00\x0A\x04\x01\x00", 9), folders[0][0]);
}

// Three passes run over the same handheld: the first adds, the second must write nothing, and the
// third replaces the one changed mail. Record ids are compared between passes, because equal
// contents alone would not show a needless rewrite.
TEST_F(ClientSession, ItemsReachTheHandheldOnceAndChangedItemsReplaceTheirRecords)
{
    WriteText(m_world->m_mailbox.File("jdoe.json"), MailboxWithItems("Budget", "2024-03-02 08:00:00"));
    m_engine.m_pQuerySettings->m_nRetrieveType = 0;
    // With the removal of old messages off, items dated 2024 stay whatever the day of the run.
    m_params.m_bRemoveOld = FALSE;
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    std::vector<HandheldItem> first = HandheldItems(*m_world);
    // Sorted by subject, the items are Budget, Report and Review. The contact note is in the
    // mailbox but does not count.
    ASSERT_EQ(3u, first.size()) << Log();
    EXPECT_EQ(CString("Budget"), first[0].strSubject);
    EXPECT_EQ(CPdaMessageRecord::eItemMail, first[0].nItemType);
    EXPECT_EQ(CString("0."), first[0].strFolderKey);
    EXPECT_EQ(CString("Numbers\nmore"), first[0].strText); // the handheld keeps no CR
    EXPECT_EQ(CString("Report"), first[1].strSubject);
    EXPECT_EQ(CPdaMessageRecord::eItemTask, first[1].nItemType);
    EXPECT_EQ(CString("Review"), first[2].strSubject);
    EXPECT_EQ(CPdaMessageRecord::eItemAppointment, first[2].nItemType);
    // Calendar items belong to the mailbox folder on the handheld.
    EXPECT_EQ(CString("0."), first[2].strFolderKey);

    // Nothing changed: nothing is written.
    ClearLog();
    ASSERT_EQ(0, Sync());
    EndApp();
    EXPECT_TRUE(Has(Log(), "Total records added to or replaced on PDA: 0")) << Log();
    std::vector<HandheldItem> second = HandheldItems(*m_world);
    ASSERT_EQ(3u, second.size());
    for (size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(first[i].dwId, second[i].dwId);

    // The mail changed in GroupWise: its record is replaced, the others stay.
    std::string text = ReadText(m_world->m_mailbox.File("jdoe.json"));
    size_t at = text.find("\"Budget\"");
    ASSERT_NE(std::string::npos, at);
    // Eight characters are the word with its two quotes, and the 19 further down are one date with
    // its time. Both edits keep the JSON valid.
    text.replace(at, 8, "\"Budget 2\"");
    at = text.find("2024-03-02 08:00:00");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 19, "2030-01-01 00:00:00");
    WriteText(m_world->m_mailbox.File("jdoe.json"), text);
    ClearLog();
    ASSERT_EQ(0, Sync());
    EndApp();
    EXPECT_TRUE(Has(Log(), "Total records added to or replaced on PDA: 1")) << Log();
    std::vector<HandheldItem> third = HandheldItems(*m_world);
    ASSERT_EQ(3u, third.size());
    EXPECT_EQ(CString("Budget 2"), third[0].strSubject);
    // A changed item gets a new record id, so replacing here is not the in-place write that keeps
    // the id.
    EXPECT_NE(first[0].dwId, third[0].dwId);
    EXPECT_EQ(first[1].dwId, third[1].dwId);
    EXPECT_EQ(first[2].dwId, third[2].dwId);
}

TEST(MessageText, CutToTheLimitWithTheNotice)
{
    const CString strNotice = " [cut]";
    BOOL bCut = FALSE;
    // With 5000 characters, a limit of 1024 and a notice of 6, the result is 1018 characters of
    // text followed by the notice, 1024 in all.
    CString strLong('x', 5000);
    CString strOut = CPdaMessageRecord::LimitText(strLong, 2, 1024, strNotice, &bCut);
    EXPECT_TRUE(bCut);
    EXPECT_EQ(1024, strOut.GetLength());
    EXPECT_EQ(strNotice, strOut.Right(strNotice.GetLength()));
    // Any other limit type takes up to 8192 characters whole.
    EXPECT_EQ(strLong, CPdaMessageRecord::LimitText(strLong, 0, 1024, strNotice, &bCut));
    EXPECT_FALSE(bCut);
    EXPECT_EQ(CString("short"), CPdaMessageRecord::LimitText("short", 2, 32, strNotice, &bCut));
    EXPECT_FALSE(bCut);
    // A notice longer than the limit keeps none of the text.
    EXPECT_EQ(strNotice, CPdaMessageRecord::LimitText(strLong, 2, 3, strNotice, &bCut));
    EXPECT_TRUE(bCut);
}

// Each of these runs ends with result 0, even the aborted one, so only the log and the handheld
// show what happened.
TEST_F(ClientSession, NoKindWantedOrTooManyItemsWriteNothing)
{
    WriteText(m_world->m_mailbox.File("jdoe.json"), MailboxWithItems("Budget", "2024-03-02 08:00:00"));
    GWQuerySettings& q = *m_engine.m_pQuerySettings;
    q.m_nRetrieveType = 0;
    m_params.m_bRemoveOld = FALSE;
    // With all four kinds off the query is skipped altogether, which the missing "Perform Query"
    // line shows.
    q.m_nMailType = q.m_nApptType = q.m_nTaskType = q.m_nNoteType = 0;
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    EXPECT_TRUE(Has(Log(), "No item kind is wanted")) << Log();
    EXPECT_FALSE(Has(Log(), "Perform Query"));
    EXPECT_TRUE(HandheldItems(*m_world).empty());

    // Three items found, two allowed: the question times out with No.
    q.m_nMailType = q.m_nApptType = q.m_nTaskType = 1;
    q.m_bLimitItems = TRUE;
    q.m_wLimitItemNumber = 2;
    ClearLog();
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    EXPECT_TRUE(Has(Log(), "*** Update Message Information Aborted: Size Limit Exceeded: 3  ***")) << Log();
    EXPECT_TRUE(HandheldItems(*m_world).empty());

    // The limit is inclusive: three items with three allowed raise no question and are written.
    q.m_wLimitItemNumber = 3;
    ClearLog();
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    EXPECT_EQ(3u, HandheldItems(*m_world).size()) << Log();
}

// The first pass fills the handheld. Then a read mark, a completed mark, a deletion and a new mail
// are made there, and the second pass has to carry them to GroupWise. The third checks that none
// of them is carried again.
TEST_F(ClientSession, HandheldMarksDeletionsAndNewItemsReachGroupWiseOnce)
{
    WriteText(m_world->m_mailbox.File("jdoe.json"), MailboxWithItems("Budget", "2024-03-02 08:00:00"));
    m_engine.m_pQuerySettings->m_nRetrieveType = 0;
    m_params.m_bRemoveOld = FALSE;
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    ASSERT_EQ(3u, HandheldItems(*m_world).size());
    EXPECT_EQ(0, GwStandInLiveObjects());

    COleDateTime now;
    GetCurrentDateTime(&now, TRUE);
    // The last synchronization is set one hour back, so changes stamped with the present time
    // count as made after it.
    m_engine.m_dtLastSync = now - COleDateTimeSpan(0, 1, 0, 0);
    const DWORD dwNow = CPdaMessageRecord::ToHandheldTime(now);
    // A new mail made on the handheld, to be sent, naming someone else as its sender.
    CPdaMessageRecord made;
    made.m_strKey = "KW1";
    made.m_strSubject = "From handheld";
    made.m_strMessageText = "Hello";
    made.m_strSenderText = "Mallory";
    made.m_strFolderKey = "0.";
    made.m_nPlacement = 2;
    made.m_dwModifiedTime = dwNow;
    CPdaRecipient* pTo = new CPdaRecipient;
    pTo->m_nKind = 1;
    pTo->m_strText1 = "bob@example.org";
    made.m_Recipients.AddTail(pTo);
    // The buffer has to exist before Pack can fill it.
    ASSERT_TRUE(made.AllocateBuffer());
    ASSERT_EQ(0, made.Pack());
    const std::string madeBytes(reinterpret_cast<char*>(made.m_rec.m_pBuffer), made.m_rec.m_dwRecordSize);

    // The records are told apart by subject, and all three get the new time, since an old time
    // would not mark them as changed.
    ChangeHandheld(*m_world, [dwNow](CPdaMessageRecord& rec) {
        if (rec.m_strSubject == "Budget")
            rec.m_dwItemFlags |= 1u << 30; // read
        else if (rec.m_strSubject == "Report")
            rec.m_dwItemFlags |= 1u << 18; // completed
        else if (rec.m_strSubject == "Review")
        {
            rec.m_dwItemFlags |= 1u << 21; // deleted on the handheld
            rec.m_nAction = 1;
        }
        rec.m_dwModifiedTime = dwNow;
    }, {madeBytes});

    ClearLog();
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    EXPECT_EQ(0, GwStandInLiveObjects());
    // What reached GroupWise: the mailbox file, without blanks.
    std::string mailbox = ReadText(m_world->m_mailbox.File("jdoe.json"));
    // Blanks are removed so that the checks do not depend on how the JSON is laid out. Texts lose
    // theirs too, hence "Fromhandheld" and "JohnDoe" below.
    mailbox.erase(std::remove_if(mailbox.begin(), mailbox.end(), [](char c) { return isspace(static_cast<unsigned char>(c)); }),
                  mailbox.end());
    EXPECT_EQ(1u, Count(mailbox, "\"Fromhandheld\"")) << mailbox;
    EXPECT_TRUE(Has(mailbox, "bob@example.org")) << mailbox;
    // The sender name typed on the handheld must not reach GroupWise at all; the account owner is
    // entered instead.
    EXPECT_FALSE(Has(mailbox, "Mallory")) << mailbox;
    EXPECT_TRUE(Has(mailbox, "\"completed\":true")) << mailbox;
    EXPECT_TRUE(Has(mailbox, "\"read\":true")) << mailbox;
    EXPECT_TRUE(Has(mailbox, "\"boxType\":2")) << mailbox; // sent
    EXPECT_FALSE(Has(mailbox, "\"from\":\"Mallory\"")) << mailbox;
    EXPECT_TRUE(Has(mailbox, "\"from\":\"JohnDoe\"")) << mailbox; // sent as the account owner
    std::vector<HandheldItem> items = HandheldItems(*m_world);
    std::vector<std::string> subjects;
    for (const HandheldItem& item : items)
        subjects.push_back((LPCSTR)item.strSubject);
    // The deleted appointment is gone, and the sent mail is there once: its handheld original and
    // the item made in GroupWise do not end up as two records.
    EXPECT_EQ((std::vector<std::string>{"Budget", "From handheld", "Report"}), subjects) << Log();

    // Once more: nothing is made twice on either side.
    ClearLog();
    ASSERT_EQ(0, Sync()) << Log();
    EndApp();
    // Without a link between the mail and its GroupWise item, this pass would create it a second
    // time.
    EXPECT_FALSE(Has(Log(), "Create Groupwise Message")) << Log();
    EXPECT_EQ(0, GwStandInLiveObjects());
    mailbox = ReadText(m_world->m_mailbox.File("jdoe.json"));
    // The file was read again and keeps its blanks here, so the subject is searched as written.
    EXPECT_EQ(1u, Count(mailbox, "From handheld")) << mailbox;
    EXPECT_EQ(3u, HandheldItems(*m_world).size()) << Log();
}
