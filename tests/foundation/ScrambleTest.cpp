// The setting scrambler both ways and the protected form of secrets.
#include <gtest/gtest.h>

#include <string>

#include "ProtectedText.h"
#include "ScrambleString.h"

namespace
{
// The bytes in upper-case hex, as a stored form could spell them.
std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string(1, kDigits[c >> 4]) + kDigits[c & 15];
    return hex;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = (char)toupper((unsigned char)c);
    return text;
}
}

TEST(Scrambler, RoundTripsAndHidesTheLength)
{
    const char* texts[] = {"a", "secret", "pa ss~word!", "0123456789012345678901234567890123456789"};
    for (const char* pszText : texts)
    {
        CString strScrambled = ScrambleString(pszText, TRUE, 255);
        EXPECT_EQ(255, strScrambled.GetLength()) << pszText;
        EXPECT_STRNE(pszText, strScrambled.Mid(2, lstrlenA(pszText))) << pszText;
        EXPECT_STREQ(pszText, ScrambleString(strScrambled, FALSE, 0));
    }
    CString str99('k', 99);
    EXPECT_STREQ(str99, ScrambleString(ScrambleString(str99, TRUE, 255), FALSE, 255));
    EXPECT_STREQ("", ScrambleString(CString('k', 100), TRUE, 255));
}

TEST(Scrambler, PaddingDiffersFromCallToCall)
{
    CString strFirst = ScrambleString("secret", TRUE, 255);
    CString strSecond = ScrambleString("secret", TRUE, 255);
    EXPECT_STRNE(strFirst, strSecond);
    EXPECT_STREQ("secret", ScrambleString(strSecond, FALSE, 255));
    for (int i = 0; i < strFirst.GetLength(); ++i)
        EXPECT_NE(0, strFirst[i]);
}

TEST(Scrambler, ShortAndEmptyTexts)
{
    EXPECT_STREQ("", ScrambleString("", TRUE, 255));
    EXPECT_STREQ("", ScrambleString("", FALSE, 255));
    EXPECT_STREQ("", ScrambleString("x", FALSE, 255));
    // Without room for padding the form is just prefix and text.
    EXPECT_EQ(8, ScrambleString("secret", TRUE, 0).GetLength());
    // A stored text cut short unscrambles up to its end.
    CString strCut = ScrambleString("secret", TRUE, 0).Left(5);
    EXPECT_STREQ("sec", ScrambleString(strCut, FALSE, 255));
}

TEST(ProtectedText, RoundTripThroughTheSystemProtection)
{
    CString strStored = ProtectText("pa55word");
    EXPECT_TRUE(IsProtectedText(strStored));
    // Neither the password nor its bytes in hex, of either case or as UTF-16.
    const std::string stored = Upper((LPCSTR)strStored);
    std::string wide;
    for (char c : std::string("pa55word"))
        wide += std::string(1, c) + '\0';
    for (const std::string& form : {std::string("PA55WORD"), Hex("pa55word"), Hex(wide)})
        EXPECT_EQ(std::string::npos, stored.find(form)) << form;
    BOOL bLegacy = TRUE;
    EXPECT_STREQ("pa55word", UnprotectText(strStored, &bLegacy));
    EXPECT_FALSE(bLegacy);
    EXPECT_STREQ("", ProtectText(""));
    EXPECT_STREQ("", UnprotectText("", &bLegacy));
    EXPECT_STREQ("", UnprotectText(CString(kProtectedTextMarker) + "zz", &bLegacy));
}

TEST(ProtectedText, OlderScrambledFormIsStillRead)
{
    BOOL bLegacy = FALSE;
    EXPECT_STREQ("old-pass", UnprotectText(ScrambleString("old-pass", TRUE, 255), &bLegacy));
    EXPECT_TRUE(bLegacy);
}
