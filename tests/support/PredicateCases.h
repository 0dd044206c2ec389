// Inputs of the four predicates on and next to their degenerate
// configurations, drawn from a Generator: a seeded engine in the differential
// and stress tests, the fuzzer's bytes in the fuzz targets. Also run-time
// copies and descriptions of the points. Free of any test framework.
#ifndef QORCLD_TEST_PREDICATE_CASES_H
#define QORCLD_TEST_PREDICATE_CASES_H

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LatticePoints.h"

namespace predicate_testing {

template <std::size_t Dimension>
using Point = std::array<double, Dimension>;

template <std::size_t Dimension, std::size_t Count>
using Case = std::array<Point<Dimension>, Count>;

inline int Sign(double x)
{
    return (x > 0) - (x < 0);
}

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

// Random choices from a seeded engine, or from a fuzzer's bytes taken in
// turn (as few as each choice needs; zeros once they run out, so that every
// input decodes).
class Generator
{
public:
    explicit Generator(std::uint64_t seed) : _Random(seed) {}
    Generator(const std::uint8_t* data, std::size_t size) : _Bytes(data), _ByteCount(size) {}

    double Uniform(double low, double high)
    {
        if (!_Bytes) return std::uniform_real_distribution<double>(low, high)(_Random);
        const double x = low + (high - low) * std::ldexp(static_cast<double>(Take(7) >> 3), -53);
        return x < high ? x : low;
    }
    int Integer(int low, int high)
    {
        if (!_Bytes) return std::uniform_int_distribution<int>(low, high)(_Random);
        return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low) + 1));
    }
    // 0 to n - 1.
    std::size_t Index(std::size_t n)
    {
        if (!_Bytes) return std::uniform_int_distribution<std::size_t>(0, n - 1)(_Random);
        return static_cast<std::size_t>(Below(n));
    }
    std::uint64_t Integer64(std::uint64_t low, std::uint64_t high)
    {
        if (!_Bytes) return std::uniform_int_distribution<std::uint64_t>(low, high)(_Random);
        return low + Below(high - low + 1);
    }
    std::uint64_t Bits() { return _Bytes ? Take(8) : _Random(); }
    template <typename Iterator>
    void Shuffle(Iterator first, Iterator last)
    {
        if (!_Bytes) return std::shuffle(first, last, _Random);
        for (auto n = last - first; n > 1; --n) std::swap(first[n - 1], first[Index(n)]);
    }

    // The seeded engine, for the standard algorithms. Precondition: a
    // Generator made from a seed (Shuffle draws from either kind).
    std::mt19937_64& Engine() { return _Random; }

    // Whether a fuzzer's bytes have all been taken; never for an engine.
    bool Exhausted() const { return _Bytes && _Next >= _ByteCount; }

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

private:
    // The next `count` bytes (at most 8), little end first.
    std::uint64_t Take(int count)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < count && _Next < _ByteCount; ++i)
            value |= static_cast<std::uint64_t>(_Bytes[_Next++]) << (8 * i);
        return value;
    }
    // 0 to n - 1 from the fewest bytes that cover n (n = 0 stands for 2^64).
    std::uint64_t Below(std::uint64_t n)
    {
        int count = 1;
        while (count < 8 && (n == 0 || (n - 1) >> (8 * count) != 0)) ++count;
        const std::uint64_t value = Take(count);
        return n == 0 ? value : value % n;
    }

    std::mt19937_64 _Random;
    const std::uint8_t* _Bytes = nullptr;
    std::size_t _ByteCount = 0;
    std::size_t _Next = 0;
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

// Every coordinate uniform in [-1, 1): almost never degenerate.
template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count> RandomCase(Generator& g)
{
    Case<Dimension, Count> points;
    for (Point<Dimension>& p : points)
        for (double& x : p) x = g.Uniform(-1, 1);
    return points;
}

// One point copied onto another (possibly itself).
template <std::size_t Dimension, std::size_t Count>
void Duplicate(Generator& g, Case<Dimension, Count>& points)
{
    const int count = static_cast<int>(Count) - 1;
    points[g.Integer(0, count)] = points[g.Integer(0, count)];
}

