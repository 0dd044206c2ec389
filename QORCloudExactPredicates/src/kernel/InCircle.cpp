// Stages B to D of the in-circle test, and the kernel's entry to it.
#include "kernel/InCircle.h"

#include "kernel/CoordinateDifferences.h"
#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExpansionPrimitives.h"
#include "kernel/SmallLattice.h"

using namespace qorcld;

namespace {

// 96 components after stage B; stage D adds at most 48 from each of the six
// first-order blocks, 144 from each x-tail and 112 from each y-tail of the
// second-order groups: 96 + 6 x 48 + 3 x (144 + 112) = 1152.
using FinalSum = RunningSum<1152>;

// term = (dx^2 + dy^2) minor, exactly: minor dx dx + minor dy dy, the two
// products formed side by side, zero roundoffs left out in the form S.
template <Skip S>
int LiftedTerm(double splitter, const double (&minor)[4], double dx, double dy, double (&term)[32])
{
    double once[2][8], twice[2][16];
    int oncelen[2], twicelen[2];
    ScaleMinors<S>(splitter, {minor, minor}, {dx, dy}, {once[0], once[1]}, oncelen);
    ScaleExpansionsZeroElim<S>(splitter, oncelen, {once[0], once[1]}, {dx, dy},
                               {twice[0], twice[1]}, twicelen);
    return FastExpansionSumZeroElim<S>(twicelen[0], twice[0], twicelen[1], twice[1], term);
}

// fin1 = (adx^2 + ady^2) bc + (bdx^2 + bdy^2) ca + (cdx^2 + cdy^2) ab exactly.
template <Skip S>
int StageBDeterminant(double splitter, const double (&bc)[4], const double (&ca)[4],
                      const double (&ab)[4], double adx, double ady, double bdx, double bdy,
                      double cdx, double cdy, double (&fin1)[1152])
{
    double adet[32], bdet[32], cdet[32], abdet[64];
    const int alen = LiftedTerm<S>(splitter, bc, adx, ady, adet);
    const int blen = LiftedTerm<S>(splitter, ca, bdx, bdy, bdet);
    const int clen = LiftedTerm<S>(splitter, ab, cdx, cdy, cdet);
    const int ablen = FastExpansionSumZeroElim<S>(alen, adet, blen, bdet, abdet);
    return FastExpansionSumZeroElim<S>(ablen, abdet, clen, cdet, fin1);
}

// One of the points a, b, c in stage D. The rows take the same roles in
// turn: a with next b and previous c, b with c and a, c with a and b.
struct Row {
    double dx, dy;         // rounded differences to d
    double dxtail, dytail; // their roundoffs
    const double* minor;   // the minor of next and previous (bc for a), 4 components
    double* square;        // dx^2 + dy^2 exactly (aa for a), 4 components, formed on demand
    double (&xtP)[8];      // minor dxtail (axtbc for a), from the first-order blocks
    double (&ytP)[8];      // minor dytail (aytbc for a)
    int xtPlen;
    int ytPlen;

