#include "PdaMessageDatabase.h"

#include "PdaMessageRecord.h"

void CPdaMessageDatabase::Clear()
{
    POSITION pos = m_IdMap.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* pRecord = NULL;
        m_IdMap.GetNextAssoc(pos, strKey, pRecord);
        delete static_cast<CPdaMessageRecord*>(pRecord);
    }
    m_IdMap.RemoveAll();
}
