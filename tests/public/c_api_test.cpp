// The C interface and its C++ layer against the C++ classes they forward to,
// bit for bit: predicates and their sign and perturbed forms on and next to
// degenerate configurations and across the range of doubles, batches of every
// layout, interval bounds on special values, rounding control step by step;
// and the shared cases' expected results, which the hosts of other compilers
// check, held equal to the C++ classes' results and to exact evaluations here.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BitPatterns.h"
#include "CApiCases.h"
#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "PerturbedOracle.h"
#include "PredicateCases.h"
#include "QORCldExactPredicates.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "QORCldVersion.h"
#include "ReferencePredicates.h"
#include "TestScale.h"
#include "ThreadRounding.h"
#include "qorcld.h"
#include "qorcld.hpp"

namespace {

using namespace predicate_testing;

// ---------------------------------------------------------------------------
// The shared cases.

std::string Hex(double x)
{
    // A hexadecimal float shows the exact value, so a row pasted back into the case table gives
    // the same double. A decimal of default precision would round it.
    std::ostringstream text;
    text << std::hexfloat << x;
    return text.str();
}

std::string BitsLiteral(double x)
{
    // Padding to 16 digits keeps leading zeros: 0.0 becomes 0x0000000000000000 and 1.0 becomes
    // 0x3ff0000000000000. The width applies just to the next item written, so it must be set after
    // the prefix "0x".
    std::ostringstream text;
    text << "0x" << std::hex << std::setw(16) << std::setfill('0') << Bits(x);
    return text.str();
}

// A row of kCApiPredicateCases with these results, to paste into CApiCases.h.
std::string PredicateRow(const CApiPredicateCase& c, const double (&results)[4])
{
    // One operand has to be a std::string, since two string literals cannot be joined with +. All
    // five points are written with three coordinates, whatever number a predicate reads, because
    // the table stores them so.
    std::string row = "    {\"" + std::string(c.name) + "\",\n     {";
    for (int i = 0; i < 5; ++i) {
        row += std::string(i ? ",\n      " : "") + "{" + Hex(c.points[i][0]) + ", "
            + Hex(c.points[i][1]) + ", " + Hex(c.points[i][2]) + "}";
    }
    row += "},\n     {";
    for (int j = 0; j < 4; ++j) row += std::string(j ? ", " : "") + BitsLiteral(results[j]);
    return row + "}},";
}

// Ties the shared table to the class. Hosts that know nothing but the table are thereby held to
// the class's results too. When a result changes on purpose, the failure text holds the
// replacement row.
TEST(CApiCases, HoldTheCppClassesResults)
{
    const QORCldExactPredicates predicates;
    for (const CApiPredicateCase& c : kCApiPredicateCases) {
        SCOPED_TRACE(c.name);
        const auto& p = c.points;
        const double results[4] = {predicates.Orient2D(p[0], p[1], p[2]),
                                   predicates.Orient3D(p[0], p[1], p[2], p[3]),
                                   predicates.InCircle(p[0], p[1], p[2], p[3]),
                                   predicates.InSphere(p[0], p[1], p[2], p[3], p[4])};
        bool same = true;
        // The four comparisons are gathered into one flag, so a case gives one failure with its
        // complete row and not up to four partial ones.
        for (int j = 0; j < 4; ++j) same = same && Bits(results[j]) == c.expected[j];
        EXPECT_TRUE(same) << "the row with the C++ class's results:\n" << PredicateRow(c, results);
    }
}

// The cases reach every exit of every predicate's stages.
TEST(CApiCases, ReachEveryStageOfEveryPredicate)
{
    // One set for each predicate. Inserting an exit again changes nothing, so the sets record
    // which exits were reached, not how often.
    std::set<reference::Exit> exits[4];
    for (const CApiPredicateCase& c : kCApiPredicateCases) {
        const auto& p = c.points;
        exits[0].insert(reference::Orient2D(p[0], p[1], p[2]).exit);
        exits[1].insert(reference::Orient3D(p[0], p[1], p[2], p[3]).exit);
        exits[2].insert(reference::InCircle(p[0], p[1], p[2], p[3]).exit);
        exits[3].insert(reference::InSphere(p[0], p[1], p[2], p[3], p[4]).exit);
    }
    const std::set<reference::Exit> every = {reference::Exit::StageA, reference::Exit::StageB,
                                             reference::Exit::ExactDifferences,
                                             reference::Exit::StageC, reference::Exit::Exact};
    // Equality asks for both directions: a missing exit means the cases no longer cover a stage,
    // and an extra one means that the list above is out of date.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(exits[j], every) << "predicate " << j;
}

// The points of a shared case, as the predicates take them.
struct CasePoints {
    // Borrowed pointers to the rows of the case, which must therefore outlive this object. The
    // rows hold three doubles, so a planar predicate simply ignores the third.
    std::vector<const double*> all;
    explicit CasePoints(const double (&points)[5][3])
    {
        for (const auto& p : points) all.push_back(p);
    }
    // The first `count` of them.
    std::vector<const double*> First(std::size_t count) const
    {
        // count may be at most 5, the number of points in a case; a larger one would run past the
        // end of the vector.
        return std::vector<const double*>(all.begin(), all.begin() + count);
    }
};

// What the generic checks need to know of a predicate: how many coordinates of a point it reads,
// how many points it takes, and whether its determinant has the lifted column. InCircle, for
// example, reads 2 coordinates of 4 points and is lifted.
struct PredicateShape {
    int dimension;
    std::size_t arity;
    bool lifted;
};
// In the order of the cases' expected results.
constexpr PredicateShape kShapes[4] = {{2, 3, false}, {3, 4, false}, {2, 4, true}, {3, 5, true}};

// The C++ class's sign and perturbed sign of predicate j on points p.
int ClassSign(std::size_t j, const double* const* p)
{
    // j follows the order of kShapes, and p must hold at least that shape's arity of pointers. The
    // default branch stands for j = 3; it also returns a value on every path, so the function
    // needs no statement after the switch.
    const QORCldExactPredicates predicates;
    switch (j) {
    case 0:
        return predicates.Orient2DSign(p[0], p[1], p[2]);
    case 1:
        return predicates.Orient3DSign(p[0], p[1], p[2], p[3]);
    case 2:
        return predicates.InCircleSign(p[0], p[1], p[2], p[3]);
    default:
        return predicates.InSphereSign(p[0], p[1], p[2], p[3], p[4]);
    }
}

// The same dispatch with an index for each point: i runs parallel to p, so i[k] belongs to the
// point p[k].
int ClassPerturbed(std::size_t j, const double* const* p, const std::size_t* i)
{
    const QORCldExactPredicates predicates;
    switch (j) {
    case 0:
        return predicates.Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
    case 1:
        return predicates.Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    case 2:
        return predicates.InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    default:
        return predicates.InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                            i[4]);
    }
}

