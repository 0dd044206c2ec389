// The expansion primitives the predicates spend their time in, each checked
// against its output's capacity, and the exact stages' running sum; the
// kernel's members of the same names forward to these. Internal.
#ifndef QORCLD_EXPANSION_PRIMITIVES_H
#define QORCLD_EXPANSION_PRIMITIVES_H

#include <cassert>
#include <cstdint>
#include <utility>

#include "arithmetic/Binary64.h"
#include "kernel/ErrorFreeTransformations.h"

namespace qorcld {

// How a primitive leaves out zero roundoffs. ByBranch suits outputs whose
// roundoffs are mostly zeros or mostly not, as in the exact stages; ByIndex,
// which stores every roundoff and advances only past nonzero ones, suits the
// unpredictable mix of stage B on full significands, where a branch would be
// mispredicted about as often as not. Both write the same components.
enum class Skip { ByBranch, ByIndex };

// Appends x at next unless it is zero (-0.0 included), next moving past it.
// ByIndex stores x in any case, at next, which is below the end of the output
// whenever a component may still follow.
template <Skip S>
inline void AppendNonzero(double x, double*& next)
{
    if (S == Skip::ByIndex) {
        *next = x;
        next += x != 0.0;
    } else if (x != 0.0) {
        *next++ = x;
    }
}

// Where a primitive writes an expansion, and how many components fit there:
// an array's own length, or the room a caller with a bare pointer vouches
// for. A primitive writes at most a bound that follows from its input counts
// alone, whatever the values (NaN and infinities included); it asserts that
// the bound fits, so builds with assertions check every capacity against the
// worst case.
class Output
{
public:
    template <int N>
    Output(double (&components)[N]) : _First(components), _Capacity(N)
    {
    }
    Output(double* first, int capacity) : _First(first), _Capacity(capacity) {}

    double* First() const { return _First; }
    bool Holds(int count) const { return count <= _Capacity; }

private:
    double* _First;
    int _Capacity;
};

// The primitives as they run, on outputs already checked.
namespace detail {

// The merge rule as one unsigned comparison: e's component goes first exactly
// when MergeKeyF(f) > MergeKeyE(e). With m the magnitude bits, keys 2m for e
// and 2m + 1 for f when f is negative or zero take e's component on a larger
// magnitude of f, and on equal ones when f is negative or both are zeros;
// a NaN on either side takes e's, as no comparison with a NaN holds. The
// bits shifted left by one are 2m, which only for a NaN exceeds twice the
// bits of infinity; the merge loops so spend no masking on the magnitude.
constexpr std::uint64_t kTwiceInfinity = 0xFFE0000000000000u;

inline std::uint64_t MergeKeyE(std::uint64_t bits)
{
    const std::uint64_t twice = bits << 1;
    return twice > kTwiceInfinity ? 0 : twice;
}

inline std::uint64_t MergeKeyF(std::uint64_t bits)
{
    const std::uint64_t twice = bits << 1;
    const std::uint64_t low = (bits >> 63) | (twice == 0);
    return twice > kTwiceInfinity ? ~std::uint64_t(0) : twice | low;
}

template <Skip S>
int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h)
{
    // Only the input that gave a component loads its next one and its key. An
    // exhausted input is keyed ~0: no key of f exceeds it, and it exceeds every
    // key of e (at most kTwiceInfinity). So the rest of the other input follows
    // in order within the one counted loop, with no loop exit in between to
    // be mispredicted.
    constexpr std::uint64_t exhausted = ~std::uint64_t(0);
    const double* const eEnd = e + elen;
    const double* const fEnd = f + flen;
    std::uint64_t eKey = MergeKeyE(BitsOf(*e)), fKey = MergeKeyF(BitsOf(*f));
    const auto take = [&] {
        if (fKey > eKey) {
            const double g = *e++;
            eKey = e < eEnd ? MergeKeyE(BitsOf(*e)) : exhausted;
            return g;
        }
        const double g = *f++;
        fKey = f < fEnd ? MergeKeyF(BitsOf(*f)) : exhausted;
        return g;
    };
    double Q = take();
    double hh;
    double* next = h;
    int rest = elen + flen - 1;
    if (e < eEnd && f < fEnd) {
        // The second smallest component is at least as large as Q.
        FastTwoSum(take(), Q, Q, hh);
        AppendNonzero<S>(hh, next);
        --rest;
    }
    for (; rest > 0; --rest) {
        TwoSum(Q, take(), Q, hh);
        AppendNonzero<S>(hh, next);
    }
    if (Q != 0.0 || next == h) *next++ = Q;
    return static_cast<int>(next - h);
}

// The product h = e b of ScaleExpansionZeroElim, one component of e at a
// time: independent products can so run side by side, each its own chain of
// dependent sums, and the processor overlaps them.
template <Skip S>
class ScaleChain
{
public:
    // Leaves the members unset: the side-by-side forms assign every chain
    // before its use, and zeroing their arrays of chains first took a
    // measurable part of stage B.
    ScaleChain() = default;
    ScaleChain(double splitter, double b, double* h) : _Splitter(splitter), _B(b), _H(h), _HNext(h)
    {
        Split(splitter, b, _BHi, _BLo);
    }

