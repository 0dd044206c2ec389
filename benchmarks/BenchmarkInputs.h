// Inputs and plain-double baselines shared by the predicate benchmarks.
// Inputs are built outside the timed loops.
#ifndef QORCLD_BENCHMARK_INPUTS_H
#define QORCLD_BENCHMARK_INPUTS_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Point sets cycled through by a benchmark loop; a power of two in size so
// that the index wraps with a mask.
constexpr std::size_t kPointSets = 1024;

// kPointSets * pointsPerCall * dimension coordinates uniform in [-1, 1).
inline std::vector<double> RandomCoordinates(int pointsPerCall, int dimension,
                                             unsigned seed = 12345)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates(kPointSets * pointsPerCall * dimension);
    for (double& c : coordinates) c = uniform(random);
    return coordinates;
}

// The naive determinants, evaluated in plain doubles as the predicates'
// stage A forms them; the floor for the predicates' cost.
inline double NaiveOrient2D(const double* a, const double* b, const double* c)
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
}

inline double NaiveOrient3D(const double* a, const double* b, const double* c, const double* d)
{
    const double adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
    const double ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
    const double adz = a[2] - d[2], bdz = b[2] - d[2], cdz = c[2] - d[2];
    return adx * (bdy * cdz - bdz * cdy) + bdx * (cdy * adz - cdz * ady)
        + cdx * (ady * bdz - adz * bdy);
}

inline double NaiveInCircle(const double* a, const double* b, const double* c, const double* d)
{
    const double adx = a[0] - d[0], ady = a[1] - d[1];
    const double bdx = b[0] - d[0], bdy = b[1] - d[1];
    const double cdx = c[0] - d[0], cdy = c[1] - d[1];
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    return alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy)
        + clift * (adx * bdy - bdx * ady);
}

inline double NaiveInSphere(const double* a, const double* b, const double* c, const double* d,
                            const double* e)
{
    const double aex = a[0] - e[0], bex = b[0] - e[0], cex = c[0] - e[0], dex = d[0] - e[0];
    const double aey = a[1] - e[1], bey = b[1] - e[1], cey = c[1] - e[1], dey = d[1] - e[1];
    const double aez = a[2] - e[2], bez = b[2] - e[2], cez = c[2] - e[2], dez = d[2] - e[2];
    const double ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
    const double cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
    const double ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
    const double abc = aez * bc - bez * ac + cez * ab;
    const double bcd = bez * cd - cez * bd + dez * bc;
    const double cda = cez * da + dez * ac + aez * cd;
    const double dab = dez * ab + aez * bd + bez * da;
    const double alift = aex * aex + aey * aey + aez * aez;
    const double blift = bex * bex + bey * bey + bez * bez;
    const double clift = cex * cex + cey * cey + cez * cez;
    const double dlift = dex * dex + dey * dey + dez * dez;
    return (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
}

// Times predicate(p) over the point sets of coordinates in turn, p pointing at
// the first of a set's coordinatesPerCall values.
template <typename Predicate>
void Run(benchmark::State& state, std::vector<double> coordinates, std::size_t coordinatesPerCall,
         Predicate predicate)
{
    std::size_t k = 0;
    for (auto _ : state) {
        double* p = coordinates.data() + coordinatesPerCall * (k++ & (kPointSets - 1));
        benchmark::DoNotOptimize(predicate(p));
    }
    state.SetItemsProcessed(state.iterations());
}

using Inputs = std::vector<double> (*)();

// The fastest repetition: on a machine shared with other work, the figure
// least disturbed by it.
inline double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Registers BM_<predicate>_<variant>_<input>, timing function over the point
// sets that inputs() builds before the timed loop. Pass a lambda, whose own
// type lets the loop inline it; a function pointer would cost an indirect
// call per iteration, unfairly so for the naive floor.
template <typename Function>
void Register(const std::string& predicate, const std::string& variant, const std::string& input,
              Inputs inputs, std::size_t coordinatesPerCall, Function function)
{
    benchmark::RegisterBenchmark(
        ("BM_" + predicate + "_" + variant + "_" + input).c_str(),
        [=](benchmark::State& state) { Run(state, inputs(), coordinatesPerCall, function); })
        ->ComputeStatistics("min", Minimum);
}

// An input class of a predicate's benchmarks. Beyond the double-returning
// calls' exact range (next to either end of the range, mixed magnitudes) only
// the exact signs are timed: the sign form's and CGAL's.
struct InputClass {
    const char* name;
    Inputs inputs;
    bool withinDoubleFormRange = true;
};

// BM_<predicate>_<implementation>_<input> of each function on each input
// class, the input classes outermost: the naive floor, the double-returning
// call (Library), the sign form (Sign) and CGAL Epick's predicate (CGALEpick)
// on the same inputs, side by side.
template <typename Naive, typename Library, typename Sign, typename Cgal>
void RegisterPredicate(const std::string& predicate, const std::vector<InputClass>& classes,
                       std::size_t coordinatesPerCall, Naive naive, Library library, Sign sign,
                       Cgal cgal)
{
    for (const InputClass& c : classes) {
        if (c.withinDoubleFormRange) {
            Register(predicate, "Naive", c.name, c.inputs, coordinatesPerCall, naive);
            Register(predicate, "Library", c.name, c.inputs, coordinatesPerCall, library);
        }
        Register(predicate, "Sign", c.name, c.inputs, coordinatesPerCall, sign);
        Register(predicate, "CGALEpick", c.name, c.inputs, coordinatesPerCall, cgal);
    }
}

// The naive determinant and the library on the same inputs, side by side.
template <typename Naive, typename Library>
void RegisterComparison(const std::string& predicate, const std::string& input, Inputs inputs,
                        std::size_t coordinatesPerCall, Naive naive, Library library)
{
    Register(predicate, "Naive", input, inputs, coordinatesPerCall, naive);
    Register(predicate, "Library", input, inputs, coordinatesPerCall, library);
}

} // namespace bench

#endif