// The same order of predicates, but computed by the exact evaluation of the test oracle,
// independently of the class. The points must be finite; callers check this with AllFinite.
int OracleSign(int predicate, const double (&p)[5][3])
{
    switch (predicate) {
    case 0:
        return oracle::Orient2DSign(p[0], p[1], p[2]);
    case 1:
        return oracle::Orient3DSign(p[0], p[1], p[2], p[3]);
    case 2:
        return oracle::InCircleSign(p[0], p[1], p[2], p[3]);
    default:
        return oracle::InSphereSign(p[0], p[1], p[2], p[3], p[4]);
    }
}

bool AllFinite(const double (&points)[5][3], std::size_t count)
{
    // Points from count on are not looked at, so a NaN in the fifth point does not affect a
    // predicate of four points.
    for (std::size_t i = 0; i < count; ++i)
        for (double x : points[i])
            if (!std::isfinite(x)) return false;
    return true;
}

// The signs are compared as one text such as "{1, 0, -1, 1}", so a failure shows the four expected
// and the four actual values side by side.
std::string SignsText(const int (&signs)[4])
{
    std::string text = "{";
    for (int j = 0; j < 4; ++j) text += std::string(j ? ", " : "") + std::to_string(signs[j]);
    return text + "}";
}

// The sign cases' expected signs are the exact ones: 0 where a coordinate that
// the predicate reads is not finite, else those of the determinants evaluated in GMP integers; and
// the C++ class's.
TEST(CApiCases, SignCasesHoldTheExactSigns)
{
    for (const CApiSignCase& c : kCApiSignCases) {
        SCOPED_TRACE(c.name);
        int exact[4], viaClass[4];
        for (int j = 0; j < 4; ++j) {
            // The oracle is called on finite points alone, because exact integers have no form for
            // an infinity or a NaN. For the others the expected sign is 0 by definition.
            exact[j] = AllFinite(c.points, kShapes[j].arity) ? OracleSign(j, c.points) : 0;
            // The temporary CasePoints lives until the end of this full expression, so the pointer
            // array is valid during the call. It must not be kept in a variable beyond it.
            viaClass[j] = ClassSign(static_cast<std::size_t>(j), CasePoints(c.points).all.data());
        }
        EXPECT_EQ(SignsText(c.expected), SignsText(exact)) << "exact signs";
        EXPECT_EQ(SignsText(c.expected), SignsText(viaClass)) << "the C++ class's signs";
    }
}

// The perturbed cases' expected signs are the C++ class's and, where the
// indices are distinct, the sign of the lowest nonzero term of the perturbed
// determinant expanded in GMP.
TEST(CApiCases, PerturbedCasesHoldThePerturbedDeterminantsSigns)
{
    for (const CApiPerturbedCase& c : kCApiPerturbedCases) {
        SCOPED_TRACE(c.name);
        const CasePoints points(c.points);
        int viaClass[4];
        for (int j = 0; j < 4; ++j) {
            const PredicateShape& shape = kShapes[j];
            // Computed before the test for distinct indices, so the comparison with the class
            // below covers the cases with repeated indices as well.
            viaClass[j] = ClassPerturbed(static_cast<std::size_t>(j), points.all.data(), c.indices);
            const std::vector<std::size_t> indices(c.indices, c.indices + shape.arity);
            // Only the first arity indices count. With indices 4, 7, 4 the set has two members,
            // fewer than the three of Orient2D, and the oracle is skipped. A repeat that involves
            // the fifth index alone still leaves the first three predicates checked.
            if (std::set<std::size_t>(indices.begin(), indices.end()).size() < shape.arity)
                continue;
            // The oracle expands the determinant from the shape and not from a formula for each
            // predicate, so one call serves all four.
            EXPECT_EQ(c.expected[j],
                      perturbed_oracle::LowestTerm(points.First(shape.arity), indices,
                                                   shape.dimension, shape.lifted)
                          .sign)
                << "predicate " << j;
        }
        EXPECT_EQ(SignsText(c.expected), SignsText(viaClass)) << "the C++ class's signs";
    }
}

QORCldInterval ToCpp(const qorcld_interval& x)
{
    return QORCldInterval(x.min, x.max);
}

// The order add, subtract, multiply, divide is shared with kCOperations, LayerOperation and the
// columns of expected; changing it in one place would compare different operations.
QORCldInterval CppOperation(int op, const QORCldInterval& a, const QORCldInterval& b)
{
    switch (op) {
    case 0:
        return a + b;
    case 1:
        return a - b;
    case 2:
        return a * b;
    default:
        return a / b;
    }
}

std::string IntervalRow(const CApiIntervalCase& c, const QORCldInterval (&results)[4])
{
    // The operands are written as hexadecimal floats and the results as bit patterns, matching how
    // the table stores them: the bits also keep the sign and payload of a NaN.
    auto bounds = [](const qorcld_interval& x) {
        return "{" + Hex(x.min) + ", " + Hex(x.max) + "}";
    };
    std::string row =
        "    {\"" + std::string(c.name) + "\", " + bounds(c.a) + ", " + bounds(c.b) + ",\n     {";
    for (int op = 0; op < 4; ++op) {
        // Chooses the separator before each pair: none before the first, a new line before the
        // third, a comma otherwise. The four pairs thus stand two to a line.
        row += std::string(op == 0       ? ""
                               : op == 2 ? ",\n      "
                                         : ", ")
            + "{" + BitsLiteral(results[op].inf()) + ", " + BitsLiteral(results[op].sup()) + "}";
    }
    return row + "}},";
}

TEST(CApiIntervals, SharedCasesHoldTheCppClassesBounds)
{
    // The interval operators leave the thread rounding downward. This guard restores the direction
    // on leaving the test, so tests run later in the same thread start as this one did.
    QORCldRounding nearestAfterwards;
    for (const CApiIntervalCase& c : kCApiIntervalCases) {
        SCOPED_TRACE(c.name);
        QORCldInterval results[4];
        bool same = true;
        for (int op = 0; op < 4; ++op) {
            // ToCpp builds the operands afresh for each operation, so no operation can see an
            // operand changed by an earlier one.
            results[op] = CppOperation(op, ToCpp(c.a), ToCpp(c.b));
            same = same && Bits(results[op].inf()) == c.expected[op][0]
                && Bits(results[op].sup()) == c.expected[op][1];
        }
        EXPECT_TRUE(same) << "the row with the C++ class's bounds:\n" << IntervalRow(c, results);
    }
}

// ---------------------------------------------------------------------------
// Predicates: the C functions and the C++ layer return the C++ class's double.

struct SingleCallFamily {
    // A named source of point sets. Every family fills the same shape, five points of three
    // coordinates, so one loop can feed all four predicates from it.
    const char* name;
    std::function<void(Generator&, Case<3, 5>&)> make;
};

