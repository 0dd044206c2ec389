// Stage A and the certified sign filter per call, beside the double call and
// CGAL's Epick predicates on the same inputs in one run. The filter's rows
// count the calls that stage A decides, that the filter decides and that it
// leaves to the exact stage (which is not part of this timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "kernel/QORCldExactKernel.h"
#include "kernel/SignFilter.h"

namespace {

using qorcld::kUndecided;

const QORCldExactKernel& kKernel = _PredicatesKernel;

constexpr qorcld::DoubleDoubleSignTable kSplitProducts =
    qorcld::DoubleDoubleSignTableFor<qorcld::SplitProducts>();

// The points of one call, p + i * dimension.
template <class Filter>
struct Points {
    explicit Points(const double* p)
    {
        for (int i = 0; i < Filter::kPoints; ++i) points[i] = p + i * Filter::kDimension;
    }
    const double* points[Filter::kPoints];
};

// Out of line, so that the points' array is formed only for the calls that
// reach the filter, and with stage A's two doubles apart: passed as one
// struct, GCC packs them into one vector register on stage A's path and
// spills it to unpack them, some 20 % on random input.
template <class Filter>
[[gnu::noinline]] int FilterOutOfLine(const double* p, double det, double permanent,
                                      const qorcld::DoubleDoubleSignTable* signs)
{
    return qorcld::FilterSign<Filter>(Points<Filter>(p).points, det, permanent, signs);
}

// Which stage decides a call.
enum Stage { kStageA, kFilter, kExactStage };

// The sign call as the sign forms may make it: stage A's decision, then the
// filter; kUndecided stands for the exact stage. The test is strict for all
// four (the double call's Orient2D takes |det| = bound): it then passes only a
// nonzero det, whose sign is its sign bit, and a zero det with a zero
// permanent goes on to the filter, which proves it zero. decidedBy, where not
// null, receives the stage that decided.
template <class Predicate>
QORCLD_FORCE_INLINE int StageAThenFilter(const double* p, const qorcld::DoubleDoubleSignTable* signs,
                                         Stage* decidedBy = nullptr)
{
    using Filter = typename Predicate::Filter;
    const auto plain = Filter::StageA(Points<Filter>(p).points);
    if (__builtin_expect(qorcld::Absolute(plain.det) > Predicate::BoundA() * plain.scale, 1)) {
        if (decidedBy) *decidedBy = kStageA;
        return 1 - 2 * static_cast<int>(std::signbit(plain.det));
    }
    const int sign = FilterOutOfLine<Filter>(p, plain.det, plain.scale, signs);
    if (decidedBy) *decidedBy = sign == kUndecided ? kExactStage : kFilter;
    return sign;
}

struct Input {
    const char* name;
    bench::Inputs coordinates;
};

struct Orient2D {
    using Filter = qorcld::Orient2DFilter;
    static constexpr const char* kName = "Orient2D";
    static double BoundA() { return kKernel._Orient2DErrBoundA; }
    static double Double(const double* p) { return kKernel.Orient2D(p, p + 2, p + 4); }
    static int Cgal(const double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::orient2d;
        return {{"Random", RandomCoordinates},
                {"RoundedOntoLine", RoundedOntoLineCoordinates},
                {"NearlyCollinear", NearlyCollinearCoordinates},
                {"CollinearGrid", CollinearGridCoordinates}};
    }
};

struct Orient3D {
    using Filter = qorcld::Orient3DFilter;
    static constexpr const char* kName = "Orient3D";
    static double BoundA() { return kKernel._Orient3DErrBoundA; }
    static double Double(const double* p) { return kKernel.Orient3D(p, p + 3, p + 6, p + 9); }
    static int Cgal(const double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::orient3d;
        return {{"Random", RandomCoordinates},
                {"RoundedOntoPlane", RoundedOntoPlaneCoordinates},
                {"NearlyCoplanar", NearlyCoplanarCoordinates},
                {"StageD", StageDCoordinates},
                {"CoplanarGrid", CoplanarGridCoordinates}};
    }
};

struct InCircle {
    using Filter = qorcld::InCircleFilter;
    static constexpr const char* kName = "InCircle";
    static double BoundA() { return kKernel._InCircleErrBoundA; }
    static double Double(const double* p) { return kKernel.InCircle(p, p + 2, p + 4, p + 6); }
    static int Cgal(const double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::incircle;
        return {{"Random", RandomCoordinates},
                {"NearlyCocircular", NearlyCocircularCoordinates},
                {"StageD", StageDCoordinates},
                {"CocircularGrid", CocircularGridCoordinates}};
    }
};

struct InSphere {
    using Filter = qorcld::InSphereFilter;
    static constexpr const char* kName = "InSphere";
    static double BoundA() { return kKernel._InSphereErrBoundA; }
    static double Double(const double* p)
    {
        return kKernel.InSphere(p, p + 3, p + 6, p + 9, p + 12);
    }
    static int Cgal(const double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); }
    static std::vector<Input> Inputs()
    {
        using namespace inputs::insphere;
        return {{"Random", RandomCoordinates},
                {"NearlyCospherical", NearlyCosphericalCoordinates},
                {"ExactPath", ExactPath},
                {"ExactPathShifted", ExactPathShifted},
                {"CosphericalGrid", CosphericalGridCoordinates}};
    }
};

