// Stages B and C of the in-sphere test, its exact evaluation from the raw
// coordinates, and the kernel's entry to it.
#include "kernel/InSphere.h"

#include "kernel/CoordinateDifferences.h"
#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExpansionPrimitives.h"
#include "kernel/SmallLattice.h"

using namespace qorcld;

namespace {

// Arrays that each of the four lifted terms of stage B uses in turn.
struct AdaptScratch {
    double temp8[3][8];
    double temp16[16];
    double temp24[24];
    double temp48[3][48];
    double det[3][96]; // xdet, ydet, zdet
    double xydet[192];
};

// term = s (x^2 + y^2 + z^2) (m1 f1 + m2 f2 + m3 f3) for the four-component
// minors m1, m2, m3 and s = +1 or -1 (multiplying by s is exact), the
// products by the minors and by x, y, z formed side by side, zero roundoffs
// left out in the form S.
template <Skip S>
int AdaptLiftedTerm(double splitter, AdaptScratch& t, const double* m1, double f1, const double* m2,
                    double f2, const double* m3, double f3, double x, double y, double z, double s,
                    double (&term)[288])
{
    int temp8len[3];
    ScaleMinors<S>(splitter, {m1, m2, m3}, {f1, f2, f3}, {t.temp8[0], t.temp8[1], t.temp8[2]},
                   temp8len);
    const int temp16len =
        FastExpansionSumZeroElim<S>(temp8len[0], t.temp8[0], temp8len[1], t.temp8[1], t.temp16);
    const int temp24len =
        FastExpansionSumZeroElim<S>(temp8len[2], t.temp8[2], temp16len, t.temp16, t.temp24);
    int temp48len[3], detlen[3];
    ScaleExpansionZeroElimByEach<S>(splitter, temp24len, t.temp24, {x, y, z},
                                    {t.temp48[0], t.temp48[1], t.temp48[2]}, temp48len);
    ScaleExpansionsZeroElim<S>(splitter, temp48len, {t.temp48[0], t.temp48[1], t.temp48[2]},
                               {s * x, s * y, s * z}, {t.det[0], t.det[1], t.det[2]}, detlen);
    const int xylen =
        FastExpansionSumZeroElim<S>(detlen[0], t.det[0], detlen[1], t.det[1], t.xydet);
    return FastExpansionSumZeroElim<S>(xylen, t.xydet, detlen[2], t.det[2], term);
}

// fin1 = the four lifted terms of stage B, summed exactly: the determinant of
// the rounded differences d, from their minors.
template <Skip S>
int StageBDeterminant(double splitter, const double (&ab)[4], const double (&bc)[4],
                      const double (&cd)[4], const double (&da)[4], const double (&ac)[4],
                      const double (&bd)[4], const CoordinateDifferences<3, 4>& d,
                      double (&fin1)[1152])
{
    const auto& [aex, bex, cex, dex, aey, bey, cey, dey, aez, bez, cez, dez] = d.rounded;
    AdaptScratch scratch;
    double adet[288], bdet[288], cdet[288], ddet[288];
    const int alen = AdaptLiftedTerm<S>(splitter, scratch, cd, bez, bd, -cez, bc, dez, aex, aey,
                                        aez, -1.0, adet);
    const int blen =
        AdaptLiftedTerm<S>(splitter, scratch, da, cez, ac, dez, cd, aez, bex, bey, bez, 1.0, bdet);
    const int clen =
        AdaptLiftedTerm<S>(splitter, scratch, ab, dez, bd, aez, da, bez, cex, cey, cez, -1.0, cdet);
    const int dlen =
        AdaptLiftedTerm<S>(splitter, scratch, bc, aez, ac, -bez, ab, cez, dex, dey, dez, 1.0, ddet);
    double abdet[576], cddet[576];
    const int ablen = FastExpansionSumZeroElim<S>(alen, adet, blen, bdet, abdet);
    const int cdlen = FastExpansionSumZeroElim<S>(clen, cdet, dlen, ddet, cddet);
    return FastExpansionSumZeroElim<S>(ablen, abdet, cdlen, cddet, fin1);
}

// Arrays reused by the triple terms and by the lifts of the quadruple terms
// of the exact evaluation.
struct ExactScratch {
    double temp8a[8], temp8b[8];
    double temp16[16];
    double temp48a[48], temp48b[48];
    double temp192[192];
    double det384x[384], det384y[384], det384z[384];
    double detxy[768];
};

// term = m1 z1 + m2 z2 + m3 z3 for four-component minors.
int TripleTerm(double splitter, ExactScratch& t, const double* m1, double z1, const double* m2,
               double z2, const double* m3, double z3, double (&term)[24])
{
    int temp8alen = ScaleExpansionZeroElim(splitter, 4, m1, z1, t.temp8a);
    const int temp8blen = ScaleExpansionZeroElim(splitter, 4, m2, z2, t.temp8b);
    const int temp16len =
        FastExpansionSumZeroElim(temp8alen, t.temp8a, temp8blen, t.temp8b, t.temp16);
    temp8alen = ScaleExpansionZeroElim(splitter, 4, m3, z3, t.temp8a);
    return FastExpansionSumZeroElim(temp8alen, t.temp8a, temp16len, t.temp16, term);
}

struct Triple {
    const double* term;
    int length;
};

// quadruple = (p1 + p2) - (n1 + n2); returns its length.
int QuadrupleTerm(ExactScratch& t, Triple p1, Triple p2, Triple n1, Triple n2,
                  double (&quadruple)[96])
{
    const int temp48alen =
        FastExpansionSumZeroElim(p1.length, p1.term, p2.length, p2.term, t.temp48a);
    const int temp48blen =
        FastExpansionSumZeroElim(n1.length, n1.term, n2.length, n2.term, t.temp48b);
    for (int i = 0; i < temp48blen; ++i) t.temp48b[i] = -t.temp48b[i];
    return FastExpansionSumZeroElim(temp48alen, t.temp48a, temp48blen, t.temp48b, quadruple);
}

// lifted = (p[0]^2 + p[1]^2 + p[2]^2) quadruple.
int LiftExact(double splitter, ExactScratch& t, const double* quadruple, int length,
              const double* p, double (&lifted)[1152])
{
    int temp192len = ScaleExpansionZeroElim(splitter, length, quadruple, p[0], t.temp192);
    const int xlen = ScaleExpansionZeroElim(splitter, temp192len, t.temp192, p[0], t.det384x);
    temp192len = ScaleExpansionZeroElim(splitter, length, quadruple, p[1], t.temp192);
    const int ylen = ScaleExpansionZeroElim(splitter, temp192len, t.temp192, p[1], t.det384y);
    temp192len = ScaleExpansionZeroElim(splitter, length, quadruple, p[2], t.temp192);
    const int zlen = ScaleExpansionZeroElim(splitter, temp192len, t.temp192, p[2], t.det384z);
    const int xylen = FastExpansionSumZeroElim(xlen, t.det384x, ylen, t.det384y, t.detxy);
    return FastExpansionSumZeroElim(xylen, t.detxy, zlen, t.det384z, lifted);
}

} // namespace

