// A C++ host of the MSVC ABI, run under Wine, built without exceptions and
// RTTI and without a C++ library: the C++ layer of qorcld.hpp (predicates,
// their sign and perturbed forms, intervals) against the shared cases, in the
// main thread and in four more at the same time.
#include <windows.h>

#include <stdio.h>

#include "CApiCases.h"
#include "qorcld.hpp"

namespace {

// Workers started besides the main thread, so five runs happen at once. The failures array in main
// is one longer than this, for the main thread's own count.
constexpr int kThreadCount = 4;

// Results are compared as bit patterns because == would accept -0.0 for 0.0 and would reject a NaN
// that matches a NaN.
uint64_t Bits(double x)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Returns the number of failures to add, 0 or 1, so callers sum the results and go on after a
// mismatch. It prints nothing for a passing check.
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
        // The batch forms take the last point of the single call as an array. Here that array has
        // one point, with the dimension (2 or 3) as its stride, so each call writes just its own
        // slot of batch.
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

int SignOfBits(uint64_t bits)
{
    // Masking off the top bit makes both zeros give 0; then the top bit alone decides. For -1.0,
    // 0xbff0000000000000, the masked value is nonzero and bit 63 is set, so the result is -1. A
    // NaN pattern would also give 1 or -1, so the input must be a number.
    if ((bits & 0x7fffffffffffffffu) == 0) return 0;
    return bits >> 63 ? -1 : 1;
}

// Each sign form, single and batch, on the predicate cases (whose doubles'
// signs are exact) and on the full-range cases.
int CheckSignForms()
{
    int failures = 0;
    for (const CApiPredicateCase& c : kCApiPredicateCases) {
        const auto& p = c.points;
        const int single[4] = {qorcld::Orient2DSign(p[0], p[1], p[2]),
                               qorcld::Orient3DSign(p[0], p[1], p[2], p[3]),
                               qorcld::InCircleSign(p[0], p[1], p[2], p[3]),
                               qorcld::InSphereSign(p[0], p[1], p[2], p[3], p[4])};
        signed char batch[4];
        qorcld::Orient2DSign(p[0], p[1], p[2], 1, 2, &batch[0]);
        qorcld::Orient3DSign(p[0], p[1], p[2], p[3], 1, 3, &batch[1]);
        qorcld::InCircleSign(p[0], p[1], p[2], p[3], 1, 2, &batch[2]);
        qorcld::InSphereSign(p[0], p[1], p[2], p[3], p[4], 1, 3, &batch[3]);
        for (int j = 0; j < 4; ++j) {
            failures += Expect(single[j] == SignOfBits(c.expected[j]), "sign form", c.name);
            failures += Expect(batch[j] == SignOfBits(c.expected[j]), "batch sign form", c.name);
        }
    }
    // These cases store signs as integers, not the bits of a double, so they are compared without
    // SignOfBits.
    for (const CApiSignCase& c : kCApiSignCases) {
        const auto& p = c.points;
        const int single[4] = {qorcld::Orient2DSign(p[0], p[1], p[2]),
                               qorcld::Orient3DSign(p[0], p[1], p[2], p[3]),
                               qorcld::InCircleSign(p[0], p[1], p[2], p[3]),
                               qorcld::InSphereSign(p[0], p[1], p[2], p[3], p[4])};
        for (int j = 0; j < 4; ++j)
            failures += Expect(single[j] == c.expected[j], "sign form", c.name);
    }
    return failures;
}

// Each perturbed form, single, batch and in index order, on the perturbed
// cases.
int CheckPerturbedForms()
{
    int failures = 0;
    for (const CApiPerturbedCase& c : kCApiPerturbedCases) {
        const auto& p = c.points;
        const size_t* i = c.indices;
        const int single[4] = {
            qorcld::Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]),
            qorcld::Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]),
            qorcld::InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]),
            qorcld::InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3], i[4])};
        signed char batch[4], inOrder[4];
        // The fixed points and their indices come first, then the array of last points with a
        // parallel array of their indices. &i[2] serves as an index array of length one.
        qorcld::Orient2DPerturbed(p[0], p[1], i[0], i[1], p[2], &i[2], 1, 2, &batch[0]);
        qorcld::Orient3DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2], p[3], &i[3], 1, 3, &batch[1]);
        qorcld::InCirclePerturbed(p[0], p[1], p[2], i[0], i[1], i[2], p[3], &i[3], 1, 2, &batch[2]);
        qorcld::InSpherePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3], p[4], &i[4], 1, 3,
                                  &batch[3]);
        // Here the index of the first point is passed by value and not as an array. With one point
        // in the batch its index is that value itself, so the result must equal the single and
        // batch forms.
        qorcld::Orient2DPerturbedFromIndex(p[0], p[1], i[0], i[1], p[2], i[2], 1, 2, &inOrder[0]);
        qorcld::Orient3DPerturbedFromIndex(p[0], p[1], p[2], i[0], i[1], i[2], p[3], i[3], 1, 3,
                                           &inOrder[1]);
        qorcld::InCirclePerturbedFromIndex(p[0], p[1], p[2], i[0], i[1], i[2], p[3], i[3], 1, 2,
                                           &inOrder[2]);
        qorcld::InSpherePerturbedFromIndex(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3], p[4],
                                           i[4], 1, 3, &inOrder[3]);
        for (int j = 0; j < 4; ++j) {
            failures += Expect(single[j] == c.expected[j], "perturbed form", c.name);
            failures += Expect(batch[j] == c.expected[j], "batch perturbed form", c.name);
            failures += Expect(inOrder[j] == c.expected[j], "perturbed form from an index", c.name);
        }
    }
    return failures;
}