// Copies a smaller case into the common shape. Dimension may be at most 3 and Count at most 5,
// since the target has no more room.
template <std::size_t Dimension, std::size_t Count>
void Place(const Case<Dimension, Count>& from, Case<3, 5>& to)
{
    // Zeroed first, so the places the source does not fill have a defined value: a case of three
    // planar points gets z = 0 throughout and its last two points at the origin. The predicates
    // that take more points read those too.
    for (auto& p : to) p.fill(0.0);
    for (std::size_t i = 0; i < Count; ++i)
        for (std::size_t k = 0; k < Dimension; ++k) to[i][k] = from[i][k];
}

// The families are made for particular predicates, but the tests run all four on each, so the
// others meet these points as well.
const SingleCallFamily kFamilies[] = {
    {"collinear", [](Generator& g, Case<3, 5>& p) { Place(CollinearCase(g), p); }},
    {"near a line", [](Generator& g, Case<3, 5>& p) { Place(NearLineCase(g), p); }},
    {"second order", [](Generator& g, Case<3, 5>& p) { Place(SecondOrderCase(g), p); }},
    {"coplanar", [](Generator& g, Case<3, 5>& p) { Place(CoplanarCase(g), p); }},
    {"axis plane", [](Generator& g, Case<3, 5>& p) { Place(AxisPlaneCase(g), p); }},
    {"cocircular", [](Generator& g, Case<3, 5>& p) { Place(CocircularCase(g), p); }},
    {"sparse tails", [](Generator& g, Case<3, 5>& p) { Place(SparseTailCase(g), p); }},
    {"cospherical",
     [](Generator& g, Case<3, 5>& p) {
         // The generator reports whether it found a case, so it is asked until it has; p is used
         // only after a success.
         while (!CosphericalCase(g, p)) {
         }
         // About half of the cases are then disturbed, giving points next to a sphere beside those
         // on one.
         if (g.OneIn(2)) Disturb(g, p);
     }},
    {"random", [](Generator& g, Case<3, 5>& p) { p = RandomCase<3, 5>(g); }},
};

// The same pointers go to the class, the C functions and the C++ layer. Since both interfaces
// should only forward, the comparison is by bits and not by sign or tolerance.
TEST(CApiPredicates, ReturnTheCppClassesDouble)
{
    const QORCldExactPredicates predicates;
    const long cases = testscale::Cases(4000);
    for (const SingleCallFamily& family : kFamilies) {
        SCOPED_TRACE(family.name);
        // The generator starts from the same seed for each family, so adding or reordering
        // families does not change the points that the others produce.
        Generator g(20u);
        long mismatches = 0;
        // The limit keeps a broken function from flooding the output. It is tested between point
        // sets, and one set can add four mismatches, so at most 4 + 4 = 8 are reported for a
        // family.
        for (long n = 0; n < cases && mismatches < 5; ++n) {
            Case<3, 5> points;
            family.make(g, points);
            // A flat copy of the 15 coordinates, read at run time. Point i starts at x[3 * i],
            // hence the offsets 0, 3, 6, 9 and 12 below.
            const auto x = RunTimeCopy(points);
            const double *a = &x[0], *b = &x[3], *c = &x[6], *d = &x[9], *e = &x[12];
            const double expected[4] = {
                predicates.Orient2D(a, b, c), predicates.Orient3D(a, b, c, d),
                predicates.InCircle(a, b, c, d), predicates.InSphere(a, b, c, d, e)};
            const double viaC[4] = {qorcld_orient2d(a, b, c), qorcld_orient3d(a, b, c, d),
                                    qorcld_incircle(a, b, c, d), qorcld_insphere(a, b, c, d, e)};
            const double viaLayer[4] = {qorcld::Orient2D(a, b, c), qorcld::Orient3D(a, b, c, d),
                                        qorcld::InCircle(a, b, c, d),
                                        qorcld::InSphere(a, b, c, d, e)};
            for (int j = 0; j < 4; ++j) {
                // One mismatch is counted for a predicate even if both routes differ; the message
                // prints all three values and so shows which one is off.
                if (!SameBits(viaC[j], expected[j]) || !SameBits(viaLayer[j], expected[j])) {
                    ++mismatches;
                    ADD_FAILURE() << "predicate " << j << " on " << Describe(points) << ": C "
                                  << viaC[j] << ", C++ layer " << viaLayer[j] << ", class "
                                  << expected[j];
                }
            }
        }
    }
}

