// afxlite: collection templates CArray, CList, CMap and the typed pointer wrappers.
#ifndef AFXLITE_AFXTEMPL_H
#define AFXLITE_AFXTEMPL_H

#include "afx.h"
#include <new>
#include <utility>

// ---------------------------------------------------------------------------
// Element helpers (may be specialised by users, as with the platform's library)
template <class TYPE>
inline void AFXAPI ConstructElements(TYPE* pElements, int nCount)
{
    // The slots must be raw memory, because placement new runs over them without destroying
    // anything. The parentheses in TYPE() value-initialise, so numbers and pointers start as zero.
    for (; nCount-- > 0; pElements++)
        ::new ((void*)pElements) TYPE();
}

// Ends the elements' lifetimes but leaves the memory with the caller. A count of zero touches
// nothing, so a NULL pointer is fine then.
template <class TYPE>
inline void AFXAPI DestructElements(TYPE* pElements, int nCount)
{
    for (; nCount-- > 0; pElements++)
        pElements->~TYPE();
}

// Assigns over live objects, so the destination must already be constructed. nCount must not be
// negative, since the loop stops only when it reaches exactly zero.
template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, int nCount)
{
    while (nCount--)
        *pDest++ = *pSrc++;
}

// Equality is whatever operator== means for the two types. Two raw string pointers therefore
// compare by address, while a CString compares by text.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// Dropping the low four bits suits aligned pointers, whose low bits hardly vary. For small
// integers it means neighbours collide: keys 0 to 15 all hash to 0, and 16 to 31 to 1. Keys that
// compare equal must also hash equal, or CMap will not find them.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    return (UINT)(((UINT_PTR)key) >> 4);
}

// Multiplies the running hash by 33 and adds the next character, wrapping on overflow: "AB" gives
// 65, then 65 * 33 + 66 = 2211. The BYTE cast keeps characters above 127 from being sign-extended.
// NULL and an empty string both give 0.
inline UINT AFXAPI AfxHashString(LPCTSTR key)
{
    UINT nHash = 0;
    if (key != NULL)
        while (*key)
            nHash = (nHash << 5) + nHash + (BYTE)*key++;
    return nHash;
}
// These specialisations hash strings by content, so equal text held in different buffers lands in
// the same bucket.
template <> inline UINT AFXAPI HashKey<LPCTSTR>(LPCTSTR key) { return AfxHashString(key); }
template <> inline UINT AFXAPI HashKey<LPTSTR>(LPTSTR key) { return AfxHashString(key); }
template <> inline UINT AFXAPI HashKey<const CString&>(const CString& key) { return AfxHashString(key); }
template <> inline UINT AFXAPI HashKey<CString>(CString key) { return AfxHashString(key); }

// ---------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE>
class CArray : public CObject {
public:
    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() { SetSize(0, -1); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop that runs while i <= GetUpperBound() does nothing.
    int GetUpperBound() const { return m_nSize - 1; }
    // An nGrowBy of -1 keeps the current growth step.
    void SetSize(int nNewSize, int nGrowBy = -1);

    void FreeExtra();
    // Releases the buffer as well as the elements, so the next Add allocates again.
    void RemoveAll() { SetSize(0, -1); }

    // Indexes are not range checked here or in SetAt and ElementAt; the caller must stay within 0
    // to GetUpperBound().
    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    // The reference points into the buffer and dangles once a growing call, FreeExtra or RemoveAll
    // replaces it.
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement)
    {
        int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    int Append(const CArray& src);
    void Copy(const CArray& src);

    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);

protected:
    // Block of m_nMaxSize slots, of which only the first m_nSize hold constructed objects; the
    // rest is raw memory. NULL while the capacity is zero.
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    // Smallest number of slots to add when growing; 0 lets SetSize choose from the current size.
    int m_nGrowBy;

private:
    void Reallocate(int nNewMax);
};

// Moves the live elements into a block of exactly nNewMax slots and leaves m_nSize alone. nNewMax
// must be at least m_nSize, because every live element is moved across.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(int nNewMax)
{
    // Plain operator new reserves bytes without running constructors, so spare slots stay raw
    // until SetSize constructs them.
    TYPE* pNew = nNewMax > 0 ? (TYPE*)::operator new(sizeof(TYPE) * (size_t)nNewMax) : NULL;
    for (int i = 0; i < m_nSize; i++) {
        ::new ((void*)(pNew + i)) TYPE(std::move(m_pData[i]));
        // A moved-from object is still alive and needs its destructor before the old block is
        // released.
        m_pData[i].~TYPE();
    }
    ::operator delete((void*)m_pData);
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}

