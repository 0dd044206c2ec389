// The two expansion primitives the predicates spend their time in, and ways to
// run several products side by side, in a header so that the predicates'
// calls can be inlined. QORCldExactKernel's members of the same names run
// this same code.
#ifndef QORCLD_EXPANSION_PRIMITIVES_H
#define QORCLD_EXPANSION_PRIMITIVES_H

#include <cstdint>
#include <cstring>

#include "kernel/ErrorFreeTransformations.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// Appends x to h unless it is zero (-0.0 included). Free of branches: x is
// stored in any case, at the next free index, which is below the capacity
// of h whenever a component may still follow.
inline void AppendNonzero(double x, double* h, int& hindex)
{
    h[hindex] = x;
    hindex += x != 0.0;
}

inline std::uint64_t BitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof x);
    return bits;
}

inline double DoubleOf(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The merge rule as one unsigned comparison: e's component goes first exactly
// when MergeKeyF(f) > MergeKeyE(e). With m the magnitude bits, keys 2m for e
// and 2m + 1 for f when f is negative or zero take e's component on a larger
// magnitude of f, and on equal ones when f is negative or both are zeros;
// a NaN on either side takes e's, as no comparison with a NaN holds.
constexpr std::uint64_t kMagnitude = ~(std::uint64_t(1) << 63);
constexpr std::uint64_t kInfinity = 0x7FF0000000000000u;

inline std::uint64_t MergeKeyE(std::uint64_t bits)
{
    const std::uint64_t magnitude = bits & kMagnitude;
    return magnitude > kInfinity ? 0 : magnitude << 1;
}

inline std::uint64_t MergeKeyF(std::uint64_t bits)
{
    const std::uint64_t magnitude = bits & kMagnitude;
    const std::uint64_t low = (bits >> 63) | (magnitude == 0);
    return magnitude > kInfinity ? ~std::uint64_t(0) : magnitude << 1 | low;
}

// h = e + f, zero components eliminated: see QORCldExactKernel.
inline int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f,
                                    double* h)
{
    // Only the input that gave a component loads its next one and its key.
    int ei = 0, fi = 0;
    double eNow = e[0], fNow = f[0];
    std::uint64_t eKey = MergeKeyE(BitsOf(eNow)), fKey = MergeKeyF(BitsOf(fNow));
    const auto take = [&] {
        if (fKey > eKey) {
            const double g = eNow;
            if (++ei < elen) {
                eNow = e[ei];
                eKey = MergeKeyE(BitsOf(eNow));
            }
            return g;
        }
        const double g = fNow;
        if (++fi < flen) {
            fNow = f[fi];
            fKey = MergeKeyF(BitsOf(fNow));
        }
        return g;
    };
    double Q = take();
    double hh;
    int hindex = 0;
    if (ei < elen && fi < flen) {
        // The second smallest component is at least as large as Q.
        FastTwoSum(take(), Q, Q, hh);
        AppendNonzero(hh, h, hindex);
        while (ei < elen && fi < flen) {
            TwoSum(Q, take(), Q, hh);
            AppendNonzero(hh, h, hindex);
        }
    }
    for (; ei < elen; ++ei) {
        TwoSum(Q, e[ei], Q, hh);
        AppendNonzero(hh, h, hindex);
    }
    for (; fi < flen; ++fi) {
        TwoSum(Q, f[fi], Q, hh);
        AppendNonzero(hh, h, hindex);
    }
    if (Q != 0.0 || hindex == 0) h[hindex++] = Q;
    return hindex;
}

// The product h = e b of ScaleExpansionZeroElim, one component of e at a
// time: independent products can so run side by side, each its own chain of
// dependent sums, and the processor overlaps them.
class ScaleChain
{
public:
    ScaleChain() = default;
    ScaleChain(double splitter, double b, double* h) : _Splitter(splitter), _B(b), _H(h)
    {
        Split(splitter, b, _BHi, _BLo);
    }

    void First(double e0)
    {
        double hh;
        TwoProductPresplit(_Splitter, e0, _B, _BHi, _BLo, _Q, hh);
        AppendNonzero(hh, _H, _HIndex);
    }

    void Next(double e)
    {
        double ehi, elo;
        Split(_Splitter, e, ehi, elo);
        Next(e, ehi, elo);
    }

    // (ehi, elo) must be Split(e).
    void Next(double e, double ehi, double elo)
    {
        double product1, product0, sum, hh;
        TwoProductPresplitBoth(e, ehi, elo, _B, _BHi, _BLo, product1, product0);
        TwoSum(_Q, product0, sum, hh);
        AppendNonzero(hh, _H, _HIndex);
        FastTwoSum(product1, sum, _Q, hh);
        AppendNonzero(hh, _H, _HIndex);
    }