// Batches of every layout: the C function and the C++ layer write the C++
// class's batch results, and nothing past count.
TEST(CApiPredicates, BatchesWriteTheCppClassesResults)
{
    using Batch = std::function<void(const double* const* fixed, const double* points,
                                     std::size_t count, std::size_t stride, double* results)>;
    // One predicate's batch call through three routes with a common signature. fixed holds up to
    // four pointers, and each lambda takes as many as its predicate needs.
    struct Form {
        const char* name;
        std::size_t dimension;
        // std::function and not a plain function pointer, because the lambdas for the class
        // capture the predicates object; it must outlive the forms array, as it does here.
        Batch cpp, c, layer;
    };
    const QORCldExactPredicates predicates;
    const Form forms[] = {
        {"orient2d", 2,
         [&](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             predicates.Orient2D(f[0], f[1], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld_orient2d_batch(f[0], f[1], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld::Orient2D(f[0], f[1], p, n, s, r);
         }},
        {"orient3d", 3,
         [&](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             predicates.Orient3D(f[0], f[1], f[2], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld_orient3d_batch(f[0], f[1], f[2], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld::Orient3D(f[0], f[1], f[2], p, n, s, r);
         }},
        {"incircle", 2,
         [&](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             predicates.InCircle(f[0], f[1], f[2], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld_incircle_batch(f[0], f[1], f[2], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld::InCircle(f[0], f[1], f[2], p, n, s, r);
         }},
        {"insphere", 3,
         [&](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             predicates.InSphere(f[0], f[1], f[2], f[3], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld_insphere_batch(f[0], f[1], f[2], f[3], p, n, s, r);
         },
         [](const double* const* f, const double* p, std::size_t n, std::size_t s, double* r) {
             qorcld::InSphere(f[0], f[1], f[2], f[3], p, n, s, r);
         }},
    };
    // Fixed objects from the shared cases; points from all of them and random
    // ones, NaN in the padding.
    Generator g(21u);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        for (std::size_t padding : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            // The stride counts doubles, not bytes or points. For orient2d with a padding of 1 it
            // is 3, so 7 points take 21 doubles and every third one stays NaN.
            const std::size_t stride = form.dimension + padding;
            for (std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{300}}) {
                std::vector<double> points(count * stride,
                                           std::numeric_limits<double>::quiet_NaN());
                for (std::size_t i = 0; i < count; ++i) {
                    // The case number and the point number advance together: i = 6 takes point 1
                    // of case 6 (modulo the number of cases). A second round through the cases
                    // therefore takes other points of them, unless the number of cases is a
                    // multiple of 5.
                    const CApiPredicateCase& source =
                        kCApiPredicateCases[i % CAPI_PREDICATE_CASE_COUNT];
                    for (std::size_t k = 0; k < form.dimension; ++k)
                        points[i * stride + k] = i < 2 * CAPI_PREDICATE_CASE_COUNT
                            ? source.points[i % 5][k]
                            : g.Uniform(-1, 1);
                }
                for (const CApiPredicateCase& fixedCase : kCApiPredicateCases) {
                    // Four fixed points are enough for the largest form, insphere, whose fifth
                    // point comes from the batch.
                    const double* fixed[4] = {fixedCase.points[0], fixedCase.points[1],
                                              fixedCase.points[2], fixedCase.points[3]};
                    // The one slot beyond count holds 42 to show a write past the end. The slots
                    // before it also start at 42, so a result left unwritten by one route differs
                    // from the class's.
                    std::vector<double> expected(count + 1, 42.0), viaC(count + 1, 42.0),
                        viaLayer(count + 1, 42.0);
                    form.cpp(fixed, points.data(), count, stride, expected.data());
                    form.c(fixed, points.data(), count, stride, viaC.data());
                    form.layer(fixed, points.data(), count, stride, viaLayer.data());
                    // The bound is inclusive on purpose: slot count is compared too, where the
                    // three vectors agree as long as nobody has written there.
                    for (std::size_t i = 0; i <= count; ++i) {
                        ASSERT_TRUE(SameBits(viaC[i], expected[i])
                                    && SameBits(viaLayer[i], expected[i]))
                            << fixedCase.name << ", point " << i << " of " << count << ", stride "
                            << stride;
                    }
                }
            }
        }
        // No points: nothing is read or written, so no pointer need be valid.
        const auto& first = kCApiPredicateCases[0].points;
        const double* fixed[4] = {first[0], first[1], first[2], first[3]};
        // Just the points and the results are null here; the fixed points and the stride stay
        // valid. The check is that the call returns without touching the null pointers.
        form.c(fixed, nullptr, 0, form.dimension, nullptr);
        form.layer(fixed, nullptr, 0, form.dimension, nullptr);
    }
}

// Each predicate's sign and perturbed forms through the C functions and the
// C++ layer: single calls, and the batch forms with fixed points f and
// indices fi.
struct SignForms {
    const char* name;
    // arity counts the moving point, so a batch form has arity - 1 fixed ones: 2 for orient2d, 4
    // for insphere.
    std::size_t dimension, arity;
    // Plain function pointers suffice in this table, since none of its lambdas captures anything.
    // The members come in pairs, the C function first and then the C++ layer.
    int (*sign)(const double* const* p);
    int (*layerSign)(const double* const* p);
    int (*perturbed)(const double* const* p, const std::size_t* i);
    int (*layerPerturbed)(const double* const* p, const std::size_t* i);
    // Batches write signed char, while the single calls return int; the values compared are -1, 0
    // and 1 in both.
    void (*signBatch)(const double* const* f, const double* p, std::size_t n, std::size_t s,
                      signed char* r);
    void (*layerSignBatch)(const double* const* f, const double* p, std::size_t n, std::size_t s,
                           signed char* r);
    // i is an array parallel to the points: point k has index i[k], in no particular order.
    void (*perturbedBatch)(const double* const* f, const std::size_t* fi, const double* p,
                           const std::size_t* i, std::size_t n, std::size_t s, signed char* r);
    void (*layerPerturbedBatch)(const double* const* f, const std::size_t* fi, const double* p,
                                const std::size_t* i, std::size_t n, std::size_t s, signed char* r);
    // No index array here: point k has index first + k, as for points taken in sequence from a
    // larger list.
    void (*fromIndex)(const double* const* f, const std::size_t* fi, const double* p,
                      std::size_t first, std::size_t n, std::size_t s, signed char* r);
    void (*layerFromIndex)(const double* const* f, const std::size_t* fi, const double* p,
                           std::size_t first, std::size_t n, std::size_t s, signed char* r);
};

using Fixed = const double* const*;
using Index = std::size_t;
// The rows must keep the order of ClassSign and ClassPerturbed, because the tests use the position
// j in this table as the predicate number there.
const SignForms kSignForms[] = {
    {"orient2d", 2, 3, [](Fixed p) { return qorcld_orient2d_sign(p[0], p[1], p[2]); },
     [](Fixed p) { return qorcld::Orient2DSign(p[0], p[1], p[2]); },
     [](Fixed p, const Index* i) {
         return qorcld_orient2d_perturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
     },
     [](Fixed p, const Index* i) {
         return qorcld::Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld_orient2d_sign_batch(f[0], f[1], p, n, s, r);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld::Orient2DSign(f[0], f[1], p, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         // The indices of the fixed points stand between the fixed points and the batch, so the
         // argument list differs from the single call, where the indices all come last.
         qorcld_orient2d_perturbed_batch(f[0], f[1], fi[0], fi[1], p, i, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) { qorcld::Orient2DPerturbed(f[0], f[1], fi[0], fi[1], p, i, n, s, r); },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld_orient2d_perturbed_from_index(f[0], f[1], fi[0], fi[1], p, first, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld::Orient2DPerturbedFromIndex(f[0], f[1], fi[0], fi[1], p, first, n, s, r);
     }},
    {"orient3d", 3, 4, [](Fixed p) { return qorcld_orient3d_sign(p[0], p[1], p[2], p[3]); },
     [](Fixed p) { return qorcld::Orient3DSign(p[0], p[1], p[2], p[3]); },
     [](Fixed p, const Index* i) {
         return qorcld_orient3d_perturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
     },
     [](Fixed p, const Index* i) {
         return qorcld::Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld_orient3d_sign_batch(f[0], f[1], f[2], p, n, s, r);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld::Orient3DSign(f[0], f[1], f[2], p, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         // With three fixed points, orient3d and incircle have the same argument types in the same
         // order. A mix-up of the two would compile, and the comparisons with the class are there
         // to catch it.
         qorcld_orient3d_perturbed_batch(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, i, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         qorcld::Orient3DPerturbed(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, i, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld_orient3d_perturbed_from_index(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, first, n, s,
                                              r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld::Orient3DPerturbedFromIndex(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, first, n, s,
                                            r);
     }},
    {"incircle", 2, 4, [](Fixed p) { return qorcld_incircle_sign(p[0], p[1], p[2], p[3]); },
     [](Fixed p) { return qorcld::InCircleSign(p[0], p[1], p[2], p[3]); },
     [](Fixed p, const Index* i) {
         return qorcld_incircle_perturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
     },
     [](Fixed p, const Index* i) {
         return qorcld::InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld_incircle_sign_batch(f[0], f[1], f[2], p, n, s, r);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld::InCircleSign(f[0], f[1], f[2], p, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         qorcld_incircle_perturbed_batch(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, i, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         qorcld::InCirclePerturbed(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, i, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld_incircle_perturbed_from_index(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, first, n, s,
                                              r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld::InCirclePerturbedFromIndex(f[0], f[1], f[2], fi[0], fi[1], fi[2], p, first, n, s,
                                            r);
     }},
    {"insphere", 3, 5, [](Fixed p) { return qorcld_insphere_sign(p[0], p[1], p[2], p[3], p[4]); },
     [](Fixed p) { return qorcld::InSphereSign(p[0], p[1], p[2], p[3], p[4]); },
     [](Fixed p, const Index* i) {
         return qorcld_insphere_perturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                          i[4]);
     },
     [](Fixed p, const Index* i) {
         return qorcld::InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                          i[4]);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld_insphere_sign_batch(f[0], f[1], f[2], f[3], p, n, s, r);
     },
     [](Fixed f, const double* p, Index n, Index s, signed char* r) {
         qorcld::InSphereSign(f[0], f[1], f[2], f[3], p, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         // The largest form: four fixed points with four indices, then the batch of fifth points.
         qorcld_insphere_perturbed_batch(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3], p, i,
                                         n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, const Index* i, Index n, Index s,
        signed char* r) {
         qorcld::InSpherePerturbed(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3], p, i, n, s,
                                   r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld_insphere_perturbed_from_index(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3], p,
                                              first, n, s, r);
     },
     [](Fixed f, const Index* fi, const double* p, Index first, Index n, Index s, signed char* r) {
         qorcld::InSpherePerturbedFromIndex(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3], p,
                                            first, n, s, r);
     }},
};

// Five indices, distinct but for one pair one time in four; any values, the
// largest included.
std::array<std::size_t, 5> SomeIndices(Generator& g)
{
    std::array<std::size_t, 5> indices;
    // About one index in eight lies within 2 of the largest size_t. Such values would come out
    // wrong if an interface narrowed the index or converted it to a signed type.
    for (std::size_t& i : indices)
        i = g.OneIn(8) ? std::numeric_limits<std::size_t>::max() - g.Index(3) : g.Index(1000);
    // Copies one slot to another to force a repeat. Both draws may name the same slot, which
    // changes nothing, and the independent draws above may repeat a value by themselves, so
    // callers must accept both distinct and repeated indices.
    if (g.OneIn(4)) indices[g.Index(5)] = indices[g.Index(5)];
    return indices;
}

TEST(CApiPredicates, SignAndPerturbedFormsAreTheCppClasses)
{
    // Fewer cases than for the doubles, but with four routes and two kinds of sign for each
    // predicate, on two more families.
    const long cases = testscale::Cases(2000);
    // A copy of the shared list, extended for this test alone. The two families added here reach
    // magnitudes at which products overflow a double, and the test that compares doubles is not
    // run on them.
    std::vector<SingleCallFamily> families(std::begin(kFamilies), std::end(kFamilies));
    families.push_back({"any finite coordinates", [](Generator& g, Case<3, 5>& p) {
                            p = full_range::AnyFiniteCase<3, 5>(g);
                        }});
    families.push_back({"cospherical, scaled next to DBL_MAX", [](Generator& g, Case<3, 5>& p) {
                            // Both steps must succeed: scaling can be refused for a case that was
                            // found, and then a new case is drawn. Since || stops at the first
                            // failure, a case that was not found is not scaled.
                            while (!CosphericalCase(g, p) || !full_range::ScaleToEnd(p, true)) {
                            }
                        }});
    for (const SingleCallFamily& family : families) {
        SCOPED_TRACE(family.name);
        Generator g(22u);
        long mismatches = 0;
        for (long n = 0; n < cases && mismatches < 5; ++n) {
            Case<3, 5> points;
            family.make(g, points);
            // Drawn from the same generator after the points, so the seed fixes the points and the
            // indices together.
            const std::array<std::size_t, 5> indices = SomeIndices(g);
            const auto x = RunTimeCopy(points);
            const double* p[5] = {&x[0], &x[3], &x[6], &x[9], &x[12]};
            for (std::size_t j = 0; j < 4; ++j) {
                const SignForms& form = kSignForms[j];
                // The class gives the expected values once, and the four routes below are held to
                // them.
                const int sign = ClassSign(j, p), perturbed = ClassPerturbed(j, p, indices.data());
                if (form.sign(p) != sign || form.layerSign(p) != sign
                    || form.perturbed(p, indices.data()) != perturbed
                    || form.layerPerturbed(p, indices.data()) != perturbed) {
                    ++mismatches;
                    // The message shows the C results beside the class's. If these agree, the
                    // mismatch came from the C++ layer, which is part of the condition but not
                    // printed.
                    ADD_FAILURE() << form.name << " on " << Describe(points) << ": C sign "
                                  << form.sign(p) << ", perturbed "
                                  << form.perturbed(p, indices.data()) << "; class sign " << sign
                                  << ", perturbed " << perturbed;
                }
            }
        }
    }
}

// The batch sign and perturbed forms of every layout, through the C functions
// and the C++ layer, write the single calls' signs, and nothing past count.
TEST(CApiPredicates, SignAndPerturbedBatchesWriteTheSingleCallsSigns)
{
    // Unlike the test of batched doubles, the expected values here come from single calls of the
    // class, one for each point, so a mistake common to all batch forms would show as well.
    Generator g(23u);
    for (std::size_t j = 0; j < 4; ++j) {
        const SignForms& form = kSignForms[j];
        SCOPED_TRACE(form.name);
        // The position of the moving point in a single call. For orient2d it is 2, and for
        // insphere 4.
        const std::size_t last = form.arity - 1;
        for (std::size_t padding : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            const std::size_t stride = form.dimension + padding;
            for (std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{300}}) {
                // The points of the perturbed cases, which lie on lines, circles,
                // planes and spheres of each other, then random ones.
                std::vector<double> points(count * stride,
                                           std::numeric_limits<double>::quiet_NaN());
                std::vector<std::size_t> indices(count);
                for (std::size_t i = 0; i < count; ++i) {
                    // The case number runs fastest: the first round takes point 0 of every case,
                    // the next one point 1, and so on. After five rounds the points of the table
                    // are used up and random ones follow.
                    const CApiPerturbedCase& source =
                        kCApiPerturbedCases[i % CAPI_PERTURBED_CASE_COUNT];
                    for (std::size_t k = 0; k < form.dimension; ++k)
                        points[i * stride + k] = i < 5 * CAPI_PERTURBED_CASE_COUNT
                            ? source.points[i / CAPI_PERTURBED_CASE_COUNT][k]
                            : g.Uniform(-1, 1);
                    indices[i] = g.Index(20);
                }
                // Start of the index sequence for the two forms without an index array, kept for
                // all fixed cases of this layout.
                const std::size_t firstIndex = g.Index(20);
                for (const CApiPerturbedCase& fixedCase : kCApiPerturbedCases) {
                    // Five pointers, though a batch form reads at most four: the array is also the
                    // model for the single calls below, where the slot last is replaced.
                    const double* fixed[5] = {fixedCase.points[0], fixedCase.points[1],
                                              fixedCase.points[2], fixedCase.points[3],
                                              fixedCase.points[4]};
                    // Six result vectors in the order of the calls: sign, perturbed and
                    // from-index, each through C and then through the layer. The array expected
                    // below uses the same order.
                    std::vector<signed char> r[6];
                    // 42 is no sign, so besides guarding the slot at count it exposes a result
                    // that was not written.
                    for (auto& signs : r) signs.assign(count + 1, 42);
                    form.signBatch(fixed, points.data(), count, stride, r[0].data());
                    form.layerSignBatch(fixed, points.data(), count, stride, r[1].data());
                    form.perturbedBatch(fixed, fixedCase.indices, points.data(), indices.data(),
                                        count, stride, r[2].data());
                    form.layerPerturbedBatch(fixed, fixedCase.indices, points.data(),
                                             indices.data(), count, stride, r[3].data());
                    form.fromIndex(fixed, fixedCase.indices, points.data(), firstIndex, count,
                                   stride, r[4].data());
                    form.layerFromIndex(fixed, fixedCase.indices, points.data(), firstIndex, count,
                                        stride, r[5].data());
                    for (std::size_t i = 0; i < count; ++i) {
                        // Rebuilt for each point, because the slot last is overwritten with a
                        // pointer into the batch while the other slots keep the fixed points.
                        const double* call[5] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4]};
                        std::size_t callIndices[5];
                        std::copy(fixedCase.indices, fixedCase.indices + 5, callIndices);
                        call[last] = &points[i * stride];
                        const int sign = ClassSign(j, call);
                        // The index of the moving point is set twice, and the calls in between
                        // depend on it: perturbed must be computed from the array's index before
                        // the sequential index replaces it.
                        callIndices[last] = indices[i];
                        const int perturbed = ClassPerturbed(j, call, callIndices);
                        // The sequential index counts points and not doubles, so the stride plays
                        // no part: with firstIndex 12, point 3 has index 15.
                        callIndices[last] = firstIndex + i;
                        const int inOrder = ClassPerturbed(j, call, callIndices);
                        const int expected[6] = {sign,      sign,    perturbed,
                                                 perturbed, inOrder, inOrder};
                        // f is the position in r, so an odd number in the failure text names the
                        // C++ layer and an even one the C function.
                        for (int f = 0; f < 6; ++f)
                            ASSERT_EQ(r[f][i], expected[f])
                                << "batch form " << f << ", " << fixedCase.name << ", point " << i
                                << " of " << count << ", stride " << stride;
                    }
                    for (const auto& signs : r) ASSERT_EQ(signs[count], 42) << "wrote past count";
                }
            }
        }
        // No points: nothing is read or written, so no pointer need be valid.
        const auto& first = kCApiPerturbedCases[0];
        const double* fixed[5] = {first.points[0], first.points[1], first.points[2],
                                  first.points[3], first.points[4]};
        form.signBatch(fixed, nullptr, 0, form.dimension, nullptr);
        form.layerSignBatch(fixed, nullptr, 0, form.dimension, nullptr);
        // The index array is null as well in this form; the indices of the fixed points remain
        // valid.
        form.perturbedBatch(fixed, first.indices, nullptr, nullptr, 0, form.dimension, nullptr);
        form.layerPerturbedBatch(fixed, first.indices, nullptr, nullptr, 0, form.dimension,
                                 nullptr);
        form.fromIndex(fixed, first.indices, nullptr, 0, 0, form.dimension, nullptr);
        form.layerFromIndex(fixed, first.indices, nullptr, 0, 0, form.dimension, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Intervals: the C functions and the C++ layer give the C++ class's bounds.

const double kSpecialBounds[] = {0.0,       -0.0,       1.0,      -1.0,      0.1,      -0.1,
                                 3.0,       1e300,      -1e-300,  DBL_MAX,   -DBL_MAX, DBL_MIN,
                                 0x1p-1074, -0x1p-1074, INFINITY, -INFINITY, NAN};

// Every interval of two special bounds that its operations accept without
// reporting "Min > Max": max < min does not hold.
std::vector<qorcld_interval> SpecialIntervals()
{
    // With a NaN on either side, max < min is false and the pair is kept, so [NaN, 1] is in the
    // list while [1, 0.1] is not. Both orders of 0.0 and -0.0 are kept too, since neither is less
    // than the other.
    std::vector<qorcld_interval> intervals;
    for (double min : kSpecialBounds)
        for (double max : kSpecialBounds)
            if (!(max < min)) intervals.push_back({min, max});
    return intervals;
}

using COperation = void (*)(const qorcld_interval*, const qorcld_interval*, qorcld_interval*);
// Indexed by the same operation number as CppOperation and LayerOperation.
const COperation kCOperations[4] = {qorcld_interval_add, qorcld_interval_sub, qorcld_interval_mul,
                                    qorcld_interval_div};

// The same operations through the operators of the C++ layer, which return a new interval where
// the C functions write through a pointer.
qorcld::Interval LayerOperation(int op, const qorcld::Interval& a, const qorcld::Interval& b)
{
    switch (op) {
    case 0:
        return a + b;
    case 1:
        return a - b;
    case 2:
        return a * b;
    default:
        return a / b;
    }
}

bool SameBounds(const qorcld_interval& x, const QORCldInterval& y)
{
    // By bits, so that a zero of the wrong sign or a NaN with another pattern counts as a
    // difference. The helper takes the plain C struct, which the layer's Bounds() also yields.
    return SameBits(x.min, y.inf()) && SameBits(x.max, y.sup());
}

TEST(CApiIntervals, BoundsAreTheCppClassesOnSpecialValues)
{
    QORCldRounding nearestAfterwards;
    // Every ordered pair of these intervals is tried. The order matters, as subtraction and
    // division are not symmetric.
    const std::vector<qorcld_interval> intervals = SpecialIntervals();
    long mismatches = 0;
    for (const qorcld_interval& a : intervals) {
        for (const qorcld_interval& b : intervals) {
            // The limit is part of the innermost condition: after five mismatches the outer loops
            // still run to their end but do no more work.
            for (int op = 0; op < 4 && mismatches < 5; ++op) {
                const QORCldInterval expected = CppOperation(op, ToCpp(a), ToCpp(b));
                qorcld_interval viaC, inPlace = a;
                kCOperations[op](&a, &b, &viaC);
                // The result is written over the first operand. A function that stored one bound
                // before it had finished reading a would differ here while still passing with a
                // separate result.
                kCOperations[op](&inPlace, &b, &inPlace);
                const qorcld::Interval viaLayer = LayerOperation(op, qorcld::Interval(a.min, a.max),
                                                                 qorcld::Interval(b.min, b.max));
                if (!SameBounds(viaC, expected) || !SameBounds(inPlace, expected)
                    || !SameBounds(viaLayer.Bounds(), expected)) {
                    ++mismatches;
                    // Operands and bounds are printed as exact hexadecimal floats, since the
                    // difference may be a single unit in the last place. The result shown is that
                    // of the separate call; if it equals the class's, the in-place call or the
                    // layer is at fault.
                    ADD_FAILURE() << "operation " << op << " on [" << Hex(a.min) << ", "
                                  << Hex(a.max) << "] and [" << Hex(b.min) << ", " << Hex(b.max)
                                  << "]: C [" << Hex(viaC.min) << ", " << Hex(viaC.max)
                                  << "], class [" << Hex(expected.inf()) << ", "
                                  << Hex(expected.sup()) << "]";
                }
            }
        }
    }
}

TEST(CApiIntervals, LayerMembersAreTheCppClasses)
{
    QORCldRounding nearestAfterwards;
    // The rows differ in where the operands lie: both positive, one negative, and both containing
    // zero. Bounds such as 0.1 are not exact in binary, so the direction of rounding matters.
    const struct {
        const char* name;
        double aMin, aMax, bMin, bMax;
    } kCases[] = {
        {"rounded", 0.1, 0.2, 3.0, 3.0},
        {"negative", -2.0, -1.0, 0.3, 0.7},
        {"containing zero", -0.1, 0.3, -1e-3, 7.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QORCldInterval a(c.aMin, c.aMax), b(c.bMin, c.bMax);
        const qorcld::Interval la(c.aMin, c.aMax), lb(c.bMin, c.bMax);
        // a -= a through a second name for a, as aliasing code meets it.
        QORCldInterval sum = a, difference = a, self = a;
        // The right operand changes while the operator writes to the left one. The layer is held
        // to whatever the class gives in this situation.
        const QORCldInterval& selfAlias = self;
        sum += b;
        difference -= b;
        self -= selfAlias;
        // Separate copies, so that each compound operator starts from the unchanged la.
        qorcld::Interval layerSum = la, layerDifference = la, layerSelf = la;
        const qorcld::Interval& layerSelfAlias = layerSelf;
        layerSum += lb;
        layerDifference -= lb;
        layerSelf -= layerSelfAlias;
        EXPECT_TRUE(SameBounds(layerSum.Bounds(), sum));
        EXPECT_TRUE(SameBounds(layerDifference.Bounds(), difference));
        EXPECT_TRUE(SameBounds(layerSelf.Bounds(), self));
        EXPECT_TRUE(SameBounds((-la).Bounds(), -a));
        EXPECT_EQ(la.sign(), a.sign());
        EXPECT_EQ(lb.sign(), b.sign());
        // An interval minus itself reaches to both sides of zero unless it is a single point, so
        // this asks for the sign of a result and not just of the operands in the table.
        EXPECT_EQ(layerSelf.sign(), self.sign());
    }
    // A NaN bound has no order relative to zero, so the outcome depends on how the comparisons are
    // written; the layer must decide as the class does.
    EXPECT_EQ(qorcld::Interval(NAN, 1.0).sign(), QORCldInterval(NAN, 1.0).sign());
    // A default interval is [0, 0] with positive zeros; the comparison by bits would reject -0.0.
    EXPECT_TRUE(SameBounds(qorcld::Interval().Bounds(), QORCldInterval(0.0, 0.0)));
    // The constructor with one argument gives an interval of one point and must keep the sign of a
    // zero.
    EXPECT_TRUE(SameBounds(qorcld::Interval(-0.0).Bounds(), QORCldInterval(-0.0)));
}

// As QORCldInterval's, every operation leaves the thread rounding toward minus
// infinity; unary minus leaves the direction alone.
TEST(CApiIntervals, LeaveTheThreadRoundingDownward)
{
    QORCldRounding nearestAfterwards;
    const qorcld_interval a = {1.0, 2.0}, b = {3.0, 5.0};
    for (int op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        // Reset before each operation, for otherwise the direction left by the previous one would
        // let an operation pass that does not set it at all.
        qorcld_rounding_set_nearest();
        qorcld_interval result;
        kCOperations[op](&a, &b, &result);
        EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::MinusInfinityMode));
    }
    // The loop has left the thread rounding downward, so nearest must be set again before it can
    // be seen that unary minus keeps it.
    qorcld_rounding_set_nearest();
    (void)-qorcld::Interval(1.0, 2.0);
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
}

// ---------------------------------------------------------------------------
// Rounding: the C functions step for step as QORCldRounding.

enum class Step {
    Read,         // qorcld_rounding_get / a guard's construction (assigned to the guard)
    SetNearest,   // qorcld_rounding_set_nearest / QORCldRounding::SetNearestMode
    RestoreSaved, // qorcld_rounding_restore(saved) / the guard's ResetOriginalMode
    IntervalSum,  // qorcld_interval_add / QORCldInterval's +
    PlatformUp,   // the direction changed behind the library's back
    PlatformTowardZero,
    PlatformNearest,
};

// Two readings of the thread's direction taken at the same point. Runs are equal only if both
// readings are, so a step that changes one and not the other is noticed.
struct Observation {
    rounding::Mode platform, observed;
    bool operator==(const Observation& other) const
    {
        return platform == other.platform && observed == other.observed;
    }
};

Observation Observe()
{
    // The direction belongs to the calling thread, so this has to be called in the thread that
    // runs the steps and not in the one that joins it.
    return {rounding::PlatformDirection(), rounding::ObservedDirection()};
}

bool PlatformStep(Step step)
{
    // Performs the steps that do not go through the library and tells whether step was one of
    // them. Both runners share it, so these steps are the same for C and C++.
    switch (step) {
    case Step::PlatformUp:
        rounding::SetPlatformDirection(QORCldRounding::PlusInfinityMode);
        return true;
    case Step::PlatformTowardZero:
        rounding::SetPlatformDirection(QORCldRounding::TowardZeroMode);
        return true;
    case Step::PlatformNearest:
        rounding::SetPlatformDirection(QORCldRounding::NearestMode);
        return true;
    default:
        return false;
    }
}

// The observations after each step, in a thread of their own that starts
// rounding to nearest, through the C functions.
std::vector<Observation> RunThroughC(const std::vector<Step>& steps)
{
    std::vector<Observation> observations;
    // A new thread keeps the state left by earlier tests out of the scenario. It is joined before
    // the function returns, so capturing local variables by reference is sound.
    std::thread([&] {
        // Read before the first step, so a restore without a preceding Read has a defined value,
        // just as the guard in the C++ run saves one when it is built.
        int saved = qorcld_rounding_get();
        const qorcld_interval one = {1.0, 1.0}, third = {1.0 / 3, 1.0 / 3};
        qorcld_interval sum;
        for (Step step : steps) {
            // The empty branch is intended: PlatformStep has already done the work, and the branch
            // keeps such a step from falling through to the interval sum.
            if (PlatformStep(step)) {
            } else if (step == Step::Read) {
                // Taken from the platform just before the call, to check that the function reports
                // the real direction even after a change made behind the library's back.
                const rounding::Mode before = rounding::PlatformDirection();
                saved = qorcld_rounding_get();
                EXPECT_EQ(saved, before) << "qorcld_rounding_get";
            } else if (step == Step::SetNearest) {
                qorcld_rounding_set_nearest();
            } else if (step == Step::RestoreSaved) {
                qorcld_rounding_restore(saved);
            } else {
                qorcld_interval_add(&one, &third, &sum);
            }
            // One observation for each step, the empty branch included, so position i in the list
            // belongs to step i.
            observations.push_back(Observe());
        }
    }).join();
    return observations;
}

// The same through QORCldRounding and QORCldInterval.
std::vector<Observation> RunThroughCpp(const std::vector<Step>& steps)
{
    std::vector<Observation> observations;
    std::thread([&] {
        // Its destructor runs when the thread's function ends, after the last observation, and so
        // cannot affect the list.
        QORCldRounding guard;
        const QORCldInterval one(1.0), third(1.0 / 3);
        for (Step step : steps) {
            if (PlatformStep(step)) {
            } else if (step == Step::Read) {
                // The assignment replaces the direction saved in guard by the one just read, as
                // saved is replaced in the C run. What guard held before is lost.
                guard = QORCldRounding();
            } else if (step == Step::SetNearest) {
                QORCldRounding::SetNearestMode();
            } else if (step == Step::RestoreSaved) {
                guard.ResetOriginalMode();
            } else {
                (void)(one + third);
            }
            observations.push_back(Observe());
        }
    }).join();
    return observations;
}

TEST(CApiRounding, StepsAsQORCldRounding)
{
    // The names speak of a record: the library remembers the direction it last set or read and
    // skips a change that this record says is already in force. After PlatformUp in a new thread
    // the record still names nearest, so SetNearest does nothing; with a Read in between it takes
    // effect.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } kScenarios[] = {
        {"save, interval, restore", {Step::Read, Step::IntervalSum, Step::RestoreSaved}},
        {"set to nearest after an interval", {Step::IntervalSum, Step::SetNearest}},
        {"a stale record hides a change behind its back", {Step::PlatformUp, Step::SetNearest}},
        {"a read brings the record up to date", {Step::PlatformUp, Step::Read, Step::SetNearest}},
        {"restoring a direction read behind the record",
         {Step::PlatformTowardZero, Step::Read, Step::PlatformNearest, Step::IntervalSum,
          Step::RestoreSaved}},
        {"restoring what the record names does nothing",
         {Step::Read, Step::PlatformUp, Step::RestoreSaved}},
        {"restoring twice",
         {Step::Read, Step::IntervalSum, Step::RestoreSaved, Step::IntervalSum,
          Step::RestoreSaved}},
    };
    for (const auto& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        // The runs are compared with each other and not with fixed directions; the tests below
        // assert the directions themselves.
        const std::vector<Observation> viaC = RunThroughC(scenario.steps);
        const std::vector<Observation> viaCpp = RunThroughCpp(scenario.steps);
        // Stops the test on different lengths, because the loop indexes both lists by the length
        // of the first.
        ASSERT_EQ(viaC.size(), viaCpp.size());
        for (std::size_t i = 0; i < viaC.size(); ++i) {
            EXPECT_TRUE(viaC[i] == viaCpp[i])
                << "after step " << i << ": C " << viaC[i].platform << "/" << viaC[i].observed
                << ", C++ " << viaCpp[i].platform << "/" << viaCpp[i].observed;
        }
    }
}

// A value that names no direction changes nothing, not even the record.
TEST(CApiRounding, RestoringNoDirectionChangesNothing)
{
    std::thread([] {
        // Starts from a direction other than the initial nearest, so a bad value treated as a
        // reset to nearest would be seen.
        qorcld_rounding_restore(QORCLD_ROUNDING_PLUS_INFINITY);
        // One value below the range of directions, one above it and one far above.
        for (int value : {-1, 4, 1 << 30}) {
            SCOPED_TRACE(value);
            qorcld_rounding_restore(value);
            EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::PlusInfinityMode));
        }
        // Changes the real direction while the record still names plus infinity, so the two
        // disagree on purpose.
        rounding::SetPlatformDirection(QORCldRounding::NearestMode);
        // With an intact record this asks for what is already recorded and does nothing, so the
        // thread stays at nearest. Had one of the bad values altered the record, this call would
        // switch the thread to plus infinity.
        qorcld_rounding_restore(QORCLD_ROUNDING_PLUS_INFINITY);
        EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode))
            << "the record still names plus infinity";
    }).join();
}

// The C++ layer's guard as QORCldRounding's, nested.
TEST(CApiRounding, LayerGuardRestoresAsQORCldRounding)
{
    // Takes a function that makes a guard, so the same nested sequence runs for both guard types
    // and yields lists that can be compared.
    auto run = [](auto makeGuard) {
        std::vector<Observation> observations;
        std::thread([&] {
            const qorcld_interval a = {1.0, 2.0};
            qorcld_interval r;
            {
                // Saves nearest, the direction of a new thread. The guard is held by pointer and
                // destroyed at the end of its block, which is when the direction is restored.
                auto outer = makeGuard();
                qorcld_interval_add(&a, &a, &r);
                // The addition has left the thread rounding downward, and this is the direction
                // that the inner guard will save.
                observations.push_back(Observe());
                {
                    auto inner = makeGuard();
                    qorcld_rounding_restore(QORCLD_ROUNDING_PLUS_INFINITY);
                    observations.push_back(Observe());
                }
                // The inner guard has just been destroyed, so upward rounding must have given way
                // to the downward rounding it found, not to the nearest saved by the outer one.
                observations.push_back(Observe());
            }
            observations.push_back(Observe());
        }).join();
        return observations;
    };
    const std::vector<Observation> layer =
        run([] { return std::unique_ptr<qorcld::RoundingGuard>(new qorcld::RoundingGuard); });
    const std::vector<Observation> cpp =
        run([] { return std::unique_ptr<QORCldRounding>(new QORCldRounding); });
    EXPECT_TRUE(layer == cpp);
    // Asserted before the elements are read: one observation after the addition, one inside the
    // inner block and one after each of the two blocks.
    ASSERT_EQ(layer.size(), 4u);
    // Equality of the lists alone would also hold if both guards failed in the same way, so the
    // directions are checked as well: up inside, down after the inner guard, nearest after the
    // outer.
    EXPECT_EQ(layer[1].observed, QORCldRounding::PlusInfinityMode);
    EXPECT_EQ(layer[2].observed, QORCldRounding::MinusInfinityMode);
    EXPECT_EQ(layer[3].observed, QORCldRounding::NearestMode);
}

// ---------------------------------------------------------------------------

TEST(CApiVersion, IsThePackedProjectVersion)
{
    // Two decimal digits each for minor and patch: version 1.2.3 would pack to 10203. Packed
    // values compare in version order as long as minor and patch stay below 100.
    EXPECT_EQ(qorcld_version(),
              QORCLD_VERSION_MAJOR * 10000 + QORCLD_VERSION_MINOR * 100 + QORCLD_VERSION_PATCH);
    // The function gives the version that the library was built with and the macro that of the
    // header included here, so a mismatched pair fails.
    EXPECT_EQ(qorcld_version(), QORCLD_VERSION);
}

} // namespace
