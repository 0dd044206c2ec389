// The error-free transformations and the thirteen expansion primitives:
// exact values against GMP, the output invariants, capacities, and the small
// cases where a slip in the merge or the zero elimination shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "kernel/ErrorFreeTransformations.h"
#include "ExpansionChecks.h"
#include "kernel/QORCldExactKernel.h"

namespace {

// Checks expansion arithmetic by running kernel primitives on generated or tabulated operands and
// comparing each result with the same sum or product in exact rational arithmetic. An expansion is
// an array of doubles, smallest component first, whose exact sum is the value it stands for.
// ExpansionGenerator makes the operands, Output holds a result with guard slots behind it, and
// ExpectResult judges value, invariants and length together. Tables of member function pointers
// let one test body run several primitives, all on this one shared kernel.
const QORCldExactKernel& kKernel = _PredicatesKernel;
using Expansion = std::vector<double>;

// Random expansions: components from the top down, each with 1 to 53
// significant bits, separated from the next by at least minimumGap bits
// (1: nonoverlapping; 2: strongly nonoverlapping).
class ExpansionGenerator
{
public:
    // Callers pass fixed seeds, so a failing case comes up again on the next run.
    explicit ExpansionGenerator(unsigned seed) : _Random(seed) {}

    // Works down from the highest bit: top is the exponent of the next component's leading bit and
    // falls past that component's bits plus the gap. With top 10, 3 bits and the odd integer 5,
    // the component is 5 * 2^8, using bits 10 to 8; at gap 1 the next may start at bit 7, at gap 2
    // at bit 6. No component is zero.
    Expansion Make(int count, int minimumGap)
    {
        Expansion components;
        int top = Uniform(-60, 60);
        for (int i = 0; i < count; ++i) {
            const int bits = Uniform(1, 53);
            // The top and bottom bits are both set, so the component spans exactly the chosen
            // number of bits. For 1 bit the two coincide and give 1; for 2 bits they give 3, with
            // nothing left to randomize.
            std::uint64_t odd = (std::uint64_t{1} << (bits - 1)) | 1u;
            if (bits > 2) odd |= (_Random() & ((std::uint64_t{1} << (bits - 1)) - 1)) | 1u;
            // Exact: the integer has at most 53 bits, and ldexp only moves the exponent. Even ten
            // components at the widest spacing with gap 1 end at 2^-697, far above the smallest
            // double, 2^-1074.
            const double magnitude = std::ldexp(static_cast<double>(odd), top - bits + 1);
            // Components are made from the largest down but stored from the smallest up, so each
            // one goes in at the front. Signs are independent, so neighbours may differ in sign.
            components.insert(components.begin(), (_Random() & 1) ? magnitude : -magnitude);
            top = top - bits + 1 - minimumGap - Uniform(0, 12);
        }
        return components;
    }

    int Uniform(int low, int high)
    {
        // Both ends are included: a component count drawn from 1 to 8 can be 8, and the extra
        // spacing drawn from 0 to 12 can be 0, which leaves exactly the minimum gap.
        return std::uniform_int_distribution<int>(low, high)(_Random);
    }
    // Magnitudes reach at most 2^40. The power-of-two factor varies the exponent without rounding
    // the random significand.
    double Scalar()
    {
        return std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(_Random),
                          Uniform(-40, 40));
    }

private:
    std::mt19937_64 _Random;
};

// An output array with a tail of sentinels, to catch writes past the capacity.
struct Output {
    // In the initializer, capacity names the parameter and not the member, so it does not matter
    // that values is declared and built before the member capacity.
    explicit Output(int capacity) : values(capacity + 4, kSentinel), capacity(capacity) {}
    // NaN compares unequal even to itself, so an untouched slot is recognised by being NaN with
    // its sign bit set. An ordinary number written there, zero included, fails the check.
    bool TailIntact() const
    {
        for (std::size_t i = capacity; i < values.size(); ++i)
            if (!(std::isnan(values[i]) && std::signbit(values[i]))) return false;
        return true;
    }
    static constexpr double kSentinel = -NAN;
    std::vector<double> values;
    int capacity;
};

