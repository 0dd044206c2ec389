// The sign filters against exact evaluations in GMP: the error of the
// double-double root against its proven bound, and every decision against
// the exact sign, on points on and rounded onto lines, planes, circles and
// spheres, over the whole range of finite doubles, with both ways of forming
// products (Dekker's, and fused multiply-adds wherever the runtime's std::fma
// is correctly rounded) and the build's own choice.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "ExactOracle.h"
#include "PredicateTesting.h"
#include "RuntimeFma.h"
#include "TestScale.h"
#include "kernel/SignFilter.h"
#include "kernel/PredicateStages.h"

namespace {

using namespace predicate_testing;
using qorcld::kUndecided;

// One predicate under test: its filter's description, the points of a call,
// the oracle's determinant and the generators of its cases.
template <class FilterType, std::size_t D, std::size_t N>
struct PredicateBase {
    using Filter = FilterType;
    using Points = Case<D, N>;
    // The last point is the reference for differences, so N points in D dimensions give D * (N -
    // 1) differences: 2 * 3 = 6 for InCircle.
    static constexpr std::size_t kDimension = D, kCount = N;
    // Hides predicate_testing::Generator inside this struct and those derived from it, which is
    // why make and the lambdas below spell out the qualified name.
    struct Generator {
        const char* name;
        Points (*make)(predicate_testing::Generator&);
        bool roundedOntoTheObject; // the filter should decide nearly all
    };
};

// Predicate cannot be deduced from a nested type, so callers name it. The lambdas around this call
// capture nothing and so convert to the plain function pointer that make requires.
template <class Predicate>
typename Predicate::Points WithDuplicate(Generator& g,
                                         typename Predicate::Points (*make)(Generator&))
{
    typename Predicate::Points points = make(g);
    Duplicate(g, points);
    return points;
}

struct Orient2DUnderTest : PredicateBase<qorcld::Orient2DPredicate, 2, 3> {
    static constexpr const char* kName = "Orient2D";
    static mpz_class Determinant(const oracle::ScaledPoints& s)
    {
        // Two difference rows of two coordinates are already square, so no further column is
        // requested. The predicates on circles and spheres pass true instead.
        return oracle::Determinant(s.DifferenceRows(false));
    }
    static const std::vector<Generator>& Generators()
    {
        // Built on first use and then shared, so the references handed out stay valid for the
        // whole run. The flag is false for the families that centre on zero determinants, which a
        // filter may rightly leave undecided.
        static const std::vector<Generator> generators = {
            {"collinear", CollinearCase, false},
            {"rounded onto a line", NearLineCase, true},
            {"second order", SecondOrderCase, false},
            {"duplicated point",
             [](predicate_testing::Generator& g) {
                 return WithDuplicate<Orient2DUnderTest>(g, NearLineCase);
             },
             false},
            {"random", RandomCase<2, 3>, true},
        };
        return generators;
    }
};

struct Orient3DUnderTest : PredicateBase<qorcld::Orient3DPredicate, 3, 4> {
    static constexpr const char* kName = "Orient3D";
    static mpz_class Determinant(const oracle::ScaledPoints& s)
    {
        // Three difference rows of three coordinates, square without an added column.
        return oracle::Determinant(s.DifferenceRows(false));
    }
    static const std::vector<Generator>& Generators()
    {
        static const std::vector<Generator> generators = {
            {"coplanar", CoplanarCase, false},
            {"axis plane", AxisPlaneCase, false},
            {"rounded onto a plane", NearPlaneCase, true},
            {"duplicated point",
             [](predicate_testing::Generator& g) {
                 return WithDuplicate<Orient3DUnderTest>(g, NearPlaneCase);
             },
             false},
            {"random", RandomCase<3, 4>, true},
        };
        return generators;
    }
};

struct InCircleUnderTest : PredicateBase<qorcld::InCirclePredicate, 2, 4> {
    static constexpr const char* kName = "InCircle";
    static mpz_class Determinant(const oracle::ScaledPoints& s)
    {
        // Three difference rows have just two coordinates each; the true asks for the third
        // column, the lifted one, that makes the matrix square.
        return oracle::Determinant(s.DifferenceRows(true));
    }
    static const std::vector<Generator>& Generators()
    {
        static const std::vector<Generator> generators = {
            {"cocircular", CocircularCase, false},
            {"sparse tails", SparseTailCase, false},
            {"rounded onto a circle", NearCircleCase, true},
            {"duplicated point",
             [](predicate_testing::Generator& g) {
                 return WithDuplicate<InCircleUnderTest>(g, NearCircleCase);
             },
             false},
            {"random", RandomCase<2, 4>, true},
        };
        return generators;
    }
};

Case<3, 5> Cospherical(Generator& g)
{
    Case<3, 5> points;
    // CosphericalCase can fail to produce a case, so it is called again with the same generator
    // until it succeeds. The wrapper also gives it the return-by-value signature that the
    // generator table needs.
    while (!CosphericalCase(g, points)) {
    }
    return points;
}

struct InSphereUnderTest : PredicateBase<qorcld::InSpherePredicate, 3, 5> {
    static constexpr const char* kName = "InSphere";
    static mpz_class Determinant(const oracle::ScaledPoints& s)
    {
        // Four difference rows with three coordinates and the lifted column make a 4 by 4 matrix,
        // hence the separate determinant function.
        return oracle::Determinant4(s.DifferenceRows(true));
    }
    static const std::vector<Generator>& Generators()
    {
        static const std::vector<Generator> generators = {
            {"cospherical", Cospherical, false},
            {"cospherical, disturbed",
             [](predicate_testing::Generator& g) {
                 Case<3, 5> points = Cospherical(g);
                 // Starts from a cospherical set and then alters it, so these cases lie close to
                 // the zero determinant without being bound to it.
                 Disturb(g, points);
                 return points;
             },
             false},
            {"rounded onto a sphere", NearSphereCase, true},
            {"duplicated point",
             [](predicate_testing::Generator& g) {
                 return WithDuplicate<InSphereUnderTest>(g, NearSphereCase);
             },
             false},
            {"random", RandomCase<3, 5>, true},
        };
        return generators;
    }
};

// A call's coordinates at run time, and its points.
template <class Predicate>
struct Call {
    // p points into this object's own coordinates, so a Call has to be built where it is used and
    // not copied: a copy's pointers would still refer to the original. For InSphere, point 2
    // begins at coordinate 2 * 3 = 6.
    explicit Call(const typename Predicate::Points& points) : coordinates(RunTimeCopy(points))
    {
        for (std::size_t i = 0; i < Predicate::kCount; ++i)
            p[i] = coordinates.data() + i * Predicate::kDimension;
    }
    // Gives the oracle the very coordinates the filter sees, so both judge the same input.
    oracle::ScaledPoints Exact() const
    {
        return oracle::ScaledPoints(p, Predicate::kCount, static_cast<int>(Predicate::kDimension));
    }
    std::array<double, Predicate::kDimension * Predicate::kCount> coordinates;
    const double* p[Predicate::kCount];
};

// Both tables are built here explicitly, so each way of forming products is tested whichever one
// the build would choose.
constexpr qorcld::DoubleDoubleSigns kSplitProducts =
    qorcld::MakeDoubleDoubleSigns<qorcld::SplitProducts>(qorcld::Predicates{});
constexpr qorcld::DoubleDoubleSigns kFusedProducts =
    qorcld::MakeDoubleDoubleSigns<qorcld::FusedProducts>(qorcld::Predicates{});

// Evaluated once at start-up. Where it is false, the error and decision checks leave out the fused
// products, because their error bounds presuppose a correctly rounded fma.
const bool kRuntimeFmaIsCorrectlyRounded = runtime_fma::IsCorrectlyRounded();

// The double-double stages a decision is checked with: both ways of forming
// products (the fused one where the runtime's std::fma is right), and the
// build's choice (which on a processor with fused multiply-adds is the object
// compiled for them).
struct Variant {
    const char* name;
    // Null stands for the build's choice. CheckDecisions recognises the fused variant by comparing
    // this pointer with &kFusedProducts, so the entry has to keep pointing at that object.
    const qorcld::DoubleDoubleSigns* table;
};
const Variant kVariants[] = {{"Dekker's products", &kSplitProducts},
                             {"fused multiply-adds", &kFusedProducts},
                             {"the build's choice", nullptr}};

template <class Predicate>
int FilterSign(const typename Predicate::Points& points, const qorcld::DoubleDoubleSigns* table)
{
    // Stage A runs first because the filter takes its plain determinant as an argument. The result
    // is a sign or kUndecided, which callers must handle apart from the signs.
    const Call<Predicate> call(points);
    const auto plain = qorcld::StageAOf<typename Predicate::Filter>(call.p);
    return qorcld::FilterSign<typename Predicate::Filter>(call.p, plain.det, table);
}

// ---------------------------------------------------------------------------
// The expressions on plain doubles are stage A's determinants, bit for bit:
// the same tree, so that stage A's permanent is the expressions' permanent and
// the lattice shortcut may take stage A's det as the expression's.

template <class Predicate>
void CheckStageAIsTheExpression(long casesPerGenerator)
{
    using Filter = typename Predicate::Filter;
    // The fixed seed makes every run draw the same cases, so a reported failure can be reproduced.
    Generator g(20240916);
    for (const auto& generator : Predicate::Generators()) {
        SCOPED_TRACE(generator.name);
        for (long n = 0; n < casesPerGenerator; ++n) {
            const typename Predicate::Points points = generator.make(g);
            const Call<Predicate> call(points);
            // Leaves are grouped by coordinate, not by point: the difference of point i in
            // coordinate k sits at k * (N - 1) + i. For InCircle, the y difference of point 2 is
            // leaf 1 * 3 + 2 = 5. CheckError fills its exact leaves in the same order.
            std::array<double, qorcld::kLeafCount<Filter>> rounded;
            for (std::size_t i = 0; i + 1 < Predicate::kCount; ++i)
                for (std::size_t k = 0; k < Predicate::kDimension; ++k)
                    rounded[k * (Predicate::kCount - 1) + i] =
                        call.p[i][k] - call.p[Predicate::kCount - 1][k];
            const double expression = Filter::Determinant(rounded);
            const double stageA = qorcld::StageAOf<Filter>(call.p).det;
            // Compares bits because == would accept -0.0 for 0.0 and would reject two identical
            // NaNs.
            if (!SameBits(expression, stageA)) {
                ADD_FAILURE() << Describe(points) << ": " << expression << " and " << stageA;
                // Leaves the whole check for this predicate, including the remaining generators,
                // since one mismatch already shows that the two expression trees differ.
                return;
            }
        }
    }
}

TEST(SignFilterExpressions, OnDoublesAreStageADeterminants)
{
    CheckStageAIsTheExpression<Orient2DUnderTest>(testscale::Cases(2000));
    CheckStageAIsTheExpression<Orient3DUnderTest>(testscale::Cases(2000));
    CheckStageAIsTheExpression<InCircleUnderTest>(testscale::Cases(2000));
    CheckStageAIsTheExpression<InSphereUnderTest>(testscale::Cases(2000));
}

// ---------------------------------------------------------------------------
// The root's error against the bound it is certified by.

// x * 2^exponent, exactly.
mpq_class Scaled(const mpq_class& x, long exponent)
{
    // GMP's shift count is unsigned, so the sign of the exponent selects the function and a
    // negative one is negated: Scaled(3, -2) divides by 2^2 and gives 3/4.
    mpq_class result;
    if (exponent >= 0)
        mpq_mul_2exp(result.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(exponent));
    else
        mpq_div_2exp(result.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(-exponent));
    return result;
}

// The permanent's domain: + and - both add magnitudes.
struct Magnitude {
    // Running a filter's determinant expression on this type yields its permanent without writing
    // a second formula. For a * b - c * d with 2, 3, 4 and 5 the result is 6 + 20 = 26, where the
    // determinant is -14.
    mpz_class value;
};
Magnitude operator*(const Magnitude& a, const Magnitude& b)
{
    // No absolute value is taken here: CheckError starts from absolute differences, and sums and
    // products of nonnegative values stay nonnegative.
    return {a.value * b.value};
}
Magnitude operator+(const Magnitude& a, const Magnitude& b)
{
    return {a.value + b.value};
}
Magnitude operator-(const Magnitude& a, const Magnitude& b)
{
    // Adds on purpose. A real subtraction would let terms cancel and make the permanent, and with
    // it the certified bound, too small.
    return {a.value + b.value};
}

struct ErrorRecord {
    long cases = 0;
    // A value above 1 means a root outside its bound, which CheckError has by then reported as a
    // failure.
    double largestOfBound = 0; // |h + l - x| / (C P), C the filter's constant
    double largestInUnits = 0; // |h + l - x| / (u^2 P^)
    // Belongs to largestOfBound; the case that gave largestInUnits may be a different one.
    std::string largestCase;
};

// Evaluates the root as the filter would, then measures its distance from the exact determinant in
// rational arithmetic, where the measurement itself adds no rounding error. The result is held
// against the bound for difference pairs and, where the differences are exact, also against the
// one for exact leaves.
template <class Predicate, class Products>
void CheckError(const typename Predicate::Points& points, ErrorRecord& pairsRecord,
                ErrorRecord& exact)
{
    using Filter = typename Predicate::Filter;
    using Constants = qorcld::FilterConstants<Filter, Products>;
    // The coordinates the filter evaluates its root on.
    const Call<Predicate> given(points);
    const qorcld::Placement placement = qorcld::PlacementOf<Filter>(given.p);
    // Any other answer means that the filter does not evaluate its root for these points, so there
    // is no error to measure.
    if (placement.answer != qorcld::kRuns) return;
    // Applies the shift chosen by the placement, so the root is tested on the scaled coordinates.
    // The exact values below are taken from these same points and not from the originals.
    typename Predicate::Points evaluated = points;
    for (auto& point : evaluated)
        for (double& x : point) x = std::ldexp(x, placement.shift);
    const Call<Predicate> call(evaluated);
    const double permanent = qorcld::StageAOf<Filter>(call.p).scale;
    if (permanent == 0) return; // decided without the root

    const qorcld::DifferencesOf<Filter> d = qorcld::DifferencesToLast<Filter>(call.p);
    // The exact-leaf form takes just the rounded differences. That is the true input only if every
    // tail is zero; with a nonzero tail it would evaluate a different determinant.
    const bool tailsZero = d.AllExact();
    std::array<qorcld::Pair<Products>, qorcld::kLeafCount<Filter>> pairs;
    std::array<qorcld::Exact<Products>, qorcld::kLeafCount<Filter>> exactLeaves;
    for (int i = 0; i < qorcld::kLeafCount<Filter>; ++i) {
        pairs[i] = {d.rounded[i], d.tail[i]};
        exactLeaves[i] = {d.rounded[i]};
    }

    // The exact determinant and permanent, in units of 2^(g e).
    const oracle::ScaledPoints scaled = call.Exact();
    // The oracle works on integers scaled by a power of two, so a determinant of degree g carries
    // that scale g times. With degree 2 and exponent -50, units is 100, and multiplying the root
    // by 2^100 puts it on the oracle's scale.
    const long units = -static_cast<long>(Constants::kDegree) * scaled.Exponent();
    const mpq_class x(Predicate::Determinant(scaled));
    std::array<Magnitude, qorcld::kLeafCount<Filter>> leaves;
    // Passes false for every predicate, the lifted ones too: the filter's expression forms the
    // squares itself from the coordinate differences.
    const oracle::Matrix rows = scaled.DifferenceRows(false);
    for (std::size_t i = 0; i + 1 < Predicate::kCount; ++i)
        for (std::size_t k = 0; k < Predicate::kDimension; ++k)
            leaves[k * (Predicate::kCount - 1) + i] = {abs(rows[i][k])};
    const mpq_class exactPermanent(Filter::Determinant(leaves).value);
    // For doubles the factor is 2^(-2 * 53) = 2^-106, that is u^2 with u = 2^-53. Unlike the
    // certified bound, this unit rests on the permanent computed in floating point.
    const mpq_class unitsOfPermanent =
        Scaled(Scaled(mpq_class(permanent), units), -2 * std::numeric_limits<double>::digits);

    // Takes the two parts of the root as separate rationals and adds them exactly. Adding hi and
    // lo as doubles would round away the very part whose accuracy is being tested.
    const auto check = [&](qorcld::Pair<Products> root, double bound, ErrorRecord& record) {
        const mpq_class error =
            abs(Scaled(mpq_class(root.hi), units) + Scaled(mpq_class(root.lo), units) - x);
        // The bound is multiplied by the exact permanent, so rounding in the computed one can
        // neither hide an excess nor cause one.
        const mpq_class certified = mpq_class(bound) * exactPermanent;
        ++record.cases;
        if (error > certified)
            ADD_FAILURE() << Describe(evaluated) << ": error "
                          << mpq_class(error / exactPermanent).get_d() << " P, bound " << bound
                          << " P";
        // Avoids dividing by zero when the certified bound is zero.
        const double ofBound = certified == 0 ? 0 : mpq_class(error / certified).get_d();
        if (ofBound > record.largestOfBound) {
            record.largestOfBound = ofBound;
            record.largestCase = Describe(evaluated);
        }
        // The divisor is nonzero because a zero permanent has already led to a return.
        const double inUnits = mpq_class(error / unitsOfPermanent).get_d();
        if (inUnits > record.largestInUnits) record.largestInUnits = inUnits;
    };
    check(Filter::Determinant(pairs), Constants::kPairsBound, pairsRecord);
    // Same points and same exact determinant, but a different constant, since this form starts
    // from leaves without tails.
    if (tailsZero) check(Filter::Determinant(exactLeaves), Constants::kExactLeavesBound, exact);
}

void Report(const char* predicate, const char* products, const char* leaves, const ErrorRecord& r)
{
    std::printf("%s, %s, %s: %ld roots, largest error %.4f of the bound, %.3f u^2 P^\n", predicate,
                products, leaves, r.cases, r.largestOfBound, r.largestInUnits);
    // The case stays empty when no root was evaluated or every error was exactly zero.
    if (!r.largestCase.empty()) std::printf("    at %s\n", r.largestCase.c_str());
}

template <class Predicate>
void CheckErrors(long casesPerGenerator)
{
    // Split and fused products are recorded apart because each has its own constants. Where the
    // runtime's fma is not correctly rounded, the fused records stay empty and are printed with 0
    // roots.
    struct Records {
        ErrorRecord pairs, exact;
    } split, fused;
    Generator g(20240917);
    for (const auto& generator : Predicate::Generators()) {
        SCOPED_TRACE(generator.name);
        for (long n = 0; n < casesPerGenerator; ++n) {
            const typename Predicate::Points base = generator.make(g);
            // Each drawn case is used twice, as it stands and spread by FullRange, and both kinds
            // of products get identical points, so their printed errors can be compared.
            for (const typename Predicate::Points& points : {base, FullRange(g, base)}) {
                CheckError<Predicate, qorcld::SplitProducts>(points, split.pairs, split.exact);
                if (kRuntimeFmaIsCorrectlyRounded)
                    CheckError<Predicate, qorcld::FusedProducts>(points, fused.pairs, fused.exact);
            }
        }
    }
    Report(Predicate::kName, "Dekker's products", "difference pairs", split.pairs);
    Report(Predicate::kName, "Dekker's products", "exact leaves", split.exact);
    Report(Predicate::kName, "fused multiply-adds", "difference pairs", fused.pairs);
    Report(Predicate::kName, "fused multiply-adds", "exact leaves", fused.exact);
    // Exact leaves need every difference to be exact, which depends on the points drawn. This
    // minimum, summed over all generators, keeps the form from going untested: 20000 cases per
    // generator require at least 2000 such roots.
    EXPECT_GE(split.exact.cases, casesPerGenerator / 10) << "the exact-leaf form ran too rarely";
}

TEST(SignFilterError, Orient2DRootWithinItsBound)
{
    CheckErrors<Orient2DUnderTest>(testscale::Cases(20000));
}
TEST(SignFilterError, Orient3DRootWithinItsBound)
{
    CheckErrors<Orient3DUnderTest>(testscale::Cases(15000));
}
TEST(SignFilterError, InCircleRootWithinItsBound)
{
    CheckErrors<InCircleUnderTest>(testscale::Cases(15000));
}
TEST(SignFilterError, InSphereRootWithinItsBound)
{
    CheckErrors<InSphereUnderTest>(testscale::Cases(10000));
}

// ---------------------------------------------------------------------------
// Decisions against the exact sign.

struct DecisionRecord {
    // Nested counts: a disagreement is also counted as decided, and a decided call is also counted
    // as a call.
    long calls = 0, decided = 0, disagreements = 0;
};

// Every ordering of the points with each variant: each decision is the exact
// sign or kUndecided.
template <class Predicate>
void CheckDecisions(const typename Predicate::Points& points, DecisionRecord& record)
{
    // GMP evaluates the determinant once, in the order given. ForEveryOrdering supplies the sign
    // expected for each permutation, as exchanging two points reverses the sign of these
    // determinants.
    const int sign = oracle::Sign(Predicate::Determinant(Call<Predicate>(points).Exact()));
    ForEveryOrdering(points, sign, [&](const typename Predicate::Points& permuted, int expected) {
        for (const Variant& variant : kVariants) {
            if (variant.table == &kFusedProducts && !kRuntimeFmaIsCorrectlyRounded) continue;
            const int decision = FilterSign<Predicate>(permuted, variant.table);
            ++record.calls;
            // Giving no decision is allowed for any input here, so it affects the share of decided
            // calls but is never a disagreement.
            if (decision == kUndecided) continue;
            ++record.decided;
            // The increment comes after &&, so it runs for wrong decisions alone. All of them are
            // counted, but just the first five of a record are printed; the caller's check on the
            // total still sees the rest.
            if (decision != expected && ++record.disagreements <= 5)
                ADD_FAILURE() << variant.name << ", " << Describe(permuted) << ": decided "
                              << decision << ", exact " << expected;
        }
    });
}

template <class Predicate>
void CheckDecisionsOfEveryGenerator(long casesPerGenerator)
{
    Generator g(20240918);
    for (const auto& generator : Predicate::Generators()) {
        SCOPED_TRACE(generator.name);
        // Kept apart because the minimum share of decisions is demanded for the cases as drawn.
        // Over the full range, magnitudes may lie too far apart for the filter to hold.
        DecisionRecord asDrawn, fullRange;
        for (long n = 0; n < casesPerGenerator; ++n) {
            const typename Predicate::Points points = generator.make(g);
            CheckDecisions<Predicate>(points, asDrawn);
            CheckDecisions<Predicate>(FullRange(g, points), fullRange);
        }
        EXPECT_EQ(asDrawn.disagreements + fullRange.disagreements, 0);
        std::printf(
            "%s, %s: %ld calls, %.4f decided; over the full range %ld calls, %.4f decided\n",
            Predicate::kName, generator.name, asDrawn.calls,
            double(asDrawn.decided) / double(asDrawn.calls), fullRange.calls,
            double(fullRange.decided) / double(fullRange.calls));
        // Points rounded onto the object sit a few ulps off it: a determinant
        // of order u P, which a bound of order u^2 P leaves decided.
        if (generator.roundedOntoTheObject) {
            // With three variants, an Orient2D case makes 6 orderings * 3 = 18 calls, and at least
            // 99 in 100 of all calls must be decided. A filter that always gave up would pass the
            // sign comparison but fail here.
            EXPECT_GE(double(asDrawn.decided), 0.99 * double(asDrawn.calls));
        }
    }
}

TEST(SignFilterDecisions, Orient2DAgreesWithGmp)
{
    CheckDecisionsOfEveryGenerator<Orient2DUnderTest>(testscale::Cases(40000));
}
TEST(SignFilterDecisions, Orient3DAgreesWithGmp)
{
    CheckDecisionsOfEveryGenerator<Orient3DUnderTest>(testscale::Cases(15000));
}
TEST(SignFilterDecisions, InCircleAgreesWithGmp)
{
    CheckDecisionsOfEveryGenerator<InCircleUnderTest>(testscale::Cases(15000));
}
TEST(SignFilterDecisions, InSphereAgreesWithGmp)
{
    // Five points have 120 orderings, so with three variants one case costs 360 filter calls as
    // drawn and as many again over the full range.
    CheckDecisionsOfEveryGenerator<InSphereUnderTest>(testscale::Cases(3000));
}

// A configuration scaled exactly by a power of two has the same determinant's
// sign, and the filter, which scales what it cannot hold, gives the same
// answer, except where a small lattice lets the plain evaluation prove a zero
// at one scale (OnSmallLattice takes magnitudes from 2^-100 to 2^100 only).
template <class Predicate>
void CheckScaleInvariance(long casesPerGenerator)
{
    Generator g(20240919);
    long compared = 0;
    for (const auto& generator : Predicate::Generators()) {
        SCOPED_TRACE(generator.name);
        for (long n = 0; n < casesPerGenerator; ++n) {
            const typename Predicate::Points points = generator.make(g);
            typename Predicate::Points scaled = points;
            // A single exponent serves all coordinates. Scaling them differently would change the
            // shape and possibly the sign.
            const int exponent = g.Integer(-1000, 1000);
            bool exact = true;
            for (std::size_t i = 0; i < Predicate::kCount; ++i)
                for (std::size_t k = 0; k < Predicate::kDimension; ++k) {
                    scaled[i][k] = std::ldexp(points[i][k], exponent);
                    // Scaling back must return the original value. A coordinate of 2^30 times
                    // 2^1000 overflows, and one pushed into the subnormals can lose low bits;
                    // either way the scaled points would be a different configuration.
                    exact &= std::isfinite(scaled[i][k])
                        && std::ldexp(scaled[i][k], -exponent) == points[i][k];
                }
            // Inexact cases are skipped rather than failed, since the sign need not survive the
            // rounding.
            if (!exact) continue;
            for (const Variant& variant : kVariants) {
                const int original = FilterSign<Predicate>(points, variant.table);
                const int moved = FilterSign<Predicate>(scaled, variant.table);
                ++compared;
                // Tolerates a proven zero at one scale against no decision at the other, and
                // nothing else: 1 against kUndecided, or 1 against 0, is a failure.
                const bool latticeZero = (original == 0 && moved == kUndecided)
                    || (original == kUndecided && moved == 0);
                if (original != moved && !latticeZero)
                    ADD_FAILURE() << variant.name << ", " << Describe(points) << " times 2^"
                                  << exponent << ": " << original << " and " << moved;
            }
        }
    }
    // Guards against a run in which nearly every case was skipped as inexact. Each variant of a
    // case counts as one comparison.
    EXPECT_GE(compared, casesPerGenerator);
}

TEST(SignFilterDecisions, ScalingByAPowerOfTwoKeepsTheAnswer)
{
    CheckScaleInvariance<Orient2DUnderTest>(testscale::Cases(4000));
    CheckScaleInvariance<Orient3DUnderTest>(testscale::Cases(4000));
    CheckScaleInvariance<InCircleUnderTest>(testscale::Cases(4000));
    CheckScaleInvariance<InSphereUnderTest>(testscale::Cases(2000));
}

// ---------------------------------------------------------------------------
// Named inputs at the edges: what each must give.

enum class Expect { Zero, ExactSign, Undecided };

// A row states what the filter must answer, so unlike the random checks it can demand a decision,
// or demand that none is made.
template <class Predicate>
struct EdgeCase {
    const char* name;
    typename Predicate::Points points;
    Expect expect;
};

template <class Predicate>
void CheckEdgeCases(const std::vector<EdgeCase<Predicate>>& rows)
{
    for (const EdgeCase<Predicate>& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Variant& variant : kVariants) {
            SCOPED_TRACE(variant.name);
            const int decision = FilterSign<Predicate>(row.points, variant.table);
            switch (row.expect) {
            case Expect::Zero:
                EXPECT_EQ(decision, 0);
                break;
            // The oracle is not consulted here, which lets rows contain NaN and infinity, values
            // that have no exact rational form.
            case Expect::Undecided:
                EXPECT_EQ(decision, kUndecided);
                break;
            // The sign comes from GMP instead of being written in the row. The check against zero
            // keeps a mistyped row from passing as a proven zero.
            case Expect::ExactSign: {
                const int sign =
                    oracle::Sign(Predicate::Determinant(Call<Predicate>(row.points).Exact()));
                EXPECT_NE(sign, 0) << "the row's exact sign is not zero";
                EXPECT_EQ(decision, sign);
                break;
            }
            }
        }
    }
}

