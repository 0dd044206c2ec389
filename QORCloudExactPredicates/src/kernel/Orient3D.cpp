// Stages B to D of the spatial orientation, and the kernel's entry to it.
#include "kernel/Orient3D.h"

#include "kernel/CoordinateDifferences.h"
#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExpansionPrimitives.h"
#include "kernel/SmallLattice.h"

using namespace qorcld;

namespace {

// The two first-order tail minors of one point whose x and y differences have
// the roundoffs xtail and ytail, against the rounded differences (px, py) of
// the next point and (qx, qy) of the previous one:
//   toNext = xtail py - ytail px,  toPrevious = ytail qx - xtail qy,
// each exact, formed only from the non-zero tails. Returns the count of each.
int TailMinors(double splitter, double xtail, double ytail, double px, double py, double qx,
               double qy, double (&toNext)[4], double (&toPrevious)[4])
{
    if (xtail == 0.0) {
        if (ytail == 0.0) {
            toNext[0] = 0.0;
            toPrevious[0] = 0.0;
            return 1;
        }
        const double negytail = -ytail;
        TwoProduct(splitter, negytail, px, toNext[1], toNext[0]);
        TwoProduct(splitter, ytail, qx, toPrevious[1], toPrevious[0]);
        return 2;
    }
    if (ytail == 0.0) {
        TwoProduct(splitter, xtail, py, toNext[1], toNext[0]);
        const double negxtail = -xtail;
        TwoProduct(splitter, negxtail, qy, toPrevious[1], toPrevious[0]);
        return 2;
    }
    ExactMinor(splitter, xtail, py, ytail, px, toNext);
    ExactMinor(splitter, ytail, qx, xtail, qy, toPrevious);
    return 4;
}

// fin += xtail ytail z, then xtail ytail ztail when ztail is non-zero.
void AddTailProduct(double splitter, RunningSum<192>& fin, double xtail, double ytail, double z,
                    double ztail)
{
    double p1, p0;
    TwoProduct(splitter, xtail, ytail, p1, p0);
    double u[4];
    TwoOneProduct(splitter, p1, p0, z, u[3], u[2], u[1], u[0]);
    fin.Add(4, u);
    if (ztail != 0.0) {
        TwoOneProduct(splitter, p1, p0, ztail, u[3], u[2], u[1], u[0]);
        fin.Add(4, u);
    }
}

// fin1 = bc adz + ca bdz + ab cdz exactly, the three products formed side by
// side, zero roundoffs left out in the form S.
template <Skip S>
int StageBDeterminant(double splitter, const double (&bc)[4], const double (&ca)[4],
                      const double (&ab)[4], double adz, double bdz, double cdz,
                      double (&fin1)[192])
{
    double terms[3][8];
    int termlen[3];
    ScaleMinors<S>(splitter, {bc, ca, ab}, {adz, bdz, cdz}, {terms[0], terms[1], terms[2]},
                   termlen);
    double abdet[16];
    const int ablen =
        FastExpansionSumZeroElim<S>(termlen[0], terms[0], termlen[1], terms[1], abdet);
    return FastExpansionSumZeroElim<S>(ablen, abdet, termlen[2], terms[2], fin1);
}

} // namespace

double QORCldExactKernel::Orient3D(const double* pa, const double* pb, const double* pc,
                                   const double* pd) const
{
    return qorcld::Evaluate<Orient3DPredicate>(*this, pa, pb, pc, pd);
}

