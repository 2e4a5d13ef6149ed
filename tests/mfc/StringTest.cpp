// CString: sharing and copy on write, searching and slicing, formatting, resources.
#include <gtest/gtest.h>

#include "afx.h"
#include "MfcTestIds.h"

namespace {

// Checks a string class whose copies share one buffer until one of them is written to, so many
// tests make a copy, change one side and look at both. Later tests fix what slicing, searching and
// editing do with indexes and counts outside the text, and what each call returns. The rest covers
// bytes above ASCII, conversion to and from wide text, formatted output of any length, direct
// buffer access, and strings loaded from the exe's resources.
TEST(CStringSharing, CopiesShareOneBufferUntilWritten)
{
    CString a("shared text");
    CString b = a;
    CString c;
    c = b;
    // The casts compare addresses; without them == would compare the text and pass for separate
    // copies as well.
    EXPECT_EQ((LPCTSTR)a, (LPCTSTR)b);
    EXPECT_EQ((LPCTSTR)a, (LPCTSTR)c);

    // every kind of write separates the writer from the others
    b.SetAt(0, 'S');
    c += "!";
    EXPECT_STREQ("shared text", a);
    EXPECT_STREQ("Shared text", b);
    EXPECT_STREQ("shared text!", c);

    CString d = a;
    // Asking for a minimum of 0 must still give d its own buffer, or the X would show up in a too.
    d.GetBuffer(0)[0] = 'X';
    d.ReleaseBuffer();
    CString e = a;
    e.MakeUpper();
    CString f = a;
    f.Replace('t', 'T');
    CString g = a;
    g.Delete(0, 7);
    EXPECT_STREQ("shared text", a);
    EXPECT_STREQ("Xhared text", d);
    EXPECT_STREQ("SHARED TEXT", e);
    EXPECT_STREQ("shared TexT", f);
    EXPECT_STREQ("text", g);
}

TEST(CStringSharing, LockedBufferIsNeverShared)
{
    CString a("locked");
    // The caller keeps this pointer and may write through it at any time, so while the lock holds
    // a copy must duplicate the text instead of sharing it.
    LPTSTR p = a.LockBuffer();
    CString b = a;
    EXPECT_NE((LPCTSTR)b, (LPCTSTR)a);
    p[0] = 'L';
    EXPECT_STREQ("Locked", a);
    EXPECT_STREQ("locked", b);
    // After the unlock, copies share the buffer again.
    a.UnlockBuffer();
    CString c = a;
    EXPECT_EQ((LPCTSTR)c, (LPCTSTR)a);
}

TEST(CStringSharing, AssignmentFromOwnTextIsSafe)
{
    CString a("abcdef");
    // The source lies inside a's own buffer, so the text must be moved before that buffer is cut
    // short or released.
    a = (LPCTSTR)a + 2;
    EXPECT_STREQ("cdef", a);
    CString b("xyz");
    // Growing to six characters may need a new buffer, and the old text must stay readable until
    // it has been copied twice.
    b += (LPCTSTR)b;
    EXPECT_STREQ("xyzxyz", b);
    CString c("self");
    c = c;
    EXPECT_STREQ("self", c);
}

TEST(CStringBasics, ConstructorsAndConcatenation)
{
    EXPECT_STREQ("", CString());
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_STREQ("xxx", CString('x', 3));
    EXPECT_STREQ("", CString('x', 0));
    EXPECT_STREQ("abc", CString("abcdef", 3));
    EXPECT_STREQ("wide", CString(L"wide"));
    EXPECT_STREQ("wi", CString(L"wide", 2));
    // The cast picks the text constructor; a null pointer gives an empty string.
    EXPECT_STREQ("", CString((LPCSTR)NULL));
    EXPECT_STREQ("ab", CString("a") + CString("b"));
    EXPECT_STREQ("ab", CString("a") + "b");
    EXPECT_STREQ("ab", "a" + CString("b"));
    EXPECT_STREQ("ab", CString("a") + 'b');
    EXPECT_STREQ("ab", 'a' + CString("b"));
    CString s;
    s += 'x';
    s += "yz";
    s += CString("!");
    EXPECT_STREQ("xyz!", s);
    EXPECT_EQ(4, s.GetLength());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringBasics, Comparisons)
{
    CString a("apple"), b("Banana");
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b < a);   // byte order: 'B' < 'a'
    // Capitals sort before small letters: 'a' is 97 and 'Z' is 90.
    EXPECT_TRUE(a > "Zebra");
    EXPECT_TRUE(a <= "apple" && a >= "apple");
    EXPECT_LT(a.CompareNoCase("BANANA"), 0);
    EXPECT_EQ(0, CString("MiXeD").CompareNoCase("mixed"));
    EXPECT_EQ(0, a.Compare("apple"));
    // When one text is the start of the other, the longer one is greater.
    EXPECT_GT(a.Compare("appl"), 0);
    EXPECT_EQ(0, a.Collate("apple"));
    EXPECT_EQ(0, a.CollateNoCase("APPLE"));
}