    void First(double e0)
    {
        double hh;
        TwoProductPresplit(_Splitter, e0, _B, _BHi, _BLo, _Q, hh);
        AppendNonzero<S>(hh, _HNext);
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
        AppendNonzero<S>(hh, _HNext);
        FastTwoSum(product1, sum, _Q, hh);
        AppendNonzero<S>(hh, _HNext);
    }

    // The count of h.
    int Finish()
    {
        if (_Q != 0.0 || _HNext == _H) *_HNext++ = _Q;
        return static_cast<int>(_HNext - _H);
    }

private:
    double _Splitter, _B, _BHi, _BLo;
    double _Q;
    double* _H;
    double* _HNext;
};

template <Skip S>
int ScaleExpansionZeroElim(double splitter, int elen, const double* e, double b, double* h)
{
    ScaleChain<S> chain(splitter, b, h);
    chain.First(e[0]);
    for (int i = 1; i < elen; ++i) chain.Next(e[i]);
    return chain.Finish();
}

// ByIndex, the chains run side by side while all have components left, then
// one by one. ByBranch they run one after another: interleaved, their
// branches are predicted worse.
template <Skip S, int K>
void ScaleExpansionsZeroElim(double splitter, const int (&elen)[K], const double* const (&e)[K],
                             const double (&b)[K], double* const (&h)[K], int (&hlen)[K])
{
    if (S == Skip::ByBranch) {
        for (int k = 0; k < K; ++k)
            hlen[k] = ScaleExpansionZeroElim<S>(splitter, elen[k], e[k], b[k], h[k]);
        return;
    }
    ScaleChain<S> chains[K];
    int common = elen[0];
    for (int k = 0; k < K; ++k) {
        chains[k] = ScaleChain<S>(splitter, b[k], h[k]);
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

// ByIndex side by side, each component of e split once for all of them;
// ByBranch one after another.
template <Skip S, int K>
void ScaleExpansionZeroElimByEach(double splitter, int elen, const double* e, const double (&b)[K],
                                  double* const (&h)[K], int (&hlen)[K])
{
    if (S == Skip::ByBranch) {
        for (int k = 0; k < K; ++k)
            hlen[k] = ScaleExpansionZeroElim<S>(splitter, elen, e, b[k], h[k]);
        return;
    }
    ScaleChain<S> chains[K];
    for (int k = 0; k < K; ++k) {
        chains[k] = ScaleChain<S>(splitter, b[k], h[k]);
        chains[k].First(e[0]);
    }
    for (int i = 1; i < elen; ++i) {
        double ehi, elo;
        Split(splitter, e[i], ehi, elo);
        for (int k = 0; k < K; ++k) chains[k].Next(e[i], ehi, elo);
    }
    for (int k = 0; k < K; ++k) hlen[k] = chains[k].Finish();
}

// Once a nonzero component has been scaled, a zero component changes neither
// the running sum nor the output (its product and roundoff are zeros, so both
// sums are exact and their roundoffs zero), and zeros before it leave the
// running sum a zero that the first nonzero product replaces exactly. So a
// minor's zeros are left out when all its other components and the factor
// lie in [2^-400, 2^500] in magnitude, where no product overflows or
// underflows, and some component is not zero (a zero product's sign depends
// on every component).
template <Skip S, int K>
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
        ScaleExpansionsZeroElim<S>(splitter, elen, e, b, h, hlen);
        return;
    }
    // Nothing to leave out: the path compiled for four components each.
    int four[K];
    for (int k = 0; k < K; ++k) four[k] = 4;
    ScaleExpansionsZeroElim<S>(splitter, four, m, b, h, hlen);
}

} // namespace detail

// Each primitive below is forced inline: it checks the capacities and calls
// the one out-of-line form of its work above.

// h = e + f, zero components eliminated: at most elen + flen components.
// e and f must be strongly nonoverlapping; so is h.
template <Skip S = Skip::ByBranch>
QORCLD_FORCE_INLINE int FastExpansionSumZeroElim(int elen, const double* e, int flen,
                                                 const double* f, Output h)
{
    assert(elen >= 1 && flen >= 1 && h.Holds(elen + flen));
    return detail::FastExpansionSumZeroElim<S>(elen, e, flen, f, h.First());
}

