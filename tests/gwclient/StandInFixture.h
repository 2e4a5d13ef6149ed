// Helpers of the stand-in's tests: a mailbox folder of its own per test, COM calls
// through the registered server, VARIANT and BSTR arguments.
#pragma once
#include "GWObjects.h"
#include "GWStandIn.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace gwtest {

using json = nlohmann::json;

struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    explicit Var(const std::string& s) : Var()
    {
        v.vt = VT_BSTR;
        std::wstring w(s.begin(), s.end());
        v.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    }
    explicit Var(const char* s) : Var(std::string(s)) {}
    explicit Var(long n) : Var() { v.vt = VT_I4; v.lVal = n; }
    explicit Var(int n) : Var(static_cast<long>(n)) {}
    static Var Short(short n) { Var r; r.v.vt = VT_I2; r.v.iVal = n; return r; }
    static Var Bool(bool b) { Var r; r.v.vt = VT_BOOL; r.v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; return r; }
    static Var Object(IUnknown* p) { Var r; r.v.vt = VT_UNKNOWN; r.v.punkVal = p; p->AddRef(); return r; }
    Var(const Var&) = delete;
    Var(Var&& o) noexcept : v(o.v) { VariantInit(&o.v); }
    ~Var() { VariantClear(&v); }
    operator VARIANT() const { return v; }
};

struct Bstr {
    BSTR b = nullptr;
    explicit Bstr(const std::string& s)
    {
        std::wstring w(s.begin(), s.end());
        b = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    }
    Bstr() = default;
    ~Bstr() { SysFreeString(b); }
    BSTR* operator&() { return &b; }
    operator BSTR() const { return b; }
    std::string Text() const
    {
        std::string s;
        for (UINT i = 0; b && i < SysStringLen(b); ++i) s += static_cast<char>(b[i]);
        return s;
    }
};

// A COM interface pointer that releases itself.
template <class I>
struct Ptr {
    I* p = nullptr;
    Ptr() = default;
    Ptr(const Ptr&) = delete;
    Ptr(Ptr&& o) noexcept : p(o.p) { o.p = nullptr; }
    Ptr& operator=(Ptr&& o) noexcept
    {
        if (this != &o) { Reset(); p = o.p; o.p = nullptr; }
        return *this;
    }
    ~Ptr() { Reset(); }
    void Reset() { if (p) p->Release(); p = nullptr; }
    I* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    // Takes an object that came back as IUnknown and asks it for I.
    static Ptr From(IUnknown* u, REFIID iid)
    {
        Ptr r;
        if (u) {
            u->QueryInterface(iid, reinterpret_cast<void**>(&r.p));
            u->Release();
        }
        return r;
    }
};

std::string Text(BSTR b);

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A small mailbox: folders, a personal address book with two entries, a filter.
    static json SampleMailbox(const std::string& user = "jdoe");
    std::string MailboxPath(const std::string& user = "jdoe") const { return folder_ + "\\" + user + ".json"; }
    void WriteMailbox(const json& doc, const std::string& user = "jdoe");
    static void WriteFileText(const std::string& path, const std::string& text);
    static std::string ReadFileText(const std::string& path);
    static bool Exists(const std::string& path);

    Ptr<IGWApplication> NewApplication();
    // Logs in through the application; the HRESULT goes to *hr when given.
    Ptr<IGWAccount> Login(const std::string& user = "jdoe", const std::string& password = "", HRESULT* hr = nullptr);
    // As the session sends it: in lower case.
    // The entries of the account's first address book.
    static Ptr<IGWAddressBookEntries> FirstBookEntries(IGWAccount* acct);
    std::string CommandLine() const
    {
        std::string c = " /ipa-127.0.0.1 /pc-" + folder_;
        for (char& ch : c) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        return c;
    }

    std::string folder_;
    long liveAtStart_ = 0;
};

} // namespace gwtest
