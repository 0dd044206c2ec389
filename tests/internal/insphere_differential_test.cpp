// The in-sphere test's sign against the exact GMP evaluation on inputs on
// and next to a sphere: integer points of spheres, scaled by powers of two and
// shifted, some moved by a few ulps, with duplicated and permuted points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "BitPatterns.h"
#include "ExactOracle.h"
#include "PredicateTesting.h"
#include "kernel/QORCldExactKernel.h"
#include "TestScale.h"

namespace {

// Wide enough for every coordinate before it is checked to fit a double.
__extension__ typedef __int128 Integer;

struct IntegerPoint {
    Integer c[3];
};

struct Input {
    double p[5][3];
};

// v as a double, when it is one exactly.
bool ToDouble(Integer v, double& d)
{
    Integer odd = v < 0 ? -v : v;
    while (odd != 0 && (odd & 1) == 0) odd >>= 1;
    if (odd >= (Integer(1) << 53)) return false;
    d = static_cast<double>(v); // exact: at most 53 significant bits
    return true;
}

// Every (x, y, z) with x^2 + y^2 + z^2 = r^2.
std::vector<IntegerPoint> SpherePoints(long r)
{
    std::vector<IntegerPoint> points;
    for (long x = -r; x <= r; ++x)
        for (long y = -r; y <= r; ++y) {
            const long rest = r * r - x * x - y * y;
            if (rest < 0) continue;
            const long z = std::lround(std::sqrt(static_cast<double>(rest)));
            if (z * z != rest) continue;
            points.push_back({{x, y, z}});
            if (z != 0) points.push_back({{x, y, -z}});
        }
    return points;
}

// Every (y, z) with y^2 + z^2 = k.
std::vector<IntegerPoint> CirclePoints(long k)
{
    std::vector<IntegerPoint> points;
    const long root = std::lround(std::floor(std::sqrt(static_cast<double>(k))));
    for (long y = -root; y <= root; ++y) {
        const long z = std::lround(std::sqrt(static_cast<double>(k - y * y)));
        if (z * z != k - y * y) continue;
        points.push_back({{0, y, z}});
        if (z != 0) points.push_back({{0, y, -z}});
    }
    return points;
}

class Generator
{
public:
    explicit Generator(std::uint64_t seed) : _Random(seed)
    {
        for (long r : {3L, 7L, 9L, 15L, 25L, 45L, 65L}) _Small.push_back(SpherePoints(r));
        for (long k : {1L, 25L, 325L, 5525L}) _Circles.push_back(CirclePoints(k));
    }

    // Five exactly cospherical points, or none when a coordinate would not be
    // a double (the caller draws again).
    bool Cospherical(Input& input)
    {
        IntegerPoint points[5];
        const int grid = Pick(2) == 0 ? SmallSphere(points) : MixedMagnitudes(points);
        // A common shift (the sphere's centre), a multiple of the points' grid,
        // and a power-of-two scale.
        const int shiftBits = static_cast<int>(Pick(53));
        const Integer step = Integer(1) << grid;
        const Integer shift[3] = {Signed(shiftBits) * step, Signed(shiftBits) * step,
                                  Signed(shiftBits) * step};
        const int scale = static_cast<int>(Pick(121)) - 60;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j) {
                double d;
                if (!ToDouble(points[i].c[j] + shift[j], d)) return false;
                input.p[i][j] = std::ldexp(d, scale);
            }
        return true;
    }

