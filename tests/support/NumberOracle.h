// The exact values of ring and field numbers in GMP rationals, and the ranges
// of component exponents on which their arithmetic is promised exact (finite
// components whose sums and products neither overflow nor underflow).
// Independent of the library but for reading the components.
#ifndef QORCLD_TEST_NUMBER_ORACLE_H
#define QORCLD_TEST_NUMBER_ORACLE_H

#include <gmpxx.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BitPatterns.h"
#include "ExpansionChecks.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"

namespace number_oracle {

// The exact value; every component must be finite.
inline mpq_class Exact(const QORCldFloatRingExtension& x)
{
    return expansion::ExactValue(x.GetComponentCount(), x.GetComponents());
}

// Precondition: a nonzero denominator.
inline mpq_class Exact(const QORCldFloatFieldExtension& x)
{
    return Exact(x.GetNumerator()) / Exact(x.GetDenominator());
}

inline int Sgn(const mpq_class& x)
{
    return sgn(x) > 0 ? 1 : (sgn(x) < 0 ? -1 : 0);
}

// The components bit for bit, held outside any allocator of the library's.
inline std::vector<std::uint64_t> ComponentBits(const QORCldFloatRingExtension& x)
{
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < x.GetComponentCount(); ++i) bits.push_back(Bits(x.GetComponents()[i]));
    return bits;
}

// The range of set-bit exponents of a value's components: an upper bound
// of every component's highest bit and a lower bound of every lowest bit.
struct BitRange {
    bool zero = true;
    int low = 0;
    int high = 0;
};

// Precondition: every component finite.
inline BitRange RangeOf(const QORCldFloatRingExtension& x)
{
    BitRange range;
    for (int i = 0; i < x.GetComponentCount(); ++i) {
        const double c = x.GetComponents()[i];
        if (c == 0.0) continue;
        const int low = expansion::LowestBit(c), high = expansion::HighestBit(c);
        range.low = range.zero ? low : std::min(range.low, low);
        range.high = range.zero ? high : std::max(range.high, high);
        range.zero = false;
    }
    return range;
}

// The operators are exact on these ranges only while no intermediate
// overflows (products are split with a factor of about 2^27) and no product's
// roundoff underflows. Each helper clears safe when that is not certain.
inline BitRange SumRange(const BitRange& a, const BitRange& b, bool& safe)
{
    if (a.zero) return b;
    if (b.zero) return a;
    BitRange sum{false, std::min(a.low, b.low), std::max(a.high, b.high) + 1};
    if (sum.high > 960) safe = false;
    return sum;
}

// Every factor is split, a zero one's partner too: a component above about
// 2^996 overflows its splitting product even when the other factor is zero.
inline BitRange ProductRange(const BitRange& a, const BitRange& b, bool& safe)
{
    if ((!a.zero && a.high > 960) || (!b.zero && b.high > 960)) safe = false;
    if (a.zero || b.zero) return BitRange{};
    BitRange product{false, a.low + b.low, a.high + b.high + 1};
    if (product.high > 960 || product.low < -1074) safe = false;
    return product;
}

inline BitRange Union(const BitRange& a, const BitRange& b)
{
    if (a.zero) return b;
    if (b.zero) return a;
    return BitRange{false, std::min(a.low, b.low), std::max(a.high, b.high)};
}

// Ranges of the parts of a + b or a - b under either quotient rule (equal
// denominators, cross products); clears safe when either is unsure.
inline void SumRanges(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b,
                      bool& safe, BitRange& numerator, BitRange& denominator)
{
    const BitRange an = RangeOf(a.GetNumerator()), ad = RangeOf(a.GetDenominator());
    const BitRange bn = RangeOf(b.GetNumerator()), bd = RangeOf(b.GetDenominator());
    const BitRange crossNumerator =
        SumRange(ProductRange(an, bd, safe), ProductRange(bn, ad, safe), safe);
    numerator = Union(SumRange(an, bn, safe), crossNumerator);
    denominator = Union(ad, ProductRange(ad, bd, safe));
}

// Clears safe when the rescaling of a result with these parts may overflow
// or underflow a component.
inline void CheckNormalisation(const BitRange& numerator, const BitRange& denominator, bool& safe)
{
    if (numerator.zero) return;
    int exponent = numerator.high;
    if (!denominator.zero) exponent = std::max(exponent, denominator.high);
    if (exponent >= -120 && exponent <= 150) return;
    const int shift = std::min(1000, std::max(-1000, 150 - exponent));
    const BitRange factor{false, shift - 1, shift + 1};
    ProductRange(numerator, factor, safe);
    ProductRange(denominator, factor, safe);
}

} // namespace number_oracle

#endif
