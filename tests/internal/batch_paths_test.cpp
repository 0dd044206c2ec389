// Every path of the batch predicates that this build holds and this processor
// runs, against the kernel's single calls bit for bit: random points, points
// on and next to the fixed line, plane, circle or sphere, duplicates of its
// points, the 2^-53 grid, large offsets and non-finite coordinates; counts
// that are not multiples of the vector width and strides from 2 to 7; and
// stage A bounds on either side of |det|, where strict and inclusive
// comparisons part ways.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BatchPathTesting.h"
#include "PredicateTesting.h"
#include "kernel/BatchPredicates.h"
#include "kernel/CpuFeatures.h"
#include "kernel/QORCldExactKernel.h"

namespace {

using predicate_testing::Generator;
using qorcld::BatchPath;
using Coordinates = std::array<double, 3>; // x, y and, in space, z

std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The batch of predicate P on a path, its fixed points' coordinates one after
// the other in fixed.
template <class P>
void BatchOn(BatchPath path, const QORCldExactKernel& kernel, const double* fixed,
             const double* points, std::size_t count, std::size_t stride, double* results)
{
    const double* fixedPoints[P::kPoints - 1];
    for (int i = 0; i < P::kPoints - 1; ++i) fixedPoints[i] = fixed + i * P::kDimension;
    qorcld::RunBatch<P>(qorcld::VectorPathOf(path), kernel, fixedPoints, points, count, stride,
                        results);
}

// One predicate: fixed holds its fixed points' coordinates one after the
// other, the batch runs on a path, the single call takes the point last.
struct Predicate {
    const char* name;
    int dimension;
    bool round; // circle or sphere through the fixed points, else their line or plane
    void (*batch)(BatchPath path, const QORCldExactKernel& kernel, const double* fixed,
                  const double* points, std::size_t count, std::size_t stride, double* results);
    double (*single)(const QORCldExactKernel& kernel, const double* fixed, const double* point);
    double QORCldExactKernel::*boundA;

