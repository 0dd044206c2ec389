// Whole Delaunay triangulations, in the plane and in space, on the library's
// double-returning predicates, on its sign forms and on CGAL Epick's: the
// same algorithm on the same points, only the predicate calls differ. Every
// run on one set must build the same number of simplices, since all three
// sets of predicates are exact.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "Delaunay.h"
#include "QORCldExactPredicates.h"

namespace {

// Times whole Delaunay builds of fixed point sets, with the arithmetic behind the orientation and
// in-circle or in-sphere tests as the only variable. Three stateless structs give different
// predicate calls one static interface, and delaunay::Triangulation takes one of them as a
// template argument. The initializer of kRegistered runs before main and registers each set with
// all three structs; no points are generated at that stage. When a benchmark runs, Triangulate
// asks for its set, which is built on the first request and then shared by reference, constructs
// the triangulation and reports the number of finite simplices.
const QORCldExactPredicates kPredicates;

// Through the shared library's facade, as a host calls it.
struct LibraryPredicates {
    // Triangulation calls these by name on the type, so they must be static. It only compares
    // results with zero, so the magnitude of the double is never used.
    static double Orient2D(const double* a, const double* b, const double* c)
    {
        return kPredicates.Orient2D(a, b, c);
    }
    // d is the query point. A positive result means inside only because Triangulation keeps its
    // finite simplices positively oriented.
    static double InCircle(const double* a, const double* b, const double* c, const double* d)
    {
        return kPredicates.InCircle(a, b, c, d);
    }
    static double Orient3D(const double* a, const double* b, const double* c, const double* d)
    {
        return kPredicates.Orient3D(a, b, c, d);
    }
    static double InSphere(const double* a, const double* b, const double* c, const double* d,
                           const double* e)
    {
        return kPredicates.InSphere(a, b, c, d, e);
    }
};

// Uses the same kPredicates object through its Sign calls. Their int results pass through
// Triangulation's auto return types, so the algorithm needs no change.
struct SignPredicates {
    static int Orient2D(const double* a, const double* b, const double* c)
    {
        return kPredicates.Orient2DSign(a, b, c);
    }
    static int InCircle(const double* a, const double* b, const double* c, const double* d)
    {
        return kPredicates.InCircleSign(a, b, c, d);
    }
    static int Orient3D(const double* a, const double* b, const double* c, const double* d)
    {
        return kPredicates.Orient3DSign(a, b, c, d);
    }
    static int InSphere(const double* a, const double* b, const double* c, const double* d,
                        const double* e)
    {
        return kPredicates.InSphereSign(a, b, c, d, e);
    }
};

// Forwards to cgal_peer, which negates CGAL's result for Orient3D and InSphere but not for the
// planar tests. Those two must keep matching signs: a positive in-sphere result means inside only
// relative to what counts as positive orientation.
struct CgalPredicates {
    static int Orient2D(const double* a, const double* b, const double* c)
    {
        return cgal_peer::Orient2D(a, b, c);
    }
    static int InCircle(const double* a, const double* b, const double* c, const double* d)
    {
        return cgal_peer::InCircle(a, b, c, d);
    }
    static int Orient3D(const double* a, const double* b, const double* c, const double* d)
    {
        return cgal_peer::Orient3D(a, b, c, d);
    }
    static int InSphere(const double* a, const double* b, const double* c, const double* d,
                        const double* e)
    {
        return cgal_peer::InSphere(a, b, c, d, e);
    }
};

// Coordinates lie in [0, 1), stored point after point. The fixed seed makes the set repeatable
// from run to run.
std::vector<double> Uniform(std::size_t count, int dimension, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> coordinates(count * dimension);
    for (double& x : coordinates) x = uniform(random);
    return coordinates;
}

std::vector<double> IntegerGrid(int side, int dimension)
{
    std::vector<double> coordinates;
    const int count = dimension == 2 ? side * side : side * side * side;
    // The digits of k in base side are the coordinates, first axis fastest: with side 300, k = 301
    // gives 301 % 300 = 1, then 301 / 300 = 1, the point (1, 1). The count is an int, so side may
    // be at most 46340 in the plane and 1290 in space.
    for (int k = 0; k < count; ++k)
        for (int axis = 0, rest = k; axis < dimension; ++axis, rest /= side)
            coordinates.push_back(rest % side);
    return coordinates;
}

// 200 x 200 points 0.5 + i 2^-53, 0.5 + j 2^-53 (consecutive doubles) and 16
// points 10 to 30 away: the triangles that join the far points to the grid
// are nearly flat, their differences round.
std::vector<double> TinyGridWithFarPoints()
{
    std::vector<double> coordinates;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // Doubles in [0.5, 1) are 2^-53 apart, so each sum is exact and the 40000 grid points
            // stay distinct.
            coordinates.push_back(0.5 + i * 0x1p-53);
            coordinates.push_back(0.5 + j * 0x1p-53);
        }
    std::mt19937_64 random(53);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), distance(10.0, 30.0);
    for (int k = 0; k < 16; ++k) {
        const double t = angle(random), r = distance(random);
        coordinates.push_back(0.5 + r * std::cos(t));
        coordinates.push_back(0.5 + r * std::sin(t));
    }
    return coordinates;
}