// What a primitive promises about zero components: Kept promises nothing, Eliminated is checked by
// IsZeroEliminated, and EliminatedButTop allows a zero in the last, largest position only.
enum class Zeros { Kept, Eliminated, EliminatedButTop };

struct SumPrimitive {
    const char* name;
    int (QORCldExactKernel::*operation)(int, const double*, int, const double*, double*) const;
    Zeros zeros;
    // Chooses the generator's gap, 2 instead of 1, and also makes ExpectResult demand the strong
    // form of nonoverlap from the output.
    bool needsStrongInputs; // and gives strongly nonoverlapping results
};

const SumPrimitive kSumPrimitives[] = {
    {"ExpansionSum", &QORCldExactKernel::ExpansionSum, Zeros::Kept, false},
    {"ExpansionSumZeroElimAtEnd", &QORCldExactKernel::ExpansionSumZeroElimAtEnd, Zeros::Eliminated,
     false},
    {"ExpansionSumZeroElimPerPass", &QORCldExactKernel::ExpansionSumZeroElimPerPass,
     Zeros::EliminatedButTop, false},
    {"FastExpansionSum", &QORCldExactKernel::FastExpansionSum, Zeros::Kept, true},
    {"FastExpansionSumZeroElim", &QORCldExactKernel::FastExpansionSumZeroElim, Zeros::Eliminated,
     true},
    {"LinearExpansionSum", &QORCldExactKernel::LinearExpansionSum, Zeros::Kept, true},
    {"LinearExpansionSumZeroElim", &QORCldExactKernel::LinearExpansionSumZeroElim,
     Zeros::Eliminated, true},
};

// Kept falls through without a check, because zeros are legal anywhere in such a result.
void ExpectZeros(Zeros zeros, int count, const double* h)
{
    if (zeros == Zeros::Eliminated) {
        EXPECT_TRUE(expansion::IsZeroEliminated(count, h));
    } else if (zeros == Zeros::EliminatedButTop) {
        // The loop stops one short of the top component. A count of 1 therefore checks nothing,
        // and a lone 0.0 passes as the value zero.
        for (int i = 0; i + 1 < count; ++i) EXPECT_NE(h[i], 0.0) << expansion::Describe(count, h);
    }
}

// Checks h = expected exactly, the invariants and the capacity of one result.
void ExpectResult(const Output& out, int count, const mpq_class& expected, Zeros zeros, bool strong)
{
    const double* h = out.values.data();
    // The count is checked before anything reads through it, so a bad count cannot send the later
    // checks outside the array. At least 1 is required because zero is returned as one component,
    // not as an empty expansion. ASSERT leaves only this helper, so callers must test HasFailure
    // themselves.
    ASSERT_GE(count, 1);
    ASSERT_LE(count, out.capacity);
    EXPECT_TRUE(out.TailIntact());
    EXPECT_EQ(expansion::ExactValue(count, h), expected) << expansion::Describe(count, h);
    EXPECT_TRUE(expansion::IsNonoverlapping(count, h, strong)) << expansion::Describe(count, h);
    ExpectZeros(zeros, count, h);
}

// Pairs of expansions: independent, overlapping ranges, and near negations
// so that sums cancel down to a few components or to zero.
std::vector<std::pair<Expansion, Expansion>> SumOperands(int minimumGap)
{
    // The seed depends only on the gap, so primitives with the same input requirement are tested
    // on identical pairs.
    ExpansionGenerator generator(minimumGap * 7919u);
    std::vector<std::pair<Expansion, Expansion>> pairs;
    for (int k = 0; k < 6000; ++k) {
        Expansion e = generator.Make(generator.Uniform(1, 8), minimumGap);
        Expansion f = generator.Make(generator.Uniform(1, 8), minimumGap);
        // One pair in three starts as an exact negation. Even k leaves it so, and the sum is zero.
        // For k % 4 == 3 the smallest component is halved, leaving half of e's smallest. For k % 4
        // == 1 the top sign is also flipped back, so the tops add while the components between
        // them cancel.
        if (k % 3 == 1) {
            f = e;
            for (double& x : f) x = -x;
            // Halving moves the smallest component one bit further down, so the gap to the one
            // above it can only grow and the operand stays valid input.
            if (k % 2) f.front() *= 0.5;
            if (k % 4 == 1) f.back() = -f.back();
        }
        pairs.emplace_back(e, f);
    }
    return pairs;
}

