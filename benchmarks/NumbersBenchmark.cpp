// The exact number types against GMP rationals on the same work: exact sums
// of doubles, products of expansions, a 3x3 determinant, and comparisons,
// sums and products of quotients.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <vector>

#include "BenchmarkInputs.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"

namespace {

using Ring = QORCldFloatRingExtension;
using Field = QORCldFloatFieldExtension;

// Sets of `count` doubles uniform in [-1, 1), cycled through by the loop.
std::vector<double> Inputs(int count)
{
    // Asks for `count` points of one coordinate each, so set k occupies the elements from k *
    // count up to (k + 1) * count.
    return bench::RandomCoordinates(count, 1, 777);
}

// d[0] + d[1] + ... + d[count - 1], left to right, without assignments.
template <typename Number>
Number Sum(const double* d, int count)
{
    // Ends the recursion, so count must be at least 1; a count of 0 would never reach this case.
    if (count == 1) return Number(d[0]);
    // For count 3 this gives (d[0] + d[1]) + d[2]. Returning Number makes each partial sum a
    // finished value, also for mpq_class, whose + alone yields an unevaluated expression.
    return Sum<Number>(d, count - 1) + Number(d[count - 1]);
}

void BM_RingSum(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The conversions from double happen inside the callable, so each call pays for them as well
    // as for the additions.
    bench::Run(state, Inputs(count), count,
               [count](double* d) { return Sum<Ring>(d, count).sign(); });
}

void BM_RingSum_Gmp(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Conversion of a finite double to mpq_class is exact, so both rows take the sign of the same
    // sum.
    bench::Run(state, Inputs(count), count,
               [count](double* d) { return sgn(Sum<mpq_class>(d, count)); });
}

// Factors of `components` components each: sums of doubles of spread
// magnitudes, built outside the timed loop.
template <typename Number>
std::vector<Number> Factors(int components)
{
    const std::vector<double> d = Inputs(components);
    std::vector<Number> factors;
    // One factor is built per set, and set k starts at d[k * components].
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        Number x(d[k * components]);
        // Odd terms are scaled by 2^-60 and even ones by 2^-120, beyond the 53 bits of a double
        // next to the leading term. Four components give d0 + d1 * 2^-60 + d2 * 2^-120 + d3 *
        // 2^-60.
        for (int i = 1; i < components; ++i)
            x = x + Number(d[k * components + i] * (i % 2 ? 0x1p-60 : 0x1p-120));
        factors.push_back(x);
    }
    return factors;
}