    bool HasTail() const { return dxtail != 0.0 || dytail != 0.0; }
};

void FormSquare(double splitter, Row& row)
{
    double x1, x0, y1, y0;
    Square(splitter, row.dx, x1, x0);
    Square(splitter, row.dy, y1, y0);
    TwoTwoSum(x1, x0, y1, y0, row.square);
}

// The terms linear in one tail t: P = M t, then fin += P s + square2 t factor2
// + square3 t factor3. Returns the count of P.
int AddFirstOrderBlock(double splitter, FinalSum& fin, double t, const double* M, double (&P)[8],
                       double s, const double* square2, double factor2, const double* square3,
                       double factor3)
{
    double temp8[8], temp16a[16], temp16b[16], temp16c[16], temp32a[32], temp48[48];
    const int Plen = ScaleExpansionZeroElim(splitter, 4, M, t, P);
    const int temp16alen = ScaleExpansionZeroElim(splitter, Plen, P, s, temp16a);
    int temp8len = ScaleExpansionZeroElim(splitter, 4, square2, t, temp8);
    const int temp16blen = ScaleExpansionZeroElim(splitter, temp8len, temp8, factor2, temp16b);
    temp8len = ScaleExpansionZeroElim(splitter, 4, square3, t, temp8);
    const int temp16clen = ScaleExpansionZeroElim(splitter, temp8len, temp8, factor3, temp16c);
    const int temp32alen =
        FastExpansionSumZeroElim(temp16alen, temp16a, temp16blen, temp16b, temp32a);
    const int temp48len =
        FastExpansionSumZeroElim(temp16clen, temp16c, temp32alen, temp32a, temp48);
    fin.Add(temp48len, temp48);
    return Plen;
}

void AddFirstOrderBlocks(double splitter, FinalSum& fin, Row& row, const Row& next,
                         const Row& previous)
{
    if (row.dxtail != 0.0)
        row.xtPlen = AddFirstOrderBlock(splitter, fin, row.dxtail, row.minor, row.xtP, 2.0 * row.dx,
                                        previous.square, next.dy, next.square, -previous.dy);
    if (row.dytail != 0.0)
        row.ytPlen = AddFirstOrderBlock(splitter, fin, row.dytail, row.minor, row.ytP, 2.0 * row.dy,
                                        next.square, previous.dx, previous.square, -next.dx);
}

// square firstTail secondTail, added only when secondTail is non-zero.
struct ExtraTerm {
    const double* square;
    double firstTail;
    double secondTail;
};

// The terms of one tail t of a group beyond the first-order blocks, with P =
// minor t, X and XX the first- and second-order tail parts of the minor and c
// the difference whose tail t is.
void AddSecondOrderTail(double splitter, FinalSum& fin, double t, const double (&P)[8], int Plen,
                        const double (&X)[8], int Xlen, const double (&XX)[4], int XXlen, double c,
                        const ExtraTerm* extras, int extraCount)
{
    double temp8[8], temp16a[16], temp16b[16], temp32a[32], temp32b[32], temp48[48], temp64[64];
    double PX[16], PXX[8];
    int temp16alen = ScaleExpansionZeroElim(splitter, Plen, P, t, temp16a);
    const int PXlen = ScaleExpansionZeroElim(splitter, Xlen, X, t, PX);
    int temp32alen = ScaleExpansionZeroElim(splitter, PXlen, PX, 2.0 * c, temp32a);
    const int temp48len =
        FastExpansionSumZeroElim(temp16alen, temp16a, temp32alen, temp32a, temp48);
    fin.Add(temp48len, temp48);

    for (int i = 0; i < extraCount; ++i) {
        if (extras[i].secondTail != 0.0) {
            const int temp8len =
                ScaleExpansionZeroElim(splitter, 4, extras[i].square, extras[i].firstTail, temp8);
            fin.AddScaled(splitter, temp8len, temp8, extras[i].secondTail, temp16a);
        }
    }

    temp32alen = ScaleExpansionZeroElim(splitter, PXlen, PX, t, temp32a);
    const int PXXlen = ScaleExpansionZeroElim(splitter, XXlen, XX, t, PXX);
    temp16alen = ScaleExpansionZeroElim(splitter, PXXlen, PXX, 2.0 * c, temp16a);
    const int temp16blen = ScaleExpansionZeroElim(splitter, PXXlen, PXX, t, temp16b);
    const int temp32blen =
        FastExpansionSumZeroElim(temp16alen, temp16a, temp16blen, temp16b, temp32b);
    const int temp64len =
        FastExpansionSumZeroElim(temp32alen, temp32a, temp32blen, temp32b, temp64);
    fin.Add(temp64len, temp64);
}

// Every term of row's group with a tail of row and at least one more tail,
// or a tail of row squared.
void AddSecondOrderGroup(double splitter, FinalSum& fin, const Row& row, const Row& next,
                         const Row& previous)
{
    // The tail parts of row's minor next.x previous.y - previous.x next.y.
    double X[8] = {0.0}, XX[4] = {0.0};
    int Xlen = 1, XXlen = 1;
    if (next.HasTail() || previous.HasTail()) {
        double u[4], v[4];
        double p1, p0, q1, q0;
        TwoProduct(splitter, next.dxtail, previous.dy, p1, p0);
        TwoProduct(splitter, next.dx, previous.dytail, q1, q0);
        TwoTwoSum(p1, p0, q1, q0, u);
        const double negdy = -next.dy, negdytail = -next.dytail;
        TwoProduct(splitter, previous.dxtail, negdy, p1, p0);
        TwoProduct(splitter, previous.dx, negdytail, q1, q0);
        TwoTwoSum(p1, p0, q1, q0, v);
        Xlen = FastExpansionSumZeroElim(4, u, 4, v, X);
        ExactMinor(splitter, next.dxtail, previous.dytail, previous.dxtail, next.dytail, XX);
        XXlen = 4;
    }
    if (row.dxtail != 0.0) {
        const ExtraTerm extras[2] = {{previous.square, row.dxtail, next.dytail},
                                     {next.square, -row.dxtail, previous.dytail}};
        AddSecondOrderTail(splitter, fin, row.dxtail, row.xtP, row.xtPlen, X, Xlen, XX, XXlen,
                           row.dx, extras, 2);
    }
    if (row.dytail != 0.0)
        AddSecondOrderTail(splitter, fin, row.dytail, row.ytP, row.ytPlen, X, Xlen, XX, XXlen,
                           row.dy, nullptr, 0);
}

} // namespace

