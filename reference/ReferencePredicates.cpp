// The step-by-step evaluation of ReferencePredicates.h, each stage written out
// in the order and grouping it is defined by, under the library's arithmetic
// model: binary64, round to nearest, no contraction (-ffp-contract=off).
#include "ReferencePredicates.h"

namespace reference {

namespace detail {

// Negative zero passes the test and comes back as -0.0, which compares equal to 0.0; a NaN takes
// the other branch and stays NaN.
double Abs(double x)
{
    return x >= 0.0 ? x : -x;
}

// Error-free transformations: (x, y) with x the rounded result, y its roundoff.
void FastTwoSum(double a, double b, double& x, double& y)
{
    // Needs |a| >= |b|, so that x - a is exact. With a = 1 and b = 2^53 + 2 the sum rounds to 2^53
    // + 4, bvirt rounds to the same, and y comes out as -2 where the roundoff is -1.
    x = a + b;
    double bvirt = x - a;
    y = b - bvirt;
}

// Works for operands in either order of magnitude, at six operations against three for FastTwoSum.
// For a = 1, b = 2^53: x = 2^53, bvirt = 2^53 - 1, avirt = 1, bround = 1, around = 0, so y = 1,
// the part that x lost.
void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    double bvirt = x - a;
    double avirt = x - bvirt;
    double bround = b - bvirt;
    double around = a - avirt;
    y = around + bround;
}

// The x passed in must be the rounded a - b of these same operands; the result is then a - b - x
// exactly. Keeping this apart from the subtraction lets the predicates put off the tails until
// stages A and B have failed. A zero tail means the difference was exact.
double TwoDiffTail(double a, double b, double x)
{
    double bvirt = a - x;
    double avirt = x + bvirt;
    double bround = bvirt - b;
    double around = a - avirt;
    return around + bround;
}

void TwoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    y = TwoDiffTail(a, b, x);
}

// Cuts a into two shorter halves with hi + lo == a exactly, short enough that the products of
// halves in the callers do not round. If kSplitter * a overflows, c is infinite and hi becomes
// NaN, so coordinates must stay well below the top of the binary64 range.
void Split(double a, double& hi, double& lo)
{
    double c = kSplitter * a;
    double abig = c - a;
    hi = c - abig;
    lo = a - hi;
}