// Each operator on every case, the guard restoring round-to-nearest.
int CheckIntervals()
{
    int failures = 0;
    for (const CApiIntervalCase& c : kCApiIntervalCases) {
        // Built before the first operator of the case, so it saves the direction the thread had
        // then, and its destructor puts that back at the end of the iteration.
        qorcld::RoundingGuard nearestAfterwards;
        const qorcld::Interval a(c.a.min, c.a.max), b(c.b.min, c.b.max);
        qorcld::Interval sum = a, difference = a;
        sum += b;
        difference -= b;
        const qorcld::Interval results[6] = {a + b, a - b, a * b, a / b, sum, difference};
        for (int op = 0; op < 6; ++op) {
            // The six results share four expected columns: op % 4 sends sum (4) to column 0, the
            // one for a + b, and difference (5) to column 1, the one for a - b.
            failures += Expect(Bits(results[op].inf()) == c.expected[op % 4][0]
                                   && Bits(results[op].sup()) == c.expected[op % 4][1],
                               "interval operator", c.name);
        }
        // This has to stay inside the guard's scope: the operators leave the thread rounding
        // downward, and the guard undoes that when the iteration ends.
        failures += Expect(qorcld_rounding_get() == QORCLD_ROUNDING_MINUS_INFINITY,
                           "direction after an interval operator", c.name);
    }
    // The last guard is gone by now, so the thread must be back at the direction it started with.
    return failures
        + Expect(qorcld_rounding_get() == QORCLD_ROUNDING_NEAREST, "guard", "restored nearest");
}

// Thread entry, also called directly by main. The argument points to an int that belongs to this
// run alone, so the counts need no lock. The operands of the sum may be evaluated in either order,
// so no check may rely on another having run first.
DWORD WINAPI RunChecks(LPVOID failures)
{
    *static_cast<int*>(failures) =
        CheckPredicates() + CheckSignForms() + CheckPerturbedForms() + CheckIntervals();
    return 0;
}

} // namespace

int main()
{
    HANDLE threads[kThreadCount];
    int failures[kThreadCount + 1] = {};
    for (int i = 0; i < kThreadCount; ++i) {
        threads[i] = CreateThread(nullptr, 0, RunChecks, &failures[i], 0, nullptr);
        // Exit code 2 tells a thread that could not be created from failed checks, which give 1.
        if (threads[i] == nullptr) return 2;
    }
    RunChecks(&failures[kThreadCount]);
    // The counts may be read only after this wait, since until then the workers may still be
    // writing to the array on this stack frame.
    WaitForMultipleObjects(kThreadCount, threads, TRUE, INFINITE);
    int total = 0;
    for (int i = 0; i < kThreadCount; ++i) CloseHandle(threads[i]);
    for (int failure : failures) total += failure;
    total += Expect(qorcld_version() == QORCLD_VERSION, "qorcld_version", "QORCLD_VERSION");
    // Both texts contain %d, so the one argument fits whichever is chosen.
    printf(total == 0 ? "every check passed in %d threads\n" : "FAILED in %d threads\n",
           kThreadCount + 1);
    return total == 0 ? 0 : 1;
}
