// The const single calls and the batch forms of the facade: each batch result
// is, bit for bit, the single call with that point last, for every stride,
// for points on and next to the degenerate position and for non-finite ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "BitPatterns.h"
#include "QORCldExactPredicates.h"

namespace {

// Points of dimension `dimension` laid out with `stride` doubles apart: most
// exactly on the fixed object's plane z = 0 or line y = x (or close to it by
// an ulp), the others random, a few non-finite. Padding holds NaN, which a
// batch must never read.
std::vector<double> MakePoints(std::size_t count, std::size_t dimension, std::size_t stride,
                               unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-4.0, 4.0);
    std::vector<double> points(count * stride, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < count; ++i) {
        double* p = &points[i * stride];
        for (std::size_t k = 0; k < dimension; ++k) p[k] = uniform(random);
        switch (random() % 8) {
        case 0:
            p[dimension - 1] = 0.0;
            break; // on z = 0 (or y = 0)
        case 1:
            p[dimension - 1] = 0x1p-60;
            break; // just off it
        case 2:
            p[1] = p[0];
            break; // on y = x
        case 3:
            p[1] = std::nextafter(p[0], 10.0);
            break; // an ulp off
        case 4:
            p[0] = 0.5 + 0x1p-52 * (random() % 64);
            p[1] = 0.5;
            break;
        case 5:
            if (random() % 4 == 0)
                p[random() % dimension] = std::numeric_limits<double>::infinity();
            break;
        default:
            break;
        }
    }
    return points;
}

struct Layout {
    const char* name;
    std::size_t strideExtra;
};

const Layout kLayouts[] = {{"packed", 0}, {"one double of padding", 1}, {"five of padding", 5}};

// Fixed objects: degenerate-prone on purpose (axis-aligned, integer,
// containing the origin).
double lineA[2] = {0.0, 0.0}, lineB[2] = {1.0, 1.0};
double planeA[3] = {0, 0, 0}, planeB[3] = {1, 0, 0}, planeC[3] = {0, 1, 0};
double circleA[2] = {1, 0}, circleB[2] = {0, 1}, circleC[2] = {-1, 0};
double sphereA[3] = {1, 0, 0}, sphereB[3] = {0, 1, 0}, sphereC[3] = {0, 0, 1},
       sphereD[3] = {-1, 0, 0};

template <typename Batch, typename Single>
void ExpectBatchEqualsSingle(std::size_t dimension, Batch batch, Single single)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const std::size_t stride = dimension + layout.strideExtra;
        for (std::size_t count :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{17}, std::size_t{1000}}) {
            const std::vector<double> points = MakePoints(count, dimension, stride, 7u + count);
            std::vector<double> results(count + 1, 42.0);
            batch(points.data(), count, stride, results.data());
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(Bits(results[i]), Bits(single(&points[i * stride]))) << "point " << i;
            EXPECT_EQ(results[count], 42.0) << "wrote past count";
        }
    }
}

TEST(BatchPredicates, Orient2DEqualsTheSingleCall)
{
    const QORCldExactPredicates predicates;
    ExpectBatchEqualsSingle(
        2,
        [&](const double* p, std::size_t n, std::size_t s, double* r) {
            predicates.Orient2D(lineA, lineB, p, n, s, r);
        },
        [&](const double* p) { return predicates.Orient2D(lineA, lineB, p); });
}

TEST(BatchPredicates, Orient3DEqualsTheSingleCall)
{
    const QORCldExactPredicates predicates;
    ExpectBatchEqualsSingle(
        3,
        [&](const double* p, std::size_t n, std::size_t s, double* r) {
            predicates.Orient3D(planeA, planeB, planeC, p, n, s, r);
        },
        [&](const double* p) { return predicates.Orient3D(planeA, planeB, planeC, p); });
}

TEST(BatchPredicates, InCircleEqualsTheSingleCall)
{
    const QORCldExactPredicates predicates;
    ExpectBatchEqualsSingle(
        2,
        [&](const double* p, std::size_t n, std::size_t s, double* r) {
            predicates.InCircle(circleA, circleB, circleC, p, n, s, r);
        },
        [&](const double* p) { return predicates.InCircle(circleA, circleB, circleC, p); });
}

TEST(BatchPredicates, InSphereEqualsTheSingleCall)
{
    const QORCldExactPredicates predicates;
    ExpectBatchEqualsSingle(
        3,
        [&](const double* p, std::size_t n, std::size_t s, double* r) {
            predicates.InSphere(sphereA, sphereB, sphereC, sphereD, p, n, s, r);
        },
        [&](const double* p) {
            return predicates.InSphere(sphereA, sphereB, sphereC, sphereD, p);
        });
}

// The const members take read-only data and a const object, and return
// exactly what the non-const members return.
TEST(ConstPredicates, AgreeWithTheNonConstMembers)
{
    static const double a2[2] = {0.5 + 0x1p-52, 0.5}, b2[2] = {12, 12}, c2[2] = {24, 24},
                        d2[2] = {0.1, -7};
    static const double a3[3] = {0.5 + 0x1p-52, 0.5, 0}, b3[3] = {12, 12, 0}, c3[3] = {24, 24, 0},
                        d3[3] = {0.1, 0.3, 1}, e3[3] = {-2, 0.25, 3};
    // Mutable copies for the members that take double* const.
    double m2[8], m3[15];
    for (int k = 0; k < 2; ++k)
        m2[k] = a2[k], m2[2 + k] = b2[k], m2[4 + k] = c2[k], m2[6 + k] = d2[k];
    for (int k = 0; k < 3; ++k)
        m3[k] = a3[k], m3[3 + k] = b3[k], m3[6 + k] = c3[k], m3[9 + k] = d3[k], m3[12 + k] = e3[k];

    const QORCldExactPredicates readOnly;
    QORCldExactPredicates mutableObject;
    EXPECT_EQ(Bits(readOnly.Orient2D(a2, b2, c2)),
              Bits(mutableObject.Orient2D(m2, m2 + 2, m2 + 4)));
    EXPECT_EQ(Bits(readOnly.InCircle(a2, b2, c2, d2)),
              Bits(mutableObject.InCircle(m2, m2 + 2, m2 + 4, m2 + 6)));
    EXPECT_EQ(Bits(readOnly.Orient3D(a3, b3, c3, d3)),
              Bits(mutableObject.Orient3D(m3, m3 + 3, m3 + 6, m3 + 9)));
    EXPECT_EQ(Bits(readOnly.InSphere(a3, b3, c3, d3, e3)),
              Bits(mutableObject.InSphere(m3, m3 + 3, m3 + 6, m3 + 9, m3 + 12)));
    EXPECT_LT(readOnly.Orient2D(a2, b2, c2), 0.0);

    const QORCldExactPredicates copy(readOnly);
    EXPECT_EQ(Bits(copy.Orient2D(a2, b2, c2)), Bits(readOnly.Orient2D(a2, b2, c2)));
}

} // namespace
