// Stages B to D of the planar orientation, and the kernel's entry to it.
#include "kernel/Orient2D.h"

#include "kernel/CoordinateDifferences.h"
#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExpansionPrimitives.h"

using namespace qorcld;

double QORCldExactKernel::Orient2D(const double* pa, const double* pb, const double* pc) const
{
    return qorcld::Evaluate<Orient2DPredicate>(*this, pa, pb, pc);
}

double QORCldExactKernel::Orient2DAdapt(const double* pa, const double* pb, const double* pc,
                                        double detsum) const
{
    const CoordinateDifferences<2, 2> d = DifferencesTo<2>({pa, pb}, pc);
    const auto& [acx, bcx, acy, bcy] = d.rounded;
    const auto& [acxtail, bcxtail, acytail, bcytail] = d.tail;

    // Stage B: the exact determinant of the rounded differences.
    double B[4];
    ExactMinor(_Splitter, acx, bcy, acy, bcx, B);
    double det = Estimate(4, B);
    double errbound = _Orient2DErrBoundB * detsum;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Exact differences: B is the determinant itself.
    if (d.AllExact()) return det;

    // Stage C: first-order correction by the roundoff of the differences.
    errbound = _Orient2DErrBoundC * detsum + _ResultErrBound * Absolute(det);
    det += (acx * bcytail + bcy * acxtail) - (acy * bcxtail + bcx * acytail);
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Stage D: add the three tail products exactly.
    double u[4];
    double C1[8], C2[12], D[16];
    ExactMinor(_Splitter, acxtail, bcy, acytail, bcx, u);
    const int c1length = qorcld::FastExpansionSumZeroElim(4, B, 4, u, C1);
    ExactMinor(_Splitter, acx, bcytail, acy, bcxtail, u);
    const int c2length = qorcld::FastExpansionSumZeroElim(c1length, C1, 4, u, C2);
    ExactMinor(_Splitter, acxtail, bcytail, acytail, bcxtail, u);
    const int dlength = qorcld::FastExpansionSumZeroElim(c2length, C2, 4, u, D);
    // D is nonoverlapping and zero-free: its top component has the exact sign.
    return D[dlength - 1];
}
