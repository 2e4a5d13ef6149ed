#pragma once
// Strings of the foundation library and the settings store.
// Unit word of the conduit's countdowns, shown after the seconds left.
#define IDS_COUNTDOWN_UNIT 1013
// The installed GroupWise client is older than the build the deliverable needs.
#define IDS_CLIENT_BUILD_TOO_OLD 10