double QORCldExactKernel::InSphere(const double* pa, const double* pb, const double* pc,
                                   const double* pd, const double* pe) const
{
    return qorcld::Evaluate<InSpherePredicate>(*this, pa, pb, pc, pd, pe);
}

double QORCldExactKernel::InSphereAdapt(const double* pa, const double* pb, const double* pc,
                                        const double* pd, const double* pe, double permanent) const
{
    const CoordinateDifferences<3, 4> d = DifferencesTo<3>({pa, pb, pc, pd}, pe);
    const auto& [aex, bex, cex, dex, aey, bey, cey, dey, aez, bez, cez, dez] = d.rounded;
    const auto& [aextail, bextail, cextail, dextail, aeytail, beytail, ceytail, deytail, aeztail,
                 beztail, ceztail, deztail] = d.tail;

    // Exact differences on a small lattice (9 bits: |determinant| < 72 M^5
    // for |difference| < M q): the plain determinant is exact, and so is
    // every term of stage B, each one component. Stage B then returns this
    // determinant, or the tail test does. A zero comes out +0. A zero triple
    // term (temp24) is +0, as a zero minor scaled by a difference of at most
    // 26 bits is. A zero among the twelve products (temp24 scaled by x, then
    // by s x) has the sign of s when the triple is zero, else of s times the
    // triple (the point's differences then being zero). The sum is -0 only if
    // all twelve are: bdet and ddet (s = +1) would need nonzero triples and
    // pb = pe, pd = pe, but pb = pe makes abc, the triple of ddet, zero.
    if (OnSmallLattice(d.rounded, d.tail, 9)) {
        const double det = InSpherePredicate::Determinant(d.rounded);
        return det != 0.0 ? det : 0.0;
    }

    // Stage B: the determinant of the rounded differences, exactly.
    double ab[4], bc[4], cd[4], da[4], ac[4], bd[4];
    ExactMinor(_Splitter, aex, bey, bex, aey, ab);
    ExactMinor(_Splitter, bex, cey, cex, bey, bc);
    ExactMinor(_Splitter, cex, dey, dex, cey, cd);
    ExactMinor(_Splitter, dex, aey, aex, dey, da);
    ExactMinor(_Splitter, aex, cey, cex, aey, ac);
    ExactMinor(_Splitter, bex, dey, dex, bey, bd);

    // fin1, zero roundoffs left out in the form the minors call for.
    double fin1[1152];
    const int finlength = SkipForMinors({ab, bc, cd, da, ac, bd}) == Skip::ByIndex
        ? StageBDeterminant<Skip::ByIndex>(_Splitter, ab, bc, cd, da, ac, bd, d, fin1)
        : StageBDeterminant<Skip::ByBranch>(_Splitter, ab, bc, cd, da, ac, bd, d, fin1);

    double det = Estimate(finlength, fin1);
    double errbound = _InSphereErrBoundB * permanent;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    // Exact differences: fin1 is the determinant itself. A NaN tail is not
    // zero and goes on.
    if (d.AllExact()) return det;

    // Stage C: first-order correction by the tails, with the leading
    // components of the exact minors.
    errbound = _InSphereErrBoundC * permanent + _ResultErrBound * Absolute(det);
    const double abeps = (aex * beytail + bey * aextail) - (aey * bextail + bex * aeytail);
    const double bceps = (bex * ceytail + cey * bextail) - (bey * cextail + cex * beytail);
    const double cdeps = (cex * deytail + dey * cextail) - (cey * dextail + dex * ceytail);
    const double daeps = (dex * aeytail + aey * dextail) - (dey * aextail + aex * deytail);
    const double aceps = (aex * ceytail + cey * aextail) - (aey * cextail + cex * aeytail);
    const double bdeps = (bex * deytail + dey * bextail) - (bey * dextail + dex * beytail);

    const double alift = Lift(aex, aey, aez), blift = Lift(bex, bey, bez);
    const double clift = Lift(cex, cey, cez), dlift = Lift(dex, dey, dez);
    const double atail = (aex * aextail + aey * aeytail) + aez * aeztail;
    const double btail = (bex * bextail + bey * beytail) + bez * beztail;
    const double ctail = (cex * cextail + cey * ceytail) + cez * ceztail;
    const double dtail = (dex * dextail + dey * deytail) + dez * deztail;

    const double ab3 = ab[3], bc3 = bc[3], cd3 = cd[3], da3 = da[3], ac3 = ac[3], bd3 = bd[3];
    const double p = blift
        * (((cez * daeps + dez * aceps) + aez * cdeps)
           + ((ceztail * da3 + deztail * ac3) + aeztail * cd3));
    const double q = dlift
        * (((aez * bceps - bez * aceps) + cez * abeps)
           + ((aeztail * bc3 - beztail * ac3) + ceztail * ab3));
    const double r = alift
        * (((bez * cdeps - cez * bdeps) + dez * bceps)
           + ((beztail * cd3 - ceztail * bd3) + deztail * bc3));
    const double s = clift
        * (((dez * abeps + aez * bdeps) + bez * daeps)
           + ((deztail * ab3 + aeztail * bd3) + beztail * da3));
    const double u = btail * ((cez * da3 + dez * ac3) + aez * cd3)
        + dtail * ((aez * bc3 - bez * ac3) + cez * ab3);
    const double v = atail * ((bez * cd3 - cez * bd3) + dez * bc3)
        + ctail * ((dez * ab3 + aez * bd3) + bez * da3);
    det = (((p + q) - (r + s)) + (u - v) * 2.0) + det;
    if (ClearsBound<BoundTest::Inclusive>(det, errbound)) return det;

    return InSphereExact(pa, pb, pc, pd, pe);
}

