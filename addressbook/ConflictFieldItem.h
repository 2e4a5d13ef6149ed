#pragma once
// One row of the conflict lists: a field of a record pair with its label, both values,
// the column the user picked and the field index handed to the engine's setters. The
// static members are the rule, shared by the record conflict dialog and its detail
// dialog, of which fields a GroupWise entry shows and with which texts.
#include <afx.h>

class CSyncEngine;
class SyncRecordEntry;

// Columns of the compare layout that a row can pick.
enum
{
    econflictColumnLabel = 0,
    econflictColumnMarker = 1,
    econflictColumnGW = 2,
    econflictColumnPDA = 3
};

struct ConflictFieldItem
{
    ConflictFieldItem() : m_nImageKind(0), m_nChosenColumn(econflictColumnGW), m_nFieldIndex(-1) {}

    CString m_strLabel;
    CString m_strGWValue;
    CString m_strPDAValue;
    int m_nImageKind;
    int m_nChosenColumn;
    int m_nFieldIndex;

    // The object kind of the entry's GroupWise address-book entry; 0 without one.
    static long EntryKind(const SyncRecordEntry* pGW);
    // The entry's name as the read pass fetched it; empty without an entry object.
    static CString EntryName(const SyncRecordEntry* pGW);
    // Whether the field gets a row for an entry of that kind.
    static BOOL IsListed(long nKind, int nIndex);
    // The row label: the handheld field name; the name field for the name of a group;
    // empty for the kinds that carry no fields.
    static CString Label(long nKind, int nIndex);
    // The GroupWise text of the field: the entry's name where it stands for the field,
    // the work phone from the field that the entry's kind keeps it in, nothing for the
    // kinds that carry no fields.
    static CString GWText(CSyncEngine* pEngine, const SyncRecordEntry* pGW, int nIndex);
    // The number of rows of the engine's field map; 0 without one.
    static int FieldCount(const CSyncEngine* pEngine);
    // The engine of the loaded conduit, or null.
    static CSyncEngine* ConduitEngine();
    // The client build of the engine's GroupWise session; 0 without one.
    static DWORD ClientBuild(const CSyncEngine* pEngine);
};
