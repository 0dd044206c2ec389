// Orient2D through the facade against the naive double determinant.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "QORCldExactPredicates.h"

namespace {

// Points 0.5 + i 2^-53 against (12, 12) and (24, 24): nearly collinear, so
// every call runs the adaptive stages.
std::vector<double> NearlyCollinearCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 6);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double i = static_cast<double>(k % 32), j = static_cast<double>(k / 32);
        const double point[6] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53, 12.0, 12.0, 24.0, 24.0};
        coordinates.insert(coordinates.end(), point, point + 6);
    }
    return coordinates;
}

void BM_Orient2D_Naive_Random(benchmark::State& state)
{
    bench::Run(state, bench::RandomCoordinates(3, 2), 6,
               [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); });
}

void BM_Orient2D_Library_Random(benchmark::State& state)
{
    QORCldExactPredicates predicates;
    bench::Run(state, bench::RandomCoordinates(3, 2), 6,
               [&](double* p) { return predicates.Orient2D(p, p + 2, p + 4); });
}

void BM_Orient2D_Naive_NearlyCollinear(benchmark::State& state)
{
    bench::Run(state, NearlyCollinearCoordinates(), 6,
               [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); });
}

void BM_Orient2D_Library_NearlyCollinear(benchmark::State& state)
{
    QORCldExactPredicates predicates;
    bench::Run(state, NearlyCollinearCoordinates(), 6,
               [&](double* p) { return predicates.Orient2D(p, p + 2, p + 4); });
}

BENCHMARK(BM_Orient2D_Naive_Random);
BENCHMARK(BM_Orient2D_Library_Random);
BENCHMARK(BM_Orient2D_Naive_NearlyCollinear);
BENCHMARK(BM_Orient2D_Library_NearlyCollinear);

} // namespace
