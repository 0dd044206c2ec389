// The ring extension through the shared library: queries, ownership, the
// allocator rule, failure of allocations, the rounding mode, and exact
// arithmetic against GMP rationals.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ring_field_test_support.h"

namespace {

using Ring = QORCldFloatRingExtension;
using namespace ringtest;

// Run-time operands: nothing below may be folded at compile time.
volatile double vOne = 1.0;
// 2^-60 is less than half the spacing of doubles around 1.0, so the double sum 1 + 2^-60 rounds
// back to 1.0. A Ring must keep it as a second component, which makes this pair the shortest
// two-component operand for most tests below.
volatile double vTwoPowMinus60 = 0x1p-60;

// Copies the components out in storage order, least significant first, so tests can compare whole
// lists. For an empty value the pointer is null and the count 0, which gives an empty vector.
std::vector<double> Components(const Ring& x)
{
    return std::vector<double>(x.GetComponents(), x.GetComponents() + x.GetComponentCount());
}

// States what all spellings of zero share: no components, a single 0.0, and a single -0.0. The
// double comparison with 0.0 accepts either sign of zero, so this helper can't tell them apart;
// callers that care check the bits.
void ExpectReadsAsZero(const Ring& x)
{
    EXPECT_EQ(x.IsZero(), 1);
    EXPECT_EQ(x.sign(), 0);
    EXPECT_EQ(x.isPositive(), 0);
    EXPECT_EQ(x.isNegative(), 0);
    EXPECT_EQ(static_cast<double>(x), 0.0);
    // Zero has no finite logarithm, and the query answers with this fixed number instead of
    // -infinity. It is compared exactly because it is a set value, not a computed one.
    EXPECT_EQ(x.GetLog2(), -100000000.0);
}

TEST(RingExtensionQueries, ZeroAndEmptyReadAsZero)
{
    const Ring zero(0.0);
    EXPECT_EQ(Components(zero), std::vector<double>{0.0});
    ExpectReadsAsZero(zero);

    // A default-constructed value owns no buffer at all, unlike Ring(0.0), which has one
    // component. Copying or negating it must keep it empty and not turn it into a stored zero.
    const Ring empty;
    EXPECT_EQ(empty.GetComponentCount(), 0);
    EXPECT_EQ(empty.GetComponents(), nullptr);
    ExpectReadsAsZero(empty);
    const Ring copy(empty);
    EXPECT_EQ(copy.GetComponentCount(), 0);
    EXPECT_EQ((-empty).GetComponentCount(), 0);

    // Negation flips the sign bit of the stored component and does not normalise the result. Since
    // -0.0 == 0.0 for doubles, only a bit comparison shows the flip.
    const Ring negatedZero = -zero;
    ASSERT_EQ(negatedZero.GetComponentCount(), 1);
    EXPECT_TRUE(SameBits(negatedZero.GetComponents()[0], -0.0));
    ExpectReadsAsZero(negatedZero);
}

TEST(RingExtensionQueries, TwoComponentsAndApproximate)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    Ring x = Ring(one) + Ring(tiny);
    EXPECT_EQ(Components(x), (std::vector<double>{tiny, one}));
    EXPECT_EQ(x.sign(), 1);
    EXPECT_EQ(x.IsZero(), 0);
    // The conversion rounds the exact value 1 + 2^-60 to a double, and so loses the small
    // component.
    EXPECT_EQ(static_cast<double>(x), 1.0);
    // The leading components cancel exactly and what remains is 2^-60 alone: zeros are dropped
    // from a result. When everything cancels, as on the next line, one 0.0 stays, so a computed
    // zero is not the empty state.
    EXPECT_EQ(Components(x - Ring(one)), std::vector<double>{tiny});
    EXPECT_EQ(Components(Ring(one) - Ring(one)), std::vector<double>{0.0});
    // Held to show that Approximate works in place: it shortens {2^-60, 1} to {1.0} and keeps the
    // same buffer, so a pointer obtained earlier still matches.
    const double* buffer = x.GetComponents();
    x.Approximate();
    EXPECT_EQ(Components(x), std::vector<double>{1.0});
    EXPECT_EQ(x.GetComponents(), buffer);
}

TEST(RingExtensionQueries, GetLog2ReadsTheLargestMagnitude)
{
    const double big = vOne * 1024.0;
    // 1024 is 2^10, so the logarithm is 10. The sign is ignored, hence the negative operand here
    // and the equality with the positive one on the next line.
    EXPECT_NEAR(Ring(-big).GetLog2(), 10.0, 1e-12);
    EXPECT_EQ(Ring(-big).GetLog2(), Ring(big).GetLog2());
    EXPECT_TRUE(std::isnan(Ring(std::numeric_limits<double>::quiet_NaN()).GetLog2()));
}