// Takes b already split, so that a caller multiplying many values by the same b splits it once.
void TwoProductPresplit(double a, double b, double bhi, double blo, double& x, double& y)
{
    x = a * b;
    double ahi, alo;
    Split(a, ahi, alo);
    // The partial products are taken off x from the largest down, which keeps each subtraction
    // exact; y ends up as a * b - x. This holds as long as the products neither overflow nor lose
    // bits to underflow.
    double err1 = x - ahi * bhi;
    double err2 = err1 - alo * bhi;
    double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

void TwoProduct(double a, double b, double& x, double& y)
{
    double bhi, blo;
    Split(b, bhi, blo);
    TwoProductPresplit(a, b, bhi, blo, x, y);
}

// Gives what TwoProduct(a, a) would with one split instead of two: the two equal cross products
// are merged into (ahi + ahi) * alo, and the doubling is exact.
void Square(double a, double& x, double& y)
{
    x = a * a;
    double ahi, alo;
    Split(a, ahi, alo);
    double err1 = x - ahi * ahi;
    double err3 = err1 - (ahi + ahi) * alo;
    y = alo * alo - err3;
}

// Adds b at the low end first: the roundoff of a0 + b is final as x0, and the rounded part i is
// carried up into a1. The outputs add up to a1 + a0 + b exactly, x2 the most significant.
void TwoOneSum(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i;
    TwoSum(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}

// The second step is a sum although this is a difference: i already holds a0 - b with its sign, so
// it is added to a1.
void TwoOneDiff(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i;
    TwoDiff(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}

// h[0..3] = (a1 + a0) + (b1 + b0), least significant first.
void TwoTwoSum(double a1, double a0, double b1, double b0, double* h)
{
    // b0 goes in before b1, so h[0] is settled by the first pass and the second works on the two
    // upper components. Zeros are kept: h has four components whatever the values.
    double j, z;
    TwoOneSum(a1, a0, b0, j, z, h[0]);
    TwoOneSum(j, z, b1, h[3], h[2], h[1]);
}

// h[0..3] = (a1 + a0) - (b1 + b0), least significant first.
void TwoTwoDiff(double a1, double a0, double b1, double b0, double* h)
{
    double j, z;
    TwoOneDiff(a1, a0, b0, j, z, h[0]);
    TwoOneDiff(j, z, b1, h[3], h[2], h[1]);
}

// h[0..3] = (a1 + a0) b.
void TwoOneProduct(double a1, double a0, double b, double* h)
{
    // a1 must be the leading component and a0 its roundoff. The product j of a1 then outweighs k,
    // which is gathered from the smaller parts, and that is what FastTwoSum in the last step
    // relies on.
    double bhi, blo;
    Split(b, bhi, blo);
    double i, j, z, k;
    TwoProductPresplit(a0, b, bhi, blo, i, h[0]);
    TwoProductPresplit(a1, b, bhi, blo, j, z);
    TwoSum(i, z, k, h[1]);
    FastTwoSum(j, k, h[3], h[2]);
}

// h[0..3] = a b - c d exactly.
void Minor(double a, double b, double c, double d, double* h)
{
    // Both products are expanded without error before they are subtracted, so cancellation loses
    // nothing. Minor(3, 5, 2, 7) has p1 = 15 and q1 = 14 with zero roundoffs and gives h = {0, 0,
    // 0, 1}. The leading component is thus h[3], which InSphere's stage C reads as a good
    // approximation of the minor.
    double p1, p0, q1, q0;
    TwoProduct(a, b, p1, p0);
    TwoProduct(c, d, q1, q0);
    TwoTwoDiff(p1, p0, q1, q0, h);
}

// h = e + f by merging on magnitude, zero components eliminated.
int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h)
{
    // Both inputs need at least one component, since e[0] and f[0] are read unconditionally, and
    // must be ordered by increasing magnitude, zeros aside. h needs room for elen + flen
    // components and must not overlap e or f, which are still being read while h is written.
    double enow = e[0], fnow = f[0];
    int eindex = 0, findex = 0;
    double Q;
    // True when |fnow| > |enow|, found without taking absolute values: for enow = 3, fnow = -5
    // both comparisons are false, hence equal, and enow, the smaller, goes first. For fnow = 2
    // they differ and fnow goes first. Equal magnitudes may go either way, which does no harm.
    if ((fnow > enow) == (fnow > -enow)) {
        Q = enow;
        // The index is tested before the load, so nothing past the last component is read; enow
        // keeps a stale value once e has run out, and the loop conditions stop it from being used.
        if (++eindex < elen) enow = e[eindex];
    } else {
        Q = fnow;
        if (++findex < flen) fnow = f[findex];
    }
    int hindex = 0;
    double Qnew, hh;
    if (eindex < elen && findex < flen) {
        if ((fnow > enow) == (fnow > -enow)) {
            // Q is still a single input component here and the next one in the merge is at least
            // as large, so FastTwoSum's precondition holds. From the second merge on Q is an
            // accumulated sum and the full TwoSum is needed.
            FastTwoSum(enow, Q, Qnew, hh);
            if (++eindex < elen) enow = e[eindex];
        } else {
            FastTwoSum(fnow, Q, Qnew, hh);
            if (++findex < flen) fnow = f[findex];
        }
        Q = Qnew;
        // Dropping zero roundoffs keeps later sums and products short, and leaves the last
        // component as the one that carries the sign of the whole expansion.
        if (hh != 0.0) h[hindex++] = hh;
        while (eindex < elen && findex < flen) {
            if ((fnow > enow) == (fnow > -enow)) {
                TwoSum(Q, enow, Qnew, hh);
                if (++eindex < elen) enow = e[eindex];
            } else {
                TwoSum(Q, fnow, Qnew, hh);
                if (++findex < flen) fnow = f[findex];
            }
            Q = Qnew;
            if (hh != 0.0) h[hindex++] = hh;
        }
    }
    // At most one of the two remaining loops has work, since the merge ends when one input runs
    // out. They also serve the case where the very first pick emptied an input, so they use TwoSum
    // throughout.
    while (eindex < elen) {
        TwoSum(Q, enow, Qnew, hh);
        if (++eindex < elen) enow = e[eindex];
        Q = Qnew;
        if (hh != 0.0) h[hindex++] = hh;
    }
    while (findex < flen) {
        TwoSum(Q, fnow, Qnew, hh);
        if (++findex < flen) fnow = f[findex];
        Q = Qnew;
        if (hh != 0.0) h[hindex++] = hh;
    }
    // A sum that cancels completely still yields one component: {1} + {-1} leaves Q = 0 with
    // hindex 0, so h = {0} and the length is 1. Callers depend on this when they read e[0] or the
    // component at length - 1.
    if (Q != 0.0 || hindex == 0) h[hindex++] = Q;
    return hindex;
}

// h = e b, zero components eliminated.
int ScaleExpansionZeroElim(int elen, const double* e, double b, double* h)
{
    // h needs room for 2 * elen components and must not be e; e needs at least one. For e = {1, 4}
    // and b = 3: Q starts at 3, the next product is 12, sum is 3 and Q becomes 15, so h = {15} and
    // the length is 1.
    double bhi, blo;
    Split(b, bhi, blo);
    double Q, hh;
    TwoProductPresplit(e[0], b, bhi, blo, Q, hh);
    int hindex = 0;
    if (hh != 0.0) h[hindex++] = hh;
    for (int eindex = 1; eindex < elen; eindex++) {
        double product1, product0, sum;
        TwoProductPresplit(e[eindex], b, bhi, blo, product1, product0);
        TwoSum(Q, product0, sum, hh);
        if (hh != 0.0) h[hindex++] = hh;
        // product1 comes from a larger component of e than what has been gathered in sum, so the
        // short form of the addition is enough here.
        FastTwoSum(product1, sum, Q, hh);
        if (hh != 0.0) h[hindex++] = hh;
    }
    if (Q != 0.0 || hindex == 0) h[hindex++] = Q;
    return hindex;
}

// Adds from the least significant component up, so the small ones are gathered before they meet
// the large ones. The result is one rounded double near the exact value, which is why the stage B
// bounds are still tested against it.
double Estimate(int elen, const double* e)
{
    double Q = e[0];
    for (int i = 1; i < elen; i++) Q = Q + e[i];
    return Q;
}

// Short names for the stages below.
int Sum(int elen, const double* e, int flen, const double* f, double* h)
{
    return FastExpansionSumZeroElim(elen, e, flen, f, h);
}

// Doubles the worst-case length: the buffer sizes in the stages below follow from 2 * elen here
// and elen + flen in Sum.
int Scale(int elen, const double* e, double b, double* h)
{
    return ScaleExpansionZeroElim(elen, e, b, h);
}

// The comparison includes equality, so a zero determinant with a zero bound is accepted as
// settled. A NaN in either argument fails both tests and sends the caller on to its next stage.
bool Clears(double det, double errbound)
{
    return det >= errbound || -det >= errbound;
}

// finnow += x through the other buffer.
struct RunningSum {
    // The running total lies in finnow, and finother is scratch space of the same size. Both
    // belong to the caller, which must size them for the longest total it can build, as nothing
    // here checks the capacity.
    double* finnow;
    double* finother;
    int finlength;

    // Sum cannot write over its own input, so the new total goes to the spare buffer and the two
    // pointers change places. After a call the total may be in either array: read it through
    // finnow, not through the array's name. x must lie in neither buffer.
    void Add(int xlength, const double* x)
    {
        finlength = Sum(finlength, finnow, xlength, x, finother);
        double* swap = finnow;
        finnow = finother;
        finother = swap;
    }
};

} // namespace detail

// ---------------------------------------------------------------- Orient2D

Evaluation Orient2D(const double* pa, const double* pb, const double* pc)
{
    using namespace detail;
    // The determinant of a - c and b - c, positive when a, b, c turn counterclockwise. For a = (0,
    // 0), b = (1, 0), c = (0, 1) detleft is zero and detright is -1, so det = 1 and the call
    // leaves at the zero-detleft return below.
    double detleft = (pa[0] - pc[0]) * (pb[1] - pc[1]);
    double detright = (pa[1] - pc[1]) * (pb[0] - pc[0]);
    double det = detleft - detright;
    double detsum;
    // When the products have opposite signs, or one is zero, subtracting them cannot cancel and
    // the sign of det stands without a bound. Only two products of equal sign go on, and detsum is
    // then |detleft| + |detright|, the magnitude that the error bounds scale with.
    if (detleft > 0.0) {
        if (detright <= 0.0) return {det, Exit::StageA};
        detsum = detleft + detright;
    } else if (detleft < 0.0) {
        if (detright >= 0.0) return {det, Exit::StageA};
        detsum = -detleft - detright;
    } else {
        return {det, Exit::StageA};
    }
    if (Clears(det, kOrient2DErrBoundA * detsum)) return {det, Exit::StageA};

    // Stage B.
    double acx = pa[0] - pc[0], bcx = pb[0] - pc[0];
    double acy = pa[1] - pc[1], bcy = pb[1] - pc[1];
    double B[4];
    // B is the exact determinant of the rounded differences, so what it can still lack is the
    // roundoff of the four subtractions, which the stage B bound has to cover.
    Minor(acx, bcy, acy, bcx, B);
    det = Estimate(4, B);
    if (Clears(det, kOrient2DErrBoundB * detsum)) return {det, Exit::StageB};

    // Stage C.
    double acxtail = TwoDiffTail(pa[0], pc[0], acx);
    double bcxtail = TwoDiffTail(pb[0], pc[0], bcx);
    double acytail = TwoDiffTail(pa[1], pc[1], acy);
    double bcytail = TwoDiffTail(pb[1], pc[1], bcy);
    // With all tails zero the rounded differences are the true ones and B is the exact
    // determinant, so its estimate is returned without a test. This is also where exactly
    // collinear points with exact differences can end.
    if (acxtail == 0.0 && bcxtail == 0.0 && acytail == 0.0 && bcytail == 0.0)
        return {det, Exit::ExactDifferences};
    // The first term allows for the products of two tails that the next line leaves out, the
    // second for rounding in the estimate det itself.
    double errbound = kOrient2DErrBoundC * detsum + kResultErrBound * Abs(det);
    // Writing each difference as rounded part plus tail and multiplying out, this adds the
    // products that hold exactly one tail. B supplied those with none.
    det = ((acx * bcytail + bcy * acxtail) - (acy * bcxtail + bcx * acytail)) + det;
    if (Clears(det, errbound)) return {det, Exit::StageC};

    // Stage D.
    double u[4], C1[8], C2[12], D[16];
    // Adds the products that were missing or rounded so far, exactly: two minors with one tail per
    // product, then one with two. At four components each the total grows from 4 to at most 8, 12
    // and 16, which are the sizes of C1, C2 and D.
    Minor(acxtail, bcy, acytail, bcx, u);
    int c1length = Sum(4, B, 4, u, C1);
    Minor(acx, bcytail, acy, bcxtail, u);
    int c2length = Sum(c1length, C1, 4, u, C2);
    Minor(acxtail, bcytail, acytail, bcxtail, u);
    int dlength = Sum(c2length, C2, 4, u, D);
    // The last component is the largest, and its sign is the sign of the whole sum because zeros
    // were eliminated. It is an approximation of the determinant's value, and 0 exactly when the
    // determinant is.
    return {D[dlength - 1], Exit::Exact};
}

// ---------------------------------------------------------------- Orient3D

namespace detail {

// One row of the first-order tail minors of Orient3D's stage D: the tails of
// point a against b and c, and likewise for the other points.
int TailMinors3D(double xtail, double ytail, double nx, double ny, double px, double py,
                 double* toNext, double* toPrevious)
{
    // toNext receives xtail * ny - ytail * nx and toPrevious ytail * px - xtail * py, both with
    // the returned length. The special cases give shorter expansions of the same values: 1
    // component if both tails are zero, 2 if one is, 4 otherwise. The single 0.0 is there because
    // Sum reads the first component of its inputs.
    if (xtail == 0.0) {
        if (ytail == 0.0) {
            toNext[0] = 0.0;
            toPrevious[0] = 0.0;
            return 1;
        }
        // With xtail zero just -ytail * nx is left of the first minor, so the sign moves into the
        // factor.
        double negate = -ytail;
        TwoProduct(negate, nx, toNext[1], toNext[0]);
        TwoProduct(ytail, px, toPrevious[1], toPrevious[0]);
        return 2;
    }
    if (ytail == 0.0) {
        TwoProduct(xtail, ny, toNext[1], toNext[0]);
        double negate = -xtail;
        TwoProduct(negate, py, toPrevious[1], toPrevious[0]);
        return 2;
    }
    Minor(xtail, ny, ytail, nx, toNext);
    Minor(ytail, px, xtail, py, toPrevious);
    return 4;
}

// Adds xtail * ytail * (z + ztail) exactly, the z and ztail parts separately. For a product that
// enters the determinant with a minus sign the caller passes a negated xtail.
void AddSecondOrder3D(RunningSum& fin, double xtail, double ytail, double z, double ztail)
{
    double p1, p0, u[4];
    TwoProduct(xtail, ytail, p1, p0);
    TwoOneProduct(p1, p0, z, u);
    fin.Add(4, u);
    if (ztail != 0.0) {
        TwoOneProduct(p1, p0, ztail, u);
        fin.Add(4, u);
    }
}

} // namespace detail

// Expands the determinant of a - d, b - d, c - d along the z column. It is positive when d lies
// below the plane of a, b, c, seen counterclockwise from above: a = (0, 0, 0), b = (1, 0, 0), c =
// (0, 1, 0), d = (0, 0, -1) give det = 1 and permanent = 1.
PlainDeterminant Orient3DStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd)
{
    using namespace detail;
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    double adz = pa[2] - pd[2], bdz = pb[2] - pd[2], cdz = pc[2] - pd[2];
    double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    double cdxady = cdx * ady, adxcdy = adx * cdy;
    double adxbdy = adx * bdy, bdxady = bdx * ady;
    double det = ((bdxcdy - cdxbdy) * adz + (cdxady - adxcdy) * bdz) + (adxbdy - bdxady) * cdz;
    // The same expression as det with absolute values and plus signs throughout, so it measures
    // the size of the terms before they cancel. The error bounds of the later stages are multiples
    // of it too.
    double permanent =
        ((Abs(bdxcdy) + Abs(cdxbdy)) * Abs(adz) + (Abs(cdxady) + Abs(adxcdy)) * Abs(bdz))
        + (Abs(adxbdy) + Abs(bdxady)) * Abs(cdz);
    return {det, permanent};
}

