#pragma once
// Enumerations shared by the address-book engine, the conduit core and the client library.

// Conduit types derived from the conduit's registered name (0 until a name matched).
enum
{
    eConduitTypeNone = 0,
    eConduitTypeAddressBook = 1,
    eConduitTypeContactManager = 7,
    eConduitTypeKWGroupWiseClient = 9,
    eConduitTypeLast = 14
};

// Sync direction: the values of "Sync Type".
enum SyncDirection
{
    esyncBoth = 0,
    esyncPCtoPDA = 1,
    esyncPDAtoPC = 2,
    esyncNone = 3
};

// Conflict rule: the values of "Conflict Type".
enum SyncConflictType
{
    esyncAddAll = 0,
    esyncIgnoreAll = 1,
    esyncPrompt = 2,
    esyncPDAWins = 3,
    esyncGWWins = 4
};

// Data type of the running conduit type.
enum SyncDataType
{
    esyncAddress = 7,
    esyncContact = 8,
    esyncGWClient = 15
};

// Source kind of a record taking part in an address-book synchronization.
enum SyncRecordSource
{
    esrcGWMessage = 1,
    esrcGWAddressBookEntry = 2,
    esrcPDARecord = 3
};

// Handheld record attribute bits, as the Sync Manager reports them.
enum
{
    eattrDeleted = 0x80,
    eattrModified = 0x40,
    eattrBusy = 0x20,
    eattrPrivate = 0x10,
    eattrArchived = 0x08
};