double QORCldExactKernel::InSphereExact(const double* pa, const double* pb, const double* pc,
                                        const double* pd, const double* pe) const
{
    // Minors of the raw x and y coordinates: pq = p[0] q[1] - q[0] p[1].
    double ab[4], bc[4], cd[4], de[4], ea[4], ac[4], bd[4], ce[4], da[4], eb[4];
    ExactMinor(_Splitter, pa[0], pb[1], pb[0], pa[1], ab);
    ExactMinor(_Splitter, pb[0], pc[1], pc[0], pb[1], bc);
    ExactMinor(_Splitter, pc[0], pd[1], pd[0], pc[1], cd);
    ExactMinor(_Splitter, pd[0], pe[1], pe[0], pd[1], de);
    ExactMinor(_Splitter, pe[0], pa[1], pa[0], pe[1], ea);
    ExactMinor(_Splitter, pa[0], pc[1], pc[0], pa[1], ac);
    ExactMinor(_Splitter, pb[0], pd[1], pd[0], pb[1], bd);
    ExactMinor(_Splitter, pc[0], pe[1], pe[0], pc[1], ce);
    ExactMinor(_Splitter, pd[0], pa[1], pa[0], pd[1], da);
    ExactMinor(_Splitter, pe[0], pb[1], pb[0], pe[1], eb);

    ExactScratch scratch;
    double abc[24], bcd[24], cde[24], dea[24], eab[24], abd[24], bce[24], cda[24], deb[24], eac[24];
    const Triple abcT{abc, TripleTerm(_Splitter, scratch, bc, pa[2], ac, -pb[2], ab, pc[2], abc)};
    const Triple bcdT{bcd, TripleTerm(_Splitter, scratch, cd, pb[2], bd, -pc[2], bc, pd[2], bcd)};
    const Triple cdeT{cde, TripleTerm(_Splitter, scratch, de, pc[2], ce, -pd[2], cd, pe[2], cde)};
    const Triple deaT{dea, TripleTerm(_Splitter, scratch, ea, pd[2], da, -pe[2], de, pa[2], dea)};
    const Triple eabT{eab, TripleTerm(_Splitter, scratch, ab, pe[2], eb, -pa[2], ea, pb[2], eab)};
    const Triple abdT{abd, TripleTerm(_Splitter, scratch, bd, pa[2], da, pb[2], ab, pd[2], abd)};
    const Triple bceT{bce, TripleTerm(_Splitter, scratch, ce, pb[2], eb, pc[2], bc, pe[2], bce)};
    const Triple cdaT{cda, TripleTerm(_Splitter, scratch, da, pc[2], ac, pd[2], cd, pa[2], cda)};
    const Triple debT{deb, TripleTerm(_Splitter, scratch, eb, pd[2], bd, pe[2], de, pb[2], deb)};
    const Triple eacT{eac, TripleTerm(_Splitter, scratch, ac, pe[2], ce, pa[2], ea, pc[2], eac)};

    double bcde[96], cdea[96], deab[96], eabc[96], abcd[96];
    double adet[1152], bdet[1152], cdet[1152], ddet[1152], edet[1152];
    int length = QuadrupleTerm(scratch, cdeT, bceT, debT, bcdT, bcde);
    const int alen = LiftExact(_Splitter, scratch, bcde, length, pa, adet);
    length = QuadrupleTerm(scratch, deaT, cdaT, eacT, cdeT, cdea);
    const int blen = LiftExact(_Splitter, scratch, cdea, length, pb, bdet);
    length = QuadrupleTerm(scratch, eabT, debT, abdT, deaT, deab);
    const int clen = LiftExact(_Splitter, scratch, deab, length, pc, cdet);
    length = QuadrupleTerm(scratch, abcT, eacT, bceT, eabT, eabc);
    const int dlen = LiftExact(_Splitter, scratch, eabc, length, pd, ddet);
    length = QuadrupleTerm(scratch, bcdT, abdT, cdaT, abcT, abcd);
    const int elen = LiftExact(_Splitter, scratch, abcd, length, pe, edet);

    double abdet[2304], cddet[2304], cdedet[3456], deter[5760];
    const int ablen = qorcld::FastExpansionSumZeroElim(alen, adet, blen, bdet, abdet);
    const int cdlen = qorcld::FastExpansionSumZeroElim(clen, cdet, dlen, ddet, cddet);
    const int cdelen = qorcld::FastExpansionSumZeroElim(cdlen, cddet, elen, edet, cdedet);
    const int deterlen = qorcld::FastExpansionSumZeroElim(ablen, abdet, cdelen, cdedet, deter);
    // deter is nonoverlapping and zero-free (a zero is one zero component):
    // its top component has the sign of the determinant.
    return deter[deterlen - 1];
}
