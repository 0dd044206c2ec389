// Rounding-direction access for each supported platform: the Windows
// runtime's abstract control word or the C99 floating-point environment. This
// object holds these two functions alone, so that a test can link its own.
#include "rounding/PlatformRounding.h"

#if defined(_WIN32)
#include <float.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <cfenv>
#if !defined(FE_TONEAREST) || !defined(FE_TOWARDZERO) || !defined(FE_DOWNWARD)                     \
    || !defined(FE_UPWARD)
#error "<cfenv> lacks one of the four rounding directions"
#endif
#else
#error "no rounding-direction control for this platform"
#endif

namespace qorcld {
namespace {

#if defined(_WIN32)
// The rounding-control field of the runtime's control word, indexed by
// RoundingMode. The field's order differs from the enumeration's.
constexpr unsigned int kRoundingControlField[] = {_RC_NEAR, _RC_CHOP, _RC_DOWN, _RC_UP};
static_assert(_MCW_RC == 0x300 && _RC_NEAR == 0x000 && _RC_CHOP == 0x300 && _RC_DOWN == 0x100
                  && _RC_UP == 0x200,
              "the runtime's rounding-control field");
#else
constexpr int kFenvDirection[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
#endif

} // namespace

QORCldRounding::RoundingMode PlatformGetRoundingMode()
{
#if defined(_WIN32)
    unsigned int control = 0;
    _controlfp_s(&control, 0, 0); // mask 0: reads, changes nothing
    switch (control & _MCW_RC) {
    case _RC_DOWN:
        return QORCldRounding::MinusInfinityMode;
    case _RC_UP:
        return QORCldRounding::PlusInfinityMode;
    case _RC_CHOP:
        return QORCldRounding::TowardZeroMode;
    default:
        return QORCldRounding::NearestMode; // _RC_NEAR, the field's last value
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
#if defined(_WIN32)
    unsigned int control = 0;
    _controlfp_s(&control, kRoundingControlField[mode], _MCW_RC);
#else
    std::fesetround(kFenvDirection[mode]);
#endif
}

} // namespace qorcld
