// Common ground of the stand-in's COM objects: reference counting with a process-wide
// count of live objects, injected faults and refused interfaces for tests, and the
// conversions of VARIANT and BSTR arguments.
#pragma once
#include "GWObjects.h"
#include "Mailbox.h"
#include <string>

namespace gw {

class ComObject {
public:
    ComObject();
    virtual ~ComObject();
    HRESULT Query(REFIID iid, void** out);
    ULONG Ref();
    ULONG Unref();
    LONG References() const { return refs_; }
    // The interface for an IID, or null; IUnknown is answered by the first one.
    virtual IUnknown* Cast(REFIID iid) = 0;
    // As a query location: the folder's id, 0 for the whole account, -1 for others.
    virtual long LocationId() const { return -1; }
    // The address-book entry behind the object, 0 for others.
    virtual long EntryId() const { return 0; }

private:
    volatile LONG refs_ = 1;
};

#define GW_IUNKNOWN                                                                                   \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return Query(iid, out); } \
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }                                       \
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

// Fails the method when a test has injected a fault at that position.
bool FaultAt(const char* iface, int position);
#define GW_ENTER(iface, position)          \
    do {                                   \
        if (::gw::FaultAt(iface, position)) \
            return E_FAIL;                 \
    } while (0)

// Hands an object out through an out pointer (the object's one reference goes with it).
HRESULT GiveOut(ComObject* object, IUnknown** out);

LONG LiveObjects();
void SetLastErrorText(const std::string& text);
std::string LastErrorText();
void ApiVersion(long& major, long& minor);
// Reads of its completed flag after which a started query completes (0: at once).
long QueryPolls();
// Takes one of the folder-query runs that a test made finish without results; false
// when none is left.
bool TakeEmptyQueryRun();
// The parent folder identifier that a test gave the folder of this identifier; false
// when it gave none.
bool ParentOverride(const std::string& folderId, std::string& parentId);

// Argument conversions.
std::string TextOf(BSTR text);
HRESULT PutText(const std::string& text, BSTR* out);
bool VariantText(const VARIANT& v, std::string& out);   // VT_BSTR (also by reference)
bool VariantLong(const VARIANT& v, long& out);          // any integer kind, by value or reference
bool VariantFlag(const VARIANT& v, bool& out);
IUnknown* VariantObject(const VARIANT& v);               // VT_UNKNOWN/VT_DISPATCH, by value or reference
inline VARIANT_BOOL VBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
// Results through out pointers.
inline HRESULT OutLong(long v, long* p)
{
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
}
inline HRESULT OutFlag(bool v, VARIANT_BOOL* p)
{
    if (!p) return E_POINTER;
    *p = VBool(v);
    return S_OK;
}

// The server object behind an interface pointer of ours (no reference taken), or null.
ComObject* ServerObject(IUnknown* p);

} // namespace gw