// Each stage runs when the one before could not prove the sign, and reuses its results; the Exit
// value records where the call ended. The returned number has the determinant's sign, but its
// accuracy depends on the stage.
Evaluation Orient3D(const double* pa, const double* pb, const double* pc, const double* pd)
{
    using namespace detail;
    const PlainDeterminant plain = Orient3DStageA(pa, pb, pc, pd);
    double det = plain.det;
    const double permanent = plain.permanent;
    double errbound = kOrient3DErrBoundA * permanent;
    // Strict, unlike Clears: with four equal points det and permanent are both 0 and this test
    // fails. Stage B then finds an exact 0 against a bound of 0 and returns it.
    if (det > errbound || -det > errbound) return {det, Exit::StageA};

    // The differences again, for the later stages.
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    // These repeat stage A's subtractions operand for operand, so they round to the same values
    // that the permanent was built from.
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    double adz = pa[2] - pd[2], bdz = pb[2] - pd[2], cdz = pc[2] - pd[2];

    // Stage B.
    double bc[4], ca[4], ab[4], adet[8], bdet[8], cdet[8], abdet[16];
    // Room for the longest total: 24 components from stage B, then in stage D 3 * 16 for the tail
    // minors times z, 3 * 8 for the minors times z-tails, 12 * 4 for the second-order products and
    // 3 * 16 for the tail minors times z-tails, 192 in all. A further term would need larger
    // buffers.
    double fin1[192], fin2[192];
    Minor(bdx, cdy, cdx, bdy, bc);
    int alen = Scale(4, bc, adz, adet);
    Minor(cdx, ady, adx, cdy, ca);
    int blen = Scale(4, ca, bdz, bdet);
    Minor(adx, bdy, bdx, ady, ab);
    int clen = Scale(4, ab, cdz, cdet);
    int ablen = Sum(alen, adet, blen, bdet, abdet);
    // The exact determinant of the rounded differences. It stays in fin as the start of stage D's
    // total, so the estimate below must not replace it.
    RunningSum fin{fin1, fin2, Sum(ablen, abdet, clen, cdet, fin1)};
    det = Estimate(fin.finlength, fin.finnow);
    if (Clears(det, kOrient3DErrBoundB * permanent)) return {det, Exit::StageB};

    // Stage C.
    double adxtail = TwoDiffTail(pa[0], pd[0], adx);
    double bdxtail = TwoDiffTail(pb[0], pd[0], bdx);
    double cdxtail = TwoDiffTail(pc[0], pd[0], cdx);
    double adytail = TwoDiffTail(pa[1], pd[1], ady);
    double bdytail = TwoDiffTail(pb[1], pd[1], bdy);
    double cdytail = TwoDiffTail(pc[1], pd[1], cdy);
    double adztail = TwoDiffTail(pa[2], pd[2], adz);
    double bdztail = TwoDiffTail(pb[2], pd[2], bdz);
    double cdztail = TwoDiffTail(pc[2], pd[2], cdz);
    if (adxtail == 0.0 && bdxtail == 0.0 && cdxtail == 0.0 && adytail == 0.0 && bdytail == 0.0
        && cdytail == 0.0 && adztail == 0.0 && bdztail == 0.0 && cdztail == 0.0)
        return {det, Exit::ExactDifferences};
    // permanent scales the part for the terms with two or more tails that stage C drops; the part
    // with det covers the rounding of the estimate.
    errbound = kOrient3DErrBoundC * permanent + kResultErrBound * Abs(det);
    // What the tails add to adz times the minor of b and c, to first order: adz times the change
    // in the minor, plus adztail times the minor itself. T2 and T3 do the same for the other two
    // columns.
    double T1 = adz * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail))
        + adztail * (bdx * cdy - bdy * cdx);
    double T2 = bdz * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail))
        + bdztail * (cdx * ady - cdy * adx);
    double T3 = cdz * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail))
        + cdztail * (adx * bdy - ady * bdx);
    // The corrections are gathered among themselves and added to the much larger stage B value
    // once, at the end.
    det = ((T1 + T2) + T3) + det;
    if (Clears(det, errbound)) return {det, Exit::StageC};

    // Stage D.
    double at_b[4], at_c[4], bt_c[4], bt_a[4], ct_a[4], ct_b[4];
    // at_b holds a's tails against b's differences, at_c against c's, and so on round the cycle a,
    // b, c. Any two entries that share a pair of points make up the first-order change of that
    // pair's minor.
    int at_len = TailMinors3D(adxtail, adytail, bdx, bdy, cdx, cdy, at_b, at_c);
    int bt_len = TailMinors3D(bdxtail, bdytail, cdx, cdy, adx, ady, bt_c, bt_a);
    int ct_len = TailMinors3D(cdxtail, cdytail, adx, ady, bdx, bdy, ct_a, ct_b);
    double tbc[8], tca[8], tab[8], v[12], w[16];
    // bt_c + ct_b is what the x and y tails add to the minor bc, to first order. It is kept
    // because it is needed again with adztail at the end of the stage.
    int tbclen = Sum(bt_len, bt_c, ct_len, ct_b, tbc);
    fin.Add(Scale(tbclen, tbc, adz, w), w);
    int tcalen = Sum(ct_len, ct_a, at_len, at_c, tca);
    fin.Add(Scale(tcalen, tca, bdz, w), w);
    int tablen = Sum(at_len, at_b, bt_len, bt_a, tab);
    fin.Add(Scale(tablen, tab, cdz, w), w);
    // bc, ca and ab are stage B's exact minors, still unchanged here. Skipping a zero tail alters
    // nothing in the sum and just saves the work.
    if (adztail != 0.0) fin.Add(Scale(4, bc, adztail, v), v);
    if (bdztail != 0.0) fin.Add(Scale(4, ca, bdztail, v), v);
    if (cdztail != 0.0) fin.Add(Scale(4, ab, cdztail, v), v);
    // The products of two tails within the minors, times the whole z difference. The signs follow
    // the minors: adx * bdy enters ab with a plus, while adx * cdy enters ca with a minus, hence
    // -adxtail in the next line.
    if (adxtail != 0.0 && bdytail != 0.0) AddSecondOrder3D(fin, adxtail, bdytail, cdz, cdztail);
    if (adxtail != 0.0 && cdytail != 0.0) AddSecondOrder3D(fin, -adxtail, cdytail, bdz, bdztail);
    if (bdxtail != 0.0 && cdytail != 0.0) AddSecondOrder3D(fin, bdxtail, cdytail, adz, adztail);
    if (bdxtail != 0.0 && adytail != 0.0) AddSecondOrder3D(fin, -bdxtail, adytail, cdz, cdztail);
    if (cdxtail != 0.0 && adytail != 0.0) AddSecondOrder3D(fin, cdxtail, adytail, bdz, bdztail);
    if (cdxtail != 0.0 && bdytail != 0.0) AddSecondOrder3D(fin, -cdxtail, bdytail, adz, adztail);
    // Last come the first-order minor changes times the z-tails. With these the products of the
    // full differences are complete and fin is the exact determinant.
    if (adztail != 0.0) fin.Add(Scale(tbclen, tbc, adztail, w), w);
    if (bdztail != 0.0) fin.Add(Scale(tcalen, tca, bdztail, w), w);
    if (cdztail != 0.0) fin.Add(Scale(tablen, tab, cdztail, w), w);
    return {fin.finnow[fin.finlength - 1], Exit::Exact};
}

