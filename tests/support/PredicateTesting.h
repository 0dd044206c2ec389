// Shared by the tests of the four-point predicates: run-time copies of the
// coordinates, random generators of inputs on and next to degenerate
// configurations, and the check of every permutation against the exact sign.
#ifndef QORCLD_TEST_PREDICATE_TESTING_H
#define QORCLD_TEST_PREDICATE_TESTING_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "BitPatterns.h"

namespace predicate_testing {

template <std::size_t Dimension>
using Point = std::array<double, Dimension>;

template <std::size_t Dimension, std::size_t Count>
using Case = std::array<Point<Dimension>, Count>;

inline int Sign(double x) { return (x > 0) - (x < 0); }

// The coordinates of points, read back through volatile so that no call on
// them can be folded at compile time.
template <std::size_t Dimension, std::size_t Count>
std::array<double, Dimension * Count> RunTimeCopy(const Case<Dimension, Count>& points)
{
    std::array<double, Dimension * Count> coordinates;
    for (std::size_t i = 0; i < Count; ++i)
        for (std::size_t k = 0; k < Dimension; ++k) {
            volatile double x = points[i][k];
            coordinates[i * Dimension + k] = x;
        }
    return coordinates;
}

template <std::size_t Dimension, std::size_t Count>
std::string Describe(const Case<Dimension, Count>& points)
{
    std::ostringstream text;
    text << std::hexfloat;
    for (const Point<Dimension>& p : points) {
        text << "(";
        for (std::size_t k = 0; k < Dimension; ++k) text << (k ? ", " : "") << p[k];
        text << ") ";
    }
    return text.str();
}

class Generator
{
public:
    explicit Generator(unsigned seed) : _Random(seed) {}

    double Uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(_Random);
    }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_Random); }
    bool OneIn(int n) { return Integer(0, n - 1) == 0; }
    double PowerOfTwo(int low, int high) { return std::ldexp(1.0, Integer(low, high)); }

    // x moved by up to `ulps` units in the last place either way. Zero stays:
    // its neighbours are subnormal, whose products underflow, and the
    // predicates' guarantee excludes underflow.
    double Nudge(double x, int ulps)
    {
        if (x == 0.0) return x;
        for (int k = Integer(-ulps, ulps); k != 0; k += (k < 0 ? 1 : -1))
            x = std::nextafter(x, k < 0 ? -INFINITY : INFINITY);
        return x;
    }

    // A large offset 2^40 or so, or none: added to every point of a
    // degenerate configuration it makes the coordinates round.
    double Offset()
    {
        if (OneIn(2)) return 0.0;
        return (OneIn(2) ? 1 : -1) * std::ldexp(Uniform(1, 2), Integer(30, 50));
    }

    std::mt19937_64& Engine() { return _Random; }

private:
    std::mt19937_64 _Random;
};

// Every coordinate moved by up to `ulps` ulps, most often none.
template <std::size_t Dimension, std::size_t Count>
void NudgeAll(Generator& g, Case<Dimension, Count>& points, int ulps)
{
    for (Point<Dimension>& p : points)
        for (double& x : p) x = g.Nudge(x, ulps);
}

// The configuration translated so that its point `anchor` lands on a tiny
// dyadic offset from the origin: every coordinate of the other points then
// carries bits far below that offset, so their differences to the anchor
// round, while the rounded points stay next to the degenerate position.
template <std::size_t Dimension, std::size_t Count>
void AnchorNearOrigin(Generator& g, Case<Dimension, Count>& points, std::size_t anchor)
{
    Point<Dimension> shift = points[anchor];
    for (std::size_t k = 0; k < Dimension; ++k)
        shift[k] -= g.OneIn(3) ? 0.0 : g.Integer(-1000, 1000) * g.PowerOfTwo(-140, -60);
    for (Point<Dimension>& p : points)
        for (std::size_t k = 0; k < Dimension; ++k) p[k] -= shift[k];
}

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

// The predicate's sign on every ordering of the points against the exact
// sign: exchanging two points negates each determinant tested here, so the
// exact sign of one ordering gives all the others.
template <std::size_t Dimension, std::size_t Count, typename Predicate, typename ExactSign>
void CheckEveryOrdering(const Case<Dimension, Count>& points, Predicate predicate,
                        ExactSign exactSign, DifferentialResult& result)
{
    std::array<int, Count> order;
    for (std::size_t i = 0; i < Count; ++i) order[i] = static_cast<int>(i);
    const int sign = exactSign(points);
    do {
        int inversions = 0;
        for (std::size_t i = 0; i < Count; ++i)
            for (std::size_t j = i + 1; j < Count; ++j) inversions += order[i] > order[j];
        Case<Dimension, Count> permuted;
        for (std::size_t i = 0; i < Count; ++i) permuted[i] = points[order[i]];
        const int expected = inversions % 2 ? -sign : sign;
        const int actual = Sign(predicate(permuted));
        ++result.cases;
        if (actual != expected && ++result.disagreements <= 5)
            ADD_FAILURE() << Describe(permuted) << ": sign " << actual << ", exact " << expected;
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace predicate_testing

#endif