// Each call out of line, as the facade's calls into the shared library and
// CGAL's calls (CgalPredicates.cpp) are.
template <class Predicate>
[[gnu::noinline]] double DoubleCall(const double* p)
{
    return Predicate::Double(p);
}
template <class Predicate>
[[gnu::noinline]] int SignCall(const double* p, const qorcld::DoubleDoubleSignTable* signs)
{
    return StageAThenFilter<Predicate>(p, signs);
}

// BM_<predicate>Sign_<variant>_<input>: the double call, stage A with the
// filter (the build's choice of products, and Dekker's), and CGAL's predicate.
template <class Predicate>
void Register()
{
    using Filter = typename Predicate::Filter;
    constexpr std::size_t perCall = Filter::kPoints * Filter::kDimension;
    for (const Input& input : Predicate::Inputs()) {
        const std::string suffix = std::string("_") + input.name;
        const auto name = [&](const char* variant) {
            return std::string("BM_") + Predicate::kName + "Sign_" + variant + suffix;
        };
        const bench::Inputs coordinates = input.coordinates;
        benchmark::RegisterBenchmark(name("Double").c_str(), [=](benchmark::State& state) {
            bench::Run(state, coordinates(), perCall, [](double* p) { return DoubleCall<Predicate>(p); });
        })->ComputeStatistics("min", bench::Minimum);
        for (const auto& [variant, signs] :
             {std::pair<const char*, const qorcld::DoubleDoubleSignTable*>{"Filter", nullptr},
              {"FilterDekker", &kSplitProducts}}) {
            benchmark::RegisterBenchmark(name(variant).c_str(), [=](benchmark::State& state) {
                std::vector<double> points = coordinates();
                long decided[3] = {0, 0, 0};
                for (std::size_t k = 0; k < bench::kPointSets; ++k) {
                    Stage by;
                    StageAThenFilter<Predicate>(points.data() + k * perCall, signs, &by);
                    ++decided[by];
                }
                bench::Run(state, points, perCall,
                           [signs](double* p) { return SignCall<Predicate>(p, signs); });
                const double sets = static_cast<double>(bench::kPointSets);
                state.counters["stage_a"] = static_cast<double>(decided[kStageA]) / sets;
                state.counters["filter"] = static_cast<double>(decided[kFilter]) / sets;
                state.counters["undecided"] = static_cast<double>(decided[kExactStage]) / sets;
            })->ComputeStatistics("min", bench::Minimum);
        }
        benchmark::RegisterBenchmark(name("CGAL").c_str(), [=](benchmark::State& state) {
            bench::Run(state, coordinates(), perCall, [](double* p) { return Predicate::Cgal(p); });
        })->ComputeStatistics("min", bench::Minimum);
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
