// The sign forms' stages, which only the library's internal archive exposes,
// on the inputs of qorcld_benchmarks (whose BM_*_Sign_* and BM_*_CGALEpick_*
// rows time the whole sign forms and CGAL's predicates on them): stage A with
// the certified filter (the build's choice of products, and Dekker's), whose
// rows count the calls that stage A decides, that the filter decides and that
// it leaves to the exact stage (not part of that timing); and the exact stage
// alone, on every input.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchmarkInputs.h"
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
    if (qorcld::SignDecided(plain, qorcld::SignStageA<P>::kBound, qorcld::kUnderflowAllowance)) {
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

// BM_<predicate>_<stage>_<input>: stage A with the filter (Filter, with the
// build's choice of products; FilterDekker) on the inputs within the double
// forms' range, where it decides without scaling, and the exact stage alone
// (ExactStage) on every input.
template <class P>
void Register(const char* predicate, const std::vector<bench::InputClass>& classes)
{
    constexpr std::size_t perCall = P::kPoints * P::kDimension;
    for (const bench::InputClass& input : classes) {
        const auto name = [&](const char* stage) {
            return std::string("BM_") + predicate + "_" + stage + "_" + input.name;
        };
        const bench::Inputs coordinates = input.inputs;
        if (input.withinDoubleFormRange)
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
        bench::Register(predicate, "ExactStage", input.name, coordinates, perCall,
                        [](double* p) { return ExactStageCall<P>(p); });
    }
}

const bool kRegistered = [] {
    Register<qorcld::Orient2DPredicate>("Orient2D", inputs::orient2d::Classes());
    Register<qorcld::Orient3DPredicate>("Orient3D", inputs::orient3d::Classes());
    Register<qorcld::InCirclePredicate>("InCircle", inputs::incircle::Classes());
    Register<qorcld::InSpherePredicate>("InSphere", inputs::insphere::Classes());
    return true;
}();

} // namespace