TEST(RingExtensionComparisons, EqualValuesBuiltDifferently)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    // Both a and b equal 3 + 3 * 2^-60, one by a product and the other by repeated sums.
    // Comparisons must go by value, whatever components each route leaves behind.
    const Ring a = (Ring(one) + Ring(tiny)) * Ring(3.0);
    const Ring b = Ring(3.0 * one) + Ring(tiny) + Ring(tiny) + Ring(tiny);
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(a != b, 0);
    EXPECT_EQ(a < b, 0);
    EXPECT_EQ(a > b, 0);
    // c exceeds b by 2^-120. All three values round to the double 3.0, so a comparison that used
    // rounded values would call them equal.
    const Ring c = b + Ring(tiny * tiny);
    EXPECT_EQ(a == c, 0);
    EXPECT_EQ(a != c, 1);
    EXPECT_EQ(a < c, 1);
    EXPECT_EQ(c > a, 1);
}

// The operand order decides the components, not the value: a + b sums with a
// as the first operand, a - b as (-b) + a, and a * b scales a by each
// component of b. Each row's components were traced by hand through those
// orders; the swapped orders give other components of the same value.
TEST(RingExtensionOperandOrder, DecidesTheComponents)
{
    const double one = vOne;
    // 1 + 2^-53 lies halfway between two doubles and the tie goes to the even one, 1.0, so the
    // error 2^-53 stays as a component. The same happens with 3 + 2^-52 on the next line.
    const Ring x = Ring(one) + Ring(0x1p-53 * one);          // 2^-53, 1
    const Ring y = Ring(3.0 * one) + Ring(0x1p-52 * one);    // 2^-52, 3
    // The exact sum is 2^53 + 3, halfway between the doubles 2^53 + 2 and 2^53 + 4. The tie goes
    // to the even significand, 2^53 + 4, and leaves an error of -1: components may differ in sign.
    const Ring u = Ring(0x1p53 * one + 4.0) + Ring(-one);    // -1, 2^53 + 4
    const Ring v = Ring(0x1p53 * one) + Ring(0x3p-54 * one); // 3 * 2^-54, 2^53
    // The traced rows depend on these exact inputs. Should construction give other components, the
    // test stops here instead of reporting a misleading operand-order failure.
    ASSERT_EQ(Components(u), (std::vector<double>{-1.0, 0x1p53 + 4.0}));
    ASSERT_EQ(Components(v), (std::vector<double>{0x3p-54, 0x1p53}));
    struct Row {
        const char* name;
        std::function<Ring()> compute;
        std::vector<double> components;
    };
    // For u - v the exact value is (2^53 + 3) - (2^53 + 3 * 2^-54) = 3 - 3 * 2^-54. The listed
    // 2^-54, 1 - 2^-52 and 2 add up to that, as do the components of the swapped order, so a check
    // by value could not detect a changed order.
    const Row rows[] = {
        {"x + y", [&] { return x + y; }, {-0x1p-53, 0x1p-51, 4.0}}, // y + x: 3 * 2^-52, 4
        {"u - v",
         [&] { return u - v; },
         {0x1p-54, 1.0 - 0x1p-52, 2.0}}, // u + (-v): 2^-54, -2^-52, 3
        {"x * y",
         [&] { return x * y; },
         {0x1p-53 + 0x1p-105, 3.0 + 0x1p-51}}, // y * x: 3 components
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Components(row.compute()), row.components);
    }
}