// Number has to be named by the caller, as no argument mentions it; SignOf is deduced.
template <typename Number, typename SignOf>
void RunProducts(benchmark::State& state, SignOf signOf)
{
    const std::vector<Number> factors = Factors<Number>(static_cast<int>(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state) {
        // The mask replaces a remainder and is right only while kPointSets is a power of two.
        const std::size_t i = k++ & (bench::kPointSets - 1);
        // Each factor meets its successor, and the last one wraps around to the first.
        // DoNotOptimize keeps the compiler from dropping the unused result.
        benchmark::DoNotOptimize(signOf(factors[i] * factors[(i + 1) & (bench::kPointSets - 1)]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RingProduct(benchmark::State& state)
{
    RunProducts<Ring>(state, [](const Ring& x) { return x.sign(); });
}

void BM_RingProduct_Gmp(benchmark::State& state)
{
    RunProducts<mpq_class>(state, [](const mpq_class& x) { return sgn(x); });
}

// The 3x3 determinant of the doubles m[0..8], row by row, by cofactors.
template <typename Number>
Number Determinant3(const double* m)
{
    // Nine conversions precede the arithmetic and are part of each call.
    const Number a(m[0]), b(m[1]), c(m[2]), d(m[3]), e(m[4]), f(m[5]), g(m[6]), h(m[7]), i(m[8]);
    // Nine products and five additions or subtractions, with no division, so a ring type suffices.
    // The identity matrix gives 1 * (1 - 0) - 0 + 0 = 1.
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

void BM_RingDeterminant3(benchmark::State& state)
{
    bench::Run(state, Inputs(9), 9, [](double* m) { return Determinant3<Ring>(m).sign(); });
}

void BM_RingDeterminant3_Gmp(benchmark::State& state)
{
    bench::Run(state, Inputs(9), 9, [](double* m) { return sgn(Determinant3<mpq_class>(m)); });
}

// Quotients p/q of doubles, built outside the loop; each call compares two.
template <typename Number>
std::vector<Number> Quotients()
{
    const std::vector<double> d = Inputs(2);
    std::vector<Number> quotients;
    // Set k supplies numerator d[2k] and denominator d[2k + 1], so k = 3 divides d[6] by d[7]. The
    // denominators must be nonzero.
    for (std::size_t k = 0; k < bench::kPointSets; ++k)
        quotients.push_back(Number(d[2 * k]) / Number(d[2 * k + 1]));
    return quotients;
}

// Times operation(a, b) on consecutive quotients.
template <typename Number, typename Operation>
void RunQuotientPairs(benchmark::State& state, Operation operation)
{
    // Building the quotients here keeps the divisions out of the timed loop, which sees only the
    // operation on finished values.
    const std::vector<Number> quotients = Quotients<Number>();
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t i = k++ & (bench::kPointSets - 1);
        benchmark::DoNotOptimize(
            operation(quotients[i], quotients[(i + 1) & (bench::kPointSets - 1)]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FieldCompare(benchmark::State& state)
{
    // Times the ordering of two quotients alone, without forming a result of the number type in
    // the callable.
    RunQuotientPairs<Field>(state, [](const Field& a, const Field& b) { return compare(a, b); });
}

void BM_FieldCompare_Gmp(benchmark::State& state)
{
    RunQuotientPairs<mpq_class>(state,
                                [](const mpq_class& a, const mpq_class& b) { return cmp(a, b); });
}

void BM_FieldSum(benchmark::State& state)
{
    RunQuotientPairs<Field>(state, [](const Field& a, const Field& b) { return (a + b).sign(); });
}

void BM_FieldSum_Gmp(benchmark::State& state)
{
    // The sign is taken inside the lambda because a + b on mpq_class is an expression that refers
    // to its operands; an int is what leaves the call.
    RunQuotientPairs<mpq_class>(state,
                                [](const mpq_class& a, const mpq_class& b) { return sgn(a + b); });
}

void BM_FieldProduct(benchmark::State& state)
{
    RunQuotientPairs<Field>(state, [](const Field& a, const Field& b) { return (a * b).sign(); });
}

void BM_FieldProduct_Gmp(benchmark::State& state)
{
    RunQuotientPairs<mpq_class>(state,
                                [](const mpq_class& a, const mpq_class& b) { return sgn(a * b); });
}

// Runs with 2, 4, 6 and 8 terms, read back through state.range(0). The GMP row needs the same
// range for the two to be compared.
BENCHMARK(BM_RingSum)->DenseRange(2, 8, 2);
BENCHMARK(BM_RingSum_Gmp)->DenseRange(2, 8, 2);
// Factors of 2, 3 and 4 components.
BENCHMARK(BM_RingProduct)->DenseRange(2, 4, 1);
BENCHMARK(BM_RingProduct_Gmp)->DenseRange(2, 4, 1);
// Registered without arguments, since the size is fixed at nine doubles and the function never
// reads state.range(0).
BENCHMARK(BM_RingDeterminant3);
BENCHMARK(BM_RingDeterminant3_Gmp);
BENCHMARK(BM_FieldCompare);
BENCHMARK(BM_FieldCompare_Gmp);
BENCHMARK(BM_FieldSum);
BENCHMARK(BM_FieldSum_Gmp);
BENCHMARK(BM_FieldProduct);
BENCHMARK(BM_FieldProduct_Gmp);

} // namespace
