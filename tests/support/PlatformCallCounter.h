// How many times the library has called the platform to read or set the
// thread's rounding direction, for tests that link PlatformCallCounter.cpp:
// the only way to see that a setter skipped the platform.
#ifndef QORCLD_TEST_PLATFORM_CALL_COUNTER_H
#define QORCLD_TEST_PLATFORM_CALL_COUNTER_H

namespace rounding {

// The calling thread's count since it started.
unsigned long long PlatformCallCount();

} // namespace rounding

#endif