// An empty operand reads as zero in every operator, on either side.
TEST(RingExtensionEmptyOperands, ReadAsZero)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    const Ring x = Ring(one) + Ring(tiny);
    const Ring empty;
    struct Row {
        const char* name;
        std::function<Ring()> compute;
        mpq_class expected;
    };
    const mpq_class xValue = Exact(x);
    // Where one operand is empty the other's value must come through, negated for empty - x;
    // products give 0. The rows check values and leave open how a zero result is stored.
    const Row rows[] = {
        {"x + empty", [&] { return x + empty; }, xValue},
        {"empty + x", [&] { return empty + x; }, xValue},
        {"empty + empty", [&] { return empty + empty; }, 0},
        {"x - empty", [&] { return x - empty; }, xValue},
        {"empty - x", [&] { return empty - x; }, -xValue},
        {"empty - empty", [&] { return empty - empty; }, 0},
        {"x * empty", [&] { return x * empty; }, 0},
        {"empty * x", [&] { return empty * x; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ring result = row.compute();
        EXPECT_TRUE(IsExpansion(result));
        EXPECT_EQ(Exact(result), row.expected);
    }
    // The operands have zero components and one component, yet compare equal, so the count plays
    // no part in equality.
    EXPECT_EQ(empty == Ring(0.0), 1);
    EXPECT_EQ(empty < x, 1);
    EXPECT_EQ(x > empty, 1);
}

TEST(RingExtensionOwnership, AssignmentCopiesAndSelfAssignmentKeeps)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    Ring a = Ring(one) + Ring(tiny);
    // 2 - 2^-60 is stored as {-2^-60, 2}. Its two components differ from those of a in both
    // places, so the assignment below can't pass by leaving a untouched.
    const Ring b = Ring(2.0 * one) - Ring(tiny);
    const double* aBuffer = a.GetComponents();
    Ring& alias = a; // self-assignment through a reference, as generic code does it
    // Assigning a value to itself must not release or replace its buffer before reading from it.
    // The pointer and the components are both checked, and the value the assignment returns must
    // have a buffer of its own.
    const Ring selfCopy = (a = alias);
    EXPECT_EQ(a.GetComponents(), aBuffer);
    EXPECT_EQ(Components(a), (std::vector<double>{tiny, one}));
    EXPECT_NE(selfCopy.GetComponents(), aBuffer);
    EXPECT_EQ(Components(selfCopy), Components(a));

    const Ring returned = (a = b);
    EXPECT_EQ(Components(b), (std::vector<double>{-tiny, 2.0}));
    EXPECT_EQ(Components(a), Components(b));
    // Target, source and returned value each own a separate buffer. With a shared one, two
    // destructors would free the same block.
    EXPECT_NE(a.GetComponents(), b.GetComponents());
    EXPECT_NE(returned.GetComponents(), a.GetComponents());
    EXPECT_EQ(Components(returned), Components(b));
}

// Infinities and NaN are carried as components; nothing crashes.
TEST(RingExtensionNonFinite, CarriedWithoutCrashing)
{
    const double inf = std::numeric_limits<double>::infinity() * vOne;
    const double nan = std::numeric_limits<double>::quiet_NaN() * vOne;
    // Ring(vOne) + Ring(nan) brings in a NaN produced by a sum, and the last entry is an ordinary
    // two-component value, so the loops also mix finite with non-finite operands.
    const Ring values[] = {Ring(inf), Ring(-inf), Ring(nan), Ring(vOne) + Ring(nan),
                           Ring(vOne) + Ring(vTwoPowMinus60)};
    for (const Ring& a : values)
        for (const Ring& b : values) {
            // The last entry feeds two results into a further product, so non-finite values also
            // arrive as operands that the operators themselves made. The results are queried but
            // not checked: this loop asks only that every call returns.
            const Ring results[] = {a + b, a - b, -a, a * b, (a * b) * (a + b)};
            for (const Ring& r : results) {
                (void)r.sign();
                (void)r.IsZero();
                (void)r.GetLog2();
                (void)static_cast<double>(r);
            }
            (void)(a == b);
            (void)(a < b);
            (void)(a > b);
        }
    // An infinity keeps its sign and has an infinite logarithm, while a NaN reports sign 0. A sign
    // of 0 is therefore no proof that a value is zero.
    EXPECT_EQ(Ring(inf).sign(), 1);
    EXPECT_EQ(Ring(-inf).sign(), -1);
    EXPECT_EQ(Ring(nan).sign(), 0);
    EXPECT_EQ(Ring(inf).GetLog2(), std::numeric_limits<double>::infinity());
}

