// Folder wrappers: the tree walked down and up, paths, lookup and creation by name.
#include "GroupWiseFixture.h"
#include "GWFolder.h"
#include "GWFolders.h"
#include "GWMessages.h"

namespace gwtest {
namespace {

class FolderTest : public GroupWiseTest {
protected:
    // The top-level folder of that name, in a wrapper of the test's own.
    CGWFolder* TopFolder(const char* pszName)
    {
        Account()->GetFolders();
        CGWFolder* pFolder = new CGWFolder;
        if (!Account()->m_pFolders->ItemByName(Account(), pszName, &pFolder, FALSE, FALSE))
            GWDelete(pFolder);
        return pFolder;
    }
};

TEST_F(FolderTest, TopLevelFoldersByIndex)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetFolders());
    CGWFolders* pFolders = Account()->m_pFolders;
    ASSERT_EQ(4, pFolders->m_nCount);
    std::vector<std::string> names;
    for (long i = 1; i <= pFolders->m_nCount; ++i) {
        CGWFolder* pFolder = new CGWFolder;
        ASSERT_TRUE(pFolders->Item(i, &pFolder));
        names.push_back((LPCSTR)pFolder->m_strName);
        delete pFolder;
    }
    EXPECT_EQ((std::vector<std::string>{"Mailbox", "Calendar", "Cabinet", "Work In Progress"}), names);

    CGWFolder* pFolder = new CGWFolder;
    EXPECT_FALSE(pFolders->Item(0, &pFolder));
    EXPECT_FALSE(pFolders->Item(5, &pFolder));
    EXPECT_TRUE(Boxes().empty()) << "an index out of range shows nothing";
    CGWFolder* pNull = nullptr;
    EXPECT_FALSE(pFolders->Item(1, &pNull));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid folder object"}, TakeBoxTexts());
    delete pFolder;

    CGWFolders empty;
    CGWFolder folder;
    CGWFolder* pOne = &folder;
    EXPECT_FALSE(empty.Item(1, &pOne));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid folder interface"}, TakeBoxTexts());
}

TEST_F(FolderTest, FolderProperties)
{
    ASSERT_TRUE(LoginSession());
    CGWFolder* pCabinet = TopFolder("Cabinet");
    ASSERT_NE(nullptr, pCabinet);
    EXPECT_STREQ("9.", (LPCSTR)pCabinet->m_strFolderID);
    EXPECT_EQ(5, pCabinet->m_nFolderType);
    EXPECT_NE(nullptr, pCabinet->m_pFolder3) << "API 4 takes the newer folder interface";
    EXPECT_NE(nullptr, pCabinet->m_pSource);
    delete pCabinet;

    EndSession();
    GwStandInSetApiVersion(3, 0);
    ASSERT_TRUE(LoginSession());
    pCabinet = TopFolder("Cabinet");
    ASSERT_NE(nullptr, pCabinet);
    EXPECT_EQ(nullptr, pCabinet->m_pFolder3) << "API 3 has no newer folder interface";
    delete pCabinet;
}

TEST_F(FolderTest, SubFoldersAndPaths)
{
    ASSERT_TRUE(LoginSession());
    CGWFolder* pCabinet = TopFolder("Cabinet");
    ASSERT_NE(nullptr, pCabinet);
    ASSERT_TRUE(pCabinet->GetSubFolders());
    ASSERT_EQ(1, pCabinet->m_pSubFolders->m_nCount);
    CGWFolder* pProjects = new CGWFolder;
    ASSERT_TRUE(pCabinet->m_pSubFolders->Item(1, &pProjects));
    EXPECT_STREQ("Projects", (LPCSTR)pProjects->m_strName);
    EXPECT_STREQ("John Doe\\Cabinet\\Projects", (LPCSTR)pProjects->GetPath(Account()));
    EXPECT_EQ(2, pProjects->m_nDepth);

    // A second call serves the cached text, even after a change in GroupWise.
    CGWFolder* pNew = new CGWFolder;
    ASSERT_TRUE(pCabinet->m_pSubFolders->Add("Later", &pNew, FALSE));
    EXPECT_STREQ("John Doe\\Cabinet\\Projects", (LPCSTR)pProjects->GetPath(Account()));
    EXPECT_TRUE(pCabinet->GetSubFolders()) << "an existing collection is refreshed";
    EXPECT_EQ(2, pCabinet->m_pSubFolders->m_nCount);
    delete pNew;
    delete pProjects;
    delete pCabinet;
}

