// `qorcld doctor`: what the predicates run with here (the library's version,
// the batch path, the floating-point environment) and a self-test of hard
// cases against exact determinants: the double-returning and sign forms,
// single and batch.
#include <cfenv>
#include <cstring>
#include <string>

#include "Commands.h"
#include "ExactDeterminant.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "QORCldVersion.h"
#include "kernel/BatchPredicates.h"

namespace qorcld_tool {
namespace {

std::string Version()
{
    return std::to_string(QORCLD_VERSION_MAJOR) + "." + std::to_string(QORCLD_VERSION_MINOR) + "."
        + std::to_string(QORCLD_VERSION_PATCH);
}

// The path the batch forms run on here, as the library chose it at load.
const char* BatchPathName()
{
    const qorcld::VectorPath* chosen = qorcld::FastestVectorPath();
    if (chosen && chosen == qorcld::VectorPathOf(qorcld::BatchPath::Avx2))
        return "AVX2, stage A on four points at once";
    if (chosen && chosen == qorcld::VectorPathOf(qorcld::BatchPath::Sse2))
        return "SSE2, stage A on two points at once";
    return "portable, one point at a time";
}

const char* RoundingName(int direction)
{
    switch (direction) {
    case FE_TONEAREST:
        return "to nearest";
    case FE_UPWARD:
        return "upward";
    case FE_DOWNWARD:
        return "downward";
    case FE_TOWARDZERO:
        return "toward zero";
    default:
        return "unknown";
    }
}

// Flush-to-zero gives 0 for a product that should be subnormal;
// denormals-are-zero reads a subnormal operand as 0. The operands are read
// at run time, so the compiler cannot fold the products.
bool FlushesToZero()
{
    volatile double smallest = 0x1p-1022, half = 0.5;
    return smallest * half == 0.0;
}

bool SubnormalsReadAsZero()
{
    volatile double subnormal = 0x1p-1074, one = 1.0;
    return subnormal * one == 0.0;
}

constexpr double kBig = 0x1p60;

struct HardCase {
    const char* name;
    Predicate predicate;
    double points[5][3];
    int sign;         // the exact determinant's
    bool doubleForms; // within the range where the double-returning forms are exact
};

// Nearly or exactly degenerate: each needs the predicates' later stages. The
// last ones lie beyond the double-returning forms' range; only the sign forms
// are exact there.
const HardCase kHardCases[] = {
    {"orient2d, 2^-52 off the line y = x",
     Predicate::Orient2D,
     {{0.5 + 0x1p-52, 0.5}, {12, 12}, {24, 24}},
     -1,
     true},
    {"orient2d, 2^-52 off the other way",
     Predicate::Orient2D,
     {{0.5, 0.5 + 0x1p-52}, {12, 12}, {24, 24}},
     1,
     true},
    {"orient2d, collinear with a far point",
     Predicate::Orient2D,
     {{1, 0}, {0, 1}, {0x1p53, 1 - 0x1p53}},
     0,
     true},
    {"orient2d, next to a line through far points",
     Predicate::Orient2D,
     {{1, 0}, {0, 1 - 0x1p-53}, {kBig, -kBig}},
     1,
     true},
    {"orient3d, 2^-52 off a plane",
     Predicate::Orient3D,
     {{0.5 + 0x1p-52, 0.5, 0}, {12, 12, 0}, {24, 24, 0}, {0.1, 0.3, 1}},
     1,
     true},
    {"orient3d, coplanar with a far point",
     Predicate::Orient3D,
     {{1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {0x1p52, 0x1p52 - 1, 0x1p53 - 1}},
     0,
     true},
    {"orient3d, far from three close points",
     Predicate::Orient3D,
     {{2, 3, -3}, {3, -3, -3}, {2, 3, -2}, {0x1p61, 0x1p60, -0x1p60}},
     1,
     true},
    {"incircle, cocircular", Predicate::InCircle, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0, true},
    {"incircle, just outside",
     Predicate::InCircle,
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1 - 0x1p-52}},
     -1,
     true},
    {"incircle, just inside",
     Predicate::InCircle,
     {{1, 0}, {0, 1}, {-1, 0}, {0, -1 + 0x1p-53}},
     1,
     true},
    {"insphere, on a sphere of radius 2^60",
     Predicate::InSphere,
     {{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {1, 0, -kBig}},
     0,
     true},
    {"insphere, next to a sphere of radius 2^60",
     Predicate::InSphere,
     {{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {2, 0, -kBig}},
     -1,
     true},
    {"orient2d, collinear, differences overflow",
     Predicate::Orient2D,
     {{1e308, 0}, {0, 0}, {-1e308, 0}},
     0,
     false},
    {"orient2d, products underflow",
     Predicate::Orient2D,
     {{0x1p-600, 0}, {0, 0}, {0, 0x1p-600}},
     -1,
     false},
    {"insphere, products overflow",
     Predicate::InSphere,
     {{1e200, 0, 0}, {0, 1e200, 0}, {0, 0, 1e200}, {0, 0, 0}, {1e199, 1e199, 1e199}},
     1,
     false},
};

bool Same(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// The case's last point nine times in one batch call, filling whole groups
// of lanes and a remainder: each value must be the single call's, bit for
// bit, and each sign the sign form's.
bool BatchAgrees(const HardCase& hardCase, const double* const* p, double value, int sign)
{
    constexpr std::size_t kCount = 9;
    double points[3 * kCount], values[kCount];
    signed char signs[kCount];
    for (std::size_t i = 0; i < kCount; ++i)
        std::memcpy(points + 3 * i, p[Info(hardCase.predicate).pointCount - 1], 3 * sizeof(double));
    BatchValues(hardCase.predicate, p, points, kCount, values);
    BatchSigns(hardCase.predicate, p, points, kCount, signs);
    for (std::size_t i = 0; i < kCount; ++i)
        if ((hardCase.doubleForms && !Same(values[i], value)) || signs[i] != sign) return false;
    return true;
}

} // namespace

std::string VersionText()
{
    return "qorcld " + Version() + "\nQORCloudExactPredicates " + Version()
        + " (linked into qorcld)\n";
}

int RunDoctor(std::ostream& out)
{
    bool sound = true;
    const auto report = [&out](const char* what, const std::string& state) {
        out << what << std::string(22 - std::strlen(what), ' ') << state << "\n";
    };
    const auto fail = [&](const char* what, const std::string& state) {
        report(what, state);
        sound = false;
    };

    out << VersionText();
    report("batch path:", BatchPathName());
    const int direction = std::fegetround();
    if (direction == FE_TONEAREST)
        report("rounding direction:", RoundingName(direction));
    else
        fail("rounding direction:",
             std::string(RoundingName(direction)) + ": the predicates need to nearest");
    if (FlushesToZero())
        fail("flush-to-zero:", "on: intervals and exact numbers lose subnormal results");
    else
        report("flush-to-zero:", "off");
    if (SubnormalsReadAsZero())
        fail("denormals-are-zero:", "on: intervals and exact numbers lose subnormal operands");
    else
        report("denormals-are-zero:", "off");

    int failed = 0;
    for (const HardCase& hardCase : kHardCases) {
        const double* p[5];
        for (int i = 0; i < 5; ++i) p[i] = hardCase.points[i];
        const double value = Value(hardCase.predicate, p);
        const int sign = Sign(hardCase.predicate, p);
        const int exact = sgn(ExactDeterminant(hardCase.predicate, p));
        if ((!hardCase.doubleForms || SignOf(value) == hardCase.sign) && sign == hardCase.sign
            && exact == hardCase.sign && BatchAgrees(hardCase, p, value, sign))
            continue;
        ++failed;
        out << "  failed: " << hardCase.name << ": value's sign " << SignOf(value) << ", sign "
            << sign << ", exact " << exact << ", expected " << hardCase.sign << "\n";
    }
    const std::string cases =
        std::to_string(sizeof kHardCases / sizeof *kHardCases) + " hard cases";
    if (failed == 0)
        report("self-test:", cases + ", double and sign forms, single and batch: every sign exact");
    else
        fail("self-test:", std::to_string(failed) + " of " + cases + " wrong");

    // An interval operation rounds its bounds outward: where the platform
    // ignores the rounding direction (some emulators do), 1/3 is a single
    // double and the interval misses the exact quotient.
    const QORCldInterval third = QORCldInterval(1.0) / QORCldInterval(3.0);
    QORCldRounding::SetNearestMode();
    const mpq_class exactThird(1, 3);
    if (third.inf() < third.sup() && mpq_class(third.inf()) < exactThird
        && exactThird < mpq_class(third.sup()))
        report("directed rounding:", "works (1/3 lies strictly inside its interval)");
    else
        fail("directed rounding:", "has no effect here: interval bounds are not guaranteed");

    out << (sound ? "sound\n" : "NOT SOUND\n");
    return sound ? 0 : kBadInput;
}

} // namespace qorcld_tool
