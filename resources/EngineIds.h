#pragma once
// Interface strings of the address-book engine.
#define IDS_ENGINE_NO_FIELD_DEFINITION 1224
#define IDS_ENGINE_CATEGORY_EXISTS 1488
#define IDS_ENGINE_CATEGORY_NO_SLOT 1489

// GroupWise address-book field names that the engine reads by name.
#define IDS_ENGINE_GW_EMAIL_FIELD 156
#define IDS_ENGINE_GW_NAME_FIELD 157
#define IDS_ENGINE_GW_FIRST_NAME_FIELD 159
#define IDS_ENGINE_GW_LAST_NAME_FIELD 161
#define IDS_ENGINE_GW_COMPANY_FIELD 163
#define IDS_ENGINE_GW_WORK_PHONE_FIELD 168

// Connection, read and compare passes.
#define IDS_ENGINE_GW_START_FAILED 1462
#define IDS_ENGINE_SIZE_LIMIT 1470
#define IDS_ENGINE_BOOK_LABEL 3015 // the "Address Book" type name of the options table
#define IDS_ENGINE_CONNECTING 3037
#define IDS_ENGINE_READING 3040
#define IDS_ENGINE_COMPARING 3041
#define IDS_ENGINE_ENTRY_COUNT 3088
#define IDS_ENGINE_ITEM_LIMIT 3089
#define IDS_ENGINE_UNLINK_QUESTION 3121

// Handheld Address Book field names (5000 + field index) and their default GroupWise
// fields (5040 + field index).
#define IDS_ENGINE_PDA_FIELD_FIRST 5000
#define IDS_ENGINE_PDA_FIELD_COUNT 19
#define IDS_ENGINE_GW_DEFAULT_FIELD_FIRST 5040
