// The ring extension's arithmetic on expansions held in plain arrays, step by
// step as its operators perform it, so that the field extension can run the
// same steps in scratch buffers. Internal to the library; never installed.
#ifndef QORCLD_RING_ARITHMETIC_H
#define QORCLD_RING_ARITHMETIC_H

#include <cmath>

#include "arithmetic/Binary64.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// Capacities of the results below: one component more than the primitives
// can write, as the ring's operators request them.
inline long long RingSumCapacity(int n, int m)
{
    return static_cast<long long>(n) + m + 1;
}
inline long long RingProductCapacity(int n, int m)
{
    return 2LL * n * m + 1;
}
// The partial products of RingProduct.
inline long long RingPartialCapacity(int n)
{
    return 2LL * n;
}

inline const double kZero[1] = {0.0};

// An empty operand reads as zero wherever a primitive reads its component 0.
inline int CountAsOperand(int count)
{
    return count > 0 ? count : 1;
}
inline const double* ComponentsAsOperand(int count, const double* components)
{
    return count > 0 ? components : kZero;
}

// The last step of every ring result, in one pass: zero components removed
// as ExpansionSumZeroElimAtEnd removes them (a zero result keeps its
// component 0, a zero), then a result holding an infinite or NaN component
// reduced to the most significant such component. Carried along as
// components, infinities and NaN would double a number's length at each
// product or self-sum; alone, the one component keeps the sign and magnitude
// that the queries read from the largest component. Returns the count left.
inline int Finish(double* h, int count)
{
    int kept = 0;
    bool nonFinite = false;
    for (int i = 0; i < count; ++i) {
        const double c = h[i];
        // Infinities and NaN have every exponent bit set.
        nonFinite |= (~BitsOf(c) & 0x7FF0000000000000u) == 0;
        if (c != 0.0) h[kept++] = c;
    }
    if (nonFinite) {
        for (int i = kept - 1;; --i) {
            if (!std::isfinite(h[i])) {
                h[0] = h[i];
                return 1;
            }
        }
    }
    return kept > 0 ? kept : 1;
}

// h = e + f as ExpansionSumZeroElimAtEnd forms it (h may hold e), finished.
inline int SumAndFinish(int elen, const double* e, int flen, const double* f, double* h)
{
    return Finish(h, _RingKernel.ExpansionSum(elen, e, flen, f, h));
}

// Each writes its result into h and returns the count, at least 1: zero is
// the single component 0.0, and a result holding an infinite or NaN
// component is that component alone (its most significant one). An operand
// of count 0 is empty and reads as zero. h must not overlap an operand. The
// thread must round to nearest, and the calling code must be built with
// -frounding-math, so that none of this is folded or moved across the switch.

// a + b, with a as the first operand of the sum: at most n + max(m, 1)
// <= n + m + 1 components.
inline int RingSum(int n, const double* a, int m, const double* b, double* h)
{
    return SumAndFinish(n, a, CountAsOperand(m), ComponentsAsOperand(m, b), h);
}

// a - b, computed as (-b) + a: -b is formed in h, which is then both the
// first operand and the output of the sum, as the primitive allows.
inline int RingDifference(int n, const double* a, int m, const double* b, double* h)
{
    for (int i = 0; i < m; ++i) h[i] = -b[i];
    return SumAndFinish(m, h, CountAsOperand(n), ComponentsAsOperand(n, a), h);
}

// a * b, the running sum of a scaled by each component of b from b[0] up;
// partial holds RingPartialCapacity(n) components, used when m > 1.
inline int RingProduct(int n, const double* a, int m, const double* b, double* h, double* partial)
{
    if (n == 0 || m == 0) {
        // An empty factor reads as zero, and so does the product.
        h[0] = 0.0;
        return 1;
    }
    // The scaled expansions hold no zero component but a lone zero, so
    // finishing the first one alone removes none.
    int count = _RingKernel.ScaleExpansionZeroElim(n, a, b[0], h);
    if (m == 1) return Finish(h, count);
    for (int i = 1; i < m - 1; ++i) {
        const int partialCount = _RingKernel.ScaleExpansionZeroElim(n, a, b[i], partial);
        // After round i, h holds at most 2n(i + 1) <= 2nm components.
        count = _RingKernel.ExpansionSumZeroElimAtEnd(count, h, partialCount, partial, h);
    }
    const int partialCount = _RingKernel.ScaleExpansionZeroElim(n, a, b[m - 1], partial);
    return SumAndFinish(count, h, partialCount, partial, h);
}

} // namespace qorcld

#endif
