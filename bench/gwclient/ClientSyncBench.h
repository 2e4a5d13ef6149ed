#pragma once
// "GroupWise Client" HotSync sessions of n items beside their floor; false when a session
// failed.
bool RunClientSyncBench(long n);
