// The predicates' table and the library's calls behind it.
#include "Predicates.h"

#include "QORCldExactPredicates.h"

namespace qorcld_tool {
namespace {

// Lets callers choose an exact predicate by enum value: each function switches on it and forwards
// to the matching member of this one shared, const library object. Single calls take an array of
// point pointers and unpack as many as the predicate needs. The batch calls take one pointer
// fewer, for the points that stay fixed, and draw the last argument from a contiguous coordinate
// array.
const QORCldExactPredicates kPredicates;
// Batch points lie three doubles apart for the planar predicates too, the layout of
// PointBlock::coordinates: point 2 starts at points[6] in either dimension.
constexpr std::size_t kStride = 3;

} // namespace

const PredicateInfo& Info(Predicate predicate)
{
    // Indexed by the enumerator's value, so the rows must stay in the order of Predicate's
    // enumerators. A row gives name, dimension and number of points: incircle works in the plane
    // on 4 points, matching p[0] to p[3] below. Being static, the table outlives the call, so the
    // returned reference stays valid.
    static const PredicateInfo table[] = {
        {"orient2d", 2, 3},
        {"orient3d", 3, 4},
        {"incircle", 2, 4},
        {"insphere", 3, 5},
    };
    return table[static_cast<int>(predicate)];
}

double Value(Predicate predicate, const double* const* p)
{
    switch (predicate) {
    case Predicate::Orient2D:
        return kPredicates.Orient2D(p[0], p[1], p[2]);
    case Predicate::Orient3D:
        return kPredicates.Orient3D(p[0], p[1], p[2], p[3]);
    case Predicate::InCircle:
        return kPredicates.InCircle(p[0], p[1], p[2], p[3]);
    case Predicate::InSphere:
        return kPredicates.InSphere(p[0], p[1], p[2], p[3], p[4]);
    }
    // Reached only when the value matches none of the cases, since each of them returns.
    return 0.0;
}

// Asks the library's own sign functions instead of testing the double that Value returns.
int Sign(Predicate predicate, const double* const* p)
{
    switch (predicate) {
    case Predicate::Orient2D:
        return kPredicates.Orient2DSign(p[0], p[1], p[2]);
    case Predicate::Orient3D:
        return kPredicates.Orient3DSign(p[0], p[1], p[2], p[3]);
    case Predicate::InCircle:
        return kPredicates.InCircleSign(p[0], p[1], p[2], p[3]);
    case Predicate::InSphere:
        return kPredicates.InSphereSign(p[0], p[1], p[2], p[3], p[4]);
    }
    return 0;
}

// i[k] is the index that belongs to p[k], so reordering the points means reordering i in the same
// way.
int PerturbedSign(Predicate predicate, const double* const* p, const std::size_t* i)
{
    switch (predicate) {
    case Predicate::Orient2D:
        return kPredicates.Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
    case Predicate::Orient3D:
        return kPredicates.Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    case Predicate::InCircle:
        return kPredicates.InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    case Predicate::InSphere:
        return kPredicates.InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                             i[4]);
    }
    return 0;
}

// `f` holds one point fewer than Info's count: for InSphere f[0] to f[3], with each batch point as
// the fifth. `values` needs room for `count` results.
void BatchValues(Predicate predicate, const double* const* f, const double* points,
                 std::size_t count, double* values)
{
    // A value that matches no case leaves the output array untouched.
    switch (predicate) {
    case Predicate::Orient2D:
        kPredicates.Orient2D(f[0], f[1], points, count, kStride, values);
        break;
    case Predicate::Orient3D:
        kPredicates.Orient3D(f[0], f[1], f[2], points, count, kStride, values);
        break;
    case Predicate::InCircle:
        kPredicates.InCircle(f[0], f[1], f[2], points, count, kStride, values);
        break;
    case Predicate::InSphere:
        kPredicates.InSphere(f[0], f[1], f[2], f[3], points, count, kStride, values);
        break;
    }
}

void BatchSigns(Predicate predicate, const double* const* f, const double* points,
                std::size_t count, signed char* signs)
{
    switch (predicate) {
    case Predicate::Orient2D:
        kPredicates.Orient2DSign(f[0], f[1], points, count, kStride, signs);
        break;
    case Predicate::Orient3D:
        kPredicates.Orient3DSign(f[0], f[1], f[2], points, count, kStride, signs);
        break;
    case Predicate::InCircle:
        kPredicates.InCircleSign(f[0], f[1], f[2], points, count, kStride, signs);
        break;
    case Predicate::InSphere:
        kPredicates.InSphereSign(f[0], f[1], f[2], f[3], points, count, kStride, signs);
        break;
    }
}

// `i` covers the fixed points only; the batch points are numbered from firstIndex. A caller that
// passes its input in blocks must advance it: after a first block of 65536 points starting at 0,
// the next starts at 65536.
void BatchPerturbedSigns(Predicate predicate, const double* const* f, const std::size_t* i,
                         const double* points, std::size_t firstIndex, std::size_t count,
                         signed char* signs)
{
    switch (predicate) {
    case Predicate::Orient2D:
        kPredicates.Orient2DPerturbedFromIndex(f[0], f[1], i[0], i[1], points, firstIndex, count,
                                               kStride, signs);
        break;
    case Predicate::Orient3D:
        kPredicates.Orient3DPerturbedFromIndex(f[0], f[1], f[2], i[0], i[1], i[2], points,
                                               firstIndex, count, kStride, signs);
        break;
    case Predicate::InCircle:
        kPredicates.InCirclePerturbedFromIndex(f[0], f[1], f[2], i[0], i[1], i[2], points,
                                               firstIndex, count, kStride, signs);
        break;
    case Predicate::InSphere:
        kPredicates.InSpherePerturbedFromIndex(f[0], f[1], f[2], f[3], i[0], i[1], i[2], i[3],
                                               points, firstIndex, count, kStride, signs);
        break;
    }
}

} // namespace qorcld_tool
