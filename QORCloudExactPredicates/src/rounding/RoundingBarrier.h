// An optimisation barrier for arithmetic that runs under a directed rounding
// mode. Internal to the library; never installed.
#ifndef QORCLD_ROUNDING_BARRIER_H
#define QORCLD_ROUNDING_BARRIER_H

namespace qorcld {

// Hides v from the optimiser at this point: the compiler must assume the asm
// read and rewrote it, so it can neither fold an operation on v at compile
// time (under round-to-nearest) nor move an operation that produces or uses v
// across the asm, which stays after an earlier mode change and before a later
// one. -frounding-math alone does not give this: Clang of this generation
// ignores the flag at -O1 and above and moves operations across fesetround.
// Pass every operand and the result of each rounded operation through it.
inline void RoundingBarrier(double& v)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("" : "+x"(v));
#elif defined(__GNUC__) && defined(__aarch64__)
    asm volatile("" : "+w"(v));
#elif defined(__GNUC__)
    asm volatile("" : "+m"(v));
#else
    // A volatile round trip: the compiler must store v and load it back.
    volatile double opaque = v;
    v = opaque;
#endif
}

} // namespace qorcld

#endif