    int FixedPoints() const { return round ? dimension + 1 : dimension; }
};

const Predicate kPredicates[] = {
    {"Orient2D", 2, false, BatchOn<qorcld::Orient2DPredicate>,
     [](const QORCldExactKernel& kernel, const double* f, const double* p) {
         return kernel.Orient2D(f, f + 2, p);
     },
     &QORCldExactKernel::_Orient2DErrBoundA},
    {"Orient3D", 3, false, BatchOn<qorcld::Orient3DPredicate>,
     [](const QORCldExactKernel& kernel, const double* f, const double* p) {
         return kernel.Orient3D(f, f + 3, f + 6, p);
     },
     &QORCldExactKernel::_Orient3DErrBoundA},
    {"InCircle", 2, true, BatchOn<qorcld::InCirclePredicate>,
     [](const QORCldExactKernel& kernel, const double* f, const double* p) {
         return kernel.InCircle(f, f + 2, f + 4, p);
     },
     &QORCldExactKernel::_InCircleErrBoundA},
    {"InSphere", 3, true, BatchOn<qorcld::InSpherePredicate>,
     [](const QORCldExactKernel& kernel, const double* f, const double* p) {
         return kernel.InSphere(f, f + 3, f + 6, f + 9, p);
     },
     &QORCldExactKernel::_InSphereErrBoundA},
};

// The fixed points of a batch and a source of points on the object through
// them, rounded unless the object is an integer one.
struct Scene {
    std::vector<Coordinates> fixed;
    std::function<Coordinates(Generator&)> onObject;
    bool exactOnly = false; // every point exactly on the object
};

Coordinates UnitVector(Generator& g, int dimension)
{
    const double angle = g.Uniform(0, 7); // a little over a full turn
    if (dimension == 2) return {std::cos(angle), std::sin(angle), 0};
    const double z = g.Uniform(-1, 1), r = std::sqrt(1 - z * z);
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Points a + s (b - a) + t (c - a) of the line or plane through the fixed
// points, with coefficients from `coefficient`.
Scene Flat(const Predicate& p, std::vector<Coordinates> fixed,
           std::function<double(Generator&)> coefficient)
{
    Scene scene;
    scene.fixed = fixed;
    scene.onObject = [=](Generator& g) {
        Coordinates point = fixed[0];
        for (int i = 1; i < p.dimension; ++i) {
            const double t = coefficient(g);
            for (int k = 0; k < p.dimension; ++k) point[k] += t * (fixed[i][k] - fixed[0][k]);
        }
        return point;
    };
    return scene;
}

Scene RandomObject(const Predicate& p, Generator& g)
{
    std::vector<Coordinates> fixed(p.FixedPoints(), Coordinates{});
    if (!p.round) {
        for (Coordinates& point : fixed)
            for (int k = 0; k < p.dimension; ++k) point[k] = g.Uniform(-1, 1);
        return Flat(p, fixed, [](Generator& h) { return h.Uniform(-2, 3); });
    }
    Coordinates center{};
    for (int k = 0; k < p.dimension; ++k) center[k] = g.Uniform(-1, 1);
    const double radius = g.Uniform(0.5, 2);
    const int dimension = p.dimension;
    Scene scene;
    scene.onObject = [=](Generator& h) {
        const Coordinates u = UnitVector(h, dimension);
        Coordinates point{};
        for (int k = 0; k < dimension; ++k) point[k] = center[k] + radius * u[k];
        return point;
    };
    for (Coordinates& point : fixed) point = scene.onObject(g);
    scene.fixed = fixed;
    return scene;
}

// Small integers, so that every difference is exact: the line or plane
// through integer points, with integer coefficients; the circle of radius 5
// about (7, -2) and the sphere of radius 3 about (1, -2, 3), with their
// lattice points.
Scene IntegerObject(const Predicate& p)
{
    if (!p.round) {
        const std::vector<Coordinates> fixed = {{-3, 2, 1}, {5, 7, -2}, {-2, 5, 4}};
        return Flat(p, {fixed.begin(), fixed.begin() + p.dimension},
                    [](Generator& g) { return g.Integer(-4, 4); });
    }
    std::vector<Coordinates> lattice;
    const Coordinates center = p.dimension == 2 ? Coordinates{7, -2, 0} : Coordinates{1, -2, 3};
    const std::vector<Coordinates> offsets = p.dimension == 2
        ? std::vector<Coordinates>{{3, 4, 0}, {4, 3, 0}, {5, 0, 0}, {0, 5, 0}}
        : std::vector<Coordinates>{{1, 2, 2}, {2, 1, 2}, {2, 2, 1},
                                   {3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    for (const Coordinates& offset : offsets)
        for (int signs = 0; signs < 8; ++signs) {
            Coordinates point = center;
            for (int k = 0; k < 3; ++k) point[k] += (signs >> k & 1) ? -offset[k] : offset[k];
            lattice.push_back(point);
        }
    Scene scene;
    // Four of the lattice points that are neither concyclic nor coplanar
    // (the first three for the circle).
    const std::vector<Coordinates> fixed = {lattice[0], lattice[9], lattice[19], lattice[3]};
    scene.fixed = {fixed.begin(), fixed.begin() + p.FixedPoints()};
    scene.onObject = [=](Generator& g) {
        return lattice[g.Integer(0, static_cast<int>(lattice.size()) - 1)];
    };
    return scene;
}

Scene Translated(Scene scene, double offset)
{
    for (Coordinates& point : scene.fixed)
        for (double& x : point) x += offset;
    const std::function<Coordinates(Generator&)> onObject = scene.onObject;
    scene.onObject = [=](Generator& g) {
        Coordinates point = onObject(g);
        for (double& x : point) x += offset;
        return point;
    };
    return scene;
}

Scene OnlyExactPoints(Scene scene)
{
    scene.exactOnly = true;
    return scene;
}

Scene WithInfiniteFixedPoint(Scene scene)
{
    scene.fixed[0][0] = std::numeric_limits<double>::infinity();
    return scene;
}

// A point of one of the kinds below, drawn at random, so that a vector of
// points mixes lanes that stage A decides with lanes it leaves undecided.
Coordinates MakePoint(Generator& g, const Scene& scene, int dimension)
{
    Coordinates point = scene.onObject(g);
    if (scene.exactOnly) return point;
    switch (g.Integer(0, 7)) {
    case 0:
    case 1:
        break; // on the object
    case 2:    // an ulp or two off it
        for (int k = 0; k < dimension; ++k) point[k] = g.Nudge(point[k], 2);
        break;
    case 3: // on the grid of ulps around it (2^-53 apart next to 0.5)
        for (int k = 0; k < dimension; ++k) point[k] = g.Nudge(point[k], 16);
        break;
    case 4:
        point = scene.fixed[g.Integer(0, static_cast<int>(scene.fixed.size()) - 1)];
        break;
    case 5: {
        const double special[] = {std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -0.0};
        point[g.Integer(0, dimension - 1)] = special[g.Integer(0, 3)];
        break;
    }
    default: // anywhere near the object
        for (int k = 0; k < dimension; ++k) point[k] += g.Uniform(-1, 1);
        break;
    }
    return point;
}

std::vector<double> FixedCoordinates(const Predicate& p, const Scene& scene)
{
    std::vector<double> fixed;
    for (const Coordinates& point : scene.fixed)
        fixed.insert(fixed.end(), point.begin(), point.begin() + p.dimension);
    return fixed;
}

class BatchPaths : public batch_path_testing::EveryBatchPath
{
protected:
    // The batch on count points stride doubles apart, in an array that ends
    // with the last point's coordinates (so that a read past them is out of
    // bounds) and holds NaN in the padding between points, against single
    // calls; results past count stay untouched.
    void ExpectSingleCalls(const Predicate& p, const QORCldExactKernel& kernel,
                           const std::vector<double>& fixed, const std::vector<Coordinates>& points,
                           std::size_t stride)
    {
        const std::size_t count = points.size(), dimension = p.dimension;
        std::vector<double> coordinates(count ? (count - 1) * stride + dimension : 0,
                                        std::numeric_limits<double>::quiet_NaN());
        for (std::size_t i = 0; i < count; ++i)
            std::copy(points[i].begin(), points[i].begin() + dimension, &coordinates[i * stride]);
        std::vector<double> results(count + 1, 42.0);
        const long allocations = allocation::Count();
        p.batch(GetParam(), kernel, fixed.data(), coordinates.data(), count, stride,
                results.data());
        EXPECT_EQ(allocation::Count(), allocations) << "the batch allocated";
        for (std::size_t i = 0; i < count; ++i) {
            const double single = p.single(kernel, fixed.data(), &coordinates[i * stride]);
            ASSERT_EQ(Bits(results[i]), Bits(single))
                << "point " << i << " of " << count << ", stride " << stride << std::hexfloat
                << ": " << results[i] << " != " << single;
        }
        EXPECT_EQ(results[count], 42.0) << "wrote past count";
    }
};

QORCLD_INSTANTIATE_ON_EVERY_BATCH_PATH(BatchPaths);

struct SceneRow {
    const char* name;
    std::function<Scene(const Predicate&, Generator&)> make;
};

const SceneRow kScenes[] = {
    {"random object, every kind of point", RandomObject},
    {"random object at an offset near 2^40",
     [](const Predicate& p, Generator& g) {
         return Translated(RandomObject(p, g), std::ldexp(g.Uniform(1, 2), 40));
     }},
    {"integer object, every kind of point",
     [](const Predicate& p, Generator&) { return IntegerObject(p); }},
    {"integer object, only points exactly on it",
     [](const Predicate& p, Generator&) { return OnlyExactPoints(IntegerObject(p)); }},
    {"integer object at the offset 2^40, only points exactly on it",
     [](const Predicate& p, Generator&) {
         return OnlyExactPoints(Translated(IntegerObject(p), 0x1p40));
     }},
    {"a fixed point at infinity",
     [](const Predicate& p, Generator& g) { return WithInfiniteFixedPoint(RandomObject(p, g)); }},
};

TEST_P(BatchPaths, EqualSingleCalls)
{
    Generator g(20261224u);
    for (const Predicate& p : kPredicates) {
        SCOPED_TRACE(p.name);
        for (const SceneRow& row : kScenes) {
            SCOPED_TRACE(row.name);
            const Scene scene = row.make(p, g);
            const std::vector<double> fixed = FixedCoordinates(p, scene);
            const std::size_t dimension = p.dimension;
            for (std::size_t stride :
                 {std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{7}}) {
                if (stride < dimension) continue;
                for (std::size_t count : {0, 1, 2, 3, 4, 5, 7, 9, 64, 203}) {
                    std::vector<Coordinates> points;
                    for (std::size_t i = 0; i < count; ++i)
                        points.push_back(MakePoint(g, scene, p.dimension));
                    ExpectSingleCalls(p, _PredicatesKernel, fixed, points, stride);
                }
            }
        }
    }
}

// The kernel with its stage A bound factor replaced.
QORCldExactKernel WithBoundA(const Predicate& p, double factor)
{
    QORCldExactKernel kernel = _PredicatesKernel;
    kernel.*p.boundA = factor;
    return kernel;
}

// Bisection over the positive doubles, whose bit patterns are ordered like
// them, for the last factor at which the single call still returns its
// stage A det. At that factor the bound equals |det| for most inputs: there
// Orient2D's inclusive test accepts and the others' strict tests refuse.
TEST_P(BatchPaths, DecideAsTheSingleCallsAtTheStageABound)
{
    Generator g(7u);
    for (const Predicate& p : kPredicates) {
        SCOPED_TRACE(p.name);
        int meaningful = 0;
        for (int input = 0; input < 64; ++input) {
            const Scene scene = RandomObject(p, g);
            const std::vector<double> fixed = FixedCoordinates(p, scene);
            Coordinates point = scene.onObject(g);
            for (int k = 0; k < p.dimension; ++k) point[k] += g.Uniform(-1, 1);
            const double det = p.single(WithBoundA(p, 0.0), fixed.data(), point.data());
            const double adapted = p.single(WithBoundA(p, INFINITY), fixed.data(), point.data());
            if (det == 0.0 || det == adapted) continue; // the decision would not show
            ++meaningful;
            std::uint64_t accepting = Bits(0.0), refusing = Bits(INFINITY);
            while (refusing - accepting > 1) {
                const std::uint64_t middle = accepting + (refusing - accepting) / 2;
                const double result =
                    p.single(WithBoundA(p, FromBits(middle)), fixed.data(), point.data());
                (Bits(result) == Bits(det) ? accepting : refusing) = middle;
            }
            // Eight copies of the point: every lane of every vector width.
            const std::vector<Coordinates> copies(8, point);
            for (std::uint64_t factor : {accepting, refusing}) {
                SCOPED_TRACE(testing::Message() << "input " << input << ", factor " << std::hexfloat
                                                << FromBits(factor));
                ExpectSingleCalls(p, WithBoundA(p, FromBits(factor)), fixed, copies, p.dimension);
            }
        }
        EXPECT_GE(meaningful, 16);
    }
}

// The facade's path, chosen at load, is the widest that runs here.
TEST(BatchDispatch, FastestPathIsTheWidestThatRuns)
{
    EXPECT_TRUE(qorcld::BatchPathRuns(BatchPath::Portable));
    const BatchPath widest = qorcld::BatchPathRuns(BatchPath::Avx2) ? BatchPath::Avx2
        : qorcld::BatchPathRuns(BatchPath::Sse2)                    ? BatchPath::Sse2
                                                                    : BatchPath::Portable;
    EXPECT_EQ(qorcld::FastestVectorPath(), qorcld::VectorPathOf(widest));
}

} // namespace