// All growth and emptying goes through here, which keeps the rule that exactly the first m_nSize
// slots are constructed. Shrinking to a non-zero size destroys the tail but keeps the capacity;
// size 0 also frees the block. A negative size counts as 0.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;
    if (nNewSize < 0)
        nNewSize = 0;
    if (nNewSize == 0) {
        // The elements must be destroyed and m_nSize cleared before Reallocate(0), which would
        // otherwise try to move them into a NULL block.
        DestructElements(m_pData, m_nSize);
        m_nSize = 0;
        Reallocate(0);
        return;
    }
    if (nNewSize > m_nMaxSize) {
        int nGrow = m_nGrowBy;
        // The automatic step is an eighth of the size, held between 4 and 1024: 10 elements give
        // 1, raised to 4; 100 give 12; 10000 give 1250, cut to 1024.
        if (nGrow == 0) {
            nGrow = m_nSize / 8;
            nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
        }
        int nNewMax = m_nMaxSize + nGrow;
        // A request larger than one step gets just what it needs: with capacity 4 and step 4,
        // asking for 20 allocates 20, not 8.
        if (nNewMax < nNewSize)
            nNewMax = nNewSize;
        Reallocate(nNewMax);
    }
    if (nNewSize > m_nSize)
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
    else if (nNewSize < m_nSize)
        DestructElements(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
}

// Shrinks the capacity to the size. Elements change address, so pointers from GetData become
// stale.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize != m_nMaxSize)
        Reallocate(m_nSize);
}

// Writing past the end fills the gap with default elements: index 5 in an array of 3 makes the
// size 6, with elements 3 and 4 value-initialised. A negative index is ignored.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        return;
    if (nIndex >= m_nSize) {
        TYPE value(newElement);   // newElement may refer into this array
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(value);
        return;
    }
    m_pData[nIndex] = newElement;
}

// Returns the index of the first appended element, which is the old size.
template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    int nOldSize = m_nSize;
    // Appending an array to itself goes through a temporary, since SetSize would change
    // src.m_nSize and src.m_pData before they are read. The nested call sees a different object,
    // so it recurses only once.
    if (&src == this) {
        CArray copy;
        copy.Copy(src);
        return Append(copy);
    }
    SetSize(m_nSize + src.m_nSize, -1);
    CopyElements(m_pData + nOldSize, src.m_pData, src.m_nSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (&src == this)
        return;
    // Sizing first makes every destination slot a live object, as CopyElements needs. An empty
    // source frees this array's buffer.
    SetSize(src.m_nSize, -1);
    CopyElements(m_pData, src.m_pData, src.m_nSize);
}

// Inserts nCount copies of one value. An index beyond the end grows the array and leaves default
// elements in the gap: index 5, count 2 on an array of 3 gives size 7. A negative index or a count
// below 1 does nothing.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    // Copied up front because newElement may be a reference into this buffer, which SetSize can
    // free and the shift overwrites.
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Runs from the back so that no element is overwritten before it has moved. Inserting 2 at
        // index 1 of 5 elements moves 4 to 6, 3 to 5, 2 to 4 and 1 to 3.
        for (int i = nOldSize - 1; i >= nIndex; i--)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = 0; i < nCount; i++)
        m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    // Clamped by subtraction, so a huge nCount means "to the end" without overflowing a sum.
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    // Closes the gap front to back, then destroys the leftover tail. Removing 2 at index 1 of 6
    // moves 3 to 1, 4 to 2 and 5 to 3, and slots 4 and 5 are destroyed. The capacity stays.
    for (int i = nIndex + nCount; i < m_nSize; i++)
        m_pData[i - nCount] = std::move(m_pData[i]);
    DestructElements(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray)
{
    if (pNewArray == NULL || pNewArray->GetSize() == 0 || nStartIndex < 0)
        return;
    // Working from a copy lets an array be inserted into itself.
    CArray copy;
    copy.Copy(*pNewArray);
    // Opens the whole gap in one shift by inserting the first element GetSize() times; the loop
    // then overwrites each slot with its real value.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (int i = 0; i < copy.GetSize(); i++)
        SetAt(nStartIndex + i, copy.GetAt(i));
}

