// Load-time state of the library and, on Windows, its entry point.
// The initialisers below run in the order written, before any exported
// function can be reached; nothing runs at unload.
#include "kernel/QORCldExactKernel.h"
#include "rounding/RoundingRecord.h"

const QORCldExactKernel _PredicatesKernel;
const QORCldExactKernel _RingKernel;
// The loading thread's rounding record, filled from its direction in force.
const QORCldRounding::RoundingMode _LoadingThreadRoundingMode = qorcld::ReadRoundingRecord();

#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // The library keeps no per-thread resources.
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
#endif
