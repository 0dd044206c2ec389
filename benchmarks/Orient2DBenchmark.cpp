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

template <typename Predicate>
void Run(benchmark::State& state, std::vector<double> coordinates, Predicate predicate)
{
    std::size_t k = 0;
    for (auto _ : state) {
        double* p = coordinates.data() + 6 * (k++ & (bench::kPointSets - 1));
        benchmark::DoNotOptimize(predicate(p, p + 2, p + 4));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Orient2D_Naive_Random(benchmark::State& state)
{
    Run(state, bench::RandomCoordinates(3, 2),
        [](double* a, double* b, double* c) { return bench::NaiveOrient2D(a, b, c); });
}

void BM_Orient2D_Library_Random(benchmark::State& state)
{
    QORCldExactPredicates predicates;
    Run(state, bench::RandomCoordinates(3, 2),
        [&](double* a, double* b, double* c) { return predicates.Orient2D(a, b, c); });
}

void BM_Orient2D_Naive_NearlyCollinear(benchmark::State& state)
{
    Run(state, NearlyCollinearCoordinates(),
        [](double* a, double* b, double* c) { return bench::NaiveOrient2D(a, b, c); });
}

void BM_Orient2D_Library_NearlyCollinear(benchmark::State& state)
{
    QORCldExactPredicates predicates;
    Run(state, NearlyCollinearCoordinates(),
        [&](double* a, double* b, double* c) { return predicates.Orient2D(a, b, c); });
}

BENCHMARK(BM_Orient2D_Naive_Random);
BENCHMARK(BM_Orient2D_Library_Random);
BENCHMARK(BM_Orient2D_Naive_NearlyCollinear);
BENCHMARK(BM_Orient2D_Library_NearlyCollinear);

} // namespace
