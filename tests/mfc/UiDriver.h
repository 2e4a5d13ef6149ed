// Drives modal windows of the test thread as a user would: steps run from a thread
// timer while the modal loop runs; each step returns true when it is done.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "afxwin.h"

class UiDriver {
public:
    typedef std::function<bool()> Step;

    UiDriver() { s_current = this; }
    ~UiDriver()
    {
        Stop();
        s_current = nullptr;
    }
    void Add(Step step) { m_steps.push_back(step); }
    void Start()
    {
        m_dwStart = GetTickCount();
        m_timer = SetTimer(NULL, 0, 20, Tick);
    }
    void Stop()
    {
        if (m_timer != 0)
            KillTimer(NULL, m_timer);
        m_timer = 0;
    }
    bool Finished() const { return m_steps.empty(); }
    bool TimedOut() const { return m_bTimedOut; }

    // The visible message box of this thread (a dialog other than 'except'), or NULL.
    static HWND FindMessageBox(HWND except)
    {
        FindCtx ctx = {except, NULL};
        EnumThreadWindows(GetCurrentThreadId(), FindBoxProc, (LPARAM)&ctx);
        return ctx.found;
    }

    struct FindCtx {
        HWND except, found;
    };
    static BOOL CALLBACK FindBoxProc(HWND h, LPARAM lp)
    {
        FindCtx* c = (FindCtx*)lp;
        char cls[32];
        GetClassNameA(h, cls, sizeof(cls));
        if (h != c->except && strcmp(cls, "#32770") == 0 && IsWindowVisible(h)) {
            c->found = h;
            return FALSE;
        }
        return TRUE;
    }

    // The longest static text of a message box: its message.
    static std::string MessageBoxText(HWND hBox)
    {
        std::string best;
        for (HWND h = GetWindow(hBox, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[32], text[512];
            GetClassNameA(h, cls, sizeof(cls));
            GetWindowTextA(h, text, sizeof(text));
            if (lstrcmpiA(cls, "Static") == 0 && strlen(text) > best.size())
                best = text;
        }
        return best;
    }

private:
    static const DWORD kTimeoutMs = 60000;

    static VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        UiDriver* d = s_current;
        if (d == nullptr || d->m_bBusy)
            return;
        d->m_bBusy = true;
        if (GetTickCount() - d->m_dwStart > kTimeoutMs) {
            // a step waited too long: close whatever is open so that the test fails instead of hanging
            d->m_bTimedOut = true;
            d->m_steps.clear();
            HWND hBox;
            while ((hBox = FindMessageBox(NULL)) != NULL)
                EndDialog(hBox, IDCANCEL), DestroyWindow(hBox);
        } else if (!d->m_steps.empty() && d->m_steps.front()()) {
            d->m_steps.pop_front();
            d->m_dwStart = GetTickCount();   // the bound is for each step, not the whole run
        }
        d->m_bBusy = false;
    }

    static inline UiDriver* s_current = nullptr;
    std::deque<Step> m_steps;
    UINT_PTR m_timer = 0;
    DWORD m_dwStart = 0;
    bool m_bBusy = false;
    bool m_bTimedOut = false;
};