// A result holding a non-finite component is that component alone (the most
// significant non-finite one), so a number that overflowed or met a NaN stays
// one component long however long the computation runs.
TEST(RingExtensionNonFinite, ResultsCollapseToOneComponent)
{
    const double one = vOne, big = DBL_MAX * vOne;
    const double inf = std::numeric_limits<double>::infinity() * vOne;
    const double nan = std::numeric_limits<double>::quiet_NaN() * vOne;
    const Ring x = Ring(one) + Ring(vTwoPowMinus60);
    struct Row {
        const char* name;
        std::function<Ring()> compute;
        double value;
    };
    // Overflow of the leading result gives a signed infinity, while an invalid step such as inf -
    // inf gives NaN. The last row expects NaN although the true product, about 1e301, is well
    // within the range of a double: exactness is lost before the result itself overflows.
    const Row rows[] = {
        {"DBL_MAX * 3", [&] { return Ring(big) * Ring(3.0 * one); }, inf},
        {"-DBL_MAX * 3", [&] { return Ring(-big) * Ring(3.0 * one); }, -inf},
        {"DBL_MAX + DBL_MAX", [&] { return Ring(big) + Ring(big); }, inf},
        {"-DBL_MAX - DBL_MAX", [&] { return Ring(-big) - Ring(big); }, -inf},
        {"inf + x", [&] { return Ring(inf) + x; }, inf},
        {"x - inf", [&] { return x - Ring(inf); }, -inf},
        {"inf - inf", [&] { return Ring(inf) - Ring(inf); }, nan},
        {"x + NaN", [&] { return x + Ring(nan); }, nan},
        {"x * inf", [&] { return x * Ring(inf); }, nan},
        {"1e301 * x: its split overflows", [&] { return Ring(1e301 * one) * x; }, nan},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ring result = row.compute();
        ASSERT_EQ(result.GetComponentCount(), 1);
        const double c = result.GetComponents()[0];
        // NaN is unequal to itself, so EXPECT_EQ could never accept it and the NaN rows need their
        // own check.
        if (std::isnan(row.value))
            EXPECT_TRUE(std::isnan(c)) << c;
        else
            EXPECT_EQ(c, row.value);
    }
    // The first product already overflows to infinity. The other fifteen must keep it there,
    // without turning into NaN or gaining components.
    Ring grown(big);
    for (int i = 0; i < 16; ++i) grown = grown * Ring(3.0 * one);
    EXPECT_EQ(Components(grown), std::vector<double>{inf});
    // A sum can hold as many components as both operands together, so adding a value to itself
    // could double its length each time, 4096-fold after twelve rounds. The collapse keeps it at
    // one.
    Ring doubled = x + Ring(nan);
    for (int i = 0; i < 12; ++i) doubled = doubled + doubled;
    EXPECT_EQ(doubled.GetComponentCount(), 1);
}

// --- The allocator rule.

// An exact product of ten two-component numbers, of more than 32 components:
// its products and comparisons need longer temporaries than the library
// keeps off the heap (64 components).
Ring ManyComponents()
{
    Ring x(vOne);
    // Each factor pairs 0.1 * i with a term near 2^-70, too small to be absorbed by the first, so
    // the exact product spreads over many bits and its expansion grows with each step.
    for (int i = 1; i <= 10; ++i) x = x * (Ring(0.1 * i * vOne) + Ring(std::ldexp(i * vOne, -70)));
    return x;
}

// A product requests its result's buffer alone, which the result keeps
// without a copy; its partial products live on the stack, or for a long left
// factor in a block given back before the product returns.
TEST(RingExtensionAllocator, ProductBuffersAndTheirRelease)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    // The operands are built before the counting allocator is installed and outlive its scope, so
    // the counts below belong to the products alone.
    const Ring two = Ring(one) + Ring(tiny);                       // 2 components
    const Ring three = Ring(one) + Ring(tiny) + Ring(tiny * tiny); // 3 components
    const Ring many = ManyComponents();
    ASSERT_EQ(two.GetComponentCount(), 2);
    ASSERT_EQ(three.GetComponentCount(), 3);
    // More than 32 matters because the partial products of a left factor of n components take 2n:
    // from n = 33 that is 66, past the 64 kept on the stack.
    ASSERT_GT(many.GetComponentCount(), 32);
    CountingAllocator allocator;
    {
        ScopedAllocator installed(&allocator);
        {
            const Ring product = two * three;
            EXPECT_EQ(allocator.allocateCalls, 1);
            EXPECT_EQ(allocator.freeCalls, 0);
            // The one live block is the buffer the result points to, which shows that the product
            // was written straight into it and not copied. Its length is at most 2 * 2 * 3 = 12.
            EXPECT_EQ(product.GetComponents(), *allocator.live.begin());
            EXPECT_LE(product.GetComponentCount(), 12);
            EXPECT_EQ(Exact(product), Exact(two) * Exact(three));
        }
        // The single free comes from the destructor of the first product as its block ends.
        EXPECT_EQ(allocator.freeCalls, 1);
        {
            const Ring product = many * two;
            // The counts run on from the first product: one earlier request plus two here, the
            // result's buffer and the partial products' block. Of the two frees, one is the first
            // product's buffer; the result's own block is still in use.
            EXPECT_EQ(allocator.allocateCalls, 3);
            EXPECT_EQ(allocator.freeCalls, 2); // the partial products' block
            EXPECT_EQ(Exact(product), Exact(many) * Exact(two));
        }
    }
    EXPECT_EQ(allocator.foreignFrees, 0);
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(allocator.allocateCalls, allocator.freeCalls);
}

TEST(RingExtensionAllocator, FirstProductBufferHas13Components)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    const Ring two = Ring(one) + Ring(tiny);
    const Ring three = Ring(one) + Ring(tiny) + Ring(tiny * tiny);
    // Notes the size of the first request and then passes each request on, so the base class still
    // does the counting. The test for zero calls has to come before the base call.
    struct FirstRequest : CountingAllocator {
        int first = 0;
        void* Allocate(int byteCount) override
        {
            if (allocateCalls == 0) first = byteCount;
            return CountingAllocator::Allocate(byteCount);
        }
    } allocator;
    {
        ScopedAllocator installed(&allocator);
        const Ring product = two * three;
    }
    // Two components times three gives 2 * 2 * 3 + 1 = 13 components of 8 bytes, or 104 bytes.
    EXPECT_EQ(allocator.first, 13 * 8);
    EXPECT_TRUE(allocator.live.empty());
}

