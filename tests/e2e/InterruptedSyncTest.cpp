// A HotSync cut off at a point of its passes (the process ends there, through the
// stand-ins' test hooks) and then run again to its end leaves both sides as one
// uninterrupted synchronization does: no duplicate, no lost change, nothing deleted that
// was not deleted.
#include "AddressSyncSupport.h"

using namespace e2e;

namespace
{
const unsigned kHandheldExitCode = 86;  // HOTSYNC_EXIT_AT
const unsigned kGroupWiseExitCode = 87; // GWSTANDIN_EXIT_AFTER_CHANGES

// The variable and value arm one hook for one run; the third text only labels the case in test
// output.
struct KillPoint
{
    const char* pszVariable;
    const char* pszValue;
    const char* pszWhere;
};

// GoogleTest prints a parameter through this operator, found because it shares the namespace of
// KillPoint; without it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const KillPoint& k)
{
    return os << k.pszWhere;
}

// The counts fit the work that Changed() gives one run. Adding or removing changes can shift what
// a count hits, or put it out of reach, and then the exit code check in the test fails.
const KillPoint kKillPoints[] = {
    {"HOTSYNC_EXIT_AT", "SyncReadRecordByIndex:4", "reading the handheld"},
    {"HOTSYNC_EXIT_AT", "SyncYieldCycles:40", "at the 40th yield"},
    {"HOTSYNC_EXIT_AT", "SyncYieldCycles:100", "at the 100th yield"},
    {"HOTSYNC_EXIT_AT", "SyncYieldCycles:150", "at the 150th yield"},
    {"GWSTANDIN_EXIT_AFTER_CHANGES", "1", "after the first GroupWise change"},
    {"HOTSYNC_EXIT_AT", "SyncWriteRec:1", "writing GroupWise records to the handheld"},
    {"HOTSYNC_EXIT_AT", "SyncWriteRec:2", "after the first handheld write"},
    {"GWSTANDIN_EXIT_AFTER_CHANGES", "4", "writing handheld records to GroupWise"},
    {"GWSTANDIN_EXIT_AFTER_CHANGES", "20", "stamping the GroupWise links"},
    {"GWSTANDIN_EXIT_AFTER_CHANGES", "7", "making a GroupWise entry for a new handheld record"},
    {"GWSTANDIN_EXIT_AFTER_CHANGES", "12", "filling in a new GroupWise entry"},
    {"HOTSYNC_EXIT_AT", "SyncWriteRec:4", "updating handheld records"},
    {"HOTSYNC_EXIT_AT", "SyncDeleteRec:1", "deleting a handheld record"},
    {"HOTSYNC_EXIT_AT", "SyncCloseDB:2", "saving the handheld before the links are stamped"},
    {"HOTSYNC_EXIT_AT", "SyncCloseDB:3", "closing the handheld database at the end"},
};

class InterruptedSync : public AddressSyncTest, public ::testing::WithParamInterface<KillPoint>
{
protected:
    // All six changes go onto one base, so a single run has to add, change and delete on both
    // sides, and every kill point cuts the same mixture.
    Sides Changed()
    {
        Sides s = BaseSides();
        for (Change change : {eHandheldAdd, eHandheldChange, eHandheldDelete, eGWAdd, eGWChange, eGWDelete})
            Apply(s, change);
        return s;
    }
};
} // namespace

// The same starting data is synchronized twice, once whole and once cut and resumed. The whole run
// supplies the expected result, so no record list has to be kept here by hand.
TEST_P(InterruptedSync, RunAgainEndsAsOneUninterruptedSynchronization)
{
    const KillPoint& k = GetParam();
    // What one uninterrupted synchronization leaves.
    Begin();
    Write(Changed());
    RunResult whole = Sync();
    ASSERT_EQ(0, whole.OpenResult()) << whole.strOutput;
    const Sides expected = Read();

    // The second half begins from the same setup and changes as the first, so that only the cut
    // can account for a difference.
    Begin();
    Write(Changed());
    SetEnvironmentVariableA(k.pszVariable, k.pszValue);
    RunResult cut = Sync();
    // The hook must be disarmed before the next Sync(), or the run that should finish the work
    // could be cut as well.
    SetEnvironmentVariableA(k.pszVariable, NULL);
    const unsigned nExpectedCode = strcmp(k.pszVariable, "HOTSYNC_EXIT_AT") == 0 ? kHandheldExitCode
                                                                                 : kGroupWiseExitCode;
    // This check is fatal: if the hook never fired, the comparison below would only set two whole
    // runs against each other and prove nothing.
    ASSERT_EQ(nExpectedCode, cut.dwExitCode) << "the synchronization did not reach " << k.pszValue << "\n"
                                             << cut.strOutput;

    // There is no Begin() or Write() before this run, because it has to start from whatever the
    // cut run left on both sides.
    RunResult again = Sync();
    EXPECT_EQ(0, again.OpenResult()) << again.strOutput;
    const Sides after = Read();
    EXPECT_EQ(LiveHandheld(expected), LiveHandheld(after)) << SessionLog();
    EXPECT_EQ(LiveGroupWise(expected), LiveGroupWise(after)) << SessionLog();
    ExpectLinkedOneToOne(after);
    // This comes last because it synchronizes again; the sides compared above were read before it.
    ExpectSecondSyncChangesNothing();
}

// Each table row becomes a test of its own, named by its index from 0, so inserting a row in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(KillPoints, InterruptedSync, ::testing::ValuesIn(kKillPoints));
