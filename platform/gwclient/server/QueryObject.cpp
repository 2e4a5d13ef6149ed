// A search over chosen folders.
#include "Objects.h"
#include "LocationsObject.h"

namespace gw {

namespace {

// Runs a search over the chosen folders at once on start, but holds the outcome back until the
// caller has polled for completion often enough. The full outcome sits in one vector, and a
// second, shared vector holds what callers may see; result lists read the second. Each change of
// state must be followed by a call that brings the shared vector up to date.
class QueryObject : public ComObject, public IGWQuery2 {
public:
    explicit QueryObject(const MailboxPtr& mb) : mb_(mb), locations_(new LocationsObject()) {}
    ~QueryObject() override { locations_->Unref(); }
    GW_IUNKNOWN
    GW_PLACEHOLDERS_Query
    IUnknown* Cast(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IGWQuery) || IsEqualIID(iid, IID_IGWQuery2))
            return static_cast<IGWQuery2*>(this);
        return nullptr;
    }
    // The search runs when started; it reports itself complete after the number of
    // polls that the test control set, and its results stay empty until then. The
    // result list handed out follows the query.
    HRESULT STDMETHODCALLTYPE Start() override
    {
        GW_ENTER("Query", 4);
        results_.clear();
        completed_ = false;
        pollsLeft_ = QueryPolls();
        HRESULT hr = S_OK;
        // With no folders chosen, the run succeeds with no results, yet the polls still have to be
        // used up.
        if (locations_->folders.empty())
            completed_ = true;
        else {
            hr = SearchItems(mb_, locations_->folders, expression_, results_);
            if (TakeEmptyQueryRun())
                results_.clear();
            // A failed search stays incomplete however often it is polled, and shows no results
            // until a later start succeeds.
            completed_ = SUCCEEDED(hr);
        }
        Show();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { GW_ENTER("Query", 5); return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Completed(VARIANT_BOOL* p) override
    {
        GW_ENTER("Query", 6);
        // With 2 polls set, the first two calls answer false and the third true. The second call
        // brings the count to 0, so the results are already visible one call before completion is
        // reported.
        if (!completed_ || pollsLeft_ == 0)
            return OutFlag(completed_, p);
        --pollsLeft_;
        Show();
        return OutFlag(false, p);
    }
    HRESULT STDMETHODCALLTYPE put_Expression(VARIANT v) override
    {
        GW_ENTER("Query", 7);
        std::string e;
        if (!VariantText(v, e)) return E_INVALIDARG;
        expression_ = e;
        // Results of the old expression vanish from lists already handed out, until the next
        // start.
        completed_ = false;
        Show();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Expression(BSTR* p) override { GW_ENTER("Query", 8); return PutText(expression_, p); }
    HRESULT STDMETHODCALLTYPE get_Locations(IUnknown** out) override
    {
        GW_ENTER("Query", 9);
        // The query keeps its own reference for the destructor to release, so the caller needs
        // another.
        locations_->Ref();
        return GiveOut(locations_, out);
    }
    HRESULT STDMETHODCALLTYPE get_Results(IUnknown** out) override
    {
        GW_ENTER("Query", 10);
        return GiveOut(NewLiveMessageList(mb_, visible_), out);
    }
    HRESULT STDMETHODCALLTYPE get_Flag12(VARIANT_BOOL* p) override { GW_ENTER("Query", 12); return OutFlag(false, p); }
    HRESULT STDMETHODCALLTYPE get_Flag14(VARIANT_BOOL* p) override { GW_ENTER("Query", 14); return OutFlag(false, p); }
private:
    bool Done() const { return completed_ && pollsLeft_ == 0; }
    // Assigns into the shared vector instead of replacing the pointer; otherwise lists handed out
    // earlier would stop following the query.
    void Show() { *visible_ = Done() ? results_ : std::vector<long>(); }
    MailboxPtr mb_;
    LocationsObject* locations_;
    std::string expression_;
    std::vector<long> results_;
    std::shared_ptr<std::vector<long>> visible_ = std::make_shared<std::vector<long>>();
    bool completed_ = false;
    long pollsLeft_ = 0;
};

} // namespace

ComObject* NewQuery(const MailboxPtr& mb) { return new QueryObject(mb); }

} // namespace gw