// ---------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE>
class CList : public CObject {
protected:
    // A POSITION is a pointer to one of these nodes in disguise. It stays valid while other nodes
    // come and go, and dies with its own node.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        explicit CNode(ARG_TYPE v) : pNext(NULL), pPrev(NULL), data(v) {}
    };

public:
    explicit CList(int nBlockSize = 10) : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_nBlockSize(nBlockSize) {}
    ~CList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty; the head and tail accessors and RemoveHead and RemoveTail follow
    // the end pointer without a check.
    TYPE& GetHead() { return m_pNodeHead->data; }
    TYPE GetHead() const { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    TYPE GetTail() const { return m_pNodeTail->data; }

    TYPE RemoveHead()
    {
        CNode* pOld = m_pNodeHead;
        // Copied out before RemoveAt deletes the node that holds it.
        TYPE value = pOld->data;
        RemoveAt((POSITION)pOld);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* pOld = m_pNodeTail;
        TYPE value = pOld->data;
        RemoveAt((POSITION)pOld);
        return value;
    }

    // On an empty list the end pointer is NULL, which InsertBefore takes to mean the head and
    // InsertAfter the tail, so no special case is needed.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore((POSITION)m_pNodeHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter((POSITION)m_pNodeTail, newElement); }
    void AddHead(CList* pNewList)
    {
        if (pNewList == NULL)
            return;
        // The copy allows pNewList to be this list. Walking it from the tail keeps the order:
        // adding [a, b] before [c] puts b in front first, then a, giving [a, b, c].
        CList copy;
        copy.AddTail(pNewList);
        for (POSITION pos = copy.GetTailPosition(); pos != NULL;)
            AddHead(copy.GetPrev(pos));
    }
    void AddTail(CList* pNewList)
    {
        if (pNewList == NULL)
            return;
        // The count is taken before the loop, so appending a list to itself stops after the
        // original elements instead of chasing its own new tail.
        int n = pNewList->GetCount();
        POSITION pos = pNewList->GetHeadPosition();
        while (n-- > 0 && pos != NULL)
            AddTail(pNewList->GetNext(pos));
    }

    void RemoveAll()
    {
        CNode* p = m_pNodeHead;
        while (p != NULL) {
            // Read before the delete, since the link lives in the node being freed.
            CNode* pNext = p->pNext;
            delete p;
            p = pNext;
        }
        m_pNodeHead = m_pNodeTail = NULL;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // Returns the element at rPosition and steps the position on, leaving NULL after the last one.
    // The position passed in must not be NULL. To remove the element just returned, keep a copy of
    // the position from before the call.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE GetNext(POSITION& rPosition) const
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    TYPE GetPrev(POSITION& rPosition) const
    {
        CNode* p = (CNode*)rPosition;
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }

    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    TYPE GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    // Each neighbour's link is patched to bypass the node; where there is no neighbour, the list's
    // own head or tail pointer is patched instead. This covers the first, last and only node
    // alike. NULL is ignored.
    void RemoveAt(POSITION position)
    {
        CNode* p = (CNode*)position;
        if (p == NULL)
            return;
        (p->pPrev ? p->pPrev->pNext : m_pNodeHead) = p->pNext;
        (p->pNext ? p->pNext->pPrev : m_pNodeTail) = p->pPrev;
        delete p;
        m_nCount--;
    }

    // A NULL position means the head. The new node's own links are set before the old neighbours
    // are changed, because they are read from those neighbours. Returns the new node's position.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        CNode* pNew = new CNode(newElement);
        CNode* pAt = (CNode*)position;
        if (pAt == NULL) {   // at the head
            pNew->pNext = m_pNodeHead;
            (m_pNodeHead ? m_pNodeHead->pPrev : m_pNodeTail) = pNew;
            m_pNodeHead = pNew;
        } else {
            pNew->pPrev = pAt->pPrev;
            pNew->pNext = pAt;
            (pAt->pPrev ? pAt->pPrev->pNext : m_pNodeHead) = pNew;
            pAt->pPrev = pNew;
        }
        m_nCount++;
        return (POSITION)pNew;
    }
    // Mirror of InsertBefore: a NULL position means the tail, and in an empty list the new node
    // becomes both head and tail.
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* pNew = new CNode(newElement);
        CNode* pAt = (CNode*)position;
        if (pAt == NULL) {   // at the tail
            pNew->pPrev = m_pNodeTail;
            (m_pNodeTail ? m_pNodeTail->pNext : m_pNodeHead) = pNew;
            m_pNodeTail = pNew;
        } else {
            pNew->pNext = pAt->pNext;
            pNew->pPrev = pAt;
            (pAt->pNext ? pAt->pNext->pPrev : m_pNodeTail) = pNew;
            pAt->pNext = pNew;
        }
        m_nCount++;
        return (POSITION)pNew;
    }

    // The search begins after startAfter, not at it, so passing back the last result finds the
    // next match. NULL starts at the head.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        CNode* p = startAfter ? ((CNode*)startAfter)->pNext : m_pNodeHead;
        for (; p != NULL; p = p->pNext)
            if (CompareElements<TYPE, ARG_TYPE>(&p->data, &searchValue))
                return (POSITION)p;
        return NULL;
    }
    // Walks from the head, so the cost grows with the index. An index out of range gives NULL.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return NULL;
        CNode* p = m_pNodeHead;
        while (nIndex-- > 0)
            p = p->pNext;
        return (POSITION)p;
    }

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    int m_nBlockSize;

