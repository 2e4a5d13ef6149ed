// The locations of a query: folders, or the whole account.
#pragma once
#include "Objects.h"

namespace gw {

// Collects the folder ids that a query covers, in the order they were added. Add asks the given
// object for its location id, and Remove takes a position counted from 1, not an id. A folder
// added twice is held and counted twice.
class LocationsObject : public ComObject, public IGWLocations {
public:
    LocationsObject() = default;
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Locations
    IUnknown* Cast(REFIID iid) override { return IsOrUnknown(iid, IID_IGWLocations) ? static_cast<IGWLocations*>(this) : nullptr; }
    HRESULT STDMETHODCALLTYPE Add(VARIANT location) override
    {
        GW_ENTER("Locations", 4);
        ComObject* o = ServerObject(VariantObject(location));
        long where = o ? o->LocationId() : -1;
        // Zero passes, since it is a valid entry; an argument that yields no server object is
        // refused like a negative id.
        if (where < 0) return E_INVALIDARG;
        folders.push_back(where);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Remove(VARIANT index) override
    {
        GW_ENTER("Locations", 5);
        long i = 0;
        if (!VariantLong(index, i)) return E_INVALIDARG;
        if (i < 1 || static_cast<size_t>(i) > folders.size()) return GW_E_NOTFOUND;
        folders.erase(folders.begin() + (i - 1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { GW_ENTER("Locations", 6); return OutLong(static_cast<long>(folders.size()), p); }
    std::vector<long> folders;  // 0 stands for the whole account
};

} // namespace gw