// ---------------------------------------------------------------- InCircle

namespace detail {

// (dx^2 + dy^2) minor, exactly.
int LiftedMinor(const double* minor, double dx, double dy, double* term)
{
    // Scales by dx twice rather than once by dx * dx, because that product would already be
    // rounded. The lengths double each time, 4 to 8 to 16, and the two halves make up to 32
    // components, which term must hold.
    double t8x[8], t16x[16], t8y[8], t16y[16];
    int xlen = Scale(4, minor, dx, t8x);
    int xxlen = Scale(xlen, t8x, dx, t16x);
    int ylen = Scale(4, minor, dy, t8y);
    int yylen = Scale(ylen, t8y, dy, t16y);
    return Sum(xxlen, t16x, yylen, t16y, term);
}

// First-order block of the in-circle test's stage D (run when t != 0).
int FirstOrderBlock(RunningSum& fin, double t, const double* M, double* P, double s,
                    const double* square2, double factor2, const double* square3, double factor3)
{
    // Adds t * (M * s + square2 * factor2 + square3 * factor3). For adxtail that is adxtail * (2
    // adx * bc + cc * bdy - bb * cdy): the change through a's lift, then through the two minors
    // that contain adx.
    double temp8[8], temp16a[16], temp16b[16], temp16c[16], temp32a[32], temp48[48];
    // P = M * t is left in the caller's buffer of 8, and its length is returned, because
    // SecondOrderTail multiplies it by t once more.
    int Plen = Scale(4, M, t, P);
    int temp16alen = Scale(Plen, P, s, temp16a);
    int temp8len = Scale(4, square2, t, temp8);
    int temp16blen = Scale(temp8len, temp8, factor2, temp16b);
    temp8len = Scale(4, square3, t, temp8);
    int temp16clen = Scale(temp8len, temp8, factor3, temp16c);
    int temp32alen = Sum(temp16alen, temp16a, temp16blen, temp16b, temp32a);
    int temp48len = Sum(temp16clen, temp16c, temp32alen, temp32a, temp48);
    fin.Add(temp48len, temp48);
    return Plen;
}

// The steps of stage D, group part, for one non-zero tail t.
void SecondOrderTail(RunningSum& fin, double t, const double* P, int Plen, const double* X,
                     int Xlen, const double* XX, int XXlen, double c, const double* extraSquare1,
                     double extraFirst1, double extraSecond1, const double* extraSquare2,
                     double extraFirst2, double extraSecond2, bool hasExtras)
{
    // With M the minor behind P, adds t^2 * M + (2 c t + t^2) * (X + XX), plus the two extras. The
    // remaining 2 c t * M was added by FirstOrderBlock, so that block must have run for the same
    // tail.
    double temp8[8], temp16a[16], temp16b[16], temp32a[32], temp32b[32], temp48[48], temp64[64],
        PX[16], PXX[8];
    int temp16alen = Scale(Plen, P, t, temp16a);
    int PXlen = Scale(Xlen, X, t, PX);
    int temp32alen = Scale(PXlen, PX, 2.0 * c, temp32a);
    int temp48len = Sum(temp16alen, temp16a, temp32alen, temp32a, temp48);
    fin.Add(temp48len, temp48);
    if (hasExtras) {
        // An extra is a lifted square times two tails, one of them t. The pointers may be null
        // when hasExtras is false, as they are not touched then.
        if (extraSecond1 != 0.0) {
            int temp8len = Scale(4, extraSquare1, extraFirst1, temp8);
            temp16alen = Scale(temp8len, temp8, extraSecond1, temp16a);
            fin.Add(temp16alen, temp16a);
        }
        if (extraSecond2 != 0.0) {
            int temp8len = Scale(4, extraSquare2, extraFirst2, temp8);
            temp16alen = Scale(temp8len, temp8, extraSecond2, temp16a);
            fin.Add(temp16alen, temp16a);
        }
    }
    // PX already holds one factor t, so this makes X * t^2; the lines after it do the same for XX.
    temp32alen = Scale(PXlen, PX, t, temp32a);
    int PXXlen = Scale(XXlen, XX, t, PXX);
    temp16alen = Scale(PXXlen, PXX, 2.0 * c, temp16a);
    int temp16blen = Scale(PXXlen, PXX, t, temp16b);
    int temp32blen = Sum(temp16alen, temp16a, temp16blen, temp16b, temp32b);
    int temp64len = Sum(temp32alen, temp32a, temp32blen, temp32b, temp64);
    fin.Add(temp64len, temp64);
}

// One of the points a, b, c of the in-circle test in stage D: its differences
// to d, their tails and, when a term needs it, its exact dx^2 + dy^2.
struct Row {
    double dx, dy, dxtail, dytail;
    // Points to aa, bb or cc, which stage D fills only if one of the other two points has a
    // non-zero tail. SecondOrderGroup reads it under the same condition.
    const double* square;
};

// D3 for the group of row r, with next and previous the rows that follow it
// (b and c for a, c and a for b, a and b for c): X and XX, the first- and
// second-order tail parts of r's minor next.x previous.y - previous.x next.y
// (single zeros when none of their four tails is non-zero), then the steps
// for r's x-tail (with its two extra terms) and for its y-tail.
void SecondOrderGroup(RunningSum& fin, const Row& r, const Row& next, const Row& previous,
                      const double* xP, int xPlen, const double* yP, int yPlen)
{
    double X[8], XX[4];
    int Xlen = 1, XXlen = 1;
    X[0] = 0.0;
    XX[0] = 0.0;
    // With all four tails zero the minor has no tail parts, and the single zeros set above stand
    // in for them: Scale needs a first component to read.
    if (next.dxtail != 0.0 || next.dytail != 0.0 || previous.dxtail != 0.0
        || previous.dytail != 0.0) {
        double u[4], v[4], p1, p0, q1, q0;
        // X = next.dxtail * previous.dy + next.dx * previous.dytail - previous.dxtail * next.dy -
        // previous.dx * next.dytail. The last two products take their minus sign from a negated
        // factor, so that both halves can go through TwoTwoSum.
        TwoProduct(next.dxtail, previous.dy, p1, p0);
        TwoProduct(next.dx, previous.dytail, q1, q0);
        TwoTwoSum(p1, p0, q1, q0, u);
        double negate = -next.dy;
        TwoProduct(previous.dxtail, negate, p1, p0);
        negate = -next.dytail;
        TwoProduct(previous.dx, negate, q1, q0);
        TwoTwoSum(p1, p0, q1, q0, v);
        Xlen = Sum(4, u, 4, v, X);
        TwoProduct(next.dxtail, previous.dytail, p1, p0);
        TwoProduct(previous.dxtail, next.dytail, q1, q0);
        TwoTwoDiff(p1, p0, q1, q0, XX);
        XXlen = 4;
    }
    // The same test guarded the FirstOrderBlock call that filled xP, so a buffer that was not
    // written is not read. The extras go with the x-tail alone: they pair it with the y-tails of
    // the other two points, and passing them again for the y-tail would count those pairs twice.
    if (r.dxtail != 0.0)
        SecondOrderTail(fin, r.dxtail, xP, xPlen, X, Xlen, XX, XXlen, r.dx, previous.square,
                        r.dxtail, next.dytail, next.square, -r.dxtail, previous.dytail, true);
    if (r.dytail != 0.0)
        SecondOrderTail(fin, r.dytail, yP, yPlen, X, Xlen, XX, XXlen, r.dy, nullptr, 0, 0, nullptr,
                        0, 0, false);
}

// dx^2 + dy^2 of the rounded differences as four exact components; the tails of dx and dy are
// accounted for elsewhere in stage D.
void SquareSum(double dx, double dy, double* square)
{
    double x1, x0, y1, y0;
    Square(dx, x1, x0);
    Square(dy, y1, y0);
    TwoTwoSum(x1, x0, y1, y0, square);
}

} // namespace detail

