#pragma once
// The countdowns' clock in a test's hand: while a CManualClock lives, a countdown moves
// only when the test steps it, one second at a time, however slow the machine is.
#include "Countdown.h"
#include "DialogDriver.h"

class CManualClock
{
public:
    CManualClock() { CCountdown::SetManualClock(TRUE); }
    ~CManualClock() { CCountdown::SetManualClock(FALSE); }

    // A dialog driver's script: one second at every tick, so that a countdown shows each
    // of its titles once, in turn, and ends.
    static CDialogDriver::Script StepEveryTick()
    {
        return [](HWND, int) {
            CCountdown::Step();
            return true;
        };
    }

private:
    CManualClock(const CManualClock&) = delete;
    CManualClock& operator=(const CManualClock&) = delete;
};