struct MidCase {
    const char* text;
    int first, count;
    const char* expected;
};

TEST(CStringSlicing, MidLeftRightClampOutOfRangeArguments)
{
    // A negative start becomes 0 without shortening the count, so (-3, 2) gives "ab". A count past
    // the end is cut, and a negative count or a start at or beyond the end gives an empty string.
    const MidCase cases[] = {
        {"abcdef", 0, 3, "abc"}, {"abcdef", 2, 10, "cdef"}, {"abcdef", 6, 1, ""},  {"abcdef", 9, 2, ""},
        {"abcdef", -3, 2, "ab"}, {"abcdef", 1, -1, ""},     {"abcdef", 0, 6, "abcdef"}, {"", 0, 1, ""},
    };
    for (const MidCase& c : cases)
        EXPECT_STREQ(c.expected, CString(c.text).Mid(c.first, c.count)) << c.text << " " << c.first << " " << c.count;
    EXPECT_STREQ("def", CString("abcdef").Mid(3));
    EXPECT_STREQ("", CString("abcdef").Mid(7));
    EXPECT_STREQ("ab", CString("abcdef").Left(2));
    EXPECT_STREQ("abcdef", CString("abcdef").Left(20));
    EXPECT_STREQ("", CString("abcdef").Left(-1));
    EXPECT_STREQ("ef", CString("abcdef").Right(2));
    EXPECT_STREQ("abcdef", CString("abcdef").Right(20));
    EXPECT_STREQ("", CString("abcdef").Right(-2));
    // Takes only the leading run of listed characters; SpanExcluding below stops at the first
    // listed one.
    EXPECT_STREQ("123", CString("123abc").SpanIncluding("0123456789"));
    EXPECT_STREQ("key", CString("key=value").SpanExcluding("=;"));
}

