// Rounding-direction access for each supported platform: the Windows runtime's
// abstract control word, or the C99 floating-point environment.
#include "rounding/RoundingPlatform.h"

#if defined(_WIN32)
#  include <float.h>
#elif defined(__unix__) || defined(__APPLE__)
#  include <cfenv>
#  if !defined(FE_TONEAREST) || !defined(FE_TOWARDZERO) || !defined(FE_DOWNWARD) \
      || !defined(FE_UPWARD)
#    error "<cfenv> lacks one of the four rounding directions"
#  endif
#else
#  error "no rounding-direction control for this platform"
#endif

namespace qorcld {

namespace {

QORCLD_THREAD_LOCAL unsigned long long _PlatformCallCount = 0;

#if defined(_WIN32)
// The rounding-control field of the runtime's control word, indexed by
// RoundingMode. The field's order differs from the enumeration's.
constexpr unsigned int kRoundingControlMask = 0x300;
constexpr unsigned int kRoundingControlField[] = {0x000, 0x300, 0x100, 0x200};
#else
constexpr int kFenvDirection[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
#endif

} // namespace

QORCldRounding::RoundingMode PlatformGetRoundingMode()
{
    ++_PlatformCallCount;
#if defined(_WIN32)
    unsigned int control = 0;
    _controlfp_s(&control, 0, 0); // mask 0: reads, changes nothing
    switch (control & kRoundingControlMask) {
    case 0x100: return QORCldRounding::MinusInfinityMode;
    case 0x200: return QORCldRounding::PlusInfinityMode;
    case 0x300: return QORCldRounding::TowardZeroMode;
    default: return QORCldRounding::NearestMode; // 0x000, the field's last value
    }
#else
    const int direction = std::fegetround();
    if (direction == FE_TOWARDZERO) return QORCldRounding::TowardZeroMode;
    if (direction == FE_DOWNWARD) return QORCldRounding::MinusInfinityMode;
    if (direction == FE_UPWARD) return QORCldRounding::PlusInfinityMode;
    // FE_TONEAREST; fegetround reports a negative value only when it cannot
    // tell, which no supported platform does.
    return QORCldRounding::NearestMode;
#endif
}

void PlatformSetRoundingMode(QORCldRounding::RoundingMode mode)
{
    ++_PlatformCallCount;
#if defined(_WIN32)
    unsigned int control = 0;
    _controlfp_s(&control, kRoundingControlField[mode], kRoundingControlMask);
#else
    std::fesetround(kFenvDirection[mode]);
#endif
}

unsigned long long PlatformCallCount()
{
    return _PlatformCallCount;
}

} // namespace qorcld
