// A C++ host of the MSVC ABI, run under Wine, built without exceptions and
// RTTI and without a C++ library: the C++ layer of qorcld.hpp against the
// shared cases, in the main thread and in four more at the same time.
#include <windows.h>

#include <stdio.h>

#include "CApiCases.h"
#include "qorcld.hpp"

namespace {

constexpr int kThreadCount = 4;

uint64_t Bits(double x)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

int Expect(bool ok, const char* check, const char* name)
{
    if (!ok) printf("%s, %s: wrong\n", check, name);
    return ok ? 0 : 1;
}

// Each predicate, single and batch, on every case.
int CheckPredicates()
{
    int failures = 0;
    for (const CApiPredicateCase& c : kCApiPredicateCases) {
        const auto& p = c.points;
        const double single[4] = {qorcld::Orient2D(p[0], p[1], p[2]),
                                  qorcld::Orient3D(p[0], p[1], p[2], p[3]),
                                  qorcld::InCircle(p[0], p[1], p[2], p[3]),
                                  qorcld::InSphere(p[0], p[1], p[2], p[3], p[4])};
        double batch[4];
        qorcld::Orient2D(p[0], p[1], p[2], 1, 2, &batch[0]);
        qorcld::Orient3D(p[0], p[1], p[2], p[3], 1, 3, &batch[1]);
        qorcld::InCircle(p[0], p[1], p[2], p[3], 1, 2, &batch[2]);
        qorcld::InSphere(p[0], p[1], p[2], p[3], p[4], 1, 3, &batch[3]);
        for (int j = 0; j < 4; ++j) {
            failures += Expect(Bits(single[j]) == c.expected[j], "single call", c.name);
            failures += Expect(Bits(batch[j]) == c.expected[j], "batch", c.name);
        }
    }
    return failures;
}

// Each operator on every case, the guard restoring round-to-nearest.
int CheckIntervals()
{
    int failures = 0;
    for (const CApiIntervalCase& c : kCApiIntervalCases) {
        qorcld::RoundingGuard nearestAfterwards;
        const qorcld::Interval a(c.a.min, c.a.max), b(c.b.min, c.b.max);
        qorcld::Interval sum = a, difference = a;
        sum += b;
        difference -= b;
        const qorcld::Interval results[6] = {a + b, a - b, a * b, a / b, sum, difference};
        for (int op = 0; op < 6; ++op) {
            failures += Expect(Bits(results[op].inf()) == c.expected[op % 4][0]
                                   && Bits(results[op].sup()) == c.expected[op % 4][1],
                               "interval operator", c.name);
        }
        failures += Expect(qorcld_rounding_get() == QORCLD_ROUNDING_MINUS_INFINITY,
                           "direction after an interval operator", c.name);
    }
    return failures
           + Expect(qorcld_rounding_get() == QORCLD_ROUNDING_NEAREST, "guard", "restored nearest");
}

DWORD WINAPI RunChecks(LPVOID failures)
{
    *static_cast<int*>(failures) = CheckPredicates() + CheckIntervals();
    return 0;
}

} // namespace

int main()
{
    HANDLE threads[kThreadCount];
    int failures[kThreadCount + 1] = {};
    for (int i = 0; i < kThreadCount; ++i) {
        threads[i] = CreateThread(nullptr, 0, RunChecks, &failures[i], 0, nullptr);
        if (threads[i] == nullptr) return 2;
    }
    RunChecks(&failures[kThreadCount]);
    WaitForMultipleObjects(kThreadCount, threads, TRUE, INFINITE);
    int total = 0;
    for (int i = 0; i < kThreadCount; ++i) CloseHandle(threads[i]);
    for (int failure : failures) total += failure;
    total += Expect(qorcld_version() == QORCLD_VERSION, "qorcld_version", "QORCLD_VERSION");
    printf(total == 0 ? "every check passed in %d threads\n" : "FAILED in %d threads\n",
           kThreadCount + 1);
    return total == 0 ? 0 : 1;
}