// Each buffer that reaches the caller has one component more than the
// primitives can write: n + m + 1 for a sum or difference, n for a negation,
// 2nm + 1 for a product; a copy and an assignment request the source's count,
// and the value an assignment returns is one more such copy. Temporaries (the
// partial products, 2n; a comparison's difference, n + m + 1) come from the
// allocator only beyond 64 components.
TEST(RingExtensionAllocator, CapacitiesOfEveryRequest)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    const Ring two = Ring(one) + Ring(tiny);
    const Ring three = Ring(one) + Ring(tiny) + Ring(tiny * tiny);
    const Ring empty;
    const Ring many = ManyComponents();
    const int n = many.GetComponentCount();
    ASSERT_GT(n, 32);
    struct Row {
        const char* name;
        std::function<void()> compute;
        std::vector<int> components;
    };
    // The lists give requests in order. For example, three + two asks for 3 + 2 + 1 = 6, and many
    // * two for its result, 2 * n * 2 + 1 = 4n + 1, before the 2n of its partial products. In two
    // * many the left factor is short, its partial products need 4 components, and the second
    // request disappears. Comparing short values requests nothing.
    const Row rows[] = {
        {"three + two", [&] { (void)(three + two); }, {6}},
        {"three - two", [&] { (void)(three - two); }, {6}},
        {"two - empty", [&] { (void)(two - empty); }, {3}},
        {"empty + three", [&] { (void)(empty + three); }, {4}},
        {"-three", [&] { (void)(-three); }, {3}},
        {"three * two", [&] { (void)(three * two); }, {13}},
        {"many * two", [&] { (void)(many * two); }, {4 * n + 1, 2 * n}},
        {"two * many", [&] { (void)(two * many); }, {4 * n + 1}},
        {"three == two, three < two",
         [&] {
             (void)(three == two);
             (void)(three < two);
         },
         {}},
        {"many > many", [&] { (void)(many > many); }, {2 * n + 1}},
        {"copy of three", [&] { const Ring copy(three); }, {3}},
        {"assignment of three",
         [&] {
             // The empty target requests nothing, so both entries of 3 come from the assignment:
             // one for the target's buffer and one for the returned copy.
             Ring target;
             (void)(target = three);
         },
         {3, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountingAllocator allocator;
        {
            ScopedAllocator installed(&allocator);
            row.compute();
        }
        std::vector<int> bytes;
        for (int count : row.components) bytes.push_back(count * 8);
        // Compares sizes, number and order of the requests at once, so an extra temporary or a
        // swapped order fails as surely as a wrong capacity.
        EXPECT_EQ(allocator.byteCounts, bytes);
        EXPECT_TRUE(allocator.live.empty());
    }
}

// Every block comes back exactly once, over a mixed computation.
TEST(RingExtensionAllocator, EveryBlockFreedOnce)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(7);
    CountingAllocator allocator;
    {
        ScopedAllocator installed(&allocator);
        for (int round = 0; round < 20; ++round) {
            // The values are declared inside the loop and so inside the allocator's scope: all of
            // them are destroyed while the allocator that supplied their blocks is still
            // installed.
            std::vector<Ring> values;
            for (int i = 0; i < 4; ++i)
                values.push_back(Ring(RandomDouble(random, -60, 60))
                                 + Ring(RandomDouble(random, -60, 60)));
            Ring x = (values[0] * values[1] - values[2]) * (values[3] + values[0]);
            x = -x + values[1];
            const Ring y(x);
            Ring z;
            z = y * x;
            // Both sides state the same relation, one through a direct comparison and the other
            // through a stored difference compared with zero, so the two paths check each other as
            // well as the block counts.
            EXPECT_EQ(z > x, z - x > Ring(0.0));
        }
    }
    // Without this, the balance checks below would also hold if no request had ever reached the
    // allocator.
    EXPECT_GT(allocator.allocateCalls, 0);
    EXPECT_EQ(allocator.foreignFrees, 0);
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(allocator.allocateCalls, allocator.freeCalls);
}

