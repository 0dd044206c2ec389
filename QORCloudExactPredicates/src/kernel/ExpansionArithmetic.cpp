// The kernel's expansion primitives: the two that the predicates use forward to
// ExpansionPrimitives.h, the others are written here.
#include "kernel/QORCldExactKernel.h"

#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExpansionPrimitives.h"

using namespace qorcld;

namespace {

// Hands out the components of two expansions e and f (each with at least one
// component) in order of increasing magnitude. On equal magnitudes f's
// component goes first when it is positive, e's when it is negative; of two
// zeros, e's.
class MergeCursor
{
public:
    MergeCursor(int elen, const double* e, int flen, const double* f)
        : _E(e), _F(f), _ELength(elen), _FLength(flen), _ENow(e[0]), _FNow(f[0])
    {
    }

    bool BothLeft() const { return _EIndex < _ELength && _FIndex < _FLength; }
    bool AnyLeft() const { return _EIndex < _ELength || _FIndex < _FLength; }

    // Precondition: AnyLeft().
    double Next()
    {
        const bool eLeft = _EIndex < _ELength;
        const bool fLeft = _FIndex < _FLength;
        // The two comparisons agree when f's magnitude is the larger, so e's component goes first:
        // for f = -5 and e = 3 both are false. For f = 2 and e = 3 they differ, and f's goes
        // first. Once one input is exhausted the comparison is skipped and the other is drained in
        // order.
        if (eLeft && (!fLeft || (_FNow > _ENow) == (_FNow > -_ENow))) {
            const double g = _ENow;
            // The bound check keeps the load inside the array. After the last component _ENow
            // keeps its old value, which Next() no longer consults.
            if (++_EIndex < _ELength) _ENow = _E[_EIndex];
            return g;
        }
        const double g = _FNow;
        if (++_FIndex < _FLength) _FNow = _F[_FIndex];
        return g;
    }

private:
    // Borrowed, and read step by step during the merge, so an output array that overlaps either
    // input could overwrite components not yet handed out.
    const double* _E;
    const double* _F;
    int _ELength;
    int _FLength;
    int _EIndex = 0;
    int _FIndex = 0;
    double _ENow;
    double _FNow;
};

} // namespace

int QORCldExactKernel::FastExpansionSumZeroElim(int elen, const double* e, int flen,
                                                const double* f, double* h) const
{
    // A bare pointer carries no length, so the caller vouches here for room for elen + flen
    // components at h.
    return qorcld::FastExpansionSumZeroElim(elen, e, flen, f, Output(h, elen + flen));
}

int QORCldExactKernel::FastExpansionSum(int elen, const double* e, int flen, const double* f,
                                        double* h) const
{
    MergeCursor next(elen, e, flen, f);
    double Q = next.Next();
    int hindex = 0;
    // FastTwoSum needs its first operand to be at least as large in magnitude, which the merge
    // order guarantees for the second component against the first. Later Q may exceed the next
    // component, so the loop uses TwoSum.
    if (next.BothLeft()) FastTwoSum(next.Next(), Q, Q, h[hindex++]);
    while (next.AnyLeft()) TwoSum(Q, next.Next(), Q, h[hindex++]);
    h[hindex++] = Q;
    return hindex;
}

// Carries the running sum as a pair, Q and its roundoff q, and writes exactly elen + flen
// components, zeros included.
int QORCldExactKernel::LinearExpansionSum(int elen, const double* e, int flen, const double* f,
                                          double* h) const
{
    MergeCursor next(elen, e, flen, f);
    const double g0 = next.Next();
    double Q, q, R;
    // Needs no check that a component is left, because each input has at least one.
    FastTwoSum(next.Next(), g0, Q, q);
    int hindex = 0;
    while (next.AnyLeft()) {
        // The next component absorbs the old roundoff q first; what is lost there is final output,
        // and only the rounded part R joins Q.
        FastTwoSum(next.Next(), q, R, h[hindex++]);
        TwoSum(Q, R, Q, q);
    }
    h[hindex++] = q;
    h[hindex++] = Q;
    return hindex;
}

int QORCldExactKernel::LinearExpansionSumZeroElim(int elen, const double* e, int flen,
                                                  const double* f, double* h) const
{
    MergeCursor next(elen, e, flen, f);
    const double g0 = next.Next();
    double Q, q, R, hh;
    FastTwoSum(next.Next(), g0, Q, q);
    double* out = h;
    while (next.AnyLeft()) {
        FastTwoSum(next.Next(), q, R, hh);
        AppendNonzero<Skip::ByBranch>(hh, out);
        TwoSum(Q, R, Q, q);
    }
    AppendNonzero<Skip::ByBranch>(q, out);
    // A zero Q is kept only when nothing else was written, so a zero sum is the single component
    // 0.0 and the count is never 0.
    if (Q != 0.0 || out == h) *out++ = Q;
    return static_cast<int>(out - h);
}

int QORCldExactKernel::ScaleExpansionZeroElim(int elen, const double* e, double b, double* h) const
{
    return qorcld::ScaleExpansionZeroElim(_Splitter, elen, e, b, Output(h, 2 * elen));
}

