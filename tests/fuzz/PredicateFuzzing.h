// The differential check shared by the four predicate targets: a case decoded
// from the input, often scaled to the edges of the range where the signs are
// promised exact or given an out-of-range coordinate, then the predicate's
// sign on it and on a permutation of its points against the exact sign.
#ifndef QORCLD_FUZZ_PREDICATE_FUZZING_H
#define QORCLD_FUZZ_PREDICATE_FUZZING_H

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "FuzzTarget.h"
#include "PredicateCases.h"

namespace fuzz {

using predicate_testing::Case;
using predicate_testing::Point;

// The exponents (ilogb) a nonzero coordinate may have for the sign to be
// exact. A predicate of degree d works on a grid of 2^(d (lowest - 52)) and
// below 2^(d (highest + 2)) in magnitude, give or take the few bits of a sum,
// so nothing it computes overflows, underflows or leaves the range of the
// splitting products.
struct ExactRange {
    int lowestExponent;
    int highestExponent;
};

template <std::size_t Dimension, std::size_t Count>
bool InExactRange(const Case<Dimension, Count>& points, ExactRange range)
{
    for (const Point<Dimension>& p : points)
        for (double x : p) {
            if (!std::isfinite(x)) return false;
            if (x == 0.0) continue;
            const int exponent = std::ilogb(x);
            if (exponent < range.lowestExponent || exponent > range.highestExponent) return false;
        }
    return true;
}

// Every coordinate any double.
template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count> AnyCase(Generator& g)
{
    Case<Dimension, Count> points;
    for (Point<Dimension>& p : points)
        for (double& x : p) x = AnyDouble(g);
    return points;
}

// Every coordinate times 2^k, which keeps every sign (the determinants are
// homogeneous), with k chosen to put the largest or the smallest nonzero
// coordinate a few exponents inside an edge of the range, or just outside it.
template <std::size_t Dimension, std::size_t Count>
void ScaleTowardAnEdge(Generator& g, Case<Dimension, Count>& points, ExactRange range)
{
    int highest = INT_MIN, lowest = INT_MAX;
    for (const Point<Dimension>& p : points)
        for (double x : p)
            if (x != 0.0 && std::isfinite(x)) {
                highest = std::max(highest, std::ilogb(x));
                lowest = std::min(lowest, std::ilogb(x));
            }
    if (highest == INT_MIN) return;
    const int inside = g.Integer(-2, 8);
    const int k = g.OneIn(2) ? range.highestExponent - inside - highest
                             : range.lowestExponent + inside - lowest;
    for (Point<Dimension>& p : points)
        for (double& x : p) x = std::ldexp(x, k);
}

// The points in a random order; inversions receives the number of pairs it
// exchanges, whose parity flips every determinant's sign.
template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count> Permuted(Generator& g, const Case<Dimension, Count>& points, int& inversions)
{
    std::array<std::size_t, Count> order;
    std::iota(order.begin(), order.end(), 0);
    g.Shuffle(order.begin(), order.end());
    Case<Dimension, Count> permuted;
    inversions = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        permuted[i] = points[order[i]];
        for (std::size_t j = i + 1; j < Count; ++j) inversions += order[i] > order[j];
    }
    return permuted;
}

inline std::string Text(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}
inline std::string Text(int x)
{
    return std::to_string(x);
}

// Reports what a call gave on a case and on its permutation, beside the
// exact signs of both.
template <std::size_t Dimension, std::size_t Count, typename Result>
[[noreturn]] void FailOnBoth(const char* name, const Case<Dimension, Count>& points, Result result,
                             int sign, const Case<Dimension, Count>& permuted,
                             Result permutedResult, int permutedSign)
{
    const auto gives = [](Result value, int exact) {
        return "gives " + Text(value) + ", exact sign " + std::to_string(exact);
    };
    Fail(std::string(name) + " of " + predicate_testing::Describe(points) + gives(result, sign)
         + "; of " + predicate_testing::Describe(permuted) + gives(permutedResult, permutedSign));
}

template <std::size_t Dimension, std::size_t Count, typename Predicate, typename ExactSign>
void CheckPredicate(const char* name, Generator& g, Case<Dimension, Count> points, ExactRange range,
                    Predicate predicate, ExactSign exactSign)
{
    switch (g.Index(8)) {
    case 0:
        ScaleTowardAnEdge(g, points, range);
        break;
    case 1:
        predicate_testing::Duplicate(g, points);
        break;
    case 2:
        points[g.Index(Count)][g.Index(Dimension)] = AnyDouble(g);
        break;
    default:
        break;
    }
    int inversions;
    const Case<Dimension, Count> permuted = Permuted(g, points, inversions);

    // Outside the range the results are unspecified: the calls must return,
    // without a sanitizer's report.
    const double result = predicate(points);
    const double permutedResult = predicate(permuted);
    if (!InExactRange(points, range)) return;

    const int sign = exactSign(points);
    const int permutedSign = inversions % 2 ? -sign : sign;
    if (predicate_testing::Sign(result) != sign
        || predicate_testing::Sign(permutedResult) != permutedSign) {
        FailOnBoth(name, points, result, sign, permuted, permutedResult, permutedSign);
    }
}

} // namespace fuzz

#endif
