// The qorcld tool's account of a case: the deciding stage on inputs known to
// end at each exit of each predicate, as it names them, and the exact
// determinant in its printed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DecidingStage.h"
#include "ExactDeterminant.h"

using namespace qorcld_tool;
using reference::Exit;

namespace {

// One known input. The points stand in the predicate's argument order, two coordinates each in the
// plane and three in space. DecidingStage gets pointers without any count, so a row must hold as
// many points as its predicate takes: three for Orient2D, four for Orient3D and InCircle, five for
// InSphere.
struct StageCase {
    const char* name;
    Predicate predicate;
    std::vector<std::vector<double>> points;
    Exit exit;
};

// The pointers borrow the coordinates held by row, so they are valid only while row lives and its
// vectors stay unchanged. The rows of kStageCases are constant and last until the program ends; a
// temporary StageCase would leave dangling pointers behind.
std::vector<const double*> Pointers(const StageCase& row)
{
    std::vector<const double*> pointers;
    for (const std::vector<double>& point : row.points) pointers.push_back(point.data());
    return pointers;
}

// 2^60, where neighbouring doubles lie 128 or more apart, so that adding 1 is lost in rounding.
// With a = (1, 0), b = (0, 1) and c = (2^60, -2^60) the rounded differences give -2^120 + 2^120 =
// 0, while the exact ones give (1 - 2^60)(1 + 2^60) + 2^120 = 1. Only arithmetic that keeps the
// rounding errors of the differences finds that sign.
const double kBig = 0x1p60;

// Inputs that end at a known exit, most from the predicates' own tests.
const StageCase kStageCases[] = {
    {"orient2d, stage A", Predicate::Orient2D, {{3, 0}, {0, 5}, {0, 0}}, Exit::StageA},
    {"orient2d, stage B",
     Predicate::Orient2D,
     {{0x1.b84cf1e58de22p-1, 0x1.a88e1d0930873p+0},
      {0x1.1ce470c4329f6p+1, 0x1.708c3654e191ap+1},
      {0x1.b799e0e3ae6fcp+1, 0x1.fad7bfb487d2cp+1}},
     Exit::StageB},
    {"orient2d, tail test",
     Predicate::Orient2D,
     {{1548008755920.0, 956722026041.0}, {956722026041.0, 591286729879.0}, {0, 0}},
     Exit::ExactDifferences},
    {"orient2d, stage C",
     Predicate::Orient2D,
     {{0x1.c86b5329cda5cp+0, 0x1.a4cc6a462c4f7p+0},
      {0x1.2b629456ae99fp+1, 0x1.f5058c6068a8cp-1},
      {-0x1.5189d99475bb0p-4, 0x1.f00386f2d580ep+1}},
     Exit::StageC},
    {"orient2d, stage D", Predicate::Orient2D, {{1, 0}, {0, 1}, {kBig, -kBig}}, Exit::Exact},
    {"orient2d, stage D, two components",
     Predicate::Orient2D,
     {{1, 0}, {0, 1 - 0x1p-53}, {kBig, -kBig}},
     Exit::Exact},
    {"orient3d, stage A",
     Predicate::Orient3D,
     {{0x1.a07c400000001p+10, -0x1.8aaf0bb59a1e4p+35, -0x1.541a1851fb8ddp+33},
      {0x1.e1a4c00000003p+10, -0x1.8aaf0bd3669e4p+35, -0x1.541a1872348ep+33},
      {0x1.e237bfffffffdp+10, -0x1.8aaf0bcf92de8p+35, -0x1.541a184ac90ddp+33},
      {0x1.d090cp+10, -0x1.8aaf0bc48e5e6p+35, -0x1.541a1825780dfp+33}},
     Exit::StageA},
    {"orient3d, stage B",
     Predicate::Orient3D,
     {{0x1.3ff34p+1, -0x1.dfecep-50, 0},
      {-0x1.dfecep-50, 0x1.3ff34p+1, -0x1.17f4d8p-49},
      {0, 0, 0x1.3ff34p+1},
      {0x1.ef05p-1, 0x1.f78aep+1, -0x1.3358ep+1}},
     Exit::StageB},
    {"orient3d, stage C",
     Predicate::Orient3D,
     {{0x1.9d4a5fb426062p-1, 0x1.66a44d756beccp-1, 0x1.22a1d50359d4cp-1},
      {0x1.b386536db370cp-1, -0x1.fa0da4caa8ac2p-2, -0x1.74da58ae7ac47p-1},
      {-0x1.1a1203a2b6643p-1, -0x1.99f543342c578p-1, -0x1.e961d4f312d14p-1},
      {0x1.9e87d8d45229dp-2, -0x1.a64398b846c4ap-3, -0x1.88b49bb1dd857p-2}},
     Exit::StageC},
    {"orient3d, stage D",
     Predicate::Orient3D,
     {{2, 3, -3}, {3, -3, -3}, {2, 3, -2}, {0x1p61, 0x1p60, -0x1p60}},
     Exit::Exact},
    {"orient3d, tail test",
     Predicate::Orient3D,
     {{1548008755920.0, 956722026041.0, 0},
      {956722026041.0, 591286729879.0, 0},
      {0, 0, 1},
      {0, 0, 0}},
     Exit::ExactDifferences},
    {"incircle, stage A",
     Predicate::InCircle,
     {{-0x1.ea171005fbb79p+50, 0x1.2c648p+11},
      {-0x1.ea171005fbb3bp+50, 0x1.2e4d3ffffffffp+11},
      {-0x1.ea171005fbb7ap+50, 0x1.26ea000000001p+11},
      {-0x1.ea171005fba5p+50, 0x1.26e9fffffffffp+11}},
     Exit::StageA},
    {"incircle, stage B",
     Predicate::InCircle,
     {{0x1.2b80000000001p-14, 0x1.0e20000000002p-13},
      {0, 0},
      {-0x1.c28fffffffffdp-13, 0x1.02a8000000002p-12},
      {-0x1.44e0000000002p-14, 0x1.3a47ffffffffdp-12}},
     Exit::StageB},
    {"incircle, stage C",
     Predicate::InCircle,
     {{-0x1.04dafc029f9fep+0, -0x1.2c3289fd35a2fp-1},
      {-0x1.249aa2830aa26p+0, 0x1.1ab9d518cec7p-1},
      {-0x1.c8366d0afa9bp-1, 0x1.7d5187e8c362p-1},
      {-0x1.15dd5aa715c5p-4, -0x1.252cca0482155p-1}},
     Exit::StageC},
    {"incircle, stage D",
     Predicate::InCircle,
     {{0x1.595p+28, 0}, {-0x1.2e26p-90, 0x1.595p+28}, {-0x1.595p+28, 0}, {0x1.eep+27, 0x1.e2ap+27}},
     Exit::Exact},
    {"incircle, tail test",
     Predicate::InCircle,
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
     Exit::ExactDifferences},
    {"insphere, stage A",
     Predicate::InSphere,
     {{-0x1.423316be9cdf7p-1, -0x1.f7db539fe6cf4p-1, -0x1.46e7f65931e87p+0},
      {-0x1.bce18fb3f4274p-2, -0x1.f1253206a2371p+0, -0x1.61151421f49bp-6},
      {-0x1.2852e2e44fcbcp-2, -0x1.74999dca58211p-1, -0x1.2d31d1aedbc86p+0},
      {-0x1.6c48b5c030247p-1, -0x1.ea432426a2178p-1, 0x1.703c350725f3ap-1},
      {-0x1.4804e80136f25p-1, -0x1.f5fd1729b4b6cp-1, -0x1.46e42318d61c2p+0}},
     Exit::StageA},
    {"insphere, stage B",
     Predicate::InSphere,
     {{-0x1.1845b6362914cp-2, -0x1.8b614fb162ddcp-3, 0x1.e3e1dc8f2868p-4},
      {-0x1.8c2741ea77298p-1, -0x1.29b7a9013c77fp-1, -0x1.6f285f2a1f547p-1},
      {0x1.373396c58ffb4p-2, 0x1.082b6a8bb56aep+0, -0x1.3f28d89252eefp-1},
      {-0x1.c3665f04bac4bp-2, 0x1.7e3eb64f1ec11p-2, 0x1.313444053458ep-2},
      {-0x1.17bdd95ab5d4ep-2, -0x1.472536ba9c23p-3, 0x1.1d9c333d48d2cp-3}},
     Exit::StageB},
    {"insphere, stage C",
     Predicate::InSphere,
     {{0x1.fffa18c696dc4p-1, 0x1.0113fabb9cf8fp-1, -0x1.8a6ed93c12d98p+0},
      {0x1.f32d6d9659afp-1, 0x1.1116769834b75p+0, 0x1.a77ba559d60dp-4},
      {0x1.e39cefdb809bap-2, 0x1.d9883f37871cep-1, -0x1.c39ffff5e5fedp+0},
      {0x1.00ca2d8e84147p-1, 0x1.b9fb5913c8f27p-1, 0x1.df984929208ccp-3},
      {0x1.2aa83c99b310cp+0, 0x1.5a57cff29aa54p+0, -0x1.5da95881d5eb8p+0}},
     Exit::StageC},
    {"insphere, exact stage",
     Predicate::InSphere,
     {{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {2, 0, -kBig}},
     Exit::Exact},
    {"insphere, tail test",
     Predicate::InSphere,
     {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}},
     Exit::ExactDifferences},
};

TEST(DecidingStage, FindsTheExitOfEachKnownInput)
{
    // The loop uses EXPECT rather than ASSERT, so a wrong row does not hide the results of the
    // rows after it.
    for (const StageCase& row : kStageCases) {
        // The comparison happens inside EXPECT_TRUE, so a failure does not print the two exits;
        // this trace is what tells which row failed.
        SCOPED_TRACE(row.name);
        const std::vector<const double*> p = Pointers(row);
        EXPECT_TRUE(DecidingStage(row.predicate, p.data()) == row.exit);
    }
}

// Exact differences end the evaluation at stage B's determinant; InSphere's
// exact operation is its stage D.
TEST(DecidingStage, NamesEachExitByItsStage)
{
    // A new Exit value needs its row added by hand, since the loop cannot notice one that is
    // absent from this table.
    const struct {
        Exit exit;
        char letter;
    } rows[] = {
        {Exit::StageA, 'A'}, {Exit::StageB, 'B'}, {Exit::ExactDifferences, 'B'},
        {Exit::StageC, 'C'}, {Exit::Exact, 'D'},
    };
    for (const auto& row : rows) {
        // The description only labels a failure; its wording is not checked here.
        SCOPED_TRACE(StageDescription(row.exit));
        EXPECT_EQ(StageLetter(row.exit), row.letter);
    }
}

// Each expected value can be worked out by hand. Comparing the value and not just its sign also
// catches a wrong scale factor.
TEST(ExactDeterminant, Values)
{
    // The plain formula gives 0 here; the exact value is -12 * 2^-52.
    const double a[2] = {0.5 + 0x1p-52, 0.5}, b[2] = {12, 12}, c[2] = {24, 24};
    // Relative to c, a is (-23.5 + 2^-52, -23.5) and b is (-12, -12), so the determinant is 282 -
    // 12 * 2^-52 - 282. Doubles near 23.5 are 2^-48 apart, which is why the small term vanishes
    // from a rounded difference.
    const double* p[3] = {a, b, c};
    // -12 * 2^-52 reduced is -3 * 2^-50. GMP's equality expects both fractions in lowest terms,
    // which the division of two mpq_class values yields.
    EXPECT_EQ(ExactDeterminant(Predicate::Orient2D, p),
              mpq_class(-3, 1) / mpq_class(mpz_class(1) << 50));

    // In-sphere of the unit tetrahedron and (1/4, 1/4, 1/4): 9/16.
    const double t[5][3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.25, 0.25, 0.25}};
    // The sphere has centre (1/2, 1/2, 1/2) and squared radius 3/4, and the last point lies at
    // squared distance 3/16 from the centre. The difference, 9/16, is multiplied by the
    // tetrahedron's own determinant, 1 in this order of points; swapping two of the first four
    // would negate the result.
    const double* q[5] = {t[0], t[1], t[2], t[3], t[4]};
    EXPECT_EQ(ExactDeterminant(Predicate::InSphere, q), mpq_class(9, 16));

