// A test hook that ends the calling process at a chosen call of the Sync Manager, as a
// HotSync that is cut off there would end: no destructor, no file written.
//   HOTSYNC_EXIT_AT=<function>:<n>   the n-th call of that export (from 1) ends the
//                                    process with exit code kExitPointCode before it acts.
#pragma once

const unsigned kExitPointCode = 86;

// Counts one call of the named export; ends the process when it is the chosen one.
void ExitPoint(const char* pszFunction);
