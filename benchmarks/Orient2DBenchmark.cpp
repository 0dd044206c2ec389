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

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(3, 2); }

const auto Naive = [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.Orient2D(p, p + 2, p + 4);
};

const bool kRegistered = [] {
    bench::RegisterComparison("Orient2D", "Random", RandomCoordinates, 6, Naive, Library);
    bench::RegisterComparison("Orient2D", "NearlyCollinear", NearlyCollinearCoordinates, 6, Naive,
                              Library);
    return true;
}();

} // namespace