// Fails allocation k of a computation, for every k: each result is exact or
// empty, and every block handed out comes back.
TEST(RingExtensionAllocator, FailureOfEveryAllocationInTurn)
{
    std::mt19937_64 random(11);
    // Drawn once, outside the computation, so every rerun makes the same requests and failure k
    // hits the same place each time.
    const double d[4] = {RandomDouble(random, -40, 40), RandomDouble(random, -40, 40),
                         RandomDouble(random, -40, 40), RandomDouble(random, -40, 40)};
    const auto expectExactOrEmpty = [](const Ring& r, const mpq_class& expected) {
        // No components is how a failed allocation shows in a result. Anything else must be fully
        // exact; a shortened or partly written expansion is not accepted.
        if (r.GetComponentCount() == 0) return;
        EXPECT_TRUE(IsExpansion(r));
        EXPECT_EQ(Exact(r), expected);
    };
    const long requests = FailAtEachRequestInTurn([&] {
        const Ring a(d[0]), b(d[1]), c(d[2]), e(d[3]);
        const Ring sum = a + b;
        // Each expected value is taken from what the operands hold now, not from the original
        // numbers. If an earlier step failed and left an empty operand, the later steps are still
        // checked against that operand.
        expectExactOrEmpty(sum, Exact(a) + Exact(b));
        const Ring difference = c - e;
        expectExactOrEmpty(difference, Exact(c) - Exact(e));
        const Ring product = sum * difference;
        expectExactOrEmpty(product, Exact(sum) * Exact(difference));
        const Ring negated = -product;
        expectExactOrEmpty(negated, -Exact(product));
        const Ring copy(negated);
        expectExactOrEmpty(copy, Exact(negated));
        Ring assigned;
        const Ring returned = (assigned = product);
        expectExactOrEmpty(assigned, Exact(product));
        expectExactOrEmpty(returned, Exact(assigned));
    });
    // The lower bound makes sure the sweep reached a computation with many requests, not one that
    // barely used the allocator.
    EXPECT_GE(requests, 10);
}

// A comparison that cannot obtain the buffer it compares in answers
// "unordered", as with NaN: == 0, != 1, < 0, > 0. It never claims a relation
// it could not compute.
TEST(RingExtensionAllocator, FailedComparisonsAnswerUnordered)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    const Ring small = Ring(one) + Ring(tiny), large = Ring(2.0 * one) - Ring(tiny);
    const Ring longer = ManyComponents();
    // Adds 2^-1000, so the two long values differ by a tiny but exact amount. An answer of "less"
    // needs the whole difference, with no rounding.
    const Ring longerStill = longer + Ring(0x1p-1000 * one);
    struct Pair {
        const char* name;
        const Ring& a;
        const Ring& b;
    };
    const Pair pairs[] = {{"equal", small, small},
                          {"less", small, large},
                          {"greater", large, small},
                          {"long, equal", longer, longer},
                          {"long, less", longer, longerStill}};
    // Pairs each operator with its exact counterpart on rationals and with the answer it must give
    // when it has no buffer.
    struct Comparison {
        const char* name;
        unsigned char (*apply)(const Ring&, const Ring&);
        bool (*exact)(const mpq_class&, const mpq_class&);
        unsigned char unordered;
    };
    const Comparison comparisons[] = {
        {"==", [](const Ring& a, const Ring& b) { return a == b; },
         [](const mpq_class& x, const mpq_class& y) { return x == y; }, 0},
        {"!=", [](const Ring& a, const Ring& b) { return a != b; },
         [](const mpq_class& x, const mpq_class& y) { return x != y; }, 1},
        {"<", [](const Ring& a, const Ring& b) { return a < b; },
         [](const mpq_class& x, const mpq_class& y) { return x < y; }, 0},
        {">", [](const Ring& a, const Ring& b) { return a > b; },
         [](const mpq_class& x, const mpq_class& y) { return x > y; }, 0},
    };
    for (const Pair& pair : pairs)
        for (const Comparison& comparison : comparisons) {
            SCOPED_TRACE(std::string(pair.name) + ", " + comparison.name);
            CountingAllocator allocator(1); // the first request fails
            unsigned char answer;
            {
                ScopedAllocator installed(&allocator);
                answer = comparison.apply(pair.a, pair.b);
            }
            // Short pairs need at most 2 + 2 + 1 = 5 components, which fit on the stack, so no
            // request is made and the answer must be right. Long pairs need more than 64 and meet
            // the failure: the equal long pair must then answer 0 to == and 1 to !=.
            if (allocator.allocateCalls == 0)
                EXPECT_EQ(answer, comparison.exact(Exact(pair.a), Exact(pair.b)) ? 1 : 0);
            else
                EXPECT_EQ(answer, comparison.unordered);
        }
}

