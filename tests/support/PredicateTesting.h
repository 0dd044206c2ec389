// Shared by the tests of the four-point predicates: the cases of
// PredicateCases.h, calls on coordinates outside the range where signs are
// exact, and the check of every permutation against the exact sign.
#ifndef QORCLD_TEST_PREDICATE_TESTING_H
#define QORCLD_TEST_PREDICATE_TESTING_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "BitPatterns.h"
#include "PredicateCases.h"

namespace predicate_testing {

// Coordinates outside the range where the signs are exact: infinities, NaN,
// and magnitudes whose products overflow or underflow.
inline const double kOutOfRangeCoordinates[] = {INFINITY, -INFINITY, NAN,
                                                0x1p1000, -0x1p1000, 0x1p-1070};

// The predicate on base with each out-of-range value in each coordinate in
// turn, on every point equal to (v, ..., v), and on base with its first point
// (v, ..., v). The results are unspecified; each call must return.
template <std::size_t Dimension, std::size_t Count, typename Predicate>
void CallWithOutOfRangeCoordinates(const Case<Dimension, Count>& base, Predicate predicate)
{
    for (double value : kOutOfRangeCoordinates) {
        for (std::size_t slot = 0; slot < Dimension * Count; ++slot) {
            Case<Dimension, Count> points = base;
            points[slot / Dimension][slot % Dimension] = value;
            (void)predicate(points);
        }
        Point<Dimension> special;
        special.fill(value);
        Case<Dimension, Count> points;
        points.fill(special);
        (void)predicate(points);
        points = base;
        points[0] = special;
        (void)predicate(points);
    }
}

struct DifferentialResult {
    long cases = 0;
    long disagreements = 0;

    void Report(const char* name) const
    {
        std::printf("%s: %ld cases, %ld sign disagreements\n", name, cases, disagreements);
    }
};

// visit(permuted, expected) on every ordering of the points, expected the
// exact sign of that ordering: exchanging two points negates each
// determinant tested here, so the exact sign of one ordering gives all the
// others.
template <std::size_t Dimension, std::size_t Count, typename Visit>
void ForEveryOrdering(const Case<Dimension, Count>& points, int sign, Visit visit)
{
    std::array<int, Count> order;
    for (std::size_t i = 0; i < Count; ++i) order[i] = static_cast<int>(i);
    do {
        int inversions = 0;
        for (std::size_t i = 0; i < Count; ++i)
            for (std::size_t j = i + 1; j < Count; ++j) inversions += order[i] > order[j];
        Case<Dimension, Count> permuted;
        for (std::size_t i = 0; i < Count; ++i) permuted[i] = points[order[i]];
        visit(permuted, inversions % 2 ? -sign : sign);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The predicate's sign on every ordering of the points against the exact sign.
template <std::size_t Dimension, std::size_t Count, typename Predicate, typename ExactSign>
void CheckEveryOrdering(const Case<Dimension, Count>& points, Predicate predicate,
                        ExactSign exactSign, DifferentialResult& result)
{
    ForEveryOrdering(points, exactSign(points),
                     [&](const Case<Dimension, Count>& permuted, int expected) {
                         const int actual = Sign(predicate(permuted));
                         ++result.cases;
                         if (actual != expected && ++result.disagreements <= 5)
                             ADD_FAILURE() << Describe(permuted) << ": sign " << actual
                                           << ", exact " << expected;
                     });
}

} // namespace predicate_testing

#endif