TEST(CStringSearch, FindVariants)
{
    CString s("one,two,,three");
    EXPECT_EQ(3, s.Find(','));
    // The commas are at 3, 7 and 8. The start index is itself searched, so 4 finds 7 and 9 finds
    // none.
    EXPECT_EQ(7, s.Find(',', 4));
    EXPECT_EQ(-1, s.Find(',', 9));
    EXPECT_EQ(-1, s.Find(',', 100));
    // A negative start is treated as 0, while one past the end finds nothing.
    EXPECT_EQ(3, s.Find(',', -5));
    EXPECT_EQ(4, s.Find("two"));
    EXPECT_EQ(-1, s.Find("two", 5));
    EXPECT_EQ(9, s.Find("three", 9));
    // Empty text is found at the start, but the terminating zero below is not part of the text and
    // is never found.
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(-1, s.Find('\0'));
    EXPECT_EQ(8, s.ReverseFind(','));
    EXPECT_EQ(-1, s.ReverseFind('x'));
    // Gives the first position in s that holds any of the characters, not the first listed
    // character that occurs: 'n' at 1 comes before ',' at 3.
    EXPECT_EQ(1, s.FindOneOf("n,"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    EXPECT_EQ(-1, CString().Find('a'));
}

TEST(CStringEdit, ReplaceRemoveInsertDelete)
{
    CString s("a-b-c");
    EXPECT_EQ(2, s.Replace('-', '+'));
    EXPECT_STREQ("a+b+c", s);
    // The replacement is longer than the match, so the text grows from 5 to 9 characters and needs
    // more room.
    EXPECT_EQ(2, s.Replace("+", "<->"));
    EXPECT_STREQ("a<->b<->c", s);
    EXPECT_EQ(2, s.Replace("<->", ""));
    EXPECT_STREQ("abc", s);
    // An empty search text would match at every position, so it counts as no match and leaves s
    // alone.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(0, s.Replace("zz", "x"));
    CString aaa("aaaa");
    // Matches do not overlap: the search goes on after each match, finding 0 and 2 but not 1.
    EXPECT_EQ(2, aaa.Replace("aa", "b"));
    EXPECT_STREQ("bb", aaa);

    CString r("banana");
    EXPECT_EQ(3, r.Remove('a'));
    EXPECT_STREQ("bnn", r);
    EXPECT_EQ(3, r.GetLength());

    CString i("held");
    // Insert returns the new length. Indexes outside the text are clamped: 100 below appends and
    // -1 puts the text in front.
    EXPECT_EQ(5, i.Insert(2, 'l'));
    EXPECT_STREQ("helld", i);
    EXPECT_EQ(8, i.Insert(100, "!!!"));
    EXPECT_STREQ("helld!!!", i);
    EXPECT_EQ(9, i.Insert(-1, ">"));
    EXPECT_STREQ(">helld!!!", i);

    CString d("abcdef");
    // Delete also returns the new length, not the number removed. A count past the end is cut, and
    // an index past the end changes nothing.
    EXPECT_EQ(4, d.Delete(1, 2));
    EXPECT_STREQ("adef", d);
    EXPECT_EQ(2, d.Delete(2, 100));
    EXPECT_STREQ("ad", d);
    EXPECT_EQ(2, d.Delete(5));
    EXPECT_EQ(1, d.Delete(0));
    EXPECT_STREQ("d", d);
}

TEST(CStringEdit, CaseReverseTrim)
{
    CString s("MiXeD 123");
    s.MakeUpper();
    EXPECT_STREQ("MIXED 123", s);
    s.MakeLower();
    EXPECT_STREQ("mixed 123", s);
    s.MakeReverse();
    EXPECT_STREQ("321 dexim", s);

    CString t(" \t padded \r\n");
    t.TrimLeft();
    EXPECT_STREQ("padded \r\n", t);
    t.TrimRight();
    EXPECT_STREQ("padded", t);
    CString u("xxvaluexx");
    u.TrimLeft('x');
    u.TrimRight('x');
    EXPECT_STREQ("value", u);
    CString v("-+value+-");
    v.TrimLeft("+-");
    v.TrimRight("+-");
    EXPECT_STREQ("value", v);
    CString all("    ");
    // With nothing but blanks, the trim has to stop at the start of the text and leave it empty.
    all.TrimRight();
    EXPECT_TRUE(all.IsEmpty());
}

TEST(CStringMbcs, BytesAboveAsciiAreKeptAsTheyAre)
{
    const char bytes[] = "Caf\xE9 \x81\x40 \xFF";
    CString s(bytes);
    EXPECT_EQ((int)strlen(bytes), s.GetLength());
    EXPECT_STREQ(bytes, s);
    s.MakeUpper();
    EXPECT_STREQ("CAF\xE9 \x81\x40 \xFF", s);   // only ASCII letters change case
    // Where char is signed, '\xE9' is negative; the search must still match it to the stored byte.
    EXPECT_EQ(3, s.Find('\xE9'));
    EXPECT_EQ((char)0xFF, s[s.GetLength() - 1]);
    CString copy;
    copy.Format("%s|%c", bytes, '\xE9');
    EXPECT_STREQ("Caf\xE9 \x81\x40 \xFF|\xE9", copy);
}

TEST(CStringMbcs, WideConversionsUseTheAnsiCodePage)
{
    CString s("Caf\xE9");
    BSTR b = s.AllocSysString();
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(4u, SysStringLen(b));
    WCHAR expected[8];
    // The expected text comes from the system's conversion, so it follows the machine's ANSI code
    // page.
    MultiByteToWideChar(CP_ACP, 0, "Caf\xE9", -1, expected, 8);
    EXPECT_EQ(0, wcscmp(expected, b));
    CString back(b);
    EXPECT_STREQ("Caf\xE9", back);
    CString t("longer text");
    // Replaces the BSTR held in b, so b may now point elsewhere, and the single SysFreeString at
    // the end frees the new one.
    t.SetSysString(&b);
    EXPECT_EQ(11u, SysStringLen(b));
    EXPECT_EQ(0, wcscmp(L"longer text", b));
    SysFreeString(b);
}

TEST(CStringFormat, TextsOfAnyLength)
{
    CString s;
    // 3.14159 rounds to 3.1 and is padded with zeros to a width of 5, giving 003.1.
    s.Format("%d-%s-%05.1f", 42, "x", 3.14159);
    EXPECT_STREQ("42-x-003.1", s);

    // The result is 100000 characters plus two brackets, far beyond a small fixed buffer; the last
    // index is 100001.
    std::string big(100000, 'q');
    s.Format("[%s]", big.c_str());
    ASSERT_EQ(100002, s.GetLength());
    EXPECT_EQ('[', s[0]);
    EXPECT_EQ(']', s[100001]);
    EXPECT_EQ(100000, s.Remove('q'));

    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());

    CString arg("referenced");
    s.Format("<%s>", (LPCTSTR)arg);
    EXPECT_STREQ("<referenced>", s);

    // -5000000000 needs 64 bits, and 4000000000 fits in 32 bits only as unsigned, so a wrong
    // argument size or sign would show.
    s.Format("%I64d %lu", (__int64)-5000000000LL, 4000000000UL);
    EXPECT_STREQ("-5000000000 4000000000", s);

    s.FormatMessage("%1 and %2!d!", "first", 7);
    EXPECT_STREQ("first and 7", s);
}

TEST(CStringBuffer, GetBufferReleaseBuffer)
{
    CString s;
    LPTSTR p = s.GetBuffer(300);
    memset(p, 'z', 299);
    // ReleaseBuffer without a length measures the text up to this zero, so it has to be written
    // first.
    p[299] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(299, s.GetLength());

    p = s.GetBuffer(10);
    strcpy(p, "short");
    s.ReleaseBuffer();
    EXPECT_STREQ("short", s);

    p = s.GetBuffer(10);
    // The old text is still in the buffer, and the given length cuts "short" to "sho".
    s.ReleaseBuffer(3);
    EXPECT_STREQ("sho", s);

    CString t;
    p = t.GetBufferSetLength(4);
    // No terminator is copied, so the length passed to ReleaseBuffer is what ends the text.
    memcpy(p, "abcd", 4);
    t.ReleaseBuffer(4);
    EXPECT_STREQ("abcd", t);

    CString shared = t;
    t.GetBuffer(0)[0] = 'X';
    t.ReleaseBuffer();
    EXPECT_STREQ("abcd", shared);
    EXPECT_STREQ("Xbcd", t);

    // Gives back spare room only; the text must stay the same.
    t.FreeExtra();
    EXPECT_STREQ("Xbcd", t);
}

TEST(CStringResources, LoadStringFromTheResourceHandle)
{
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_TEST_HELLO));
    EXPECT_STREQ("Hello from the exe", s);
    EXPECT_TRUE(s.LoadString(IDS_TEST_LONG));
    // Too long for a 256-byte buffer, so the check on the ending shows that nothing was cut off.
    EXPECT_EQ(623, s.GetLength());
    EXPECT_STREQ(" end", s.Right(4));
    EXPECT_TRUE(s.LoadString(IDS_TEST_BYTES));
    EXPECT_STREQ("Caf\xE9 \xFC", s);
    EXPECT_TRUE(s.LoadString(IDS_TEST_BLOCK_LAST));
    EXPECT_STREQ("last of the block", s);
    // A missing id must also clear s, which still held the previous string.
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
    // The constructor has to tell a resource id packed into a pointer from a real text address,
    // and load the string for the id.
    EXPECT_STREQ("Hello from the exe", CString(MAKEINTRESOURCE(IDS_TEST_HELLO)));

    s.Format(IDS_TEST_FORMAT, 3, "box");
    EXPECT_STREQ("3 items in box", s);
    char buf[8];
    // The 8 bytes hold 7 characters and the terminator; the return value counts only the
    // characters.
    EXPECT_EQ(7, AfxLoadString(IDS_TEST_HELLO, buf, sizeof(buf)));
    EXPECT_STREQ("Hello f", buf);
}

TEST(CStringResources, FormatStringsReplacesNumberedArguments)
{
    CString s;
    LPCTSTR args[] = {"1", "10"};
    // Only two arguments are given, so %3 is replaced by nothing, while the lone % at the end is
    // kept as text.
    AfxFormatStrings(s, "between %1 and %2, not %3%", args, 2);
    EXPECT_STREQ("between 1 and 10, not %", s);
}

}  // namespace