TEST_F(FolderTest, APathEndsAtTheTopAndAtAnyCycle)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_NE(nullptr, Account()->m_pRootFolder);
    EXPECT_STREQ("John Doe", (LPCSTR)Account()->m_pRootFolder->GetPath(Account())) << "the root is its own parent";

    const struct {
        const char* folder; // its parent becomes `parent`; null: no cycle
        const char* parent;
        const char* path;   // of Cabinet\Projects
    } cases[] = {
        {nullptr, nullptr, "John Doe\\Cabinet\\Projects"},
        {"1.", "9.", "John Doe\\Cabinet\\Projects"},  // root and Cabinet each other's parent
        {"9.", "20.", "Cabinet\\Projects"},             // Projects and Cabinet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GwStandInSetParentFolder(nullptr, nullptr);
        if (c.folder)
            GwStandInSetParentFolder(c.folder, c.parent);
        CGWFolder* pCabinet = TopFolder("Cabinet");
        ASSERT_NE(nullptr, pCabinet);
        ASSERT_TRUE(pCabinet->GetSubFolders());
        CGWFolder* pProjects = new CGWFolder;
        ASSERT_TRUE(pCabinet->m_pSubFolders->Item(1, &pProjects));
        EXPECT_STREQ(c.path, (LPCSTR)pProjects->GetPath(Account()));
        delete pProjects;
        delete pCabinet;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FolderTest, TopFolderPathIsItsRootAliasedParentAndName)
{
    ASSERT_TRUE(LoginSession());
    CGWFolder* pMailbox = TopFolder("Mailbox");
    ASSERT_NE(nullptr, pMailbox);
    EXPECT_STREQ("John Doe\\Mailbox", (LPCSTR)pMailbox->GetPath(Account()));
    ASSERT_NE(nullptr, pMailbox->m_pParent);
    EXPECT_EQ(2, pMailbox->m_pParent->m_nFolderType);
    delete pMailbox;

    // Without a parent the path is the folder's own name.
    pMailbox = TopFolder("Mailbox");
    GwStandInSetFault("Folder", 19, 0);
    EXPECT_STREQ("Mailbox", (LPCSTR)pMailbox->GetPath(Account()));
    EXPECT_EQ(nullptr, pMailbox->m_pParent);
    delete pMailbox;
}

TEST_F(FolderTest, LookupAndCreationByName)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetFolders());
    CGWFolders* pFolders = Account()->m_pFolders;
    CGWFolder* pFolder = new CGWFolder;
    EXPECT_FALSE(pFolders->ItemByName(Account(), "Quotes \"and\" \\slashes", &pFolder, FALSE, FALSE));
    EXPECT_TRUE(GWLastCallNotFound());
    ASSERT_TRUE(pFolders->ItemByName(Account(), "Quotes \"and\" \\slashes", &pFolder, TRUE, FALSE));
    EXPECT_STREQ("Quotes \"and\" \\slashes", (LPCSTR)pFolder->m_strName);
    EXPECT_STREQ("John Doe\\Quotes \"and\" \\slashes", (LPCSTR)pFolder->m_strPath) << "the path cache is filled";
    EXPECT_EQ(5, pFolders->m_nCount);

    // Found by name afterwards, into a wrapper reset first.
    ASSERT_TRUE(pFolders->ItemByName(Account(), "Cabinet", &pFolder, FALSE, TRUE));
    EXPECT_STREQ("Cabinet", (LPCSTR)pFolder->m_strName);
    EXPECT_STREQ("John Doe\\Cabinet", (LPCSTR)pFolder->GetPath(Account())) << "reset drops the old path";
    EXPECT_TRUE(Boxes().empty());

    EXPECT_FALSE(pFolders->ItemByName(Account(), "", &pFolder, TRUE, FALSE));
    EXPECT_FALSE(pFolders->Add("", &pFolder, FALSE));
    CGWFolder* pNull = nullptr;
    EXPECT_FALSE(pFolders->Add("X", &pNull, FALSE));
    EXPECT_EQ((std::vector<std::string>{"Error: Invalid folder name", "Error: Invalid folder name",
                                        "Error: Invalid folder object"}),
              TakeBoxTexts());
    delete pFolder;
}

