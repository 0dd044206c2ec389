// Interval +, * and / per operation, against the plain double operation on
// the same data (the floor) and against the same interval operation preceded
// by a platform call setting the direction, as an implementation without a
// record of the direction in force would pay; and a setter that finds its
// direction in force, as every operation of the number types calls it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#if defined(_WIN32)
#  include <float.h>
#else
#  include <cfenv>
#endif

#include "BenchmarkInputs.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"

namespace {

struct Operands {
    std::vector<QORCldInterval> a, b;
    std::vector<double> x, y; // a's and b's lower bounds, for the plain baseline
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
        operands.a.push_back(anyInterval());
        operands.b.push_back(divisor ? divisorInterval() : anyInterval());
        operands.x.push_back(operands.a.back().inf());
        operands.y.push_back(operands.b.back().inf());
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

template <typename Operation>
void Plain(benchmark::State& state, bool divisor, Operation operation)
{
    const Operands operands = MakeOperands(divisor);
    RunPairs(state, operands.x, operands.y, operation);
}

template <typename Operation>
void Library(benchmark::State& state, bool divisor, Operation operation)
{
    const Operands operands = MakeOperands(divisor);
    RunPairs(state, operands.a, operands.b, operation);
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

template <typename Operation>
void PlatformCallEachOp(benchmark::State& state, bool divisor, Operation operation)
{
    const Operands operands = MakeOperands(divisor);
    RunPairs(state, operands.a, operands.b, [&](const QORCldInterval& a, const QORCldInterval& b) {
        SetDownwardByPlatformCall();
        return operation(a, b);
    });
}

void BM_Rounding_SetNearestMode_InForce(benchmark::State& state)
{
    QORCldRounding::SetNearestMode();
    for (auto _ : state) QORCldRounding::SetNearestMode();
    state.SetItemsProcessed(state.iterations());
}

const auto kAdd = [](const auto& a, const auto& b) { return a + b; };
const auto kMultiply = [](const auto& a, const auto& b) { return a * b; };
const auto kDivide = [](const auto& a, const auto& b) { return a / b; };

void BM_Interval_Add_PlainDouble(benchmark::State& state) { Plain(state, false, kAdd); }
void BM_Interval_Add_Library(benchmark::State& state) { Library(state, false, kAdd); }
void BM_Interval_Add_PlatformCallEachOp(benchmark::State& state)
{
    PlatformCallEachOp(state, false, kAdd);
}
void BM_Interval_Multiply_PlainDouble(benchmark::State& state) { Plain(state, false, kMultiply); }
void BM_Interval_Multiply_Library(benchmark::State& state) { Library(state, false, kMultiply); }
void BM_Interval_Multiply_PlatformCallEachOp(benchmark::State& state)
{
    PlatformCallEachOp(state, false, kMultiply);
}
void BM_Interval_Divide_PlainDouble(benchmark::State& state) { Plain(state, true, kDivide); }
void BM_Interval_Divide_Library(benchmark::State& state) { Library(state, true, kDivide); }
void BM_Interval_Divide_PlatformCallEachOp(benchmark::State& state)
{
    PlatformCallEachOp(state, true, kDivide);
}

BENCHMARK(BM_Interval_Add_PlainDouble);
BENCHMARK(BM_Interval_Add_Library);
BENCHMARK(BM_Interval_Add_PlatformCallEachOp);
BENCHMARK(BM_Interval_Multiply_PlainDouble);
BENCHMARK(BM_Interval_Multiply_Library);
BENCHMARK(BM_Interval_Multiply_PlatformCallEachOp);
BENCHMARK(BM_Interval_Divide_PlainDouble);
BENCHMARK(BM_Interval_Divide_Library);
BENCHMARK(BM_Interval_Divide_PlatformCallEachOp);
BENCHMARK(BM_Rounding_SetNearestMode_InForce);

} // namespace
