// A module built with the control painter, loaded and unloaded by the painter tests.
#include <windows.h>

#include "ControlPainter.h"

extern "C" __declspec(dllexport) void PainterProbeInstall()
{
    CControlPainter::GetInstance().InstallHook(kPainterCurrentThread, ePainterDialogs);
}

extern "C" __declspec(dllexport) void* PainterProbeSubclassProc()
{
    return reinterpret_cast<void*>(&CControlPainter::ControlWindowProc);
}

extern "C" __declspec(dllexport) int PainterProbeControlCount()
{
    return (int)CControlPainter::GetInstance().GetControlCount();
}
