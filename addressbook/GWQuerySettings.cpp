/*
 * Sets the start values of the query options and manages the two string lists they own. Both lists
 * are allocated in the constructor and deleted in the destructor, so they exist, though empty, as
 * soon as the object does.
 */
#include "GWQuerySettings.h"

namespace
{
// Number of nodes a CStringList allocates at a time, not a limit on its length.
const int kListBlockSize = 10;
}

GWQuerySettings::GWQuerySettings()
    : m_pCategories(new CStringList(kListBlockSize)),
      m_pFolders(new CStringList(kListBlockSize)),
      m_bAfter(0),
      m_bBefore(0),
      m_nAfterUnit(0),
      m_nBeforeUnit(0),
      m_nAfterType(-1),
      m_nBeforeType(-1),
      m_nPrivateType(1),
      m_bUseFilter(0),
      m_bFilterSelected(0),
      m_bUseClientList(0),
      m_nUseClientListType(0),
      m_nRetrieveType(1),
      m_bItemsIncoming(1),
      m_bItemsOutgoing(1),
      m_bItemsPosted(1),
      m_bItemsDraft(1),
      m_nMailType(1),
      m_nMailOpenedType(0),
      m_nApptType(1),
      m_nApptOpenedType(0),
      m_nTaskType(1),
      m_nTaskOpenedType(0),
      m_nNoteType(1),
      m_nNoteOpenedType(0),
      m_nDeleteOnHH(1),
      m_nDeleteInGW(0),
      m_nRemoveFolders(0),
      m_wRecipientSize(10),
      m_wMessageSize(256),
      m_nSizeLimit(0),
      m_bLimitItems(1),
      m_wLimitItemNumber(250)
{
}

// The lists hold their strings by value, so deleting them frees their content too.
GWQuerySettings::~GWQuerySettings()
{
    delete m_pCategories;
    m_pCategories = NULL;
    delete m_pFolders;
    m_pFolders = NULL;
}
