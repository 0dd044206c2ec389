// The perturbed forms beside the sign forms they start from (where no
// determinant is zero they must cost what the sign costs; the sign rows are
// the predicates' own benchmarks'), the in-sphere test beside CGAL's
// perturbed test, and on exact zeros of integer grids, where the
// perturbation runs; the batch in-sphere form on random points.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPerturbedInSphere.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

const QORCldExactPredicates kPredicates;

// The points' indices in every call: distinct, not in argument order.
constexpr std::size_t kIndex[5] = {3, 0, 4, 1, 2};

// Five points of the plane z = 0 of the 5 x 5 grid: the in-sphere test's
// coordinate terms decide.
std::vector<double> PlaneOfGrid()
{
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> grid(0, 4);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets * 5; ++k) {
        coordinates.push_back(grid(random));
        coordinates.push_back(grid(random));
        coordinates.push_back(0);
    }
    return coordinates;
}

// One point five times: every term but the last is zero.
std::vector<double> OnePointFiveTimes()
{
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k)
        for (int i = 0; i < 5; ++i) {
            const double point[3] = {double(k % 5), double(k / 5 % 5), double(k / 25 % 5)};
            coordinates.insert(coordinates.end(), point, point + 3);
        }
    return coordinates;
}

const auto Orient2DPerturbed = [](double* p) {
    return kPredicates.Orient2DPerturbed(p, p + 2, p + 4, kIndex[0], kIndex[1], kIndex[2]);
};
const auto Orient3DPerturbed = [](double* p) {
    return kPredicates.Orient3DPerturbed(p, p + 3, p + 6, p + 9, kIndex[0], kIndex[1], kIndex[2],
                                         kIndex[3]);
};
const auto InCirclePerturbed = [](double* p) {
    return kPredicates.InCirclePerturbed(p, p + 2, p + 4, p + 6, kIndex[0], kIndex[1], kIndex[2],
                                         kIndex[3]);
};
const auto InSphereSign = [](double* p) {
    return kPredicates.InSphereSign(p, p + 3, p + 6, p + 9, p + 12);
};
const auto InSpherePerturbed = [](double* p) {
    return kPredicates.InSpherePerturbed(p, p + 3, p + 6, p + 9, p + 12, kIndex[0], kIndex[1],
                                         kIndex[2], kIndex[3], kIndex[4]);
};
const auto InSphereCgalPerturbed = [](double* p) {
    return cgal_peer::InSpherePerturbed(p, p + 3, p + 6, p + 9, p + 12);
};

// BM_BatchInSphere_PerturbedBatch_Random: four fixed points and 1024 points
// uniform in [-1, 1)^3, drawn as the batch benchmark draws its random input
// (so that the row compares with its sign batch row), each point's index its
// position after the fixed points' 0 to 3; "per_point" the time per point.
void RegisterPerturbedBatch()
{
    constexpr std::size_t kPoints = 1024;
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> fixed(12), points(kPoints * 3);
    for (double& x : fixed) x = uniform(random);
    for (double& x : points) x = uniform(random);
    std::vector<std::size_t> indices(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) indices[i] = 4 + i;
    benchmark::RegisterBenchmark(
        "BM_BatchInSphere_PerturbedBatch_Random",
        [=](benchmark::State& state) {
            const double* f = fixed.data();
            std::vector<signed char> signs(kPoints);
            for (auto _ : state) {
                kPredicates.InSpherePerturbed(f, f + 3, f + 6, f + 9, 0, 1, 2, 3, points.data(),
                                              indices.data(), kPoints, 3, signs.data());
                benchmark::DoNotOptimize(signs.data());
                benchmark::ClobberMemory();
            }
            state.SetItemsProcessed(state.iterations() * kPoints);
            state.counters["per_point"] = benchmark::Counter(
                kPoints,
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        })
        ->ComputeStatistics("min", bench::Minimum);
}

const bool kRegistered = [] {
    using bench::Register;
    Register("Orient2D", "Perturbed", "Random", inputs::orient2d::RandomCoordinates, 6,
             Orient2DPerturbed);
    Register("Orient2D", "Perturbed", "CollinearGrid", inputs::orient2d::CollinearGridCoordinates,
             6, Orient2DPerturbed);
    Register("Orient3D", "Perturbed", "Random", inputs::orient3d::RandomCoordinates, 12,
             Orient3DPerturbed);
    Register("Orient3D", "Perturbed", "CoplanarGrid", inputs::orient3d::CoplanarGridCoordinates, 12,
             Orient3DPerturbed);
    Register("InCircle", "Perturbed", "Random", inputs::incircle::RandomCoordinates, 8,
             InCirclePerturbed);
    Register("InCircle", "Perturbed", "CocircularGrid", inputs::incircle::CocircularGridCoordinates,
             8, InCirclePerturbed);
    const bench::Inputs random = inputs::insphere::RandomCoordinates;
    const bench::Inputs cospherical = inputs::insphere::CosphericalGridCoordinates;
    Register("InSphere", "Perturbed", "Random", random, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "Random", random, 15, InSphereCgalPerturbed);
    Register("InSphere", "Perturbed", "CosphericalGrid", cospherical, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "CosphericalGrid", cospherical, 15,
             InSphereCgalPerturbed);
    // Inputs of the perturbation alone, with the sign rows beside them.
    Register("InSphere", "Sign", "PlaneOfGrid", PlaneOfGrid, 15, InSphereSign);
    Register("InSphere", "Perturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSphereCgalPerturbed);
    Register("InSphere", "Sign", "OnePointFiveTimes", OnePointFiveTimes, 15, InSphereSign);
    Register("InSphere", "Perturbed", "OnePointFiveTimes", OnePointFiveTimes, 15,
             InSpherePerturbed);
    RegisterPerturbedBatch();
    return true;
}();

} // namespace
