// The calling thread's rounding direction seen independently of the library:
// as the platform's own call reports it, and as the SSE arithmetic really
// rounds; and the platform's call that sets it behind the library's back.
#ifndef QORCLD_TEST_THREAD_ROUNDING_H
#define QORCLD_TEST_THREAD_ROUNDING_H

#if defined(_WIN32)
#include <float.h>
#else
#include <cfenv>
#endif

#include "QORCldRounding.h"

namespace rounding {

using Mode = QORCldRounding::RoundingMode;

// On Windows the runtime's _controlfp_s, which on x64 works on the SSE control
// register that the arithmetic uses. (MinGW's fegetround reads only the x87
// control word, which _controlfp_s leaves alone.) Elsewhere fegetround.
#if defined(_WIN32)
constexpr unsigned int kControlField[] = {_RC_NEAR, _RC_CHOP, _RC_DOWN, _RC_UP};

inline Mode PlatformDirection()
{
    unsigned int control = 0;
    _controlfp_s(&control, 0, 0);
    for (int mode = 0; mode < 4; ++mode)
        if ((control & _MCW_RC) == kControlField[mode]) return static_cast<Mode>(mode);
    return static_cast<Mode>(-1);
}

inline void SetPlatformDirection(Mode mode)
{
    unsigned int control = 0;
    _controlfp_s(&control, kControlField[mode], _MCW_RC);
}
#else
constexpr int kFenvDirection[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};

inline Mode PlatformDirection()
{
    const int direction = std::fegetround();
    for (int mode = 0; mode < 4; ++mode)
        if (direction == kFenvDirection[mode]) return static_cast<Mode>(mode);
    return static_cast<Mode>(-1);
}

inline void SetPlatformDirection(Mode mode)
{
    std::fesetround(kFenvDirection[mode]);
}
#endif

// a + b rounded in the thread's current direction: the operands are read and
// the sum written through volatile, so the addition can be neither folded at
// compile time nor moved across a change of direction before or after it.
inline double RoundedSum(double a, double b)
{
    volatile double x = a, y = b;
    volatile double sum = x + y;
    return sum;
}

// The direction the arithmetic actually rounds in, told apart by the roundings
// of 1 + 3 * 2^-54 (3/4 of the way up from 1) and of its negation.
inline Mode ObservedDirection()
{
    volatile double one = 1.0, threeQuarterUlp = 0x3p-54;
    const bool positiveUp = RoundedSum(one, threeQuarterUlp) != 1.0;
    const bool negativeDown = RoundedSum(-one, -threeQuarterUlp) != -1.0;
    if (positiveUp) {
        return negativeDown ? QORCldRounding::NearestMode : QORCldRounding::PlusInfinityMode;
    }
    return negativeDown ? QORCldRounding::MinusInfinityMode : QORCldRounding::TowardZeroMode;
}

// Whether the thread rounds in mode, by the platform's word and in fact.
inline bool ThreadRoundsIn(Mode mode)
{
    return PlatformDirection() == mode && ObservedDirection() == mode;
}

} // namespace rounding

#endif
