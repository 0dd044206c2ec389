// The sign forms' later stages alone, beside CGAL's Epick predicates on the
// same inputs in one run: stage A with the certified filter (the build's
// choice of products, and Dekker's), whose rows count the calls that stage A
// decides, that the filter decides and that it leaves to the exact stage
// (not part of that timing); and the exact stage alone, also on the integer
// grids' configurations next to DBL_MAX and among the subnormals, and with
// each point at a magnitude of its own. Internal stages: this executable links
// the library's internal archive.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "kernel/ExactSign.h"
#include "kernel/SignFilter.h"
#include "kernel/SignStageA.h"

namespace {

using qorcld::kUndecided;

constexpr qorcld::DoubleDoubleSigns kSplitProducts =
    qorcld::MakeDoubleDoubleSigns<qorcld::SplitProducts>(qorcld::Predicates{});

// The points of one call, p + i * dimension.
template <class P>
struct Points {
    explicit Points(const double* p)
    {
        for (int i = 0; i < P::kPoints; ++i) points[i] = p + i * P::kDimension;
    }
    const double* points[P::kPoints];
};

// Out of line, so that the points' array is formed only for the calls that
// reach the filter.
template <class P>
[[gnu::noinline]] int FilterOutOfLine(const double* p, double det,
                                      const qorcld::DoubleDoubleSigns* signs)
{
    return qorcld::FilterSign<P>(Points<P>(p).points, det, signs);
}

// Which stage decides a call.
enum Stage { kStageA, kFilter, kExactStage };

// The sign forms' stage A, then the filter; kUndecided stands for the exact
// stage. decidedBy, where not null, receives the stage that decided.
template <class P>
QORCLD_FORCE_INLINE int StageAThenFilter(const double* p, const qorcld::DoubleDoubleSigns* signs,
                                         Stage* decidedBy = nullptr)
{
    const auto plain = qorcld::StageAOf<P>(Points<P>(p).points);
    if (qorcld::SignDecided(plain, qorcld::SignStageA<P>::kBound,
                            qorcld::kUnderflowAllowance)) {
        if (decidedBy) *decidedBy = kStageA;
        return plain.det > 0 ? 1 : -1;
    }
    const int sign = FilterOutOfLine<P>(p, plain.det, signs);
    if (decidedBy) *decidedBy = sign == kUndecided ? kExactStage : kFilter;
    return sign;
}

// Each call out of line, as calls into the shared library and CGAL's calls
// (CgalPredicates.cpp) are.
template <class P>
[[gnu::noinline]] int SignCall(const double* p, const qorcld::DoubleDoubleSigns* signs)
{
    return StageAThenFilter<P>(p, signs);
}
template <class P>
[[gnu::noinline]] int ExactStageCall(const double* p)
{
    return qorcld::ExactSign<P>(Points<P>(p).points);
}

// The integer grids' configurations times 2^exponent, exact: next to DBL_MAX
// (their differences overflow) or among the subnormals. Grid coordinates lie
// below 300 < 2^9 in magnitude, 2^1014 times them below 2^1023.
std::vector<double> Scaled(std::vector<double> coordinates, int exponent)
{
    for (double& x : coordinates) x = std::ldexp(x, exponent);
    return coordinates;
}
constexpr int kTop = 1014, kBottom = -1074;

// Each point of the sets times 2^e, e uniform in [-spread, spread] per point.
std::vector<double> EachPointScaled(std::vector<double> coordinates, int dimension, int spread)
{
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> exponent(-spread, spread);
    for (std::size_t i = 0; i < coordinates.size(); i += dimension) {
        const int e = exponent(random);
        for (int k = 0; k < dimension; ++k) coordinates[i + k] = std::ldexp(coordinates[i + k], e);
    }
    return coordinates;
}

struct Input {
    const char* name;
    bench::Inputs coordinates;
    bool filtered; // a class the filter's rows time (the others, the exact stage's only)
};

// An exact zero of an integer grid, moved to the top and the bottom of the
// range and spread over magnitudes.
template <std::vector<double> (*Grid)(), int Dimension>
std::vector<Input> GridInputs()
{
    return {{"GridAtTop", [] { return Scaled(Grid(), kTop); }, false},
            {"GridAtBottom", [] { return Scaled(Grid(), kBottom); }, false},
            {"WideSpan", [] { return EachPointScaled(Grid(), Dimension, 100); }, false},
            {"FullSpan", [] { return EachPointScaled(Grid(), Dimension, 1000); }, false}};
}

struct Orient2D {
    using P = qorcld::Orient2DPredicate;
    static constexpr const char* kName = "Orient2D";
    static int Cgal(const double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::orient2d;
        std::vector<Input> inputs = {{"Random", RandomCoordinates, true},
                                     {"RoundedOntoLine", RoundedOntoLineCoordinates, true},
                                     {"NearlyCollinear", NearlyCollinearCoordinates, true},
                                     {"CollinearGrid", CollinearGridCoordinates, true}};
        for (const Input& grid : GridInputs<CollinearGridCoordinates, 2>()) inputs.push_back(grid);
        return inputs;
    }
};

struct Orient3D {
    using P = qorcld::Orient3DPredicate;
    static constexpr const char* kName = "Orient3D";
    static int Cgal(const double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::orient3d;
        std::vector<Input> inputs = {{"Random", RandomCoordinates, true},
                                     {"RoundedOntoPlane", RoundedOntoPlaneCoordinates, true},
                                     {"NearlyCoplanar", NearlyCoplanarCoordinates, true},
                                     {"StageD", StageDCoordinates, true},
                                     {"CoplanarGrid", CoplanarGridCoordinates, true}};
        for (const Input& grid : GridInputs<CoplanarGridCoordinates, 3>()) inputs.push_back(grid);
        return inputs;
    }
};

struct InCircle {
    using P = qorcld::InCirclePredicate;
    static constexpr const char* kName = "InCircle";
    static int Cgal(const double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::incircle;
        std::vector<Input> inputs = {{"Random", RandomCoordinates, true},
                                     {"NearlyCocircular", NearlyCocircularCoordinates, true},
                                     {"StageD", StageDCoordinates, true},
                                     {"CocircularGrid", CocircularGridCoordinates, true}};
        for (const Input& grid : GridInputs<CocircularGridCoordinates, 2>()) inputs.push_back(grid);
        return inputs;
    }
};

struct InSphere {
    using P = qorcld::InSpherePredicate;
    static constexpr const char* kName = "InSphere";
    static int Cgal(const double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::insphere;
        std::vector<Input> inputs = {{"Random", RandomCoordinates, true},
                                     {"NearlyCospherical", NearlyCosphericalCoordinates, true},
                                     {"ExactPath", ExactPath, true},
                                     {"ExactPathShifted", ExactPathShifted, true},
                                     {"CosphericalGrid", CosphericalGridCoordinates, true}};
        for (const Input& grid : GridInputs<CosphericalGridCoordinates, 3>()) inputs.push_back(grid);
        return inputs;
    }
};

// BM_<predicate>_<stage>_<input>: stage A with the filter (Filter, with the
// build's choice of products; FilterDekker), the exact stage alone
// (ExactStage) and CGAL's predicate.
template <class Predicate>
void Register()
{
    using P = typename Predicate::P;
    constexpr std::size_t perCall = P::kPoints * P::kDimension;
    for (const Input& input : Predicate::Inputs()) {
        const auto name = [&](const char* stage) {
            return std::string("BM_") + Predicate::kName + "_" + stage + "_" + input.name;
        };
        const bench::Inputs coordinates = input.coordinates;
        if (input.filtered)
            for (const auto& [stage, signs] :
                 {std::pair<const char*, const qorcld::DoubleDoubleSigns*>{"Filter", nullptr},
                  {"FilterDekker", &kSplitProducts}}) {
                benchmark::RegisterBenchmark(name(stage).c_str(), [=](benchmark::State& state) {
                    std::vector<double> points = coordinates();
                    long decided[3] = {0, 0, 0};
                    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
                        Stage by;
                        StageAThenFilter<P>(points.data() + k * perCall, signs, &by);
                        ++decided[by];
                    }
                    bench::Run(state, points, perCall,
                               [signs](double* p) { return SignCall<P>(p, signs); });
                    const double sets = static_cast<double>(bench::kPointSets);
                    state.counters["stage_a"] = static_cast<double>(decided[kStageA]) / sets;
                    state.counters["filter"] = static_cast<double>(decided[kFilter]) / sets;
                    state.counters["undecided"] = static_cast<double>(decided[kExactStage]) / sets;
                })->ComputeStatistics("min", bench::Minimum);
            }
        bench::Register(Predicate::kName, "ExactStage", input.name, coordinates, perCall,
                        [](double* p) { return ExactStageCall<P>(p); });
        bench::Register(Predicate::kName, "CGAL", input.name, coordinates, perCall,
                        [](double* p) { return Predicate::Cgal(p); });
    }
}

const bool kRegistered = [] {
    Register<Orient2D>();
    Register<Orient3D>();
    Register<InCircle>();
    Register<InSphere>();
    return true;
}();

} // namespace