// Some zero coordinates of the first three points replaced by small
// multiples of r 2^-130 to r 2^-50, so that only the differences of those
// coordinates round, then every coordinate scaled by a power of two.
template <std::size_t Dimension>
void TinyTailsThenScale(Generator& g, Case<Dimension, 4>& points, double r)
{
    const double unit = r * g.PowerOfTwo(-130, -50);
    for (int i = 0; i < 3; ++i)
        for (double& x : points[i])
            if (x == 0.0 && g.OneIn(2)) x = g.Integer(-7, 7) * unit;
    const double scale = g.PowerOfTwo(-20, 20);
    for (Point<Dimension>& point : points)
        for (double& x : point) x *= scale;
}

// ---------------------------------------------------------------------------
// Orient2D: points on or next to a line.

using Triangle = Case<2, 3>;

// Points on a line through a dyadic base point with a dyadic direction:
// exactly collinear unless the shift rounds them, then moved by a few ulps.
inline Triangle CollinearCase(Generator& g)
{
    const double scale = std::ldexp(1.0, g.Integer(-30, 10));
    const double dx = g.Integer(-1000, 1000) * scale, dy = g.Integer(-1000, 1000) * scale;
    const double baseX = g.Offset() + g.Integer(-(1 << 20), 1 << 20) * scale;
    const double baseY = g.Offset() + g.Integer(-(1 << 20), 1 << 20) * scale;
    Triangle points;
    for (Point<2>& p : points) {
        const int t = g.Integer(-64, 64);
        p = {baseX + t * dx, baseY + t * dy};
    }
    NudgeAll(g, points, g.Integer(0, 3));
    return points;
}

// Points near a line through random real points: rounding leaves them a few
// ulps off it, in the direction the rounding chose.
inline Triangle NearLineCase(Generator& g)
{
    const double offsetX = g.Offset(), offsetY = g.Offset();
    const double ax = offsetX + g.Uniform(-1, 1), ay = offsetY + g.Uniform(-1, 1);
    const double ux = g.Uniform(-1, 1), uy = g.Uniform(-1, 1);
    Triangle points;
    for (Point<2>& p : points) {
        const double t = g.Uniform(-4, 4);
        p = {ax + t * ux, ay + t * uy};
    }
    return points;
}

// Small integer points a, b = a + t (l, m) against c = 2^k (l, m), far away:
// every difference rounds, the rounded products cancel exactly, and the sign
// of the small determinant t (ax m - ay l) rests on the products of the
// tails alone.
inline Triangle SecondOrderCase(Generator& g)
{
    int l = 0, m = 0;
    while (l == 0 && m == 0) {
        l = g.Integer(-3, 3);
        m = g.Integer(-3, 3);
    }
    const double far = std::ldexp(1.0, g.Integer(58, 72));
    const double scale = std::ldexp(1.0, g.Integer(-20, 20));
    const double ax = g.Integer(-1000, 1000), ay = g.Integer(-1000, 1000);
    const int t = g.Integer(-8, 8);
    Triangle points{Point<2>{ax, ay}, Point<2>{ax + t * l + g.Integer(-1, 1), ay + t * m},
                    Point<2>{far * l, far * m}};
    for (Point<2>& p : points)
        for (double& x : p) x *= scale;
    return points;
}

// ---------------------------------------------------------------------------
// Orient3D: points on or next to a plane.

// Integer combinations of two dyadic directions from a dyadic base point:
// exactly coplanar, then shifted by large offsets (the coordinates round),
// or anchored next to the origin (the differences round), and moved by a
// few ulps.
inline Case<3, 4> CoplanarCase(Generator& g)
{
    const double scale = g.PowerOfTwo(-30, 10);
    Point<3> base, u, v;
    for (int k = 0; k < 3; ++k) {
        base[k] = g.Integer(-(1 << 20), 1 << 20) * scale;
        u[k] = g.Integer(-1000, 1000) * scale;
        v[k] = g.Integer(-1000, 1000) * scale;
    }
    Case<3, 4> points;
    for (Point<3>& p : points) {
        const int s = g.Integer(-64, 64), t = g.Integer(-64, 64);
        for (int k = 0; k < 3; ++k) p[k] = base[k] + s * u[k] + t * v[k];
    }
    if (g.OneIn(3)) {
        AnchorNearOrigin(g, points, g.Integer(0, 3));
    } else {
        const Point<3> offset{g.Offset(), g.Offset(), g.Offset()};
        for (Point<3>& p : points)
            for (int k = 0; k < 3; ++k) p[k] += offset[k];
    }
    if (g.OneIn(2)) NudgeAll(g, points, g.Integer(1, 3));
    return points;
}

