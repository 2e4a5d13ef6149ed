// Resource identifiers of the class-library tests.
#pragma once
#define IDS_TEST_HELLO 101
#define IDS_TEST_LONG 102
#define IDS_TEST_BYTES 103
#define IDS_TEST_FORMAT 104
#define IDS_TEST_BLOCK_LAST 111
#define IDS_MOD_NAME 201