// kTiny is the smallest positive subnormal, so small integer multiples of it such as 3 * kTiny are
// exact.
constexpr double kMax = DBL_MAX, kTiny = DBL_TRUE_MIN, kNaN = NAN, kInf = INFINITY;

TEST(SignFilterEdges, Orient2D)
{
    using P = Point<2>;
    // The zeros arise in different ways. A point equal to the last gives a zero difference row,
    // and a horizontal line gives zero y differences, so every product vanishes. On the grid the
    // differences (4, 8) and (7, 14) give 4 * 14 - 8 * 7 = 0 by cancellation. The point off the
    // diagonal has a determinant of magnitude just 12 * 2^-52. In the overflow row, -kMax - 0.25 *
    // kMax already exceeds the finite range.
    CheckEdgeCases<Orient2DUnderTest>({
        {"every point the origin", {P{0, 0}, P{0, 0}, P{-0.0, 0}}, Expect::Zero},
        {"a point twice (the permanent is zero)",
         {P{0.1, 0.3}, P{0.7, -2}, P{0.1, 0.3}},
         Expect::Zero},
        {"on one horizontal line", {P{0.1, 5}, P{0.7, 5}, P{-3, 5}}, Expect::Zero},
        {"collinear on the integer grid", {P{1, 2}, P{4, 8}, P{-3, -6}}, Expect::Zero},
        {"the demo's point off the diagonal",
         {P{0.5 + 0x1p-52, 0.5}, P{12, 12}, P{24, 24}},
         Expect::ExactSign},
        {"differences overflow",
         {P{kMax, kMax}, P{-kMax, 0.5 * kMax}, P{0.25 * kMax, -kMax}},
         Expect::ExactSign},
        {"subnormal coordinates",
         {P{3 * kTiny, 5 * kTiny}, P{-7 * kTiny, 2 * kTiny}, P{kTiny, -kTiny}},
         Expect::ExactSign},
        {"rounded onto a line at 2^-1000",
         {P{0x1p-1000, 0x1.5555555555555p-1001}, P{0x1.8p-999, 0x1p-999},
          P{0x1p-998, 0x1.5555555555555p-999}},
         Expect::ExactSign},
        {"magnitudes 2^-1000 and 2^1000 in one call",
         {P{0x1p-1000, 0x1p1000}, P{0x1p1000, 0x1p-1000}, P{0, 0x1p-1000}},
         Expect::Undecided},
        {"a NaN coordinate", {P{kNaN, 0}, P{1, 2}, P{3, 4}}, Expect::Undecided},
        {"an infinite coordinate", {P{0, 0}, P{1, kInf}, P{3, 4}}, Expect::Undecided},
    });
}