// The 972 integer points of the circle of radius 5 13 17 29 37, scaled by
// 2^-21 (exactly cocircular), and 20000 points of the unit circle at random
// angles, rounded.
std::vector<double> CirclePoints()
{
    std::vector<double> coordinates;
    const std::int64_t r = 5 * 13 * 17 * 29 * 37;
    for (std::int64_t x = -r; x <= r; ++x) {
        // r is 1185665 and r * r about 1.4e12, far below 2^53, so rest converts to double exactly.
        const std::int64_t rest = r * r - x * x;
        const std::int64_t y = std::llround(std::sqrt(static_cast<double>(rest)));
        // The rounded root is only a guess; the integer comparison decides, and trying both
        // neighbours absorbs a rounding error. For x = 711399 the root is 948532, which gives the
        // points (711399, 948532) and (711399, -948532) before scaling.
        for (const std::int64_t candidate : {y - 1, y, y + 1}) {
            if (candidate < 0 || candidate * candidate != rest) continue;
            // Scaling an integer of this size by a power of two is exact, so the points stay on
            // one circle.
            coordinates.push_back(std::ldexp(static_cast<double>(x), -21));
            coordinates.push_back(std::ldexp(static_cast<double>(candidate), -21));
            // At x = -r and x = r the mirrored point would be the same point again.
            if (candidate == 0) continue;
            coordinates.push_back(std::ldexp(static_cast<double>(x), -21));
            coordinates.push_back(std::ldexp(static_cast<double>(-candidate), -21));
        }
    }
    std::mt19937_64 random(972);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    for (int k = 0; k < 20000; ++k) {
        const double t = angle(random);
        coordinates.push_back(std::cos(t));
        coordinates.push_back(std::sin(t));
    }
    return coordinates;
}

// Points of the unit sphere in random directions, each coordinate rounded.
std::vector<double> SpherePoints(std::size_t count)
{
    std::mt19937_64 random(3);
    std::normal_distribution<double> normal;
    std::vector<double> coordinates;
    // Each accepted direction adds three values, so the loop ends with exactly count points.
    while (coordinates.size() < 3 * count) {
        // Three independent normal values have no preferred direction, so dividing by the length
        // spreads the points evenly over the sphere.
        const double x = normal(random), y = normal(random), z = normal(random);
        const double length = std::sqrt(x * x + y * y + z * z);
        // Rejects vectors too short to normalize well, including zero, which would divide by zero.
        if (length < 1e-3) continue;
        coordinates.insert(coordinates.end(), {x / length, y / length, z / length});
    }
    return coordinates;
}