// The plane x + y + z = r through (r, 0, 0), (0, r, 0), (0, 0, r) and a
// fourth integer point, with some of the zero coordinates replaced by tiny
// values: only the differences of those coordinates round, so that the
// adaptive stages run with some of the tails zero.
inline Case<3, 4> AxisPlaneCase(Generator& g)
{
    const double r = g.Integer(1, 1 << 20);
    const double p = g.Integer(1, 1 << 20), q = g.Integer(1, 1 << 20);
    Case<3, 4> points{Point<3>{r, 0, 0}, Point<3>{0, r, 0}, Point<3>{0, 0, r},
                      Point<3>{p, q, r - p - q}};
    TinyTailsThenScale(g, points, r);
    return points;
}

// Points near a plane through random real points: rounding leaves them a few
// ulps off it.
inline Case<3, 4> NearPlaneCase(Generator& g)
{
    Point<3> base, u, v;
    for (int k = 0; k < 3; ++k) {
        base[k] = g.Offset() + g.Uniform(-1, 1);
        u[k] = g.Uniform(-1, 1);
        v[k] = g.Uniform(-1, 1);
    }
    Case<3, 4> points;
    for (Point<3>& p : points) {
        const double s = g.Uniform(-4, 4), t = g.Uniform(-4, 4);
        for (int k = 0; k < 3; ++k) p[k] = base[k] + s * u[k] + t * v[k];
    }
    return points;
}

// ---------------------------------------------------------------------------
// InCircle: points on or next to a circle.

// Radius of the lattice circle: 5525 = 5^2 13 17 has many representations
// as a sum of two squares.
constexpr double kLatticeCircleRadius = 5525;

// The integer points of the circle x^2 + y^2 = 5525^2: every Pythagorean
// triple with that hypotenuse, in every octant.
inline const std::vector<Point<2>>& LatticeCircle()
{
    static const std::vector<Point<2>> points = [] {
        const auto r = static_cast<long long>(kLatticeCircleRadius);
        std::vector<Point<2>> found;
        for (const lattice::Point2& q : lattice::Circle(r * r))
            found.push_back({double(q[0]), double(q[1])});
        return found;
    }();
    return points;
}

inline const Point<2>& AnyLatticeCirclePoint(Generator& g)
{
    const std::vector<Point<2>>& circle = LatticeCircle();
    return circle[g.Integer(0, static_cast<int>(circle.size()) - 1)];
}

// Four lattice points of the circle, scaled by a power of two about a dyadic
// centre: exactly cocircular, then shifted by large offsets (the coordinates
// round), or anchored next to the origin (the differences round), and moved
// by a few ulps.
inline Case<2, 4> CocircularCase(Generator& g)
{
    const double scale = g.PowerOfTwo(-40, 20);
    const Point<2> centre{g.Integer(-(1 << 20), 1 << 20) * scale,
                          g.Integer(-(1 << 20), 1 << 20) * scale};
    Case<2, 4> points;
    for (Point<2>& p : points) {
        const Point<2>& q = AnyLatticeCirclePoint(g);
        p = {centre[0] + q[0] * scale, centre[1] + q[1] * scale};
    }
    if (g.OneIn(3)) {
        AnchorNearOrigin(g, points, g.Integer(0, 3));
    } else {
        const double ox = g.Offset(), oy = g.Offset();
        for (Point<2>& p : points) p = {p[0] + ox, p[1] + oy};
    }
    if (g.OneIn(2)) NudgeAll(g, points, g.Integer(1, 3));
    return points;
}

// Three of the axis points (r, 0), (0, r), (-r, 0), (0, -r) and a lattice
// point d, with some of the zero coordinates replaced by tiny values: only
// the differences of those coordinates round, so that the adaptive stages
// run with only some tails non-zero, in every role once the points are
// permuted.
inline Case<2, 4> SparseTailCase(Generator& g)
{
    const double r = kLatticeCircleRadius;
    Point<2> d{0, 0};
    for (int tries = 0; d[0] == 0 || d[1] == 0; ++tries)
        d = tries < 64 ? AnyLatticeCirclePoint(g) : Point<2>{4420, 3315};
    const Point<2> axes[4] = {Point<2>{r, 0}, Point<2>{0, r}, Point<2>{-r, 0}, Point<2>{0, -r}};
    const int skipped = g.Integer(0, 3);
    Case<2, 4> points;
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != skipped) points[k++] = axes[i];
    points[3] = d;
    TinyTailsThenScale(g, points, r);
    return points;
}