// Positive when d is inside the circle through a, b, c taken counterclockwise, negative for the
// other orientation. For a = (1, 0), b = (0, 1), c = (-1, 0) and d at the origin the lifts are all
// 1, the minors 1, 0 and 1, and det = 2.
PlainDeterminant InCircleStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd)
{
    using namespace detail;
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    double cdxady = cdx * ady, adxcdy = adx * cdy;
    double adxbdy = adx * bdy, bdxady = bdx * ady;
    double alift = adx * adx + ady * ady;
    double blift = bdx * bdx + bdy * bdy;
    double clift = cdx * cdx + cdy * cdy;
    double det =
        ((bdxcdy - cdxbdy) * alift + (cdxady - adxcdy) * blift) + (adxbdy - bdxady) * clift;
    // The lifts are sums of squares and cannot be negative, so they need no Abs.
    double permanent = ((Abs(bdxcdy) + Abs(cdxbdy)) * alift + (Abs(cdxady) + Abs(adxcdy)) * blift)
        + (Abs(adxbdy) + Abs(bdxady)) * clift;
    return {det, permanent};
}

// Follows the stages of Orient3D with x^2 + y^2 in place of z. Since that lift depends on x and y,
// a tail acts both through a minor and through a lift, which is why stage D needs its two rounds
// of terms.
Evaluation InCircle(const double* pa, const double* pb, const double* pc, const double* pd)
{
    using namespace detail;
    const PlainDeterminant plain = InCircleStageA(pa, pb, pc, pd);
    double det = plain.det;
    const double permanent = plain.permanent;
    double errbound = kInCircleErrBoundA * permanent;
    if (det > errbound || -det > errbound) return {det, Exit::StageA};

    // The differences again, for the later stages.
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];

    // Stage B.
    double bc[4], ca[4], ab[4], adet[32], bdet[32], cdet[32], abdet[64];
    // Room for the longest total: 3 * 32 = 96 components from stage B, 6 * 48 = 288 from the
    // first-order blocks, and per second-order group 48 + 16 + 16 + 64 for the x-tail and 48 + 64
    // for the y-tail, 3 * 256 = 768. Together 1152.
    double fin1[1152], fin2[1152];
    Minor(bdx, cdy, cdx, bdy, bc);
    int alen = LiftedMinor(bc, adx, ady, adet);
    Minor(cdx, ady, adx, cdy, ca);
    int blen = LiftedMinor(ca, bdx, bdy, bdet);
    Minor(adx, bdy, bdx, ady, ab);
    int clen = LiftedMinor(ab, cdx, cdy, cdet);
    int ablen = Sum(alen, adet, blen, bdet, abdet);
    RunningSum fin{fin1, fin2, Sum(ablen, abdet, clen, cdet, fin1)};
    det = Estimate(fin.finlength, fin.finnow);
    if (Clears(det, kInCircleErrBoundB * permanent)) return {det, Exit::StageB};

    double adxtail = TwoDiffTail(pa[0], pd[0], adx);
    double adytail = TwoDiffTail(pa[1], pd[1], ady);
    double bdxtail = TwoDiffTail(pb[0], pd[0], bdx);
    double bdytail = TwoDiffTail(pb[1], pd[1], bdy);
    double cdxtail = TwoDiffTail(pc[0], pd[0], cdx);
    double cdytail = TwoDiffTail(pc[1], pd[1], cdy);
    // The differences were exact, so fin is already the exact determinant and no bound is needed
    // for its estimate.
    if (adxtail == 0.0 && bdxtail == 0.0 && cdxtail == 0.0 && adytail == 0.0 && bdytail == 0.0
        && cdytail == 0.0)
        return {det, Exit::ExactDifferences};

    // Stage C.
    errbound = kInCircleErrBoundC * permanent + kResultErrBound * Abs(det);
    // A1 is a's lift times the first-order change of the minor bc, A2 the first-order change of
    // the lift, 2 (adx adxtail + ady adytail), times the minor. The B and C pairs repeat this for
    // the other two points.
    double A1 = (adx * adx + ady * ady)
        * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail));
    double A2 = ((adx * adxtail + ady * adytail) * 2.0) * (bdx * cdy - bdy * cdx);
    double B1 = (bdx * bdx + bdy * bdy)
        * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail));
    double B2 = ((bdx * bdxtail + bdy * bdytail) * 2.0) * (cdx * ady - cdy * adx);
    double C1 = (cdx * cdx + cdy * cdy)
        * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail));
    double C2 = ((cdx * cdxtail + cdy * cdytail) * 2.0) * (adx * bdy - ady * bdx);
    det = (((A1 + A2) + (B1 + B2)) + (C1 + C2)) + det;
    if (Clears(det, errbound)) return {det, Exit::StageC};

    // Stage D. D1: the squares a later term needs.
    double aa[4], bb[4], cc[4];
    // a's square multiplies minors of b and c, so it is needed when one of their tails is
    // non-zero. Otherwise aa stays uninitialized, and the tests below keep it from being read.
    if (bdxtail != 0.0 || bdytail != 0.0 || cdxtail != 0.0 || cdytail != 0.0)
        SquareSum(adx, ady, aa);
    if (cdxtail != 0.0 || cdytail != 0.0 || adxtail != 0.0 || adytail != 0.0)
        SquareSum(bdx, bdy, bb);
    if (adxtail != 0.0 || adytail != 0.0 || bdxtail != 0.0 || bdytail != 0.0)
        SquareSum(cdx, cdy, cc);

    // D2: first-order blocks.
    double axtbc[8], aytbc[8], bxtca[8], bytca[8], cxtab[8], cytab[8];
    // A length stays 0 where its tail is zero. Such an empty buffer must not reach Scale, and the
    // tail tests in SecondOrderGroup see to that.
    int axtbclen = 0, aytbclen = 0, bxtcalen = 0, bytcalen = 0, cxtablen = 0, cytablen = 0;
    // adx occurs in ab as adx * bdy, lifted by cc, and in ca as -adx * cdy, lifted by bb, hence
    // the factors bdy and -cdy. The other five calls follow from the same reading of the minors.
    // Doubling adx is exact.
    if (adxtail != 0.0)
        axtbclen = FirstOrderBlock(fin, adxtail, bc, axtbc, 2.0 * adx, cc, bdy, bb, -cdy);
    if (adytail != 0.0)
        aytbclen = FirstOrderBlock(fin, adytail, bc, aytbc, 2.0 * ady, bb, cdx, cc, -bdx);
    if (bdxtail != 0.0)
        bxtcalen = FirstOrderBlock(fin, bdxtail, ca, bxtca, 2.0 * bdx, aa, cdy, cc, -ady);
    if (bdytail != 0.0)
        bytcalen = FirstOrderBlock(fin, bdytail, ca, bytca, 2.0 * bdy, cc, adx, aa, -cdx);
    if (cdxtail != 0.0)
        cxtablen = FirstOrderBlock(fin, cdxtail, ab, cxtab, 2.0 * cdx, bb, ady, aa, -bdy);
    if (cdytail != 0.0)
        cytablen = FirstOrderBlock(fin, cdytail, ab, cytab, 2.0 * cdy, aa, bdx, bb, -adx);

    // D3: second-order groups.
    const Row a{adx, ady, adxtail, adytail, aa}, b{bdx, bdy, bdxtail, bdytail, bb};
    const Row c{cdx, cdy, cdxtail, cdytail, cc};
    // The arguments run in the cycle a, b, c, so that the minor formed from next and previous has
    // the sign of the one that multiplies r's lift: bc for a, ca for b, ab for c.
    if (adxtail != 0.0 || adytail != 0.0)
        SecondOrderGroup(fin, a, b, c, axtbc, axtbclen, aytbc, aytbclen);
    if (bdxtail != 0.0 || bdytail != 0.0)
        SecondOrderGroup(fin, b, c, a, bxtca, bxtcalen, bytca, bytcalen);
    if (cdxtail != 0.0 || cdytail != 0.0)
        SecondOrderGroup(fin, c, a, b, cxtab, cxtablen, cytab, cytablen);
    return {fin.finnow[fin.finlength - 1], Exit::Exact};
}

