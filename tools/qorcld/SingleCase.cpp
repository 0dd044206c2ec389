// `qorcld orient2d` and its siblings: one case, its exact and perturbed signs
// from the library, and the double-returning call's value with the exact
// determinant and the stage that decided that value.
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Commands.h"
#include "DecidingStage.h"
#include "ExactDeterminant.h"
#include "PointReader.h"

namespace qorcld_tool {
namespace {

// The format must take exactly one double. The buffer suits "%a" and "%.17g", whose texts are
// short; "%f" of a huge value would be cut off.
std::string Format(const char* format, double x)
{
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// What the sign says about the points. For the in-circle and in-sphere
// tests it turns with `orientation`, that of the first points.
std::string Meaning(Predicate predicate, int sign, int orientation)
{
    switch (predicate) {
    case Predicate::Orient2D:
        return sign > 0 ? "a, b, c run counterclockwise"
            : sign < 0  ? "a, b, c run clockwise"
                        : "a, b, c are collinear";
    case Predicate::Orient3D:
        return sign > 0 ? "d lies below the plane through a, b, c (above: where a, b, c "
                          "appear counterclockwise)"
            : sign < 0  ? "d lies above the plane through a, b, c (above: where a, b, c "
                          "appear counterclockwise)"
                        : "a, b, c, d are coplanar";
    case Predicate::InCircle:
    case Predicate::InSphere: {
        const bool circle = predicate == Predicate::InCircle;
        const std::string through =
            circle ? "the circle through a, b, c" : "the sphere through a, b, c, d";
        const std::string last = circle ? "d" : "e";
        if (orientation == 0)
            return circle ? "a, b, c are collinear: no circle passes through them"
                          : "a, b, c, d are coplanar: no sphere passes through them";
        const int inside = sign * orientation;
        return inside > 0 ? last + " lies inside " + through
            : inside < 0  ? last + " lies outside " + through
                          : last + " lies on " + through;
    }
    }
    return "";
}

// The orientation that gives an in-test's sign its meaning: of a, b, c in the
// plane, of a, b, c, d in space; none for the orientations themselves.
std::optional<Predicate> OrientationOf(Predicate predicate)
{
    if (predicate == Predicate::InCircle) return Predicate::Orient2D;
    if (predicate == Predicate::InSphere) return Predicate::Orient3D;
    return std::nullopt;
}

} // namespace

int RunSingleCase(Predicate predicate, const std::vector<std::string>& arguments,
                  const std::vector<std::size_t>& indices, std::ostream& out, std::ostream& err)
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
    const std::optional<Predicate> orientation = OrientationOf(predicate);

    for (int i = 0; i < info.pointCount; ++i) {
        out << static_cast<char>('a' + i) << " = (";
        for (int k = 0; k < info.dimension; ++k)
            out << (k ? ", " : "") << Format("%.17g", points[i][k]);
        out << ")\n";
    }
    const int sign = Sign(predicate, p);
    out << "sign:  " << sign << " ("
        << Meaning(predicate, sign, orientation ? Sign(*orientation, p) : 1) << ")\n";
    if (!indices.empty()) {
        const int perturbed = PerturbedSign(predicate, p, indices.data());
        out << "perturbed: " << perturbed << " (indices ";
        for (std::size_t i = 0; i < indices.size(); ++i) out << (i ? ", " : "") << indices[i];
        out << ": "
            << Meaning(predicate, perturbed,
                       orientation ? PerturbedSign(*orientation, p, indices.data()) : 1)
            << ")\n";
    }
    const double value = Value(predicate, p);
    out << "value: " << Format("%a", value) << " (" << Format("%.17g", value) << ")\n";
    // In decimal through a 128-bit float, whose exponent range has room for
    // every determinant of doubles.
    const mpq_class exact = ExactDeterminant(predicate, p);
    const double nearest = exact.get_d();
    const bool representable = std::isfinite(nearest) && exact == mpq_class(nearest);
    char decimal[64];
    gmp_snprintf(decimal, sizeof decimal, "%.17Fg", mpf_class(exact, 128).get_mpf_t());
    out << "exact: " << FormatExact(exact) << (representable ? " (= " : " (about ") << decimal
        << ")\n";
    if (std::isfinite(value)) {
        const reference::Exit exit = DecidingStage(predicate, p);
        out << "stage: " << StageLetter(exit) << " (" << StageDescription(exit) << ")\n";
    } else {
        out << "stage: none (an intermediate value overflowed)\n";
    }

    if (SignOf(value) != sgn(exact)) {
        err << "qorcld: the value's sign differs from the exact one: these coordinates lie outside "
               "the range where the double-returning predicate is exact (an intermediate value "
               "overflows or underflows); the sign above is exact\n";
        return kOutsideGuarantee;
    }
    return 0;
}

} // namespace qorcld_tool