double QORCldExactKernel::Orient3DAdapt(const double* pa, const double* pb, const double* pc,
                                        const double* pd, double permanent) const
{
    const CoordinateDifferences<3, 3> d = DifferencesTo<3>({pa, pb, pc}, pd);
    const auto& [adx, bdx, cdx, ady, bdy, cdy, adz, bdz, cdz] = d.rounded;
    const auto& [adxtail, bdxtail, cdxtail, adytail, bdytail, cdytail, adztail, bdztail, cdztail] =
        d.tail;

    // Exact differences on a small lattice (16 bits: |determinant| < 6 M^3
    // for |difference| < M q): the plain determinant is exact, and so is
    // every term of stage B, each one component. Stage B then returns this
    // determinant, or the tail test does. A zero comes out +0: a zero term
    // bc adz is +0, since the minor's second component is zero and adz has
    // at most 26 bits (so its low half is +0), which makes the running sum of
    // ScaleExpansionZeroElim +0; and sums of +0 and zeros are +0.
    if (OnSmallLattice(d.rounded, d.tail, 16)) {
        const double det = Orient3DPredicate::Determinant(d.rounded);
        return det != 0.0 ? det : 0.0;
    }

    // Stage B: the exact determinant of the rounded differences.
    double bc[4], ca[4], ab[4];
    ExactMinor(_Splitter, bdx, cdy, cdx, bdy, bc);
    ExactMinor(_Splitter, cdx, ady, adx, cdy, ca);
    ExactMinor(_Splitter, adx, bdy, bdx, ady, ab);
    // 24 components after stage B; stage D adds at most 3 x 16 (first-order
    // minors), 3 x 8 (z tails), 6 x 8 (second-order products) and 3 x 16
    // (their z tails): 192 in all.
    RunningSum<192> fin;
    fin.finlength = SkipForMinors({bc, ca, ab}) == Skip::ByIndex
        ? StageBDeterminant<Skip::ByIndex>(_Splitter, bc, ca, ab, adz, bdz, cdz, fin.fin1)
        : StageBDeterminant<Skip::ByBranch>(_Splitter, bc, ca, ab, adz, bdz, cdz, fin.fin1);

    double det = Estimate(fin.finlength, fin.fin1);
    double errbound = _Orient3DErrBoundB * permanent;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Exact differences: fin1 is the determinant itself.
    if (d.AllExact()) return det;

    // Stage C: first-order correction by the roundoff of the differences.
    errbound = _Orient3DErrBoundC * permanent + _ResultErrBound * Absolute(det);
    const double T1 = adz * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail))
        + adztail * (bdx * cdy - bdy * cdx);
    const double T2 = bdz * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail))
        + bdztail * (cdx * ady - cdy * adx);
    const double T3 = cdz * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail))
        + cdztail * (adx * bdy - ady * bdx);
    det = ((T1 + T2) + T3) + det;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Stage D: add every term that contains a tail, exactly.
    double at_b[4], at_c[4], bt_c[4], bt_a[4], ct_a[4], ct_b[4];
    const int atlen = TailMinors(_Splitter, adxtail, adytail, bdx, bdy, cdx, cdy, at_b, at_c);
    const int btlen = TailMinors(_Splitter, bdxtail, bdytail, cdx, cdy, adx, ady, bt_c, bt_a);
    const int ctlen = TailMinors(_Splitter, cdxtail, cdytail, adx, ady, bdx, bdy, ct_a, ct_b);

    double tbc[8], tca[8], tab[8];
    double v[12], w[16];
    const int tbclen = qorcld::FastExpansionSumZeroElim(btlen, bt_c, ctlen, ct_b, tbc);
    fin.AddScaled(_Splitter, tbclen, tbc, adz, w);
    const int tcalen = qorcld::FastExpansionSumZeroElim(ctlen, ct_a, atlen, at_c, tca);
    fin.AddScaled(_Splitter, tcalen, tca, bdz, w);
    const int tablen = qorcld::FastExpansionSumZeroElim(atlen, at_b, btlen, bt_a, tab);
    fin.AddScaled(_Splitter, tablen, tab, cdz, w);

    if (adztail != 0.0) fin.AddScaled(_Splitter, 4, bc, adztail, v);
    if (bdztail != 0.0) fin.AddScaled(_Splitter, 4, ca, bdztail, v);
    if (cdztail != 0.0) fin.AddScaled(_Splitter, 4, ab, cdztail, v);

    if (adxtail != 0.0) {
        if (bdytail != 0.0) AddTailProduct(_Splitter, fin, adxtail, bdytail, cdz, cdztail);
        if (cdytail != 0.0) AddTailProduct(_Splitter, fin, -adxtail, cdytail, bdz, bdztail);
    }
    if (bdxtail != 0.0) {
        if (cdytail != 0.0) AddTailProduct(_Splitter, fin, bdxtail, cdytail, adz, adztail);
        if (adytail != 0.0) AddTailProduct(_Splitter, fin, -bdxtail, adytail, cdz, cdztail);
    }
    if (cdxtail != 0.0) {
        if (adytail != 0.0) AddTailProduct(_Splitter, fin, cdxtail, adytail, bdz, bdztail);
        if (bdytail != 0.0) AddTailProduct(_Splitter, fin, -cdxtail, bdytail, adz, adztail);
    }

    if (adztail != 0.0) fin.AddScaled(_Splitter, tbclen, tbc, adztail, w);
    if (bdztail != 0.0) fin.AddScaled(_Splitter, tcalen, tca, bdztail, w);
    if (cdztail != 0.0) fin.AddScaled(_Splitter, tablen, tab, cdztail, w);

    // fin is nonoverlapping and zero-free: its top component has the exact sign.
    return fin.Top();
}