// ---------------------------------------------------------------- InSphere

namespace detail {

// One lifted term of stage B: s (x^2 + y^2 + z^2)(m1 f1 + m2 f2 + m3 f3).
int AdaptLifted(const double* m1, double f1, const double* m2, double f2, const double* m3,
                double f3, double x, double y, double z, double s, double* term)
{
    // The bracket has up to 24 components; scaling twice by a coordinate gives 48 and then 96, and
    // three coordinates fill the 288 that term must hold. s is 1 or -1 in the calls, so s * x is
    // exact and the sign costs no extra pass.
    double temp8a[8], temp8b[8], temp8c[8], temp16[16], temp24[24], temp48[48];
    double xdet[96], ydet[96], zdet[96], xydet[192];
    int temp8alen = Scale(4, m1, f1, temp8a);
    int temp8blen = Scale(4, m2, f2, temp8b);
    int temp8clen = Scale(4, m3, f3, temp8c);
    int temp16len = Sum(temp8alen, temp8a, temp8blen, temp8b, temp16);
    int temp24len = Sum(temp8clen, temp8c, temp16len, temp16, temp24);
    int temp48len = Scale(temp24len, temp24, x, temp48);
    int xlen = Scale(temp48len, temp48, s * x, xdet);
    temp48len = Scale(temp24len, temp24, y, temp48);
    int ylen = Scale(temp48len, temp48, s * y, ydet);
    temp48len = Scale(temp24len, temp24, z, temp48);
    int zlen = Scale(temp48len, temp48, s * z, zdet);
    int xylen = Sum(xlen, xdet, ylen, ydet, xydet);
    return Sum(xylen, xydet, zlen, zdet, term);
}

// m1 z1 + m2 z2 + m3 z3 in at most 24 components. A subtracted term is passed with its z negated,
// which is exact.
int Triple(const double* m1, double z1, const double* m2, double z2, const double* m3, double z3,
           double* term)
{
    double temp8a[8], temp8b[8], temp16[16];
    int temp8alen = Scale(4, m1, z1, temp8a);
    int temp8blen = Scale(4, m2, z2, temp8b);
    int temp16len = Sum(temp8alen, temp8a, temp8blen, temp8b, temp16);
    temp8alen = Scale(4, m3, z3, temp8a);
    return Sum(temp8alen, temp8a, temp16len, temp16, term);
}

// (P1 + P2) - (N1 + N2), lifted by p: (p[0]^2 + p[1]^2 + p[2]^2) times it.
int LiftedQuadruple(const double* P1, int P1len, const double* P2, int P2len, const double* N1,
                    int N1len, const double* N2, int N2len, const double* p, double* lifted)
{
    // Four triples of 24 give up to 96 components, two scalings by the same coordinate 384, and
    // the three coordinates together 1152, the size lifted must have.
    double temp48a[48], temp48b[48], term[96], temp192[192], det384x[384], det384y[384],
        det384z[384], detxy[768];
    int temp48alen = Sum(P1len, P1, P2len, P2, temp48a);
    int temp48blen = Sum(N1len, N1, N2len, N2, temp48b);
    // Negating the components one by one is exact and keeps their order of magnitude, so the
    // result is still a valid input for Sum.
    for (int i = 0; i < temp48blen; i++) temp48b[i] = -temp48b[i];
    int termlen = Sum(temp48alen, temp48a, temp48blen, temp48b, term);
    int temp192len = Scale(termlen, term, p[0], temp192);
    int xlen = Scale(temp192len, temp192, p[0], det384x);
    temp192len = Scale(termlen, term, p[1], temp192);
    int ylen = Scale(temp192len, temp192, p[1], det384y);
    temp192len = Scale(termlen, term, p[2], temp192);
    int zlen = Scale(temp192len, temp192, p[2], det384z);
    int xylen = Sum(xlen, det384x, ylen, det384y, detxy);
    return Sum(xylen, detxy, zlen, det384z, lifted);
}

// Starts again from the coordinates themselves, taking no differences, so there are no tails to
// follow. Minors of two points are combined into triples, then into each point's cofactor, which
// is lifted and summed. The five determinant buffers and their sums alone take 19584 doubles,
// about 157 KB of stack.
double InSphereExact(const double* pa, const double* pb, const double* pc, const double* pd,
                     const double* pe)
{
    double ab[4], bc[4], cd[4], de[4], ea[4], ac[4], bd[4], ce[4], da[4], eb[4];
    Minor(pa[0], pb[1], pb[0], pa[1], ab);
    Minor(pb[0], pc[1], pc[0], pb[1], bc);
    Minor(pc[0], pd[1], pd[0], pc[1], cd);
    Minor(pd[0], pe[1], pe[0], pd[1], de);
    Minor(pe[0], pa[1], pa[0], pe[1], ea);
    Minor(pa[0], pc[1], pc[0], pa[1], ac);
    Minor(pb[0], pd[1], pd[0], pb[1], bd);
    Minor(pc[0], pe[1], pe[0], pc[1], ce);
    Minor(pd[0], pa[1], pa[0], pd[1], da);
    Minor(pe[0], pb[1], pb[0], pe[1], eb);

    double abc[24], bcd[24], cde[24], dea[24], eab[24], abd[24], bce[24], cda[24], deb[24], eac[24];
    int abclen = Triple(bc, pa[2], ac, -pb[2], ab, pc[2], abc);
    int bcdlen = Triple(cd, pb[2], bd, -pc[2], bc, pd[2], bcd);
    int cdelen = Triple(de, pc[2], ce, -pd[2], cd, pe[2], cde);
    int dealen = Triple(ea, pd[2], da, -pe[2], de, pa[2], dea);
    int eablen = Triple(ab, pe[2], eb, -pa[2], ea, pb[2], eab);
    // da is the minor of d and a in that order, the negative of a and d, so pb[2] enters with a
    // plus where the triple abc above has a minus. The same holds for the other triples that wrap
    // round the cycle.
    int abdlen = Triple(bd, pa[2], da, pb[2], ab, pd[2], abd);
    int bcelen = Triple(ce, pb[2], eb, pc[2], bc, pe[2], bce);
    int cdalen = Triple(da, pc[2], ac, pd[2], cd, pa[2], cda);
    int deblen = Triple(eb, pd[2], bd, pe[2], de, pb[2], deb);
    int eaclen = Triple(ac, pe[2], ce, pa[2], ea, pc[2], eac);

    double adet[1152], bdet[1152], cdet[1152], ddet[1152], edet[1152], abdet[2304], cddet[2304],
        cdedet[3456], deter[5760];
    // Each point's cofactor is built from the four triples that leave it out, two added and two
    // subtracted. A wrong order here would still run but change the sign of a term.
    int alen = LiftedQuadruple(cde, cdelen, bce, bcelen, deb, deblen, bcd, bcdlen, pa, adet);
    int blen = LiftedQuadruple(dea, dealen, cda, cdalen, eac, eaclen, cde, cdelen, pb, bdet);
    int clen = LiftedQuadruple(eab, eablen, deb, deblen, abd, abdlen, dea, dealen, pc, cdet);
    int dlen = LiftedQuadruple(abc, abclen, eac, eaclen, bce, bcelen, eab, eablen, pd, ddet);
    int elen = LiftedQuadruple(bcd, bcdlen, abd, abdlen, cda, cdalen, abc, abclen, pe, edet);
    int ablen = Sum(alen, adet, blen, bdet, abdet);
    int cdlen = Sum(clen, cdet, dlen, ddet, cddet);
    int cdelen2 = Sum(cdlen, cddet, elen, edet, cdedet);
    int deterlen = Sum(ablen, abdet, cdelen2, cdedet, deter);
    // The largest component, which carries the sign of the exact determinant; it is 0 when the
    // five points lie on one sphere or are otherwise degenerate.
    return deter[deterlen - 1];
}

} // namespace detail