private:
    // Declared private to prevent copying; a memberwise copy would leave two lists deleting the
    // same nodes.
    CList(const CList&);
    void operator=(const CList&);
};

// ---------------------------------------------------------------------------
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    // Entry in a bucket's chain. The full hash is kept so that InitHashTable can rebucket without
    // hashing keys again, and so that searches can skip most key comparisons.
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    // Only the bucket count is set here; the table itself is allocated by the first insertion or
    // by InitHashTable.
    explicit CMap(int nBlockSize = 10)
        : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_nBlockSize(nBlockSize) {}
    ~CMap() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // On a miss rValue is left as it was.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == NULL)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }

    // Adds a value-initialised entry when the key is missing, so merely reading an unknown key
    // makes the map grow. Use Lookup to test for a key.
    VALUE& operator[](ARG_KEY key)
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == NULL) {
            if (m_pHashTable == NULL)
                InitHashTable(m_nHashTableSize);
            pAssoc = new CAssoc{NULL, nHash, KEY(key), VALUE()};
            // New entries go to the front of their chain: with 17 buckets a hash of 40 goes to
            // bucket 6. nHash is valid even when the table was just created, because GetAssocAt
            // sets it before checking for a table.
            UINT nBucket = nHash % m_nHashTableSize;
            pAssoc->pNext = m_pHashTable[nBucket];
            m_pHashTable[nBucket] = pAssoc;
            m_nCount++;
        }
        return pAssoc->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_pHashTable == NULL)
            return FALSE;
        UINT nHash = HashKey<ARG_KEY>(key);
        // Points at the link that leads to the current entry, first the bucket slot and then the
        // previous entry's pNext, so unlinking works the same at the front and in the middle of a
        // chain.
        CAssoc** ppPrev = &m_pHashTable[nHash % m_nHashTableSize];
        for (CAssoc* p = *ppPrev; p != NULL; p = p->pNext) {
            if (p->nHashValue == nHash && CompareElements<KEY, ARG_KEY>(&p->key, &key)) {
                *ppPrev = p->pNext;
                delete p;
                m_nCount--;
                return TRUE;
            }
            ppPrev = &p->pNext;
        }
        return FALSE;
    }

    // Frees the entries and the table but keeps the bucket count, so the next insertion recreates
    // a table of the same size.
    void RemoveAll()
    {
        if (m_pHashTable != NULL) {
            for (UINT i = 0; i < m_nHashTableSize; i++) {
                CAssoc* p = m_pHashTable[i];
                while (p != NULL) {
                    CAssoc* pNext = p->pNext;
                    delete p;
                    p = pNext;
                }
            }
            delete[] m_pHashTable;
            m_pHashTable = NULL;
        }
        m_nCount = 0;
    }

    // The marker stands for "not started yet"; GetNextAssoc turns it into the first entry. An
    // empty map gives NULL, so the usual loop never starts.
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }

    // Returns the current entry and moves the position to the following one, or to NULL at the
    // end. The order follows the buckets, not insertion. Since the next entry is found before
    // returning, the key just returned may be removed during the walk. rNextPosition must not be
    // NULL.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        CAssoc* pAssoc = (CAssoc*)rNextPosition;
        if (pAssoc == (CAssoc*)BEFORE_START_POSITION) {
            pAssoc = NULL;
            // Stops at the first bucket in use; one exists because GetStartPosition gives the
            // marker only for a map with entries.
            for (UINT i = 0; i < m_nHashTableSize && pAssoc == NULL; i++)
                pAssoc = m_pHashTable[i];
        }
        CAssoc* pNext = pAssoc->pNext;
        // At the end of a chain the search resumes at the bucket after this entry's own, worked
        // out from its stored hash.
        if (pNext == NULL)
            for (UINT i = pAssoc->nHashValue % m_nHashTableSize + 1; i < m_nHashTableSize && pNext == NULL; i++)
                pNext = m_pHashTable[i];
        rNextPosition = (POSITION)pNext;
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Changes the bucket count; 0 selects 17. With entries present the table is rebuilt at once,
    // whatever bAllocNow says. Otherwise FALSE puts off the allocation until the first insertion.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (hashSize == 0)
            hashSize = 17;
        if (m_nCount > 0) {   // rehash what is there
            // All entries are first threaded onto one temporary list through their own pNext, so
            // the old table can go before the new one is filled. The entries themselves are not
            // reallocated, and references to their values stay valid.
            CAssoc* pAll = NULL;
            for (UINT i = 0; i < m_nHashTableSize; i++) {
                CAssoc* p = m_pHashTable[i];
                while (p != NULL) {
                    CAssoc* pNext = p->pNext;
                    p->pNext = pAll;
                    pAll = p;
                    p = pNext;
                }
            }
            delete[] m_pHashTable;
            m_nHashTableSize = hashSize;
            // The trailing parentheses zero the buckets; chains are recognised by NULL ends.
            m_pHashTable = new CAssoc*[hashSize]();
            while (pAll != NULL) {
                CAssoc* pNext = pAll->pNext;
                // The same stored hash picks a new bucket: 40 sits in bucket 6 of 17 but in bucket
                // 9 of 31.
                UINT nBucket = pAll->nHashValue % hashSize;
                pAll->pNext = m_pHashTable[nBucket];
                m_pHashTable[nBucket] = pAll;
                pAll = pNext;
            }
            return;
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
        m_nHashTableSize = hashSize;
        if (bAllocNow)
            m_pHashTable = new CAssoc*[hashSize]();
    }

