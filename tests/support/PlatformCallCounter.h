// How many times the library has called the platform to read or set the
// calling thread's rounding direction: the only way to see that a setter
// skipped it. For a test that links PlatformCallCounter.cpp, which stands in
// for the library's own platform calls (a link-time seam: the library's
// object that holds them is then not linked).
#ifndef QORCLD_TEST_PLATFORM_CALL_COUNTER_H
#define QORCLD_TEST_PLATFORM_CALL_COUNTER_H

namespace rounding {

// The calling thread's count since it started.
unsigned long long PlatformCallCount();

} // namespace rounding

#endif
