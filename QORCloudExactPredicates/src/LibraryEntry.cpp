// Load-time state of the library and, on Windows, its entry point.
// The two kernels are constant-initialised, so their constants hold before
// any dynamic initialiser runs (a host's static constructors included, which
// a statically linked library cannot order itself before); the loading
// thread's rounding record follows at load, before any exported function can
// be reached.
#include "kernel/QORCldExactKernel.h"
#include "rounding/RoundingRecord.h"

namespace {

// The loading thread's record, read once every thread's record has storage.
QORCldRounding::RoundingMode CreateStorageAndRefreshRoundingRecord()
{
    qorcld::CreateThreadStorage();
    return qorcld::RefreshRoundingRecord();
}

} // namespace

// The constructor is a constant expression, so the two definitions below are
// constant initialisation, never a dynamic initialiser.
static_assert(QORCldExactKernel()._Splitter == 134217729.0 && QORCldExactKernel()._Initialized,
              "the kernel's constants must be computable at compile time");
const QORCldExactKernel _PredicatesKernel;
const QORCldExactKernel _RingKernel;
// The loading thread's rounding record, filled from its direction in force.
const QORCldRounding::RoundingMode _LoadingThreadRoundingMode =
    CreateStorageAndRefreshRoundingRecord();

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
