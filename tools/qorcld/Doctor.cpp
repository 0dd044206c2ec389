// `qorcld doctor`: what the predicates run with here (the library's version,
// the batch path, the floating-point environment) and a self-test of hard
// cases against exact determinants, the batch forms beside the single calls.
#include <cfenv>
#include <cstring>
#include <string>

#include "Commands.h"
#include "ExactDeterminant.h"
#include "QORCldExactPredicates.h"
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
    case FE_TONEAREST: return "to nearest";
    case FE_UPWARD: return "upward";
    case FE_DOWNWARD: return "downward";
    case FE_TOWARDZERO: return "toward zero";
    default: return "unknown";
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
    int sign; // the exact determinant's
};

// Nearly or exactly degenerate: each needs the predicates' later stages.
const HardCase kHardCases[] = {
    {"orient2d, 2^-52 off the line y = x", Predicate::Orient2D,
     {{0.5 + 0x1p-52, 0.5}, {12, 12}, {24, 24}}, -1},
    {"orient2d, 2^-52 off the other way", Predicate::Orient2D,
     {{0.5, 0.5 + 0x1p-52}, {12, 12}, {24, 24}}, 1},
    {"orient2d, collinear with a far point", Predicate::Orient2D, {{1, 0}, {0, 1}, {0x1p53, 1 - 0x1p53}}, 0},
    {"orient2d, next to a line through far points", Predicate::Orient2D,
     {{1, 0}, {0, 1 - 0x1p-53}, {kBig, -kBig}}, 1},
    {"orient3d, 2^-52 off a plane", Predicate::Orient3D,
     {{0.5 + 0x1p-52, 0.5, 0}, {12, 12, 0}, {24, 24, 0}, {0.1, 0.3, 1}}, 1},
    {"orient3d, coplanar with a far point", Predicate::Orient3D,
     {{1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {0x1p52, 0x1p52 - 1, 0x1p53 - 1}}, 0},
    {"orient3d, far from three close points", Predicate::Orient3D,
     {{2, 3, -3}, {3, -3, -3}, {2, 3, -2}, {0x1p61, 0x1p60, -0x1p60}}, 1},
    {"incircle, cocircular", Predicate::InCircle, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0},
    {"incircle, just outside", Predicate::InCircle, {{1, 0}, {0, 1}, {-1, 0}, {0, -1 - 0x1p-52}}, -1},
    {"incircle, just inside", Predicate::InCircle, {{1, 0}, {0, 1}, {-1, 0}, {0, -1 + 0x1p-53}}, 1},
    {"insphere, on a sphere of radius 2^60", Predicate::InSphere,
     {{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {1, 0, -kBig}}, 0},
    {"insphere, next to a sphere of radius 2^60", Predicate::InSphere,
     {{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {2, 0, -kBig}}, -1},
};

int Sign(double x) { return (x > 0) - (x < 0); }

bool Same(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The case's last point nine times in one batch call, filling whole groups
// of lanes and a remainder: each result must be the single call's, bit for bit.
bool BatchAgrees(Predicate predicate, const double* const* p, double single)
{
    const QORCldExactPredicates predicates;
    constexpr std::size_t kCount = 9;
    double points[3 * kCount], results[kCount];
    for (std::size_t i = 0; i < kCount; ++i)
        std::memcpy(points + 3 * i, p[Info(predicate).pointCount - 1], 3 * sizeof(double));
    switch (predicate) {
    case Predicate::Orient2D: predicates.Orient2D(p[0], p[1], points, kCount, 3, results); break;
    case Predicate::Orient3D: predicates.Orient3D(p[0], p[1], p[2], points, kCount, 3, results); break;
    case Predicate::InCircle: predicates.InCircle(p[0], p[1], p[2], points, kCount, 3, results); break;
    case Predicate::InSphere: predicates.InSphere(p[0], p[1], p[2], p[3], points, kCount, 3, results); break;
    }
    for (const double result : results)
        if (!Same(result, single)) return false;
    return true;
}

} // namespace

std::string VersionText()
{
    return "qorcld " + Version() + "\nQORCloudExactPredicates " + Version() + " (linked into qorcld)\n";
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
    if (direction == FE_TONEAREST) report("rounding direction:", RoundingName(direction));
    else fail("rounding direction:", std::string(RoundingName(direction)) + ": the predicates need to nearest");
    if (FlushesToZero()) fail("flush-to-zero:", "on: intervals and exact numbers lose subnormal results");
    else report("flush-to-zero:", "off");
    if (SubnormalsReadAsZero()) fail("denormals-are-zero:", "on: intervals and exact numbers lose subnormal operands");
    else report("denormals-are-zero:", "off");

    int failed = 0;
    for (const HardCase& hardCase : kHardCases) {
        const double* p[5];
        for (int i = 0; i < 5; ++i) p[i] = hardCase.points[i];
        const double single = Evaluate(_PredicatesKernel, hardCase.predicate, p);
        const int exact = sgn(ComputeExactDeterminant(hardCase.predicate, p).value);
        if (Sign(single) == hardCase.sign && exact == hardCase.sign
            && BatchAgrees(hardCase.predicate, p, single)) continue;
        ++failed;
        out << "  failed: " << hardCase.name << ": sign " << Sign(single) << ", exact " << exact
            << ", expected " << hardCase.sign << "\n";
    }
    const std::string cases = std::to_string(sizeof kHardCases / sizeof *kHardCases) + " hard cases";
    if (failed == 0) report("self-test:", cases + ", single and batch calls: every sign exact");
    else fail("self-test:", std::to_string(failed) + " of " + cases + " wrong");

    // An interval operation rounds its bounds outward: where the platform
    // ignores the rounding direction (some emulators do), 1/3 is a single
    // double and the interval misses the exact quotient.
    const QORCldInterval third = QORCldInterval(1.0) / QORCldInterval(3.0);
    QORCldRounding::SetNearestMode();
    const mpq_class exactThird(1, 3);
    if (third.inf() < third.sup() && mpq_class(third.inf()) < exactThird && exactThird < mpq_class(third.sup()))
        report("directed rounding:", "works (1/3 lies strictly inside its interval)");
    else fail("directed rounding:", "has no effect here: interval bounds are not guaranteed");

    out << (sound ? "sound\n" : "NOT SOUND\n");
    return sound ? 0 : kBadInput;
}

} // namespace qorcld_tool