// A centre offset by up to 2^50 or not, and a radius 2^-20 to 2^20.
template <std::size_t Dimension>
void CentreAndRadius(Generator& g, Point<Dimension>& centre, double& radius)
{
    for (double& x : centre) x = g.Offset() + g.Uniform(-1, 1);
    radius = g.Uniform(0.5, 1) * g.PowerOfTwo(-20, 20);
}

// Points of a circle with a random centre and radius, from the rational
// parametrisation ((1 - t^2) / (1 + t^2), 2t / (1 + t^2)), each coordinate
// rounded: a few ulps off the circle.
inline Case<2, 4> NearCircleCase(Generator& g)
{
    Point<2> centre;
    double radius;
    CentreAndRadius(g, centre, radius);
    Case<2, 4> points;
    for (Point<2>& p : points) {
        const double t = g.Uniform(-2, 2), w = 1 + t * t;
        p = {centre[0] + radius * ((1 - t * t) / w), centre[1] + radius * (2 * t / w)};
    }
    return points;
}

// ---------------------------------------------------------------------------
// InSphere: points on or next to a sphere.

namespace cospherical {

// Wide enough for every coordinate before it is checked to fit a double.
__extension__ typedef __int128 Integer;

using IntegerPoint = std::array<Integer, 3>;

// v as a double, when it is one exactly.
inline bool ToDouble(Integer v, double& d)
{
    Integer odd = v < 0 ? -v : v;
    while (odd != 0 && (odd & 1) == 0) odd >>= 1;
    if (odd >= (Integer(1) << 53)) return false;
    d = static_cast<double>(v); // exact: at most 53 significant bits
    return true;
}

inline const std::vector<std::vector<lattice::Point3>>& SmallSpheres()
{
    static const std::vector<std::vector<lattice::Point3>> spheres = [] {
        std::vector<std::vector<lattice::Point3>> found;
        for (long long r : {3LL, 7LL, 9LL, 15LL, 25LL, 45LL, 65LL})
            found.push_back(lattice::Sphere(r));
        return found;
    }();
    return spheres;
}

inline const std::vector<std::vector<lattice::Point2>>& Circles()
{
    static const std::vector<std::vector<lattice::Point2>> circles = [] {
        std::vector<std::vector<lattice::Point2>> found;
        for (long long k : {1LL, 25LL, 325LL, 5525LL}) found.push_back(lattice::Circle(k));
        return found;
    }();
    return circles;
}

// A random integer of at most `bits` bits, of either sign.
inline Integer Signed(Generator& g, int bits)
{
    const Integer magnitude = bits == 0 ? 0 : static_cast<Integer>(g.Bits() >> (64 - bits));
    return g.Index(2) ? magnitude : -magnitude;
}

// Each returns the exponent of the grid its points lie on.
inline int SmallSphere(Generator& g, IntegerPoint (&points)[5])
{
    const std::vector<lattice::Point3>& sphere = SmallSpheres()[g.Index(SmallSpheres().size())];
    for (IntegerPoint& p : points) {
        const lattice::Point3& q = sphere[g.Index(sphere.size())];
        p = {q[0], q[1], q[2]};
    }
    return 0;
}

// Points with one coordinate +-big and two small ones (y, z) with
// y^2 + z^2 = k, all on x^2 + y^2 + z^2 = big^2 + k: differences such as
// big - y have more than 53 bits, so stages B and C work with rounded
// differences.
inline int MixedMagnitudes(Generator& g, IntegerPoint (&points)[5])
{
    const int grid = static_cast<int>(g.Index(12));
    const Integer big = Integer(g.Integer64(1ull << 40, (1ull << 53) - 1)) << grid;
    const std::vector<lattice::Point2>& circle = Circles()[g.Index(Circles().size())];
    for (IntegerPoint& p : points) {
        const lattice::Point2& small = circle[g.Index(circle.size())];
        const std::size_t axis = g.Index(3);
        p[axis] = g.Index(2) ? big : -big;
        p[(axis + 1) % 3] = small[0];
        p[(axis + 2) % 3] = small[1];
    }
    return grid;
}

} // namespace cospherical

