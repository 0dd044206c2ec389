// Load-time state of the library and, on Windows, its entry point.
// The initialisers below run in the order written, before any exported
// function can be reached.
#include "kernel/QORCldExactKernel.h"
#include "rounding/RoundingRecord.h"

namespace {

// The loading thread's record, read once every thread's record has storage.
QORCldRounding::RoundingMode CreateStorageAndReadRoundingRecord()
{
    qorcld::CreateThreadStorage();
    return qorcld::ReadRoundingRecord();
}

} // namespace

const QORCldExactKernel _PredicatesKernel;
const QORCldExactKernel _RingKernel;
// The loading thread's rounding record, filled from its direction in force.
const QORCldRounding::RoundingMode _LoadingThreadRoundingMode =
    CreateStorageAndReadRoundingRecord();

#if defined(_WIN32)
#include <windows.h>

// Runs after the initialisers above. A new thread's state needs no set-up (its
// thread-local slots start at zero), so the library asks for no thread
// notifications. Unloaded from a running process (reserved is null), it gives
// back the thread-local slots that each load takes anew; at process exit
// nothing needs doing.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) qorcld::ReleaseThreadStorage();
    return TRUE;
}
#endif