double QORCldExactKernel::InCircle(const double* pa, const double* pb, const double* pc,
                                   const double* pd) const
{
    return qorcld::Evaluate<InCirclePredicate>(*this, pa, pb, pc, pd);
}

double QORCldExactKernel::InCircleAdapt(const double* pa, const double* pb, const double* pc,
                                        const double* pd, double permanent) const
{
    const CoordinateDifferences<2, 3> d = DifferencesTo<2>({pa, pb, pc}, pd);
    const auto& [adx, bdx, cdx, ady, bdy, cdy] = d.rounded;
    const auto& [adxtail, bdxtail, cdxtail, adytail, bdytail, cdytail] = d.tail;

    // Exact differences on a small lattice (12 bits: |determinant| < 12 M^4
    // for |difference| < M q): the plain determinant is exact, and so is
    // every term of stage B, each one component. Stage B then returns this
    // determinant, or the tail test does. A zero comes out as the sum of the
    // six terms minor dx dx, ...: a zero minor dx is +0 (the minor's second
    // component is zero and dx has at most 26 bits, so its low half is +0,
    // which makes the running sum of ScaleExpansionZeroElim +0), and scaled
    // by dx again it takes the sign of dx. The sum is -0 only when every term
    // is -0: every difference has its sign bit set and every term is zero.
    if (OnSmallLattice(d.rounded, d.tail, 12)) {
        const double det = InCirclePredicate::Determinant(d.rounded);
        if (det != 0.0) return det;
        const double bc = bdx * cdy - cdx * bdy;
        const double ca = cdx * ady - adx * cdy;
        const double ab = adx * bdy - bdx * ady;
        const double alift = adx * adx + ady * ady;
        const double blift = bdx * bdx + bdy * bdy;
        const double clift = cdx * cdx + cdy * cdy;
        const bool negativeZero = std::signbit(adx) && std::signbit(ady) && std::signbit(bdx)
            && std::signbit(bdy) && std::signbit(cdx) && std::signbit(cdy)
            && (bc == 0.0 || alift == 0.0) && (ca == 0.0 || blift == 0.0)
            && (ab == 0.0 || clift == 0.0);
        return negativeZero ? -0.0 : 0.0;
    }

    // Stage B: the exact determinant of the rounded differences.
    double bc[4], ca[4], ab[4];
    ExactMinor(_Splitter, bdx, cdy, cdx, bdy, bc);
    ExactMinor(_Splitter, cdx, ady, adx, cdy, ca);
    ExactMinor(_Splitter, adx, bdy, bdx, ady, ab);
    FinalSum fin;
    fin.finlength = SkipForMinors({bc, ca, ab}) == Skip::ByIndex
        ? StageBDeterminant<Skip::ByIndex>(_Splitter, bc, ca, ab, adx, ady, bdx, bdy, cdx, cdy,
                                           fin.fin1)
        : StageBDeterminant<Skip::ByBranch>(_Splitter, bc, ca, ab, adx, ady, bdx, bdy, cdx, cdy,
                                            fin.fin1);

    double det = Estimate(fin.finlength, fin.fin1);
    double errbound = _InCircleErrBoundB * permanent;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Exact differences: fin1 is the determinant itself.
    if (d.AllExact()) return det;

    // Stage C: first-order correction by the roundoff of the differences; the
    // derivative of a lifted coordinate (dx + dxtail)^2 in its tail is 2 dx.
    errbound = _InCircleErrBoundC * permanent + _ResultErrBound * Absolute(det);
    const double A1 = (adx * adx + ady * ady)
        * ((bdx * cdytail + cdy * bdxtail) - (bdy * cdxtail + cdx * bdytail));
    const double A2 = ((adx * adxtail + ady * adytail) * 2.0) * (bdx * cdy - bdy * cdx);
    const double B1 = (bdx * bdx + bdy * bdy)
        * ((cdx * adytail + ady * cdxtail) - (cdy * adxtail + adx * cdytail));
    const double B2 = ((bdx * bdxtail + bdy * bdytail) * 2.0) * (cdx * ady - cdy * adx);
    const double C1 = (cdx * cdx + cdy * cdy)
        * ((adx * bdytail + bdy * adxtail) - (ady * bdxtail + bdx * adytail));
    const double C2 = ((cdx * cdxtail + cdy * cdytail) * 2.0) * (adx * bdy - ady * bdx);
    det = (((A1 + A2) + (B1 + B2)) + (C1 + C2)) + det;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Stage D: fin1 plus every term in which a tail occurs, each formed only
    // when its tails are non-zero. Expanding each row's exact lifted
    // coordinate (aa + 2 dx dxtail + 2 dy dytail + dxtail^2 + dytail^2) times
    // its exact minor (bc + bc_t + bc_tt for a), the first-order blocks add
    // the terms linear in one tail and the groups all the others.
    double aa[4], bb[4], cc[4];
    double axtbc[8], aytbc[8], bxtca[8], bytca[8], cxtab[8], cytab[8];
    Row a{adx, ady, adxtail, adytail, bc, aa, axtbc, aytbc, 0, 0};
    Row b{bdx, bdy, bdxtail, bdytail, ca, bb, bxtca, bytca, 0, 0};
    Row c{cdx, cdy, cdxtail, cdytail, ab, cc, cxtab, cytab, 0, 0};
    if (b.HasTail() || c.HasTail()) FormSquare(_Splitter, a);
    if (c.HasTail() || a.HasTail()) FormSquare(_Splitter, b);
    if (a.HasTail() || b.HasTail()) FormSquare(_Splitter, c);

    AddFirstOrderBlocks(_Splitter, fin, a, b, c);
    AddFirstOrderBlocks(_Splitter, fin, b, c, a);
    AddFirstOrderBlocks(_Splitter, fin, c, a, b);

    if (a.HasTail()) AddSecondOrderGroup(_Splitter, fin, a, b, c);
    if (b.HasTail()) AddSecondOrderGroup(_Splitter, fin, b, c, a);
    if (c.HasTail()) AddSecondOrderGroup(_Splitter, fin, c, a, b);

    // fin is nonoverlapping and zero-free: its top component has the exact sign.
    return fin.Top();
}