    // In-circle of a counterclockwise triangle and a point inside: positive.
    const double u[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, 0}};
    // Twice the triangle's area is 2, and the origin lies 1 inside the unit circle in squared
    // distance, hence 2 * 1 = 2.
    const double* r[4] = {u[0], u[1], u[2], u[3]};
    EXPECT_EQ(ExactDeterminant(Predicate::InCircle, r), 2);

    // Orient3D: d below the plane z = 0 of a counterclockwise triangle.
    const double v[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    // The value is six times the volume of the tetrahedron, 6 * 1/6 = 1; with d at (0, 0, 1) it
    // would be -1.
    const double* s[4] = {v[0], v[1], v[2], v[3]};
    EXPECT_EQ(ExactDeterminant(Predicate::Orient3D, s), 1);
}

TEST(ExactDeterminant, PrintedForms)
{
    // The denominator decides the form. An integer is printed plainly, so -12 is not split into -3
    // * 2^2. Over a power of two the common factors are cancelled first: -12 / 2^52 becomes -3 /
    // 2^50. Another denominator gives a fraction in lowest terms, -2/6 as -1/3.
    const struct {
        const char* name;
        mpq_class value;
        const char* text;
    } rows[] = {
        {"zero", 0, "0"},
        {"integer", -12, "-12"},
        {"dyadic", mpq_class(-12, 1) / mpq_class(mpz_class(1) << 52), "-3 * 2^-50"},
        {"half", mpq_class(1, 2), "1 * 2^-1"},
        {"other fraction", mpq_class(-2, 6), "-1/3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatExact(row.value), row.text);
    }
}

} // namespace