// Positive when e is inside the sphere through a, b, c, d, provided Orient3D(a, b, c, d) is
// positive; the sign flips with the orientation. For a = (1, 0, 0), b = (0, 1, 0), c = (0, 0, 1),
// d = (-1, 0, 0) and e at the origin, abc = 1, bcd = -1, cda = dab = 0, and det = 2.
PlainDeterminant InSphereStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd, const double* pe)
{
    using namespace detail;
    double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];
    // The two products of each minor keep their own names because the permanent needs their
    // absolute values one by one, not just their difference.
    double aexbey = aex * bey, bexaey = bex * aey, ab = aexbey - bexaey;
    double bexcey = bex * cey, cexbey = cex * bey, bc = bexcey - cexbey;
    double cexdey = cex * dey, dexcey = dex * cey, cd = cexdey - dexcey;
    double dexaey = dex * aey, aexdey = aex * dey, da = dexaey - aexdey;
    double aexcey = aex * cey, cexaey = cex * aey, ac = aexcey - cexaey;
    double bexdey = bex * dey, dexbey = dex * bey, bd = bexdey - dexbey;
    double abc = (aez * bc - bez * ac) + cez * ab;
    double bcd = (bez * cd - cez * bd) + dez * bc;
    double cda = (cez * da + dez * ac) + aez * cd;
    double dab = (dez * ab + aez * bd) + bez * da;
    double alift = (aex * aex + aey * aey) + aez * aez;
    double blift = (bex * bex + bey * bey) + bez * bez;
    double clift = (cex * cex + cey * cey) + cez * cez;
    double dlift = (dex * dex + dey * dey) + dez * dez;
    double det = (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
    // Ta is bcd with absolute values throughout, the weight of a's lift; Tb, Tc and Td belong to
    // cda, dab and abc in the same way.
    double Ta = ((Abs(cexdey) + Abs(dexcey)) * Abs(bez) + (Abs(dexbey) + Abs(bexdey)) * Abs(cez))
        + (Abs(bexcey) + Abs(cexbey)) * Abs(dez);
    double Tb = ((Abs(dexaey) + Abs(aexdey)) * Abs(cez) + (Abs(aexcey) + Abs(cexaey)) * Abs(dez))
        + (Abs(cexdey) + Abs(dexcey)) * Abs(aez);
    double Tc = ((Abs(aexbey) + Abs(bexaey)) * Abs(dez) + (Abs(bexdey) + Abs(dexbey)) * Abs(aez))
        + (Abs(dexaey) + Abs(aexdey)) * Abs(bez);
    double Td = ((Abs(bexcey) + Abs(cexbey)) * Abs(aez) + (Abs(cexaey) + Abs(aexcey)) * Abs(bez))
        + (Abs(aexbey) + Abs(bexaey)) * Abs(cez);
    double permanent = ((Ta * alift + Tb * blift) + Tc * clift) + Td * dlift;
    return {det, permanent};
}

