// Sums and scalings of expansions into fixed-capacity arrays, with a debug
// check that the result always fits, and the alternating buffers of a running
// sum. Internal to the predicates.
#ifndef QORCLD_EXPANSION_CAPACITY_H
#define QORCLD_EXPANSION_CAPACITY_H

#include <cassert>
#include <utility>

#include "kernel/ExpansionPrimitives.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// h = e + f. A sum has at most elen + flen components, whatever the values
// (NaN and infinities included), so the check holds for every input once the
// capacities cover the worst case.
template <Skip S = Skip::ByBranch, int N>
int Sum(int elen, const double* e, int flen, const double* f, double (&h)[N])
{
    assert(elen >= 1 && flen >= 1 && elen + flen <= N);
    return FastExpansionSumZeroElim<S>(elen, e, flen, f, h);
}

// h = e * b, at most 2 elen components.
template <int N>
int Scale(const QORCldExactKernel& kernel, int elen, const double* e, double b, double (&h)[N])
{
    assert(elen >= 1 && 2 * elen <= N);
    return ScaleExpansionZeroElim<Skip::ByBranch>(kernel._Splitter, elen, e, b, h);
}

// h[k] = e[k] * b[k] for k < K, each as Scale, computed side by side.
template <Skip S, int K, int N>
void ScaleEach(const QORCldExactKernel& kernel, const int (&elen)[K], const double* const (&e)[K],
               const double (&b)[K], double (&h)[K][N], int (&hlen)[K])
{
    double* outputs[K];
    for (int k = 0; k < K; ++k) {
        assert(elen[k] >= 1 && 2 * elen[k] <= N);
        outputs[k] = h[k];
    }
    ScaleExpansionsZeroElim<S>(kernel._Splitter, elen, e, b, outputs, hlen);
}

// h[k] = e * b[k] for k < K, each as Scale, computed side by side.
template <Skip S, int K, int N>
void ScaleByEach(const QORCldExactKernel& kernel, int elen, const double* e, const double (&b)[K],
                 double (&h)[K][N], int (&hlen)[K])
{
    assert(elen >= 1 && 2 * elen <= N);
    double* outputs[K];
    for (int k = 0; k < K; ++k) outputs[k] = h[k];
    ScaleExpansionZeroElimByEach<S>(kernel._Splitter, elen, e, b, outputs, hlen);
}

// h[k] = minor[k] * b[k] for k < K and four-component minors, each as Scale,
// computed side by side.
template <Skip S, int K>
void ScaleMinorEach(const QORCldExactKernel& kernel, const double* const (&minor)[K],
                    const double (&b)[K], double (&h)[K][8], int (&hlen)[K])
{
    double* outputs[K];
    for (int k = 0; k < K; ++k) outputs[k] = h[k];
    ScaleMinors<S>(kernel._Splitter, minor, b, outputs, hlen);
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
        assert(finlength >= 1 && xlength >= 1 && finlength + xlength <= N);
        finlength =
            FastExpansionSumZeroElim<Skip::ByBranch>(finlength, finnow, xlength, x, finother);
        std::swap(finnow, finother);
    }

    // The component of largest magnitude: the sign of the sum, 0.0 only for zero.
    double Top() const { return finnow[finlength - 1]; }
};

} // namespace qorcld

#endif
