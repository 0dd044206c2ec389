// The library's two platform calls on the rounding direction, counted per
// thread: a link-time seam. Linked into a test ahead of the internal archive,
// these definitions stand in for the archive's object that holds the library's.
#include "PlatformCallCounter.h"

#include "ThreadRounding.h"
#include "rounding/PlatformRounding.h"

namespace {

thread_local unsigned long long gPlatformCalls = 0;

} // namespace

namespace rounding {

unsigned long long PlatformCallCount()
{
    return gPlatformCalls;
}

} // namespace rounding

namespace qorcld {

// Each does what the library's does, through the tests' own access to the
// direction (ThreadRounding.h), and counts.
QORCldRounding::RoundingMode PlatformGetRoundingMode()
{
    ++gPlatformCalls;
    return rounding::PlatformDirection();
}

void PlatformSetRoundingMode(QORCldRounding::RoundingMode mode)
{
    ++gPlatformCalls;
    rounding::SetPlatformDirection(mode);
}

} // namespace qorcld