    // Moves up to three coordinates by a few ulps, duplicates a point now and
    // then, and permutes the five points.
    void Disturb(Input& input)
    {
        const int moves = static_cast<int>(Pick(4));
        for (int m = 0; m < moves; ++m) {
            double& x = input.p[Pick(5)][Pick(3)];
            if (x == 0.0) continue; // its neighbours would underflow the products
            const int ulps = static_cast<int>(Pick(7)) - 3;
            for (int u = 0; u < std::abs(ulps); ++u) x = std::nextafter(x, ulps > 0 ? INFINITY : -INFINITY);
        }
        if (Pick(16) == 0) {
            const std::size_t target = Pick(5), source = Pick(5);
            std::copy(input.p[source], input.p[source] + 3, input.p[target]);
        }
        int order[5] = {0, 1, 2, 3, 4};
        std::shuffle(order, order + 5, _Random);
        const Input original = input;
        for (int i = 0; i < 5; ++i) std::copy(original.p[order[i]], original.p[order[i]] + 3, input.p[i]);
    }

private:
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(_Random); }

    // A random integer of at most `bits` bits, of either sign.
    Integer Signed(int bits)
    {
        const Integer magnitude = bits == 0 ? 0 : static_cast<Integer>(_Random() >> (64 - bits));
        return Pick(2) ? magnitude : -magnitude;
    }

    // Each returns the exponent of the grid its points lie on.
    int SmallSphere(IntegerPoint (&points)[5])
    {
        const std::vector<IntegerPoint>& sphere = _Small[Pick(_Small.size())];
        for (IntegerPoint& p : points) p = sphere[Pick(sphere.size())];
        return 0;
    }

    // Points with one coordinate +-big and two small ones (y, z) with
    // y^2 + z^2 = k, all on x^2 + y^2 + z^2 = big^2 + k: differences such as
    // big - y have more than 53 bits, so stages B and C work with rounded
    // differences.
    int MixedMagnitudes(IntegerPoint (&points)[5])
    {
        const int grid = static_cast<int>(Pick(12));
        const Integer big = Integer(std::uniform_int_distribution<std::uint64_t>(
                                1ull << 40, (1ull << 53) - 1)(_Random))
                            << grid;
        const std::vector<IntegerPoint>& circle = _Circles[Pick(_Circles.size())];
        for (IntegerPoint& p : points) {
            const IntegerPoint& small = circle[Pick(circle.size())];
            const std::size_t axis = Pick(3);
            p.c[axis] = Pick(2) ? big : -big;
            p.c[(axis + 1) % 3] = small.c[1];
            p.c[(axis + 2) % 3] = small.c[2];
        }
        return grid;
    }

    std::mt19937_64 _Random;
    std::vector<std::vector<IntegerPoint>> _Small;
    std::vector<std::vector<IntegerPoint>> _Circles;
};

// The oracle's 4x4 expansion against its general cofactor recursion.
TEST(InSphereDifferential, OracleExpansionsAgree)
{
    std::mt19937_64 random(7);
    for (int n = 0; n < 2000; ++n) {
        oracle::Matrix m(4, std::vector<mpz_class>(4));
        for (auto& row : m)
            for (mpz_class& x : row) x = static_cast<long>(random() >> 1) - (1L << 62);
        EXPECT_EQ(oracle::Determinant4(m), oracle::Determinant(m));
    }
}

TEST(InSphereDifferential, SignsAgreeWithGmpNearSpheres)
{
    const std::uint64_t seed = 20240611;
    const long cases = testscale::Cases(1000000);
    RecordProperty("seed", std::to_string(seed));
    Generator generator(seed);

    // Stage C forced to accept: it returns something else than the predicate
    // exactly when the predicate's stage C refused and the exact stage decided.
    QORCldExactKernel stageCAccepts = _PredicatesKernel;
    stageCAccepts._InSphereErrBoundC = -INFINITY;

    long disagreements = 0, exactDecided = 0, zeros = 0;
    for (long n = 0; n < cases; ++n) {
        Input in;
        while (!generator.Cospherical(in)) {}
        if (n % 4 != 0) generator.Disturb(in);
        const double result =
            _PredicatesKernel.InSphere(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
        const int expected = oracle::InSphereSign(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
        if (predicate_testing::Sign(result) != expected && ++disagreements <= 10) {
            ADD_FAILURE() << "case " << n << std::hexfloat << ": result " << result
                          << ", exact sign " << expected;
        }
        const double forced = stageCAccepts.InSphere(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
        if (!SameBits(result, forced)) ++exactDecided;
        if (expected == 0) ++zeros;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GE(exactDecided, cases / 100);
    std::printf("seed %llu: %ld cases, %ld zero, %ld decided by the exact stage\n",
                static_cast<unsigned long long>(seed), cases, zeros, exactDecided);
}

} // namespace