int QORCldExactKernel::ScaleExpansion(int elen, const double* e, double b, double* h) const
{
    double bhi, blo;
    // The halves of b are the same for every product, so b is split once.
    Split(_Splitter, b, bhi, blo);
    double Q;
    TwoProductPresplit(_Splitter, e[0], b, bhi, blo, Q, h[0]);
    int hindex = 1;
    // Each further component adds two outputs, so h needs 2 elen places: for elen = 3, 1 + 2 + 2 +
    // 1 = 6.
    for (int eindex = 1; eindex < elen; eindex++) {
        double product1, product0, sum;
        TwoProductPresplit(_Splitter, e[eindex], b, bhi, blo, product1, product0);
        TwoSum(Q, product0, sum, h[hindex++]);
        TwoSum(product1, sum, Q, h[hindex++]);
    }
    h[hindex++] = Q;
    return hindex;
}

int QORCldExactKernel::GrowExpansion(int elen, const double* e, double b, double* h) const
{
    double Q = b;
    // Q carries b upward through e, leaving each roundoff behind. Since e[eindex] is read before
    // h[eindex] is written, h may be e's own array, given room for elen + 1.
    for (int eindex = 0; eindex < elen; eindex++) TwoSum(Q, e[eindex], Q, h[eindex]);
    h[elen] = Q;
    return elen + 1;
}

int QORCldExactKernel::GrowExpansionZeroElim(int elen, const double* e, double b, double* h) const
{
    double Q = b, hh;
    double* out = h;
    for (int eindex = 0; eindex < elen; eindex++) {
        TwoSum(Q, e[eindex], Q, hh);
        AppendNonzero<Skip::ByBranch>(hh, out);
    }
    if (Q != 0.0 || out == h) *out++ = Q;
    return static_cast<int>(out - h);
}

int QORCldExactKernel::ExpansionSum(int elen, const double* e, int flen, const double* f,
                                    double* h) const
{
    double Q = f[0];
    for (int i = 0; i < elen; i++) TwoSum(Q, e[i], Q, h[i]);
    h[elen] = Q;
    int last = elen;
    // Pass j starts at h[j] because the components below it are finished. With elen = flen = 2,
    // the first pass fills h[0] to h[2], and the second rewrites h[1] and h[2] and appends h[3].
    // As f[j] is read after h has been written, f must not overlap h.
    for (int j = 1; j < flen; j++) {
        Q = f[j];
        for (int i = j; i <= last; i++) TwoSum(Q, h[i], Q, h[i]);
        h[++last] = Q;
    }
    return last + 1;
}

int QORCldExactKernel::ExpansionSumZeroElimAtEnd(int elen, const double* e, int flen,
                                                 const double* f, double* h) const
{
    // e[i] is read before h[i] is written and e is not read again, so h may
    // be e's own array.
    const int last = ExpansionSum(elen, e, flen, f, h) - 1;
    int k = -1;
    // Compacts in place: k never passes i, so no unread component is overwritten.
    for (int i = 0; i <= last; i++) {
        if (h[i] != 0.0) h[++k] = h[i];
    }
    // All zero: h[0] is a zero already.
    return k == -1 ? 1 : k + 1;
}

int QORCldExactKernel::ExpansionSumZeroElimPerPass(int elen, const double* e, int flen,
                                                   const double* f, double* h) const
{
    // Each pass reads h[i] before it writes at out, which is at most h + i.
    double Q = f[0], hh;
    double* out = h;
    for (int i = 0; i < elen; i++) {
        TwoSum(Q, e[i], Q, hh);
        AppendNonzero<Skip::ByBranch>(hh, out);
    }
    *out = Q;
    // Q was stored even if zero, so last is a valid index, and the top component may be zero.
    int last = static_cast<int>(out - h);
    for (int j = 1; j < flen; j++) {
        Q = f[j];
        out = h;
        // Starts at 0, not at j as in ExpansionSum, because dropped zeros shift the components and
        // finished ones have no fixed index.
        for (int i = 0; i <= last; i++) {
            TwoSum(Q, h[i], Q, hh);
            AppendNonzero<Skip::ByBranch>(hh, out);
        }
        *out = Q;
        last = static_cast<int>(out - h);
    }
    return last + 1;
}

int QORCldExactKernel::Compress(int elen, const double* e, double* h) const
{
    double Q = e[elen - 1], Qnew, q;
    int bottom = elen - 1;
    // Sums from the largest component down, packing the parts that left a roundoff at the high end
    // of h. At most one is written per step, so bottom stays above i and h may be e's own array.
    for (int i = elen - 2; i >= 0; i--) {
        FastTwoSum(Q, e[i], Qnew, q);
        if (q != 0.0) {
            h[bottom--] = Qnew;
            Q = q;
        } else {
            Q = Qnew;
        }
    }
    int top = 0;
    // Goes back up over the packed parts, moving the nonzero roundoffs to the front; top stays
    // below i. For e = {1, 2, 4} no roundoff arises, this loop does not run, and h is {7} with
    // count 1.
    for (int i = bottom + 1; i < elen; i++) {
        FastTwoSum(h[i], Q, Qnew, q);
        if (q != 0.0) h[top++] = q;
        Q = Qnew;
    }
    h[top] = Q;
    return top + 1;
}

double QORCldExactKernel::Estimate(int elen, const double* e) const
{
    double Q = e[0];
    // Ordinary rounded additions, smallest component first, so the result approximates the
    // expansion's exact value.
    for (int i = 1; i < elen; i++) Q += e[i];
    return Q;
}