using PointSet = const std::vector<double>& (*)();

template <int Dimension, typename Predicates>
void Triangulate(benchmark::State& state, PointSet points, const std::string& name)
{
    static std::map<std::string, std::size_t> simplicesOf;
    std::size_t simplices = 0;
    for (auto _ : state) {
        // The triangulation keeps only a pointer into the coordinates, so points() must return a
        // reference to storage that outlives it. The spatial sort, the insertions and the release
        // of its memory all fall inside the iteration.
        const delaunay::Triangulation<Dimension, Predicates> triangulation(points());
        simplices = triangulation.FiniteSimplices();
        benchmark::DoNotOptimize(simplices);
    }
    const auto known = simplicesOf.emplace(name, simplices).first;
    if (known->second != simplices) state.SkipWithError("the two triangulations differ");
    state.counters["simplices"] = static_cast<double>(simplices);
    // Items are input points: 200000 coordinates in the plane count as 100000 per iteration.
    state.SetItemsProcessed(state.iterations() * points().size() / Dimension);
}

template <int Dimension, typename Predicates>
void RegisterTriangulation(const std::string& implementation, const std::string& set,
                           PointSet points)
{
    // For example BM_Delaunay2D_Sign_Circles.
    const std::string name =
        "BM_Delaunay" + std::to_string(Dimension) + "D_" + implementation + "_" + set;
    const std::string key = std::to_string(Dimension) + set;
    // The lambda captures by value because it runs long after this function's arguments and locals
    // are gone.
    benchmark::RegisterBenchmark(
        name.c_str(),
        [=](benchmark::State& s) { Triangulate<Dimension, Predicates>(s, points, key); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", bench::Minimum);
}

// BM_Delaunay<dimension>D_<implementation>_<set> of the three sets of
// predicates on one point set, side by side.
template <int Dimension>
void RegisterImplementations(const std::string& set, PointSet points)
{
    RegisterTriangulation<Dimension, LibraryPredicates>("Library", set, points);
    RegisterTriangulation<Dimension, SignPredicates>("Sign", set, points);
    RegisterTriangulation<Dimension, CgalPredicates>("CGALEpick", set, points);
}

// Each captureless lambda converts to a PointSet and holds its points in a local static, so the
// three implementations read the very same array, and a set that no selected benchmark uses is
// never built. A new set must contain points that span the space, since Triangulation's search for
// a first simplex relies on finding them.
const bool kRegistered = [] {
    RegisterImplementations<2>("Random100k", []() -> const std::vector<double>& {
        static const std::vector<double> points = Uniform(100000, 2, 1);
        return points;
    });
    RegisterImplementations<2>("TinyGridFarPoints", []() -> const std::vector<double>& {
        static const std::vector<double> points = TinyGridWithFarPoints();
        return points;
    });
    RegisterImplementations<2>("Circles", []() -> const std::vector<double>& {
        static const std::vector<double> points = CirclePoints();
        return points;
    });
    // The corners of each grid square are cocircular, so exact zeros are common here;
    // Triangulation counts a zero in-circle result as no conflict.
    RegisterImplementations<2>("IntegerGrid300", []() -> const std::vector<double>& {
        static const std::vector<double> points = IntegerGrid(300, 2);
        return points;
    });
    RegisterImplementations<3>("Cube20k", []() -> const std::vector<double>& {
        static const std::vector<double> points = Uniform(20000, 3, 2);
        return points;
    });
    RegisterImplementations<3>("Sphere20k", []() -> const std::vector<double>& {
        static const std::vector<double> points = SpherePoints(20000);
        return points;
    });
    RegisterImplementations<3>("IntegerGrid30", []() -> const std::vector<double>& {
        static const std::vector<double> points = IntegerGrid(30, 3);
        return points;
    });
    return true;
}();

} // namespace