// A host allocator that throws: the exception reaches the caller, every block
// obtained before it comes back, and the operands keep their components.
TEST(RingExtensionAllocator, ThrowingAllocatorLeaksNothing)
{
    const double one = vOne, tiny = vTwoPowMinus60;
    const Ring two = Ring(one) + Ring(tiny);
    const Ring three = Ring(one) + Ring(tiny) + Ring(tiny * tiny);
    // Taken before any exception is thrown, as the reference for the check that the operands are
    // unchanged.
    const std::vector<double> twoComponents = Components(two);
    const std::vector<double> threeComponents = Components(three);
    const Ring many = ManyComponents();
    struct Row {
        const char* name;
        std::function<void()> compute;
    };
    // The rows differ in what is held when the exception comes. In two * three * two the first
    // product is alive as a temporary while the second one requests its buffer; in many * two the
    // result's buffer is already held when the request for the partial products throws.
    const Row rows[] = {
        {"three + two", [&] { (void)(three + two); }},
        {"three - two", [&] { (void)(three - two); }},
        {"-three", [&] { (void)(-three); }},
        {"three * two", [&] { (void)(three * two); }},
        {"two * three * two", [&] { (void)(two * three * two); }},
        {"copy", [&] { const Ring copy(three); }},
        {"assignment",
         [&] {
             Ring target(one);
             (void)(target = three);
         }},
        {"comparisons",
         [&] {
             (void)(three == two);
             (void)(three < two);
             (void)(two > three);
         }},
        {"many * two", [&] { (void)(many * two); }},
        {"many < many", [&] { (void)(many < many); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThrowAtEachRequestInTurn(row.compute);
        EXPECT_EQ(Components(two), twoComponents);
        EXPECT_EQ(Components(three), threeComponents);
    }
}

// --- The rounding mode.

// Each operator right after interval arithmetic left the thread rounding
// downward: exact results, and the thread rounds to nearest afterwards.
TEST(RingExtensionRounding, OperatorsRoundToNearestAfterDownward)
{
    std::mt19937_64 random(3);
    for (int trial = 0; trial < 50; ++trial) {
        const Ring a = Ring(RandomDouble(random, -30, 30)) + Ring(RandomDouble(random, -30, 30));
        const Ring b = Ring(RandomDouble(random, -30, 30)) + Ring(RandomDouble(random, -30, 30));
        // The rational references are computed while the thread still rounds to nearest, so the
        // downward mode can only affect the operator under test.
        const mpq_class ea = Exact(a), eb = Exact(b);
        struct Row {
            const char* name;
            std::function<bool()> exact;
        };
        const Row rows[] = {
            {"+", [&] { return Exact(a + b) == ea + eb; }},
            {"-", [&] { return Exact(a - b) == ea - eb; }},
            {"negate", [&] { return Exact(-a) == -ea; }},
            {"*", [&] { return Exact(a * b) == ea * eb; }},
            {"==", [&] { return (a == b) == (ea == eb); }},
            {"!=", [&] { return (a != b) == (ea != eb); }},
            {"<", [&] { return (a < b) == (ea < eb); }},
            {">", [&] { return (a > b) == (ea > eb); }},
            {"GetLog2", [&] { return !std::isnan(a.GetLog2()); }},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // Must be repeated for each row, since the operator before it left the thread rounding
            // to nearest. The assertion after it confirms the starting state, without which the
            // row would prove nothing.
            LeaveThreadRoundingDownward();
            ASSERT_FALSE(ThreadRoundsToNearest());
            EXPECT_TRUE(row.exact());
            // Checked after the row has run, since it is the operator's effect on the thread that
            // is tested. GetLog2 has no exact reference, so its row asks for a number and relies
            // on this line for the mode.
            EXPECT_TRUE(ThreadRoundsToNearest());
        }
    }
}

// --- Exact arithmetic against GMP.

// A value of the random computation with its exact oracle.
struct Tracked {
    Ring value;
    mpq_class exact;
};

// Returns a single component about one time in three and otherwise a sum of two. The reference is
// read back from the finished value, so a leaf is consistent by construction; the operations
// applied later are what gets tested.
Tracked RandomLeaf(std::mt19937_64& random)
{
    const Ring a(RandomDouble(random, -300, 300));
    if (random() % 3 == 0) return Tracked{a, Exact(a)};
    const Ring sum = a + Ring(RandomDouble(random, -300, 300));
    return Tracked{sum, Exact(sum)};
}

// Applies one random operation to pool members when it stays exact, checks
// the result and puts it in the pool, so expressions nest several levels deep.
void ApplyRandomOperation(std::mt19937_64& random, std::vector<Tracked>& pool)
{
    // The two may be the same member, which also exercises operations with identical operands.
    // Both are references into the pool, so the result is built apart and stored only after its
    // checks.
    const Tracked& a = pool[random() % pool.size()];
    const Tracked& b = pool[random() % pool.size()];
    bool safe = true;
    // The ranges are used to decide beforehand whether the operation stays exact. An unsafe one is
    // skipped with the pool unchanged, so a step need not add anything.
    const BitRange ra = RangeOf(a.value), rb = RangeOf(b.value);
    Tracked result;
    switch (random() % 4) {
    case 0:
        SumRange(ra, rb, safe);
        if (!safe) return;
        result = Tracked{a.value + b.value, a.exact + b.exact};
        break;
    case 1:
        SumRange(ra, rb, safe);
        if (!safe) return;
        result = Tracked{a.value - b.value, a.exact - b.exact};
        break;
    case 2:
        // Negation only flips signs, so it can neither overflow nor lose bits and needs no range
        // check.
        result = Tracked{-a.value, -a.exact};
        break;
    default:
        // The size limit applies to the product of the two counts: 30 by 20 components is still
        // computed, 31 by 20 is skipped.
        ProductRange(ra, rb, safe);
        // Keeps the quadratic sums of long products quick.
        if (!safe || a.value.GetComponentCount() * b.value.GetComponentCount() > 600) return;
        result = Tracked{a.value * b.value, a.exact * b.exact};
        break;
    }
    // A failed ASSERT leaves this function only, before the bad result can enter the pool. The
    // caller has to look for the failure itself to end the test.
    ASSERT_TRUE(IsExpansion(result.value));
    ASSERT_EQ(Exact(result.value), result.exact);
    // Overwrites a random member, possibly one of the operands, so the pool keeps its size while
    // its expressions get deeper.
    pool[random() % pool.size()] = result;
}

TEST(RingExtensionDifferential, RandomExpressionsAgainstGmp)
{
    std::mt19937_64 random(20240611);
    int longest = 0;
    for (int round = 0; round < Cases(400); ++round) {
        SCOPED_TRACE(round);
        std::vector<Tracked> pool;
        for (int i = 0; i < 6; ++i) pool.push_back(RandomLeaf(random));
        for (int step = 0; step < 40; ++step) {
            ApplyRandomOperation(random, pool);
            // Stops at the first wrong result, since the steps after it would build on a pool that
            // no longer shows what went wrong.
            if (HasFatalFailure()) return;
        }
        for (const Tracked& a : pool) {
            longest = std::max(longest, a.value.GetComponentCount());
            EXPECT_EQ(a.value.sign(), Sgn(a.exact));
            EXPECT_EQ(a.value.IsZero(), a.exact == 0 ? 1 : 0);
            // Goes over all ordered pairs, including each value with itself, so equality and both
            // directions of < and > are covered on long expansions.
            for (const Tracked& b : pool) {
                EXPECT_EQ(a.value == b.value, a.exact == b.exact ? 1 : 0);
                EXPECT_EQ(a.value != b.value, a.exact != b.exact ? 1 : 0);
                EXPECT_EQ(a.value < b.value, a.exact < b.exact ? 1 : 0);
                EXPECT_EQ(a.value > b.value, a.exact > b.exact ? 1 : 0);
            }
        }
    }
    // Guards the strength of the test: if most operations were skipped, the values would stay
    // short and the checks above would say little about long expansions.
    EXPECT_GT(longest, 20); // the expansions did grow long
}

TEST(RingExtensionDifferential, ExactIdentities)
{
    std::mt19937_64 random(99);
    for (int trial = 0; trial < Cases(300); ++trial) {
        SCOPED_TRACE(trial);
        const Ring a = RandomLeaf(random).value, b = RandomLeaf(random).value;
        const Ring c =
            Ring(RandomDouble(random, -200, 200)) + Ring(RandomDouble(random, -200, 200));
        const Ring d =
            Ring(RandomDouble(random, -200, 200)) - Ring(RandomDouble(random, -200, 200));
        // The two sides are built through different operations and may hold different components;
        // == compares their exact values. It binds less tightly than + and *, so each side is
        // complete before the comparison.
        EXPECT_EQ((a + b) * (c + d) == a * c + a * d + b * c + b * d, 1);
        EXPECT_EQ(a * (b - c) == a * b - a * c, 1);
        // Plain doubles break this: with a = 1 and b = 2^60, a - b rounds to -2^60 and adding b
        // gives 0. The expansion keeps the 1.
        EXPECT_EQ((a - b) + b == a, 1);
        EXPECT_EQ(a * b == b * a, 1);
        EXPECT_EQ((a * b) * c == a * (b * c), 1);
        EXPECT_EQ(a - a == Ring(0.0), 1);
        EXPECT_TRUE(IsExpansion(a - a));
        // Full cancellation must leave a single zero component, neither a row of zeros nor an
        // empty value, which would look like a failed allocation.
        EXPECT_EQ((a - a).GetComponentCount(), 1);
    }
}

} // namespace