TEST(SignFilterEdges, InSphere)
{
    using P = Point<3>;
    // A point equal to the last gives a zero row, but two equal points elsewhere give equal
    // nonzero rows: the determinant is zero while the permanent is not, so no error bound can
    // settle it. The box 3 by 5 by 7 has its corners on one sphere. Moving the last to (3, 5, 8)
    // changes x^2 + y^2 + z^2 - 3x - 5y - 7z from 0 to 8, and the two scaled boxes repeat that
    // shape where squares would overflow or underflow.
    CheckEdgeCases<InSphereUnderTest>({
        {"a point twice, one of them the last (the permanent is zero)",
         {P{0.1, 0.3, 0.2}, P{0.7, -2, 1}, P{1, 1, 1}, P{-1, 0.5, 3}, P{0.7, -2, 1}},
         Expect::Zero},
        {"a point twice, neither the last (a zero no bound proves)",
         {P{0.1, 0.3, 0.2}, P{0.7, -2, 1}, P{1, 1, 1}, P{0.7, -2, 1}, P{-1, 0.5, 3}},
         Expect::Undecided},
        {"corners of an integer box (cospherical)",
         {P{0, 0, 0}, P{3, 0, 0}, P{0, 5, 0}, P{0, 0, 7}, P{3, 5, 7}},
         Expect::Zero},
        {"an integer box's corner pushed out",
         {P{0, 0, 0}, P{3, 0, 0}, P{0, 5, 0}, P{0, 0, 7}, P{3, 5, 8}},
         Expect::ExactSign},
        {"the same box at 2^900, differences near overflow",
         {P{0, 0, 0}, P{0x3p900, 0, 0}, P{0, 0x5p900, 0}, P{0, 0, 0x7p900},
          P{0x3p900, 0x5p900, 0x8p900}},
         Expect::ExactSign},
        {"the same box in subnormals",
         {P{0, 0, 0}, P{3 * kTiny, 0, 0}, P{0, 5 * kTiny, 0}, P{0, 0, 7 * kTiny},
          P{3 * kTiny, 5 * kTiny, 8 * kTiny}},
         Expect::ExactSign},
        {"a sphere of radius DBL_MAX, differences overflow",
         {P{kMax, 0, 0}, P{-kMax, 0, 0}, P{0, kMax, 0}, P{0, 0, -kMax},
          P{0.5 * kMax, 0.5 * kMax, 0.5 * kMax}},
         Expect::ExactSign},
        {"a NaN coordinate",
         {P{0, 0, 0}, P{1, 0, 0}, P{0, 1, 0}, P{0, 0, kNaN}, P{1, 1, 1}},
         Expect::Undecided},
    });
}

} // namespace
