/*
 * Turns a secret into text that can be stored and back again. ProtectText encrypts the bytes
 * through the system and writes a marker plus two hex digits for each byte; UnprotectText looks
 * for the marker and either reverses these steps or hands the text to ScrambleString. Failures on
 * either way give an empty string, the same result as for an empty input.
 */
#include "ProtectedText.h"

#include <wincrypt.h>

#include <string>
#include <vector>

#include "ScrambleString.h"

const char kProtectedTextMarker[] = "DPAPI:";

namespace
{
const int kScrambledLength = 255;
const char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two digits make one byte: A and F give 10 * 16 + 15 = 175. An empty text succeeds with no bytes,
// so the caller checks for that itself. After FALSE, pBytes may hold the bytes read so far.
BOOL DecodeHex(const CString& strHex, std::vector<BYTE>* pBytes)
{
    int nLength = strHex.GetLength();
    if (nLength % 2)
        return FALSE;
    pBytes->clear();
    for (int i = 0; i < nLength; i += 2)
    {
        int nHigh = HexValue(strHex[i]), nLow = HexValue(strHex[i + 1]);
        if (nHigh < 0 || nLow < 0)
            return FALSE;
        pBytes->push_back((BYTE)(nHigh * 16 + nLow));
    }
    return TRUE;
}
}

BOOL IsProtectedText(const CString& strStored)
{
    int nMarker = lstrlenA(kProtectedTextMarker);
    return strStored.Left(nMarker) == kProtectedTextMarker;
}

CString ProtectText(const CString& strPlain)
{
    if (strPlain.IsEmpty())
        return CString();
    DATA_BLOB in, out;
    in.pbData = (BYTE*)(LPCSTR)strPlain;
    // The closing NUL is not part of the protected data, so the reader has to supply its own end.
    in.cbData = strPlain.GetLength();
    out.pbData = NULL;
    out.cbData = 0;
    // With UI forbidden the call fails instead of showing a prompt.
    if (!CryptProtectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return CString();
    std::string hex(kProtectedTextMarker);
    for (DWORD i = 0; i < out.cbData; ++i)
    {
        hex += kHexDigits[out.pbData[i] >> 4];
        hex += kHexDigits[out.pbData[i] & 0x0F];
    }
    // The system allocated this buffer: it is wiped first, then released with LocalFree.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return CString(hex.c_str());
}

CString UnprotectText(const CString& strStored, BOOL* pbLegacy)
{
    if (pbLegacy)
        *pbLegacy = FALSE;
    if (strStored.IsEmpty())
        return CString();
    if (!IsProtectedText(strStored))
    {
        // Set before decoding, so the flag is also TRUE when the old form turns out unreadable and
        // the result is empty.
        if (pbLegacy)
            *pbLegacy = TRUE;
        return ScrambleString(strStored, FALSE, kScrambledLength);
    }
    std::vector<BYTE> bytes;
    if (!DecodeHex(strStored.Mid(lstrlenA(kProtectedTextMarker)), &bytes) || bytes.empty())
        return CString();
    DATA_BLOB in, out;
    in.pbData = bytes.data();
    in.cbData = (DWORD)bytes.size();
    out.pbData = NULL;
    out.cbData = 0;
    if (!CryptUnprotectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return CString();
    // The decrypted bytes carry no NUL, so they are copied by length before the buffer is wiped
    // and freed.
    std::string plain((const char*)out.pbData, out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return CString(plain.c_str());
}
