// `qorcld orient2d` and its siblings: one case, with its exact determinant and
// the stage that decided it.
#include <array>
#include <cmath>
#include <cstdio>

#include "Commands.h"
#include "DecidingStage.h"
#include "ExactDeterminant.h"
#include "PointReader.h"

namespace qorcld_tool {
namespace {

int Sign(double x) { return (x > 0) - (x < 0); }

std::string Format(const char* format, double x)
{
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// What the sign says about the points. For the in-circle and in-sphere
// tests it depends on the orientation of the first points, taken exactly.
std::string Meaning(Predicate predicate, int sign, const double* const* p)
{
    const auto orientationOf = [p](Predicate orientation) {
        return sgn(ComputeExactDeterminant(orientation, p).value);
    };
    switch (predicate) {
    case Predicate::Orient2D:
        return sign > 0   ? "a, b, c run counterclockwise"
               : sign < 0 ? "a, b, c run clockwise"
                          : "a, b, c are collinear";
    case Predicate::Orient3D:
        return sign > 0 ? "d lies below the plane through a, b, c (above: where a, b, c "
                          "appear counterclockwise)"
               : sign < 0 ? "d lies above the plane through a, b, c (above: where a, b, c "
                            "appear counterclockwise)"
                          : "a, b, c, d are coplanar";
    case Predicate::InCircle:
    case Predicate::InSphere: {
        const bool circle = predicate == Predicate::InCircle;
        const int orientation = orientationOf(circle ? Predicate::Orient2D : Predicate::Orient3D);
        const std::string through = circle ? "the circle through a, b, c" : "the sphere through a, b, c, d";
        const std::string last = circle ? "d" : "e";
        if (orientation == 0)
            return circle ? "a, b, c are collinear: no circle passes through them"
                          : "a, b, c, d are coplanar: no sphere passes through them";
        const int inside = sign * orientation;
        return inside > 0   ? last + " lies inside " + through
               : inside < 0 ? last + " lies outside " + through
                            : last + " lies on " + through;
    }
    }
    return "";
}

} // namespace

int RunSingleCase(Predicate predicate, const std::vector<std::string>& arguments,
                  std::ostream& out, std::ostream& err)
{
    const PredicateInfo& info = Info(predicate);
    std::vector<std::array<double, 3>> points;
    try {
        for (std::size_t i = 0; i < arguments.size(); ++i)
            points.push_back(ParsePoint(std::string("point ") + static_cast<char>('a' + i),
                                        arguments[i], info.dimension));
    } catch (const InputError& error) {
        err << "qorcld: " << error.what() << "\n";
        return kBadInput;
    }
    const double* p[5];
    for (int i = 0; i < info.pointCount; ++i) p[i] = points[i].data();

    const double result = Evaluate(_PredicatesKernel, predicate, p);
    const ExactDeterminant exact = ComputeExactDeterminant(predicate, p);
    const int exactSign = sgn(exact.value);

    for (int i = 0; i < info.pointCount; ++i) {
        out << static_cast<char>('a' + i) << " = (";
        for (int k = 0; k < info.dimension; ++k)
            out << (k ? ", " : "") << Format("%.17g", points[i][k]);
        out << ")\n";
    }
    out << "sign:  " << Sign(result) << " (" << Meaning(predicate, Sign(result), p) << ")\n";
    out << "value: " << Format("%a", result) << " (" << Format("%.17g", result) << ")\n";
    // In decimal through a 128-bit float, whose exponent range has room for
    // every determinant of doubles.
    const double nearest = exact.value.get_d();
    const bool representable = std::isfinite(nearest) && exact.value == mpq_class(nearest);
    char decimal[64];
    gmp_snprintf(decimal, sizeof decimal, "%.17Fg", mpf_class(exact.value, 128).get_mpf_t());
    out << "exact: " << FormatExact(exact.value) << (representable ? " (= " : " (about ")
        << decimal << ")\n";
    const reference::Exit exit = DecidingStage(predicate, p);
    out << "stage: " << StageLetter(exit) << " (" << StageDescription(exit) << ")\n";

    if (Sign(result) != exactSign) {
        err << "qorcld: the returned sign differs from the exact one: these coordinates lie "
               "outside the range where the sign is guaranteed (an intermediate value "
               "overflows or underflows)\n";
        return kOutsideGuarantee;
    }
    return 0;
}

} // namespace qorcld_tool
