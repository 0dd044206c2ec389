// Case counts of the differential tests. Sanitizer builds run them on a tenth
// of the cases: the instrumented oracle is slow, and those builds look for
// memory faults, which a tenth of the cases reaches as well.
#ifndef QORCLD_TEST_SCALE_H
#define QORCLD_TEST_SCALE_H

#if defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#    define QORCLD_TEST_SANITIZED 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#  define QORCLD_TEST_SANITIZED 1
#endif

namespace testscale {

#if defined(QORCLD_TEST_SANITIZED)
constexpr long kDivisor = 10;
#else
constexpr long kDivisor = 1;
#endif

// The number of cases to run for a test that runs `cases` in a plain build.
constexpr long Cases(long cases) { return cases / kDivisor; }

} // namespace testscale

#endif
