// Collections: arrays grow and shrink, lists keep order under removal, maps look up.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "afx.h"
#include "afxtempl.h"

namespace {

TEST(Arrays, SetSizeGrowsWithZeroedElementsAndShrinks)
{
    // The second argument is the growth step, not a size, so GetSize still reports 5.
    CDWordArray a;
    a.SetSize(5, 32);
    ASSERT_EQ(5, a.GetSize());
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(0u, a[i]);
    // The 7 in slot 4 is dropped by the shrink to 2. When the array grows to 6, that slot must
    // read 0, so storage that is used again has to be cleared just like fresh storage.
    a[4] = 7;
    a.SetSize(2);
    EXPECT_EQ(1, a.GetUpperBound());
    a.SetSize(6);
    EXPECT_EQ(0u, a[4]);   // regrown elements are zero again
    // Setting an index past the end extends the array to index + 1, so index 10 on 6 elements
    // gives 11.
    a.SetAtGrow(10, 99);
    EXPECT_EQ(11, a.GetSize());
    EXPECT_EQ(99u, a.GetAt(10));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(Arrays, InsertAndRemoveKeepTheOtherElementsInOrder)
{
    CStringArray a;
    for (const char* s : {"a", "b", "c", "d"})
        a.Add(s);
    // Traced through the four edits: "a x x b c d", then index 6 equals the size and "end" is
    // appended, then the leading "a" goes, then two elements from index 3 ("c" and "d") go. That
    // leaves x, x, b, end.
    a.InsertAt(1, "x", 2);
    a.InsertAt(6, "end");
    a.RemoveAt(0);
    a.RemoveAt(3, 2);
    std::string joined;
    for (int i = 0; i < a.GetSize(); i++)
        joined += (LPCTSTR)a[i];
    EXPECT_EQ("xxbend", joined);
    a.RemoveAt(10);   // out of range: nothing happens
    // Only two elements exist from index 2 on, so the count of 100 is cut to 2 and the first two
    // stay.
    a.RemoveAt(2, 100);
    EXPECT_EQ(2, a.GetSize());
    // Inserting past the end fills the gap: with 2 elements, index 5 makes slots 2 to 4 empty
    // strings and the size 6.
    a.InsertAt(5, "far");
    EXPECT_EQ(6, a.GetSize());
    EXPECT_TRUE(a[3].IsEmpty());
    EXPECT_STREQ("far", a[5]);
}

TEST(Arrays, AddingAnElementOfTheSameArrayAcrossAGrowth)
{
    CStringArray a;
    a.Add("first");
    // The argument lives in the array's own storage. When Add has to move the elements to a larger
    // block, the text must still be readable, or later copies would be garbage. One element plus
    // 100 adds gives 101.
    for (int i = 0; i < 100; i++)
        a.Add(a[0]);
    EXPECT_EQ(101, a.GetSize());
    EXPECT_STREQ("first", a[100]);
    // Here the source element is itself shifted to make room at index 0, so its value must survive
    // the move.
    a.InsertAt(0, a[50]);
    EXPECT_STREQ("first", a[0]);
}

TEST(Arrays, CopyAppendAndManyElements)
{
    CPtrArray a, b;
    // Each slot holds its own index as a pointer value, so any later position can be checked by
    // arithmetic.
    for (INT_PTR i = 0; i < 5000; i++)
        a.Add((void*)i);
    EXPECT_EQ(5000, a.GetSize());
    b.Copy(a);
    EXPECT_EQ(4999, (INT_PTR)b[4999]);
    // Append returns the index of the first element it added, which is the old size. Element 6234
    // is therefore a's element 6234 - 5000 = 1234.
    EXPECT_EQ(5000, b.Append(a));
    EXPECT_EQ(10000, b.GetSize());
    EXPECT_EQ(1234, (INT_PTR)b[6234]);
    // With the array as its own source, the number of elements to copy has to be fixed before the
    // size changes: 10000 + 10000.
    b.Append(b);
    EXPECT_EQ(20000, b.GetSize());
    CByteArray bytes;
    bytes.Add(0xFF);
    EXPECT_EQ(0xFF, bytes.GetData()[0]);
    CUIntArray u;
    CWordArray w;
    u.Add(1);
    w.Add(2);
    EXPECT_EQ(1u, u[0]);
    EXPECT_EQ(2, w[0]);
}

// Counts living objects: both constructors add one and the destructor takes one away. Assignment
// leaves the count alone because it creates no object, so elements moved without matching
// construction or destruction show up in live.
struct Tracked {
    static int live;
    int v;
    Tracked() : v(0) { live++; }
    Tracked(const Tracked& o) : v(o.v) { live++; }
    Tracked& operator=(const Tracked& o) = default;
    ~Tracked() { live--; }
};
int Tracked::live = 0;

TEST(Arrays, TemplateArrayConstructsAndDestroysEveryElement)
{
    {
        CArray<Tracked, const Tracked&> a;
        a.SetSize(10);
        Tracked t;
        t.v = 5;
        // Ten zeros become 14 elements with fives at 3 to 6. Removing the first two leaves 12 with
        // fives at 1 to 4, so a[1] is 5.
        a.InsertAt(3, t, 4);
        a.RemoveAt(0, 2);
        EXPECT_EQ(5, a[1].v);
        EXPECT_EQ(13, Tracked::live);   // 12 elements + t
    }
    // Both the array and t are gone here. A missed destructor would leave the count above zero, a
    // doubled one below it.
    EXPECT_EQ(0, Tracked::live);
}

// Joins the elements from head to tail. GetNext returns the element at pos and moves pos on,
// setting it to NULL after the tail, so an empty list gives an empty string.
std::string ListText(const CStringList& l)
{
    std::string s;
    for (POSITION pos = l.GetHeadPosition(); pos != NULL;)
        s += (LPCTSTR)l.GetNext(pos);
    return s;
}

TEST(Lists, IterationInsertionAndRemoval)
{
    CStringList l(10);
    l.AddTail("b");
    l.AddTail("c");
    l.AddHead("a");
    POSITION posC = l.Find("c");
    ASSERT_NE(nullptr, posC);
    // posC stays valid while neighbours are inserted on both sides of it: a b c becomes a b b2 c,
    // then a b b2 c d.
    l.InsertBefore(posC, "b2");
    l.InsertAfter(posC, "d");
    EXPECT_EQ("abb2cd", ListText(l));
    EXPECT_EQ(5, l.GetCount());

    // removing while walking: take the position before advancing
    for (POSITION pos = l.GetHeadPosition(); pos != NULL;) {
        POSITION cur = pos;
        CString s = l.GetNext(pos);
        // Matches "a" at the head and "b2" in the middle, so both kinds of unlinking are tried.
        // pos has already moved to the next node and is not affected by the removal.
        if (s.GetLength() == 2 || s == "a")
            l.RemoveAt(cur);
    }
    EXPECT_EQ("bcd", ListText(l));
    EXPECT_STREQ("b", l.RemoveHead());
    EXPECT_STREQ("d", l.RemoveTail());
    EXPECT_STREQ("c", l.GetHead());
    EXPECT_STREQ("c", l.GetTail());
    EXPECT_EQ(nullptr, l.Find("zzz"));
    EXPECT_EQ(nullptr, l.FindIndex(1));
    EXPECT_NE(nullptr, l.FindIndex(0));

    CStringList other;
    other.AddTail("x");
    other.AddTail("y");
    // A whole list is added at the head in its own order, x then y, not reversed as single AddHead
    // calls would leave it. The source keeps its elements, so it can be added again at the tail.
    l.AddHead(&other);
    l.AddTail(&other);
    EXPECT_EQ("xycxy", ListText(l));
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(nullptr, l.GetHeadPosition());
}

TEST(Lists, BackwardIterationAndFindAfter)
{
    CPtrList l;
    // The value 1 occurs twice at different addresses, which separates a search by pointer from
    // one by value.
    int values[] = {1, 2, 1, 3};
    for (int& v : values)
        l.AddTail(&v);
    std::string back;
    for (POSITION pos = l.GetTailPosition(); pos != NULL;)
        back += std::to_string(*(int*)l.GetPrev(pos));
    EXPECT_EQ("3121", back);
    POSITION first = l.Find(&values[0]);
    // The second argument makes the search start after that position. The later 1 is &values[2],
    // another pointer, so nothing is found.
    EXPECT_EQ(nullptr, l.Find(&values[0], first));   // distinct pointers
    l.SetAt(first, &values[3]);
    EXPECT_EQ(&values[3], l.GetHead());
}

TEST(TypedPointers, ArrayAndListCastTheElements)
{
    CTypedPtrArray<CPtrArray, CString*> a;
    CString one("one");
    a.Add(&one);
    EXPECT_STREQ("one", *a[0]);
    EXPECT_EQ(&one, a.GetAt(0));
    CTypedPtrList<CPtrList, CString*> l;
    l.AddTail(&one);
    POSITION pos = l.GetHeadPosition();
    CString* p = l.GetNext(pos);
    EXPECT_EQ(&one, p);
    EXPECT_EQ(&one, l.RemoveHead());
    CTypedPtrMap<CMapStringToPtr, CString, CString*> m;
    m.SetAt("k", &one);
    CString* found = NULL;
    EXPECT_TRUE(m.Lookup("k", found));
    EXPECT_EQ(&one, found);
    POSITION mpos = m.GetStartPosition();
    CString key;
    // After the only entry has been read, the position becomes NULL, which is what ends an
    // iteration loop.
    m.GetNextAssoc(mpos, key, found);
    EXPECT_STREQ("k", key);
    EXPECT_EQ(nullptr, mpos);
}

TEST(Maps, LookupSetAtRemoveKeyAndIterateEveryEntryOnce)
{
    CMapStringToString m;
    EXPECT_EQ(nullptr, m.GetStartPosition());
    // A standard map receives the same changes and serves as the reference for the final
    // comparison.
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 500; i++) {
        CString k, v;
        k.Format("key%d", i);
        v.Format("value%d", i);
        m.SetAt(k, v);
        expected[(LPCTSTR)k] = (LPCTSTR)v;
    }
    // The key exists already, so the index operator replaces its value and adds no entry. Of 500
    // entries only key8 is removed, leaving 499.
    m["key7"] = "changed";
    expected["key7"] = "changed";
    EXPECT_TRUE(m.RemoveKey("key8"));
    EXPECT_FALSE(m.RemoveKey("key8"));
    expected.erase("key8");
    EXPECT_EQ(499, m.GetCount());

    CString v;
    EXPECT_TRUE(m.Lookup("key7", v));
    EXPECT_STREQ("changed", v);
    EXPECT_FALSE(m.Lookup("key8", v));
    EXPECT_FALSE(m.Lookup("KEY1", v));   // keys are case sensitive

    std::map<std::string, std::string> seen;
    for (POSITION pos = m.GetStartPosition(); pos != NULL;) {
        CString key, value;
        m.GetNextAssoc(pos, key, value);
        // emplace reports false for a key seen before, which catches an entry visited twice.
        // Comparing the two maps afterwards catches entries that were skipped.
        EXPECT_TRUE(seen.emplace((LPCTSTR)key, (LPCTSTR)value).second);
    }
    EXPECT_EQ(expected, seen);

    m.InitHashTable(257);   // rehashing keeps the entries
    EXPECT_TRUE(m.Lookup("key499", v));
    EXPECT_STREQ("value499", v);
    m.RemoveAll();
    EXPECT_EQ(0, m.GetCount());
    EXPECT_FALSE(m.Lookup("key1", v));
}

TEST(Maps, PointerAndWordKeys)
{
    CMapPtrToPtr m;
    // Only the addresses are used as keys and values, so the integers need no contents.
    int a, b;
    m.SetAt(&a, &b);
    m[&b] = &a;
    void* v = NULL;
    EXPECT_TRUE(m.Lookup(&a, v));
    EXPECT_EQ(&b, v);
    EXPECT_TRUE(m.RemoveKey(&a));
    EXPECT_FALSE(m.Lookup(&a, v));
    EXPECT_EQ(1, m.GetCount());

    CMapWordToPtr w;
    w.SetAt(5, &a);
    EXPECT_TRUE(w.Lookup(5, v));
    EXPECT_FALSE(w.Lookup(6, v));
    CMapPtrToWord pw;
    pw.SetAt(&a, 9);
    WORD word = 0;
    EXPECT_TRUE(pw.Lookup(&a, word));
    EXPECT_EQ(9, word);

    CMapStringToPtr sp;
    sp.SetAt("x", &a);
    EXPECT_TRUE(sp.Lookup("x", v));
    CMapStringToOb so;
    EXPECT_FALSE(so.Lookup("x", *(CObject**)&v));

    // Values are stored as CString but passed in as LPCTSTR, so SetAt takes a literal and Lookup
    // fills a CString.
    CMap<DWORD, DWORD, CString, LPCTSTR> dm;
    dm.SetAt(1000, "thousand");
    CString s;
    EXPECT_TRUE(dm.Lookup(1000, s));
    EXPECT_STREQ("thousand", s);
}

}  // namespace
