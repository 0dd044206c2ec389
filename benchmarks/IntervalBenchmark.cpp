// Interval +, * and / per operation, against the plain double operation on
// the same data (the floor), against the same interval operation preceded by
// a platform call setting the direction, as an implementation without a
// record of the direction in force would pay, and against CGAL's
// Interval_nt<false> and Boost.Interval on the same bounds, each with the
// direction it needs (upward) set once outside the timed loop; and a setter
// that finds its direction in force, as every operation of the number types
// calls it.
#include <benchmark/benchmark.h>

#include <CGAL/Interval_nt.h>
#include <boost/numeric/interval.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <float.h>
#else
#include <cfenv>
#endif

#include "BenchmarkInputs.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"

namespace {

using CgalInterval = CGAL::Interval_nt<false>;
// Upper bounds rounded up, lower ones as negated upper ones, with the thread
// already rounding upward: no mode change inside an operation, as in CGAL's
// unprotected intervals and the library's own.
namespace interval_lib = boost::numeric::interval_lib;
using BoostInterval =
    boost::numeric::interval<double,
                             interval_lib::policies<interval_lib::save_state_nothing<
                                                        interval_lib::rounded_arith_opp<double>>,
                                                    interval_lib::checking_base<double>>>;

struct Operands {
    std::vector<QORCldInterval> a, b;
    std::vector<double> x, y; // a's and b's lower bounds, for the plain baseline
    std::vector<CgalInterval> cgalA, cgalB;
    std::vector<BoostInterval> boostA, boostB;
};

// kPointSets pairs: a with bounds in [-1, 1], so products meet every sign
// class; b the same, or kept away from zero as a divisor.
Operands MakeOperands(bool divisor)
{
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0), magnitude(0.5, 2.0);
    auto anyInterval = [&] {
        const double u = uniform(random), v = uniform(random);
        return QORCldInterval(std::min(u, v), std::max(u, v));
    };
    auto divisorInterval = [&] {
        const double u = magnitude(random), v = magnitude(random);
        const double side = uniform(random) < 0 ? -1.0 : 1.0;
        return QORCldInterval(std::min(side * u, side * v), std::max(side * u, side * v));
    };
    Operands operands;
    for (std::size_t i = 0; i < bench::kPointSets; ++i) {
        const QORCldInterval a = anyInterval(), b = divisor ? divisorInterval() : anyInterval();
        operands.a.push_back(a);
        operands.b.push_back(b);
        operands.x.push_back(a.inf());
        operands.y.push_back(b.inf());
        operands.cgalA.push_back(CgalInterval(a.inf(), a.sup()));
        operands.cgalB.push_back(CgalInterval(b.inf(), b.sup()));
        operands.boostA.push_back(BoostInterval(a.inf(), a.sup()));
        operands.boostB.push_back(BoostInterval(b.inf(), b.sup()));
    }
    return operands;
}

template <typename Value, typename Operation>
void RunPairs(benchmark::State& state, const std::vector<Value>& a, const std::vector<Value>& b,
              Operation operation)
{
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t i = k++ & (bench::kPointSets - 1);
        benchmark::DoNotOptimize(operation(a[i], b[i]));
    }
    state.SetItemsProcessed(state.iterations());
    QORCldRounding::SetNearestMode();
}

// The call the library makes on a change of direction.
void SetDownwardByPlatformCall()
{
#if defined(_WIN32)
    unsigned int control = 0;
    _controlfp_s(&control, _RC_DOWN, _MCW_RC);
#else
    std::fesetround(FE_DOWNWARD);
#endif
}

// Registers BM_Interval_<name>_<variant> for each way of computing the same
// operation on the same operands, built before the timed loop. The peers
// round upward, set once around the loop and restored after it.
template <typename Operation>
int RegisterOperation(const std::string& name, bool divisor, Operation operation)
{
    const auto add = [&](const char* variant, auto run) {
        benchmark::RegisterBenchmark(
            ("BM_Interval_" + name + "_" + variant).c_str(),
            [divisor, run](benchmark::State& state) { run(state, MakeOperands(divisor)); });
    };
    add("PlainDouble", [operation](benchmark::State& state, const Operands& operands) {
        RunPairs(state, operands.x, operands.y, operation);
    });
    add("Library", [operation](benchmark::State& state, const Operands& operands) {
        RunPairs(state, operands.a, operands.b, operation);
    });
    add("PlatformCallEachOp", [operation](benchmark::State& state, const Operands& operands) {
        RunPairs(state, operands.a, operands.b,
                 [operation](const QORCldInterval& a, const QORCldInterval& b) {
                     SetDownwardByPlatformCall();
                     return operation(a, b);
                 });
    });
    add("CgalIntervalNt", [operation](benchmark::State& state, const Operands& operands) {
        CGAL::Protect_FPU_rounding<true> upward(CGAL_FE_UPWARD);
        RunPairs(state, operands.cgalA, operands.cgalB, operation);
    });
    add("BoostInterval", [operation](benchmark::State& state, const Operands& operands) {
        CGAL::Protect_FPU_rounding<true> upward(CGAL_FE_UPWARD);
        RunPairs(state, operands.boostA, operands.boostB, operation);
    });
    return 0;
}

void BM_Rounding_SetNearestMode_InForce(benchmark::State& state)
{
    QORCldRounding::SetNearestMode();
    for (auto _ : state) QORCldRounding::SetNearestMode();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rounding_SetNearestMode_InForce);

const auto kAdd = [](const auto& a, const auto& b) { return a + b; };
const auto kMultiply = [](const auto& a, const auto& b) { return a * b; };
const auto kDivide = [](const auto& a, const auto& b) { return a / b; };

const int kRegistered = RegisterOperation("Add", false, kAdd)
    + RegisterOperation("Multiply", false, kMultiply) + RegisterOperation("Divide", true, kDivide);

} // namespace