// h = e b, zero components eliminated: at most 2 elen components. splitter
// is 2^27 + 1.
template <Skip S = Skip::ByBranch>
QORCLD_FORCE_INLINE int ScaleExpansionZeroElim(double splitter, int elen, const double* e, double b,
                                               Output h)
{
    assert(elen >= 1 && h.Holds(2 * elen));
    return detail::ScaleExpansionZeroElim<S>(splitter, elen, e, b, h.First());
}

// h[k] = e[k] b[k] for K expansions at once, each exactly as
// ScaleExpansionZeroElim computes it; the counts in hlen.
template <Skip S, int K>
QORCLD_FORCE_INLINE void ScaleExpansionsZeroElim(double splitter, const int (&elen)[K],
                                                 const double* const (&e)[K], const double (&b)[K],
                                                 const Output (&h)[K], int (&hlen)[K])
{
    double* outputs[K];
    for (int k = 0; k < K; ++k) {
        assert(elen[k] >= 1 && h[k].Holds(2 * elen[k]));
        outputs[k] = h[k].First();
    }
    detail::ScaleExpansionsZeroElim<S>(splitter, elen, e, b, outputs, hlen);
}

// h[k] = e b[k] for K factors of one expansion at once, each exactly as
// ScaleExpansionZeroElim computes it; the counts in hlen.
template <Skip S, int K>
QORCLD_FORCE_INLINE void ScaleExpansionZeroElimByEach(double splitter, int elen, const double* e,
                                                      const double (&b)[K], const Output (&h)[K],
                                                      int (&hlen)[K])
{
    double* outputs[K];
    for (int k = 0; k < K; ++k) {
        assert(elen >= 1 && h[k].Holds(2 * elen));
        outputs[k] = h[k].First();
    }
    detail::ScaleExpansionZeroElimByEach<S>(splitter, elen, e, b, outputs, hlen);
}

// h[k] = m[k] b[k] for four-component minors m[k] (TwoTwoDiff results, which
// may hold zeros anywhere), each exactly as ScaleExpansionZeroElim(4, m[k],
// b[k], h[k]) computes it, side by side as ScaleExpansionsZeroElim runs
// products; the counts in hlen.
template <Skip S, int K>
QORCLD_FORCE_INLINE void ScaleMinors(double splitter, const double* const (&m)[K],
                                     const double (&b)[K], const Output (&h)[K], int (&hlen)[K])
{
    double* outputs[K];
    for (int k = 0; k < K; ++k) {
        assert(h[k].Holds(8));
        outputs[k] = h[k].First();
    }
    detail::ScaleMinors<S>(splitter, m, b, outputs, hlen);
}

// The form for a stage whose expansions start from the minors m (TwoTwoDiff
// of two products). A minor's second component is zero when its products
// were exact, as for coordinates with few bits, whose later roundoffs are
// mostly zeros too: ByBranch. With full significands it is not zero, and the
// later roundoffs are zero or not unpredictably: ByIndex.
template <int K>
Skip SkipForMinors(const double* const (&m)[K])
{
    bool exactProducts = false;
    for (int k = 0; k < K; ++k) exactProducts |= m[k][1] == 0.0;
    return exactProducts ? Skip::ByBranch : Skip::ByIndex;
}

// A running sum kept in two arrays of N components that alternate as source
// and destination. finnow holds the current sum of finlength components.
template <int N>
struct RunningSum {
    double fin1[N];
    double fin2[N];
    double* finnow = fin1;
    double* finother = fin2;
    int finlength = 0;

    RunningSum() = default;
    RunningSum(const RunningSum&) = delete;
    RunningSum& operator=(const RunningSum&) = delete;

    // finnow += x.
    void Add(int xlength, const double* x)
    {
        finlength = FastExpansionSumZeroElim(finlength, finnow, xlength, x, Output(finother, N));
        std::swap(finnow, finother);
    }

    // finnow += e b, the product formed in product. The exact stages call it
    // for a term with a tail among its factors only when that tail is not
    // zero (if (tail != 0.0)): the term is then exactly zero, and left out.
    template <int M>
    void AddScaled(double splitter, int elen, const double* e, double b, double (&product)[M])
    {
        Add(ScaleExpansionZeroElim(splitter, elen, e, b, product), product);
    }

    // The component of largest magnitude: the sign of the sum, 0.0 only for zero.
    double Top() const { return finnow[finlength - 1]; }
};

} // namespace qorcld

#endif