// Five exactly cospherical points: integer points of a sphere, with a common
// shift (the sphere's centre) on the points' grid and a power-of-two scale.
// False, leaving points unspecified, when a coordinate would not be a double.
inline bool CosphericalCase(Generator& g, Case<3, 5>& points)
{
    using namespace cospherical;
    IntegerPoint integers[5];
    const int grid = g.Index(2) == 0 ? SmallSphere(g, integers) : MixedMagnitudes(g, integers);
    const int shiftBits = static_cast<int>(g.Index(53));
    const Integer step = Integer(1) << grid;
    const Integer shift[3] = {Signed(g, shiftBits) * step, Signed(g, shiftBits) * step,
                              Signed(g, shiftBits) * step};
    const int scale = static_cast<int>(g.Index(121)) - 60;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            double d;
            if (!ToDouble(integers[i][j] + shift[j], d)) return false;
            points[i][j] = std::ldexp(d, scale);
        }
    return true;
}

// Moves up to three coordinates by a few ulps, duplicates a point now and
// then, and permutes the five points.
inline void Disturb(Generator& g, Case<3, 5>& points)
{
    const int moves = static_cast<int>(g.Index(4));
    for (int m = 0; m < moves; ++m) {
        double& x = points[g.Index(5)][g.Index(3)];
        if (x == 0.0) continue; // its neighbours would underflow the products
        const int ulps = static_cast<int>(g.Index(7)) - 3;
        for (int u = 0; u < std::abs(ulps); ++u)
            x = std::nextafter(x, ulps > 0 ? INFINITY : -INFINITY);
    }
    if (g.Index(16) == 0) {
        const std::size_t target = g.Index(5), source = g.Index(5);
        points[target] = points[source];
    }
    g.Shuffle(points.begin(), points.end());
}

// Points of a sphere with a random centre and radius, from the inverse
// stereographic projection (2s, 2t, s^2 + t^2 - 1) / (1 + s^2 + t^2), each
// coordinate rounded: a few ulps off the sphere.
inline Case<3, 5> NearSphereCase(Generator& g)
{
    Point<3> centre;
    double radius;
    CentreAndRadius(g, centre, radius);
    Case<3, 5> points;
    for (Point<3>& p : points) {
        const double s = g.Uniform(-2, 2), t = g.Uniform(-2, 2), w = 1 + s * s + t * t;
        p = {centre[0] + radius * (2 * s / w), centre[1] + radius * (2 * t / w),
             centre[2] + radius * ((s * s + t * t - 1) / w)};
    }
    return points;
}

// ---------------------------------------------------------------------------
// The whole range of finite doubles, for predicates exact on every finite
// input.

// Every coordinate times 2^(exponent - e), where 2^e <= the largest magnitude
// < 2^(e + 1): the largest lands in [2^exponent, 2^(exponent + 1)), rounding
// what falls below 2^-1022. exponent at most 1023; the differences of points
// on both sides of zero then overflow.
template <std::size_t Dimension, std::size_t Count>
void RescaleTo(Case<Dimension, Count>& points, int exponent)
{
    double largest = 0;
    for (const Point<Dimension>& p : points)
        for (double x : p) largest = std::max(largest, std::fabs(x));
    if (largest == 0) return;
    const int shift = exponent - std::ilogb(largest);
    for (Point<Dimension>& p : points)
        for (double& x : p) x = std::ldexp(x, shift);
}

// An exponent for RescaleTo: next to the subnormals, next to the overflow
// threshold, or anywhere.
inline int AnyExponent(Generator& g)
{
    switch (g.Integer(0, 2)) {
    case 0:
        return g.Integer(-1074, -960);
    case 1:
        return g.Integer(900, 1023);
    default:
        return g.Integer(-1074, 1023);
    }
}

// Some coordinates moved to other magnitudes, from the subnormals to 2^1023,
// or replaced by the extremes: mixed magnitudes in one call.
template <std::size_t Dimension, std::size_t Count>
void MixMagnitudes(Generator& g, Case<Dimension, Count>& points)
{
    static const double kExtremes[] = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0x1p-1000, 0x1p1000, 0};
    for (Point<Dimension>& p : points)
        for (double& x : p) {
            if (!g.OneIn(3)) continue;
            if (g.OneIn(4)) {
                x = (g.OneIn(2) ? 1 : -1) * kExtremes[g.Index(std::size(kExtremes))];
            } else if (x != 0) {
                const int target = g.Integer(-1074, 1023);
                x = std::ldexp(x, target - std::ilogb(x));
            }
        }
}

// The case rescaled to an exponent anywhere in the range, or with mixed
// magnitudes, or both.
template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count> FullRange(Generator& g, Case<Dimension, Count> points)
{
    const int kind = g.Integer(0, 2);
    if (kind != 1) RescaleTo(points, AnyExponent(g));
    if (kind != 0) MixMagnitudes(g, points);
    return points;
}

} // namespace predicate_testing

#endif