// Stages A to C work as in InCircle, but there is no stage D that extends stage B's sum: when C
// fails, the determinant is computed anew by InSphereExact.
Evaluation InSphere(const double* pa, const double* pb, const double* pc, const double* pd,
                    const double* pe)
{
    using namespace detail;
    const PlainDeterminant plain = InSphereStageA(pa, pb, pc, pd, pe);
    double det = plain.det;
    const double permanent = plain.permanent;
    double errbound = kInSphereErrBoundA * permanent;
    if (det > errbound || -det > errbound) return {det, Exit::StageA};

    // The differences again, for the later stages.
    double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];

    // Stage B.
    double mab[4], mbc[4], mcd[4], mda[4], mac[4], mbd[4];
    Minor(aex, bey, bex, aey, mab);
    Minor(bex, cey, cex, bey, mbc);
    Minor(cex, dey, dex, cey, mcd);
    Minor(dex, aey, aex, dey, mda);
    Minor(aex, cey, cex, aey, mac);
    Minor(bex, dey, dex, bey, mbd);
    double adet[288], bdet[288], cdet[288], ddet[288], abdet[576], cddet[576], fin1[1152];
    // The signs -1, 1, -1, 1 are those of the lifts in stage A's det: -alift * bcd + blift * cda -
    // clift * dab + dlift * abc. The minors and z factors in each call spell out the matching
    // triple.
    int alen = AdaptLifted(mcd, bez, mbd, -cez, mbc, dez, aex, aey, aez, -1.0, adet);
    int blen = AdaptLifted(mda, cez, mac, dez, mcd, aez, bex, bey, bez, 1.0, bdet);
    int clen = AdaptLifted(mab, dez, mbd, aez, mda, bez, cex, cey, cez, -1.0, cdet);
    int dlen = AdaptLifted(mbc, aez, mac, -bez, mab, cez, dex, dey, dez, 1.0, ddet);
    int ablen = Sum(alen, adet, blen, bdet, abdet);
    int cdlen = Sum(clen, cdet, dlen, ddet, cddet);
    // A plain array is enough here, with no RunningSum, since nothing is added to this total
    // afterwards. Its 1152 components are four terms of 288.
    int finlength = Sum(ablen, abdet, cdlen, cddet, fin1);
    det = Estimate(finlength, fin1);
    if (Clears(det, kInSphereErrBoundB * permanent)) return {det, Exit::StageB};

    double aextail = TwoDiffTail(pa[0], pe[0], aex);
    double aeytail = TwoDiffTail(pa[1], pe[1], aey);
    double aeztail = TwoDiffTail(pa[2], pe[2], aez);
    double bextail = TwoDiffTail(pb[0], pe[0], bex);
    double beytail = TwoDiffTail(pb[1], pe[1], bey);
    double beztail = TwoDiffTail(pb[2], pe[2], bez);
    double cextail = TwoDiffTail(pc[0], pe[0], cex);
    double ceytail = TwoDiffTail(pc[1], pe[1], cey);
    double ceztail = TwoDiffTail(pc[2], pe[2], cez);
    double dextail = TwoDiffTail(pd[0], pe[0], dex);
    double deytail = TwoDiffTail(pd[1], pe[1], dey);
    double deztail = TwoDiffTail(pd[2], pe[2], dez);
    // No subtraction of e was rounded, so fin1 holds the exact determinant and its estimate is
    // returned without a bound.
    if (aextail == 0.0 && aeytail == 0.0 && aeztail == 0.0 && bextail == 0.0 && beytail == 0.0
        && beztail == 0.0 && cextail == 0.0 && ceytail == 0.0 && ceztail == 0.0 && dextail == 0.0
        && deytail == 0.0 && deztail == 0.0)
        return {det, Exit::ExactDifferences};

    // Stage C.
    errbound = kInSphereErrBoundC * permanent + kResultErrBound * Abs(det);
    // The first-order change of the minor ab due to the tails; the five lines after it do the same
    // for the other minors.
    double abeps = (aex * beytail + bey * aextail) - (aey * bextail + bex * aeytail);
    double bceps = (bex * ceytail + cey * bextail) - (bey * cextail + cex * beytail);
    double cdeps = (cex * deytail + dey * cextail) - (cey * dextail + dex * ceytail);
    double daeps = (dex * aeytail + aey * dextail) - (dey * aextail + aex * deytail);
    double aceps = (aex * ceytail + cey * aextail) - (aey * cextail + cex * aeytail);
    double bdeps = (bex * deytail + dey * bextail) - (bey * dextail + dex * beytail);
    double alift = (aex * aex + aey * aey) + aez * aez;
    double blift = (bex * bex + bey * bey) + bez * bez;
    double clift = (cex * cex + cey * cey) + cez * cez;
    double dlift = (dex * dex + dey * dey) + dez * dez;
    // Half the first-order change of a's lift. The factor 2 is left out here and applied once, to
    // U - V, in the final sum.
    double atail = (aex * aextail + aey * aeytail) + aez * aeztail;
    double btail = (bex * bextail + bey * beytail) + bez * beztail;
    double ctail = (cex * cextail + cey * ceytail) + cez * ceztail;
    double dtail = (dex * dextail + dey * deytail) + dez * deztail;
    // The most significant components of stage B's exact minors stand in for the full expansions,
    // which is accurate enough for a correction term.
    double ab3 = mab[3], bc3 = mbc[3], cd3 = mcd[3], da3 = mda[3], ac3 = mac[3], bd3 = mbd[3];
    // b's lift times the first-order change of cda: minor changes times z, plus minors times
    // z-tails. Q does this for d, and R and S for a and c, whose terms are subtracted.
    double P = blift
        * (((cez * daeps + dez * aceps) + aez * cdeps)
           + ((ceztail * da3 + deztail * ac3) + aeztail * cd3));
    double Q = dlift
        * (((aez * bceps - bez * aceps) + cez * abeps)
           + ((aeztail * bc3 - beztail * ac3) + ceztail * ab3));
    double R = alift
        * (((bez * cdeps - cez * bdeps) + dez * bceps)
           + ((beztail * cd3 - ceztail * bd3) + deztail * bc3));
    double S = clift
        * (((dez * abeps + aez * bdeps) + bez * daeps)
           + ((deztail * ab3 + aeztail * bd3) + beztail * da3));
    // The changes of the lifts times the unchanged triples: b and d, which enter det with a plus,
    // are gathered in U, a and c in V.
    double U = btail * ((cez * da3 + dez * ac3) + aez * cd3)
        + dtail * ((aez * bc3 - bez * ac3) + cez * ab3);
    double V = atail * ((bez * cd3 - cez * bd3) + dez * bc3)
        + ctail * ((dez * ab3 + aez * bd3) + bez * da3);
    det = (((P + Q) - (R + S)) + (U - V) * 2.0) + det;
    if (Clears(det, errbound)) return {det, Exit::StageC};

    // Takes the points rather than the differences, so nothing rounded in the earlier stages can
    // reach the result.
    return {InSphereExact(pa, pb, pc, pd, pe), Exit::Exact};
}

} // namespace reference
