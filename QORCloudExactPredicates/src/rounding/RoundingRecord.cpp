// The storage of every thread's rounding record, and its filling from the
// platform.
#include "rounding/RoundingRecord.h"

#include "rounding/PlatformRounding.h"

namespace qorcld {

#if defined(_WIN32)
ThreadSlot _CurrentRoundingMode;

void CreateThreadStorage()
{
    _CurrentRoundingMode.Create();
}

void ReleaseThreadStorage()
{
    _CurrentRoundingMode.Release();
}
#else
QORCLD_THREAD_LOCAL QORCldRounding::RoundingMode _CurrentRoundingMode = kUnreadRoundingMode;

void CreateThreadStorage() {}
void ReleaseThreadStorage() {}
#endif

namespace {

// A program that links the library's objects statically may leave out the
// load-time initialisers of LibraryEntry.cpp; this one comes with the
// storage itself.
const bool _ThreadStorageCreated = (CreateThreadStorage(), true);

} // namespace

QORCldRounding::RoundingMode RefreshRoundingRecord()
{
    const QORCldRounding::RoundingMode mode = PlatformGetRoundingMode();
    RecordRoundingMode(mode);
    return mode;
}

} // namespace qorcld