    // The count of h.
    int Finish()
    {
        if (_Q != 0.0 || _HIndex == 0) _H[_HIndex++] = _Q;
        return _HIndex;
    }

private:
    double _Splitter = 0.0, _B = 0.0, _BHi = 0.0, _BLo = 0.0;
    double _Q = 0.0;
    double* _H = nullptr;
    int _HIndex = 0;
};

// h = e b, zero components eliminated: see QORCldExactKernel.
inline int ScaleExpansionZeroElim(double splitter, int elen, const double* e, double b,
                                  double* h)
{
    ScaleChain chain(splitter, b, h);
    chain.First(e[0]);
    for (int i = 1; i < elen; ++i) chain.Next(e[i]);
    return chain.Finish();
}

// h[k] = e[k] b[k] for K expansions at once, each exactly as
// ScaleExpansionZeroElim computes it: the chains run side by side while all
// have components left, then one by one. Returns the counts in hlen.
template <int K>
void ScaleExpansionsZeroElim(double splitter, const int (&elen)[K], const double* const (&e)[K],
                             const double (&b)[K], double* const (&h)[K], int (&hlen)[K])
{
    ScaleChain chains[K];
    int common = elen[0];
    for (int k = 0; k < K; ++k) {
        chains[k] = ScaleChain(splitter, b[k], h[k]);
        chains[k].First(e[k][0]);
        common = elen[k] < common ? elen[k] : common;
    }
    for (int i = 1; i < common; ++i)
        for (int k = 0; k < K; ++k) chains[k].Next(e[k][i]);
    for (int k = 0; k < K; ++k) {
        for (int i = common; i < elen[k]; ++i) chains[k].Next(e[k][i]);
        hlen[k] = chains[k].Finish();
    }
}

// h[k] = e b[k] for K factors of one expansion at once, each exactly as
// ScaleExpansionZeroElim computes it, side by side, each component of e split
// once for all of them.
template <int K>
void ScaleExpansionZeroElimByEach(double splitter, int elen, const double* e,
                                  const double (&b)[K], double* const (&h)[K], int (&hlen)[K])
{
    ScaleChain chains[K];
    for (int k = 0; k < K; ++k) {
        chains[k] = ScaleChain(splitter, b[k], h[k]);
        chains[k].First(e[0]);
    }
    for (int i = 1; i < elen; ++i) {
        double ehi, elo;
        Split(splitter, e[i], ehi, elo);
        for (int k = 0; k < K; ++k) chains[k].Next(e[i], ehi, elo);
    }
    for (int k = 0; k < K; ++k) hlen[k] = chains[k].Finish();
}

// h[k] = m[k] b[k] for four-component minors m[k] (TwoTwoDiff results, which
// may hold zeros anywhere), each exactly as ScaleExpansionZeroElim(4, m[k],
// b[k], h[k]) computes it, side by side. Once a nonzero component has been
// scaled, a zero component changes neither the running sum nor the output
// (its product and roundoff are zeros, so both sums are exact and their
// roundoffs zero), and zeros before it leave the running sum a zero that the
// first nonzero product replaces exactly. So a minor's zeros are left out
// when all its other components and the factor lie in [2^-400, 2^500] in
// magnitude, where no product overflows or underflows, and some component
// is not zero (a zero product's sign depends on every component).
template <int K>
void ScaleMinors(double splitter, const double* const (&m)[K], const double (&b)[K],
                 double* const (&h)[K], int (&hlen)[K])
{
    const auto inRange = [](double x) {
        const double magnitude = Absolute(x);
        return magnitude >= 0x1p-400 && magnitude <= 0x1p500;
    };
    double nonzero[K][4];
    const double* e[K];
    int elen[K];
    bool anyCompact = false;
    for (int k = 0; k < K; ++k) {
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            nonzero[k][count] = m[k][i];
            count += m[k][i] != 0.0;
        }
        bool compact = count > 0 && count < 4 && inRange(b[k]);
        for (int i = 0; compact && i < 4; ++i) compact = m[k][i] == 0.0 || inRange(m[k][i]);
        e[k] = compact ? nonzero[k] : m[k];
        elen[k] = compact ? count : 4;
        anyCompact |= compact;
    }
    if (anyCompact) {
        ScaleExpansionsZeroElim(splitter, elen, e, b, h, hlen);
        return;
    }
    // Minors without zeros (the rule for coordinates with full significands)
    // take the path compiled for four components each.
    int four[K];
    for (int k = 0; k < K; ++k) four[k] = 4;
    ScaleExpansionsZeroElim(splitter, four, m, b, h, hlen);
}

} // namespace qorcld

#endif
