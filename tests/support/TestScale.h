// Case counts of the differential tests. Sanitizer and unoptimised builds run
// them on a tenth of the cases: the instrumented or unoptimised code is slow,
// and those builds look for memory faults and miscompilations, which a tenth
// of the cases reaches as well. QORCLD_TEST_DIVISOR in the environment, a
// positive integer, replaces the build's divisor (runs under valgrind set it).
#ifndef QORCLD_TEST_SCALE_H
#define QORCLD_TEST_SCALE_H

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)                \
    || __has_feature(thread_sanitizer)
#define QORCLD_TEST_REDUCED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QORCLD_TEST_REDUCED 1
#endif
#if defined(__GNUC__) && !defined(__OPTIMIZE__)
#define QORCLD_TEST_REDUCED 1
#endif

namespace testscale {

#if defined(QORCLD_TEST_REDUCED)
constexpr long kBuildDivisor = 10;
#else
constexpr long kBuildDivisor = 1;
#endif

inline long Divisor()
{
    static const long divisor = [] {
        const char* text = std::getenv("QORCLD_TEST_DIVISOR");
        const long value = text ? std::strtol(text, nullptr, 10) : 0;
        return value >= 1 ? value : kBuildDivisor;
    }();
    return divisor;
}

// The number of cases to run for a test that runs `cases` in a plain build;
// at least one.
inline long Cases(long cases)
{
    const long reduced = cases / Divisor();
    return reduced >= 1 ? reduced : 1;
}

} // namespace testscale

#endif
