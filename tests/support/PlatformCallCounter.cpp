// The library's two platform calls on the rounding direction, counted per
// thread. Linked into a test ahead of the library's internal archive, these
// definitions are the ones the library's rounding control calls, and the
// archive's own object is left out; each does what the platform call does,
// through the tests' independent access to the direction (ThreadRounding.h).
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
