// Recognises coordinate differences on which a predicate's plain evaluation
// is exact: differences that are exact themselves and small integer
// multiples of one power of two, as on integer and dyadic grids.
#ifndef QORCLD_SMALL_LATTICE_H
#define QORCLD_SMALL_LATTICE_H

#include <cstdint>

#include "arithmetic/Binary64.h"
#include "kernel/CoordinateDifferences.h"

namespace qorcld {

// True when every rounded difference d[i] is exact (tail[i] == 0) and all are
// integer multiples of one power of two q with |d[i]| < 2^bits q, the
// largest magnitude lying in [2^-100, 2^100).
//
// Then a product or sum of degree k in the differences is an integer multiple
// of q^k and, whenever its magnitude stays below 2^53 q^k, exactly a double:
// every operation that forms it is exact, in any order, and so is every
// error-free transformation on it (q^k stays far from underflow and
// overflow). A predicate passes the bits for which its determinant and every
// partial sum of it stay below that bound. What the stages compute from such
// differences follows from Split with the kernel's splitter 2^27 + 1 (exact
// products, zero low halves of values of at most 26 bits).
template <int N>
bool OnSmallLattice(const double (&d)[N], const double (&tail)[N], int bits)
{
    // A zero tail (not a NaN one) means a finite difference.
    if (!AllZero(tail)) return false;
    double largest = 0.0;
    for (int i = 0; i < N; ++i) {
        const double magnitude = Absolute(d[i]);
        largest = magnitude > largest ? magnitude : largest;
    }
    if (!(largest >= 0x1p-100 && largest < 0x1p100)) return false;
    // largest lies in [2^(e-1), 2^e) with e = (biased exponent) - 1022, and
    // q = 2^(e - bits). Adding 1.5 * 2^52 q, a double whose ulp is q, rounds
    // |x| < 2^51 q to a multiple of q; subtracting it again is exact.
    const std::uint64_t biased = (BitsOf(largest) >> 52) + 53 - static_cast<std::uint64_t>(bits);
    const double rounder = DoubleOf(biased << 52 | std::uint64_t(1) << 51);
    bool onLattice = true;
    for (int i = 0; i < N; ++i) onLattice &= (d[i] + rounder) - rounder == d[i];
    return onLattice;
}

} // namespace qorcld

#endif