TEST_F(FolderTest, ALookupThatFailsOtherwiseCreatesNothing)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetFolders());
    CGWFolders* pFolders = Account()->m_pFolders;
    CGWFolder* pFolder = new CGWFolder;
    GwStandInSetFault("Folders", 5, 0);
    EXPECT_FALSE(pFolders->ItemByName(Account(), "Fresh", &pFolder, TRUE, FALSE));
    GwStandInSetFault(nullptr, 0, 0);
    EXPECT_FALSE(pFolders->ItemByName(Account(), "Fresh", &pFolder, FALSE, FALSE));
    EXPECT_TRUE(GWLastCallNotFound()) << "no folder was made";
    delete pFolder;
}

TEST_F(FolderTest, RefusedCreationNamesTheFolder)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetFolders());
    CGWFolder* pFolder = new CGWFolder;
    GwStandInSetFault("Folders", 3, 0);
    EXPECT_FALSE(Account()->m_pFolders->Add("Archive", &pFolder, FALSE));
    EXPECT_EQ(std::vector<std::string>{"Error: Unable to create folder: \n\nArchive"}, TakeBoxTexts());
    delete pFolder;
}

TEST_F(FolderTest, FolderById)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetFolders());
    CGWFolder* pFolder = new CGWFolder;
    ASSERT_TRUE(Account()->m_pFolders->ItemByFolderID("8.", &pFolder));
    EXPECT_STREQ("Calendar", (LPCSTR)pFolder->m_strName);
    EXPECT_FALSE(Account()->m_pFolders->ItemByFolderID("", &pFolder));
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid folder FolderID"}, TakeBoxTexts());
    delete pFolder;
}

TEST_F(FolderTest, MessagesAreRebuiltOnEveryCall)
{
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetMailbox());
    CGWFolder* pMailbox = Account()->m_pMailbox;
    ASSERT_TRUE(pMailbox->GetMessages());
    EXPECT_EQ(2, pMailbox->m_pMessages->m_nCount);
    ASSERT_TRUE(pMailbox->GetMessages());
    EXPECT_NE(nullptr, pMailbox->m_pMessages);

    CGWFolder empty;
    EXPECT_FALSE(empty.GetMessages());
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Folder interface"}, TakeBoxTexts());
}

TEST_F(FolderTest, MessagesCollectionInterfaceByApiVersion)
{
    const struct {
        long major;
        const IID* iid;
    } cases[] = {{2, &IID_IGWMessages}, {3, &IID_IGWMessages}, {4, &IID_IGWMessages4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        GwStandInSetApiVersion(c.major, 0);
        ASSERT_TRUE(LoginSession());
        ASSERT_TRUE(Account()->GetMailbox());
        ASSERT_TRUE(Account()->m_pMailbox->GetMessages());
        EXPECT_TRUE(IsEqualIID(*c.iid, Account()->m_pMailbox->m_pMessages->m_iid));
        EndSession();
    }
}

TEST_F(FolderTest, MessagesCollectionOutsideApiTwoToFourHasNoInterface)
{
    GwStandInSetApiVersion(5, 0);
    ASSERT_TRUE(LoginSession());
    ASSERT_TRUE(Account()->GetMailbox());
    EXPECT_TRUE(Account()->m_pMailbox->GetMessages());
    EXPECT_EQ(nullptr, Account()->m_pMailbox->m_pMessages->m_pMessages);
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid Messages Interface"}, TakeBoxTexts());
}

} // namespace
} // namespace gwtest