TEST(ExpansionSums, ExactWithInvariantsOnRandomAndCancellingOperands)
{
    for (const SumPrimitive& primitive : kSumPrimitives) {
        SCOPED_TRACE(primitive.name);
        const int gap = primitive.needsStrongInputs ? 2 : 1;
        for (const auto& [e, f] : SumOperands(gap)) {
            const int elen = static_cast<int>(e.size()), flen = static_cast<int>(f.size());
            Output out(elen + flen);
            const int count =
                (kKernel.*primitive.operation)(elen, e.data(), flen, f.data(), out.values.data());
            ExpectResult(out, count,
                         expansion::ExactValue(elen, e.data())
                             + expansion::ExactValue(flen, f.data()),
                         primitive.zeros, primitive.needsStrongInputs);
            // The primitives that keep zeros return their full capacity.
            if (primitive.zeros == Zeros::Kept) {
                EXPECT_EQ(count, elen + flen);
            }
            // Stops at the first failing pair, which would otherwise be buried under reports from
            // thousands of later ones.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(ExpansionSums, EmptyFirstOperandWhereAllowed)
{
    // The zeros between the components check that a primitive copes with them in its input as well
    // as in its output.
    const double f[] = {0.0, 0x1p-60, 0.0, 1.0};
    for (const SumPrimitive& primitive : kSumPrimitives) {
        // The primitives that require strongly nonoverlapping inputs are left out; this test
        // passes a null pointer with length 0 only to the others.
        if (primitive.needsStrongInputs) continue;
        SCOPED_TRACE(primitive.name);
        Output out(4);
        const int count = (kKernel.*primitive.operation)(0, nullptr, 4, f, out.values.data());
        // The expected value is added as rationals, because in doubles 1 + 2^-60 would round to 1.
        ExpectResult(out, count, mpq_class(1.0) + mpq_class(0x1p-60), primitive.zeros, false);
        if (primitive.zeros == Zeros::Kept) {
            EXPECT_EQ(count, 4);
        }
    }
}

TEST(ExpansionSums, ZeroElimAtEndMayWriteOverItsFirstOperand)
{
    ExpansionGenerator generator(3);
    for (int k = 0; k < 2000; ++k) {
        // Odd k adds an independent expansion. Even k adds the negated top of e, so only the lower
        // components remain, or zero when e has a single component.
        Expansion e = generator.Make(generator.Uniform(1, 6), 1);
        const Expansion f =
            k % 2 ? generator.Make(generator.Uniform(1, 6), 1) : Expansion{-e.back()};
        // Must be computed before the call, which overwrites e with the result.
        const mpq_class expected = expansion::ExactValue(static_cast<int>(e.size()), e.data())
            + expansion::ExactValue(static_cast<int>(f.size()), f.data());
        // The length is taken before resize, which adds the room for f's components that the
        // output needs. Taken afterwards, it would count the new zero slots as part of the
        // operand.
        const int elen = static_cast<int>(e.size());
        e.resize(e.size() + f.size());
        const int count = kKernel.ExpansionSumZeroElimAtEnd(
            elen, e.data(), static_cast<int>(f.size()), f.data(), e.data());
        ASSERT_EQ(expansion::ExactValue(count, e.data()), expected)
            << expansion::Describe(count, e.data());
        ASSERT_TRUE(expansion::IsNonoverlapping(count, e.data()));
        ASSERT_TRUE(expansion::IsZeroEliminated(count, e.data()));
    }
}

struct ScalePrimitive {
    const char* name;
    int (QORCldExactKernel::*operation)(int, const double*, double, double*) const;
    Zeros zeros;
    int extraCapacity; // capacity beyond elen: elen for a product, 1 for a sum
    bool isProduct;
};

const ScalePrimitive kScalarPrimitives[] = {
    {"ScaleExpansion", &QORCldExactKernel::ScaleExpansion, Zeros::Kept, 0, true},
    {"ScaleExpansionZeroElim", &QORCldExactKernel::ScaleExpansionZeroElim, Zeros::Eliminated, 0,
     true},
    {"GrowExpansion", &QORCldExactKernel::GrowExpansion, Zeros::Kept, 1, false},
    {"GrowExpansionZeroElim", &QORCldExactKernel::GrowExpansionZeroElim, Zeros::Eliminated, 1,
     false},
};

TEST(ExpansionScalarOperations, ExactWithInvariants)
{
    ExpansionGenerator generator(11);
    for (const ScalePrimitive& primitive : kScalarPrimitives) {
        SCOPED_TRACE(primitive.name);
        for (int k = 0; k < 6000; ++k) {
            const Expansion e = generator.Make(generator.Uniform(1, 10), 1);
            const int elen = static_cast<int>(e.size());
            double b = generator.Scalar();
            if (k % 10 == 0) b = 0.0;
            // Cancels the top component exactly, so a grown expansion has to shrink to its lower
            // components, or to zero when elen is 1.
            if (!primitive.isProduct && k % 10 == 1) b = -e.back();
            const mpq_class value = expansion::ExactValue(elen, e.data());
            // Each component times b can give a product and a roundoff, so a product takes 2 *
            // elen slots and does not read extraCapacity. Adding a scalar takes one more slot than
            // e: for elen 3 the capacities are 6 and 4.
            Output out(primitive.isProduct ? 2 * elen : elen + primitive.extraCapacity);
            const int count = (kKernel.*primitive.operation)(elen, e.data(), b, out.values.data());
            // Arithmetic on mpq_class yields expression objects of different types for * and +;
            // converting both to mpq_class gives the conditional one common type.
            ExpectResult(out, count,
                         primitive.isProduct ? mpq_class(value * b) : mpq_class(value + b),
                         primitive.zeros, false);
            if (primitive.zeros == Zeros::Kept) {
                EXPECT_EQ(count, out.capacity);
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(ExpansionCompress, KeepsTheValueInFewerLargerComponents)
{
    ExpansionGenerator generator(5);
    for (int k = 0; k < 6000; ++k) {
        // Sums with zeros and small adjacent pieces, as Compress receives them.
        const Expansion e = generator.Make(generator.Uniform(1, 6), 1);
        const Expansion f = generator.Make(generator.Uniform(1, 6), 1);
        Expansion sum(e.size() + f.size());
        // ExpansionSum keeps its zeros and returns the full length, so Compress gets an input with
        // gaps to close up. Its own output may not be longer than that input.
        const int elen = kKernel.ExpansionSum(static_cast<int>(e.size()), e.data(),
                                              static_cast<int>(f.size()), f.data(), sum.data());
        Output out(elen);
        const int count = kKernel.Compress(elen, sum.data(), out.values.data());
        // Only roundoffs that are not zero are kept; the top may be zero.
        ExpectResult(out, count, expansion::ExactValue(elen, sum.data()), Zeros::EliminatedButTop,
                     false);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ExpansionEstimate, AddsFromTheSmallestComponentUp)
{
    // From the top down, 1 + 2^-53 would round to 1 (ties to even) and the
    // smallest component would be lost.
    const double e[] = {0x1p-105, 0x1p-53, 1.0};
    // From the bottom up, 2^-105 + 2^-53 is exact and lies just above half the spacing of doubles
    // at 1, so adding 1 rounds up to 1 + 2^-52.
    EXPECT_EQ(kKernel.Estimate(3, e), 1.0 + 0x1p-52);
}

TEST(ExpansionEstimate, OneComponentIsItselfAndLongerOnesAreClose)
{
    ExpansionGenerator generator(9);
    for (int k = 0; k < 6000; ++k) {
        const Expansion e = generator.Make(generator.Uniform(1, 10), 1);
        const int elen = static_cast<int>(e.size());
        const double estimate = kKernel.Estimate(elen, e.data());
        if (elen == 1) {
            ASSERT_EQ(estimate, e[0]);
        }
        const mpq_class error = abs(mpq_class(estimate) - expansion::ExactValue(elen, e.data()));
        // The bound is relative to the largest component, which dominates the value because the
        // components do not overlap.
        ASSERT_LE(error, abs(mpq_class(e.back())) * mpq_class(0x1p-51));
    }
}

// The small cases of each primitive, with their exact results.
struct SumCase {
    const char* name;
    int (QORCldExactKernel::*operation)(int, const double*, int, const double*, double*) const;
    // The expected field lists the exact components and not just their sum, so a result with the
    // right value split differently fails.
    Expansion e, f, expected;
};

TEST(ExpansionSums, TableOfSmallCases)
{
    const double tiny = 0x1p-60;
    const SumCase cases[] = {
        {"zero plus zero", &QORCldExactKernel::FastExpansionSumZeroElim, {0.0}, {0.0}, {0.0}},
        {"x plus -x", &QORCldExactKernel::FastExpansionSumZeroElim, {3.5}, {-3.5}, {0.0}},
        {"negative zeros",
         &QORCldExactKernel::FastExpansionSumZeroElim,
         {-0.0, 1.0},
         {-0.0},
         {1.0}},
        {"small stays below",
         &QORCldExactKernel::FastExpansionSumZeroElim,
         {tiny, 1.0},
         {1.0},
         {tiny, 2.0}},
        {"tie, f positive", &QORCldExactKernel::FastExpansionSumZeroElim, {2.0}, {2.0}, {4.0}},
        {"tie, f negative", &QORCldExactKernel::FastExpansionSumZeroElim, {2.0}, {-2.0}, {0.0}},
        {"tie in a longer sum",
         &QORCldExactKernel::FastExpansionSumZeroElim,
         {-tiny, 2.0},
         {tiny, -2.0},
         {0.0}},
        {"one minus one", &QORCldExactKernel::ExpansionSumZeroElimAtEnd, {1.0}, {-1.0}, {0.0}},
        {"tiny plus one",
         &QORCldExactKernel::ExpansionSumZeroElimAtEnd,
         {tiny},
         {1.0},
         {tiny, 1.0}},
        {"minus zero dropped",
         &QORCldExactKernel::ExpansionSumZeroElimAtEnd,
         {-0.0, 1.0},
         {tiny},
         {tiny, 1.0}},
        {"linear, cancelling top",
         &QORCldExactKernel::LinearExpansionSumZeroElim,
         {tiny, 1.0},
         {-1.0},
         {tiny}},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        Output out(static_cast<int>(c.e.size() + c.f.size()));
        const int count =
            (kKernel.*c.operation)(static_cast<int>(c.e.size()), c.e.data(),
                                   static_cast<int>(c.f.size()), c.f.data(), out.values.data());
        // Comparing vectors checks the length as well as the components. Doubles are compared with
        // ==, so 0.0 and -0.0 count as equal and the sign of a zero result is not tested.
        EXPECT_EQ(Expansion(out.values.begin(), out.values.begin() + count), c.expected)
            << expansion::Describe(count, out.values.data());
    }
}

TEST(ExpansionScalarOperations, TableOfSmallCases)
{
    double h[8];
    const double three[] = {3.0};
    // 3 * 2 is exact, so its roundoff is zero and is dropped, leaving one component instead of
    // two.
    EXPECT_EQ(kKernel.ScaleExpansionZeroElim(1, three, 2.0, h), 1);
    EXPECT_EQ(h[0], 6.0);
    const double e[] = {0x1p-60, -0.75, 0x1p10};
    // With a zero factor everything is eliminated, yet one 0.0 must remain to stand for the value.
    ASSERT_EQ(kKernel.ScaleExpansionZeroElim(3, e, 0.0, h), 1);
    EXPECT_EQ(h[0], 0.0);
    ASSERT_EQ(kKernel.GrowExpansionZeroElim(1, three, -3.0, h), 1);
    EXPECT_EQ(h[0], 0.0);
    ASSERT_EQ(kKernel.GrowExpansionZeroElim(0, nullptr, 0.5, h), 1);
    EXPECT_EQ(h[0], 0.5);
}

// Operands read through volatile so the compiler cannot fold the
// transformations; folded, their roundoffs would come out as zero.
double RunTime(double x)
{
    volatile double v = x;
    return v;
}

TEST(ErrorFreeTransformations, TableOfExactPairs)
{
    // The square is 1 + 2^-29 + 2^-60. A double holds the first two terms, so the last one is
    // exactly the roundoff.
    const double a = RunTime(1.0 + 0x1p-30);
    double x, y;
    qorcld::TwoProduct(kKernel._Splitter, a, a, x, y);
    EXPECT_EQ(x, 1.0 + 0x1p-29);
    EXPECT_EQ(y, 0x1p-60);
    qorcld::Square(kKernel._Splitter, a, x, y);
    EXPECT_EQ(x, 1.0 + 0x1p-29);
    EXPECT_EQ(y, 0x1p-60);
    qorcld::TwoSum(RunTime(1.0), RunTime(0x1p-60), x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0x1p-60);
    // Doubles just below 1 are 2^-53 apart, so 1 - 2^-60 rounds back to 1 and the roundoff carries
    // the minus sign.
    qorcld::TwoDiff(RunTime(1.0), RunTime(0x1p-60), x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, -0x1p-60);
    // FastTwoSum needs the operand of larger magnitude first. 2^53 + 1 lies midway between two
    // doubles and goes to the even one, 2^53, leaving a roundoff of 1.
    qorcld::FastTwoSum(RunTime(0x1p53), RunTime(1.0), x, y);
    EXPECT_EQ(x, 0x1p53);
    EXPECT_EQ(y, 1.0);
}

TEST(ErrorFreeTransformations, ResultsAreExactOnRandomOperands)
{
    ExpansionGenerator generator(17);
    const double splitter = kKernel._Splitter;
    for (int k = 0; k < 20000; ++k) {
        const double a = generator.Scalar(), b = generator.Scalar();
        // Scaling by 2^-60 puts a0 and b0 wholly below the last bits of a and b, so each pair is a
        // valid two-component expansion for the functions that take one.
        const double a0 = a * 0x1p-60, b0 = b * 0x1p-60; // below a1 and b1
        const mpq_class qa(a), qb(b);
        double x, y, h[4];
        qorcld::TwoSum(a, b, x, y);
        // Only the exact total is compared here and below; the order and overlap of the outputs
        // are not checked.
        ASSERT_EQ(mpq_class(x) + mpq_class(y), qa + qb);
        qorcld::TwoDiff(a, b, x, y);
        ASSERT_EQ(mpq_class(x) + mpq_class(y), qa - qb);
        qorcld::TwoProduct(splitter, a, b, x, y);
        ASSERT_EQ(mpq_class(x) + mpq_class(y), qa * qb);
        qorcld::Square(splitter, a, x, y);
        ASSERT_EQ(mpq_class(x) + mpq_class(y), qa * qa);
        qorcld::TwoTwoSum(a, a0, b, b0, h);
        ASSERT_EQ(expansion::ExactValue(4, h), qa + mpq_class(a0) + qb + mpq_class(b0));
        qorcld::TwoTwoDiff(a, a0, b, b0, h);
        ASSERT_EQ(expansion::ExactValue(4, h), qa + mpq_class(a0) - qb - mpq_class(b0));
        qorcld::ExactMinor(splitter, a, b, a0, b0, h);
        ASSERT_EQ(expansion::ExactValue(4, h), qa * qb - mpq_class(a0) * mpq_class(b0));
        double x3, x2, x1, x0;
        qorcld::TwoOneProduct(splitter, a, a0, b, x3, x2, x1, x0);
        ASSERT_EQ(mpq_class(x3) + mpq_class(x2) + mpq_class(x1) + mpq_class(x0),
                  (qa + mpq_class(a0)) * qb);
    }
}

} // namespace
