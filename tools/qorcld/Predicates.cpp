// The predicates' table and their evaluation on a given kernel.
#include "Predicates.h"

namespace qorcld_tool {

// Maps a predicate to its fixed data and to the kernel method that computes it. Info uses the enum
// value as an index, so the rows of the table must stay in the order of the Predicate enumerators.
// Evaluate calls the kernel it is given, and p must hold as many points as Info reports in
// pointCount.
const PredicateInfo& Info(Predicate predicate)
{
    using K = QORCldExactKernel;
    static const PredicateInfo table[] = {
        {"orient2d", 2, 3, &K::_Orient2DErrBoundA, &K::_Orient2DErrBoundB, &K::_Orient2DErrBoundC},
        {"orient3d", 3, 4, &K::_Orient3DErrBoundA, &K::_Orient3DErrBoundB, &K::_Orient3DErrBoundC},
        {"incircle", 2, 4, &K::_InCircleErrBoundA, &K::_InCircleErrBoundB, &K::_InCircleErrBoundC},
        {"insphere", 3, 5, &K::_InSphereErrBoundA, &K::_InSphereErrBoundB, &K::_InSphereErrBoundC},
    };
    return table[static_cast<int>(predicate)];
}

double Evaluate(const QORCldExactKernel& kernel, Predicate predicate,
                const double* const* p)
{
    switch (predicate) {
    case Predicate::Orient2D: return kernel.Orient2D(p[0], p[1], p[2]);
    case Predicate::Orient3D: return kernel.Orient3D(p[0], p[1], p[2], p[3]);
    case Predicate::InCircle: return kernel.InCircle(p[0], p[1], p[2], p[3]);
    case Predicate::InSphere: return kernel.InSphere(p[0], p[1], p[2], p[3], p[4]);
    }
    // Reached only for a value outside the four enumerators.
    return 0.0;
}

} // namespace qorcld_tool