protected:
    CAssoc** m_pHashTable;
    // Never 0, as it is the divisor in every bucket calculation.
    UINT m_nHashTableSize;
    int m_nCount;
    int m_nBlockSize;

    // Sets nHash on a miss too, which operator[] relies on to insert without hashing twice. The
    // cheap hash test comes before the key comparison.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
    {
        nHash = HashKey<ARG_KEY>(key);
        if (m_pHashTable == NULL)
            return NULL;
        for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != NULL; p = p->pNext)
            if (p->nHashValue == nHash && CompareElements<KEY, ARG_KEY>(&p->key, &key))
                return p;
        return NULL;
    }

private:
    // Private for the same reason as in CList: a copy would share the entries and free them twice.
    CMap(const CMap&);
    void operator=(const CMap&);
};

// ---------------------------------------------------------------------------
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // The reference cast views the stored pointer slot itself as a TYPE, so assignments reach the
    // array. TYPE must be a pointer with the same representation as the base's element.
    TYPE& ElementAt(int nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(int nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(int nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    int Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    int Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    // Both InsertAt forms are declared because a name declared here hides every base overload of
    // that name.
    void InsertAt(int nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](int nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](int nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};

// Adds casts and no state; the nodes, positions and preconditions are those of the base list.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};

// BASE_CLASS must supply the types BASE_KEY, BASE_ARG_KEY and BASE_VALUE, through which the calls
// below are converted.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_KEY key, VALUE& rValue) const
    {
        // The base fills a variable of its own value type, which is then cast; on a miss rValue
        // stays unchanged.
        typename BASE_CLASS::BASE_VALUE v;
        if (!BASE_CLASS::Lookup(key, v))
            return FALSE;
        rValue = (VALUE)v;
        return TRUE;
    }
    // Inserts on a miss like the base operator, and the cast reference lets the caller assign
    // straight into the stored value.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // The base writes key and value into its own types first, since its reference parameters
        // cannot bind to KEY and VALUE when these differ.
        typename BASE_CLASS::BASE_KEY k;
        typename BASE_CLASS::BASE_VALUE v;
        BASE_CLASS::GetNextAssoc(rPosition, k, v);
        rKey = (KEY)k;
        rValue = (VALUE)v;
    }
};

#endif
