// Simulation of simplicity (Edelsbrunner and Muecke, ACM TOG 1990) for every
// predicate of the list: the sign of the first nonzero term of the perturbed
// determinant, from exact signs of minors of the unperturbed one.
#include "kernel/PerturbedPredicates.h"

#include <cmath>
#include <cstring>

#include "arithmetic/ArithmeticModel.h"
#include "kernel/LiftedMinor.h"

namespace qorcld {

// The perturbation. A predicate's sign is that of det M, one row per point in
// argument order: (x_1 .. x_d, 1) for the orientations, (x_1 .. x_d, w, 1)
// with w = x_1^2 + .. + x_d^2 for the in-tests, d = 2 or 3. Every entry e
// outside the last column becomes e + eps^(2^rank(e)), the ranks taken from
// one total order of the entries of all points, keyed on a point's index:
//   - the lift entries first, by increasing index;
//   - then the coordinate entries, by increasing index, x before y before z
//     within a point.
// The result is the sign of det(M + D) for every small enough eps > 0.
//
// Expansion. det is linear in each row, and row r of M + D is row r of M plus
// the sum over its perturbed columns c of delta_rc u_c (u_c the unit row). So
//   det(M + D) = sum over K of (product of delta_rc over (r, c) in K) det M_K,
// K running over the sets of entries in distinct rows, M_K being M with row r
// replaced by u_c for each (r, c) in K; det M_K = 0 when two entries of K
// share a column (two equal rows). The product for K is eps^mask(K), mask(K)
// = the sum of 2^rank over K: distinct sets have distinct exponents, so the
// first nonzero term in increasing powers of eps is that of the nonzero
// det M_K of least mask(K). K = {} gives det M itself.
//
// Coefficients. Order the rows with K's rows first (ascending), the others
// after (ascending), and the columns with K's columns first (in the order of
// their rows), the others after (ascending): M_K becomes block triangular
// with an identity block, so det M_K = (-1)^(inversions of the two orders)
// times the minor of M on the rows and columns outside K.
//
// Only the order of a call's own entries matters: comparing mask(K) with
// mask(K') compares the largest rank of their symmetric difference. With the
// rows sorted by index (det M times the sorting's parity), the rank of every
// entry depends only on its row and column, so the terms come in one fixed
// order per predicate, derived at compile time from its dimension and its
// lift (TermOrderOf below).
//
// The list ends. Distinct indices make every rank distinct, and some K holds
// one entry of every perturbed column (n rows, n - 1 such columns): it leaves
// the 1 x 1 minor [1] of the last column, a coefficient of +-1. The list
// stops at the first such K, so the result is never 0. Counting the sets in
// distinct rows and columns up to it, determinant included: Orient2D 5
// terms, Orient3D 18, InCircle 19, InSphere 79 (asserted below). Input whose
// minors are all zero but those forced nonzero (one point repeated) reaches
// the last.
//
// In-tests. Their lift entries rank 0 to n - 1, below every coordinate: after
// det M come the n sets {lift of one point}, by increasing index (two lift
// entries share a column), each coefficient +- the orientation of the other
// n - 1 points. So unless all n points lie in one plane (in-circle: on one
// line), the sign comes from det M or one of these orientations, the sign of
// the in-test of the points with the generic infinitesimal weights
// -eps^(2^rank) (a weight lowers a lifted point): a regular triangulation of
// the true points, which has no flat cell (Devillers and Teillaud, SODA 2003,
// perturb the lift the same way). This is the perturbation a Delaunay
// triangulation wants, beside exact unperturbed orientations.
//
// Orientations perturb the coordinates with the same relative ranks, so the
// perturbed Orient3D and InSphere are signs of determinants of one perturbed
// configuration of lifted points (x + delta, w + delta'), which a hull that
// uses both may rely on. Every minor of an orientation's expansion is an
// orientation of the points projected onto some coordinates (the columns
// always include the last one), so the perturbed orientations are invariant
// under translation; an in-test's minors with the lift column but not all
// coordinates are not, so for all points in one plane (on one line) a
// translated input may break its tie differently. Scaling by a positive
// power of two changes nothing (every minor keeps its sign).

namespace {

// Term k of the expansion: det M_K = sign * the minor on these rows (a mask
// over the rows sorted by index) and columns (a mask over M's columns).
struct Term {
    unsigned char rows;
    unsigned char columns;
    signed char sign;
};

constexpr int kMaxOrder = kMostPoints;

// The shape of a predicate's matrix and the ranks of its perturbed entries.
struct Shape {
    int dimension;
    bool lifted;

    // Columns: the coordinates, then the lift (in-tests), then the 1.
    constexpr int Order() const { return dimension + (lifted ? 2 : 1); }
    constexpr int Entries() const { return Order() * (Order() - 1); }
    constexpr int LiftColumn() const { return dimension; }
    // The lift entries rank first, by row; then the coordinates, by row.
    constexpr int RowOfRank(int rank) const
    {
        return lifted && rank < Order() ? rank : (lifted ? rank - Order() : rank) / dimension;
    }
    constexpr int ColumnOfRank(int rank) const
    {
        return lifted && rank < Order() ? LiftColumn()
                                        : (lifted ? rank - Order() : rank) % dimension;
    }
};

template <class P>
constexpr Shape kShape{P::kDimension, kLifted<P>};
template <class... P>
constexpr bool EveryShapeFits(PredicateList<P...>)
{
    return ((kShape<P>.Order() <= kMaxOrder && kShape<P>.Entries() <= 32) && ...);
}
static_assert(EveryShapeFits(Predicates{}),
              "every matrix's rows fit the arrays, its ranks a mask of 32 bits");

constexpr int Inversions(const int* order, int n)
{
    int inversions = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) inversions += order[i] > order[j];
    return inversions;
}

// Writes to term (unless null) the nonzero-capable terms in increasing
// mask(K), up to the first K that holds every perturbed column; returns how
// many there are.
constexpr int ListTerms(const Shape& shape, Term* term)
{
    const int n = shape.Order();
    const unsigned all = (1u << n) - 1;
    int terms = 0;
    unsigned mask = 0;
    for (;;) {
        // K's entries from the highest rank down; at the first one that
        // shares a row or column with a higher one, every mask with the same
        // bits from there up fails too: skip past them.
        unsigned rows = 0, columns = 0;
        int columnOfRow[kMaxOrder] = {};
        int conflict = -1;
        for (int rank = shape.Entries() - 1; rank >= 0; --rank) {
            if ((mask >> rank & 1) == 0) continue;
            const int row = shape.RowOfRank(rank), column = shape.ColumnOfRank(rank);
            if ((rows >> row & 1) != 0 || (columns >> column & 1) != 0) {
                conflict = rank;
                break;
            }
            rows |= 1u << row;
            columns |= 1u << column;
            columnOfRow[row] = column;
        }
        if (conflict >= 0) {
            mask = (mask | ((1u << conflict) - 1)) + 1;
            continue;
        }
        int rowOrder[kMaxOrder] = {}, columnOrder[kMaxOrder] = {};
        int k = 0;
        for (int row = 0; row < n; ++row)
            if ((rows >> row & 1) != 0) {
                rowOrder[k] = row;
                columnOrder[k++] = columnOfRow[row];
            }
        for (int row = 0, r = k; row < n; ++row)
            if ((rows >> row & 1) == 0) rowOrder[r++] = row;
        for (int column = 0, c = k; column < n; ++column)
            if ((columns >> column & 1) == 0) columnOrder[c++] = column;
        const bool odd = (Inversions(rowOrder, n) + Inversions(columnOrder, n)) % 2 != 0;
        if (term != nullptr)
            term[terms] = {static_cast<unsigned char>(all & ~rows),
                           static_cast<unsigned char>(all & ~columns),
                           static_cast<signed char>(odd ? -1 : 1)};
        ++terms;
        if (k == n - 1) return terms;
        ++mask;
    }
}

// P's terms, det M first.
template <class P>
struct TermOrderOf {
    static constexpr int kTerms = ListTerms(kShape<P>, nullptr);
    Term term[kTerms];
};

template <class P>
constexpr TermOrderOf<P> MakeTermOrder()
{
    TermOrderOf<P> order{};
    ListTerms(kShape<P>, order.term);
    return order;
}

template <class P>
constexpr TermOrderOf<P> kTermOrder = MakeTermOrder<P>();

static_assert(TermOrderOf<Orient2DPredicate>::kTerms == 5
                  && TermOrderOf<Orient3DPredicate>::kTerms == 18
                  && TermOrderOf<InCirclePredicate>::kTerms == 19
                  && TermOrderOf<InSpherePredicate>::kTerms == 79,
              "the term counts stated above");

// The last term's minor: the last column on one row, [1].
template <class... P>
constexpr bool EveryListEndsWithOne(PredicateList<P...>)
{
    const auto endsWithOne = [](const Term& last, const Shape& shape) {
        return __builtin_popcount(last.rows) == 1 && last.columns == 1u << (shape.Order() - 1);
    };
    return (endsWithOne(kTermOrder<P>.term[TermOrderOf<P>::kTerms - 1], kShape<P>) && ...);
}
static_assert(EveryListEndsWithOne(Predicates{}), "every list ends with a term of coefficient +-1");

int Compare(double x, double y)
{
    return (x > y) - (x < y);
}

// The exact sign of the minor of M on these rows (in ascending order) and
// columns. Every minor of a term has the last column. Those without the lift
// are orientations of the points projected onto their coordinates, and the
// 4 x 4 one with the lift in the plane is the in-circle test: these go to the
// predicates' own sign forms, the others to the general minor.
int MinorSign(const Shape& shape, const double* const* rows, unsigned columns)
{
    const int order = __builtin_popcount(columns);
    const bool lift = shape.lifted && (columns >> shape.LiftColumn() & 1) != 0;
    int coordinate[3] = {};
    for (int c = 0, k = 0; c < shape.dimension; ++c)
        if ((columns >> c & 1) != 0) coordinate[k++] = c;
    if (order == 1) return 1;
    if (!lift && order == 2) return Compare(rows[0][coordinate[0]], rows[1][coordinate[0]]);
    if (!lift && order == 3) {
        double projected[3][2];
        for (int r = 0; r < 3; ++r) {
            projected[r][0] = rows[r][coordinate[0]];
            projected[r][1] = rows[r][coordinate[1]];
        }
        return EvaluateSign<Orient2DPredicate>(projected[0], projected[1], projected[2]);
    }
    if (!lift && order == 4)
        return EvaluateSign<Orient3DPredicate>(rows[0], rows[1], rows[2], rows[3]);
    if (order == 4 && shape.dimension == 2)
        return EvaluateSign<InCirclePredicate>(rows[0], rows[1], rows[2], rows[3]);
    LiftedColumn lifted[kMaxOrder];
    for (int c = 0, k = 0; c < shape.Order(); ++c) {
        if ((columns >> c & 1) == 0) continue;
        lifted[k++] = c < shape.dimension             ? static_cast<LiftedColumn>(c)
            : c == shape.LiftColumn() && shape.lifted ? LiftedColumn::Lift
                                                      : LiftedColumn::One;
    }
    return LiftedMinorSign(order, rows, lifted, shape.dimension);
}

// P's perturbed sign of points, with their indices in argument order, whose
// exact determinant is 0: +1 or -1 when the indices are distinct, 0 when two
// are equal or a coordinate is not finite. Stack: that of LiftedMinorSign
// (about 25 KB) beside that of the sign forms' calls.
template <class P>
int PerturbedSignOfZero(const double* const* points, const std::size_t* indices)
{
    constexpr Shape shape = kShape<P>;
    constexpr int n = shape.Order();
    const double* sorted[n];
    std::size_t keys[n];
    bool odd = false;
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < shape.dimension; ++i)
            if (!std::isfinite(points[r][i])) return 0;
        int k = r;
        for (; k > 0 && keys[k - 1] > indices[r]; --k) {
            keys[k] = keys[k - 1];
            sorted[k] = sorted[k - 1];
            odd = !odd;
        }
        if (k > 0 && keys[k - 1] == indices[r]) return 0;
        keys[k] = indices[r];
        sorted[k] = points[r];
    }
    for (int t = 1;; ++t) { // ends: the last term's minor is [1]
        const Term& term = kTermOrder<P>.term[t];
        const double* rows[n];
        for (int r = 0, k = 0; r < n; ++r)
            if ((term.rows >> r & 1) != 0) rows[k++] = sorted[r];
        const int minor = MinorSign(shape, rows, term.columns);
        if (minor != 0) return odd ? -term.sign * minor : term.sign * minor;
    }
}

// P's perturbed sign on its points and indices (arrays, in argument order),
// given stage A's undecided det: the sign form's later stages, then the
// perturbation where the exact sign is 0.
template <class P>
int PerturbedSign(const double* const* points, const std::size_t* indices, double det)
{
    const double* p[kMostPoints] = {};
    for (int r = 0; r < P::kPoints; ++r) p[r] = points[r];
    const int sign =
        kSignStages.afterStageA[kPosition<P>](nullptr, p[0], p[1], p[2], p[3], p[4], det);
    return sign != 0 ? sign : PerturbedSignOfZero<P>(points, indices);
}

template <class P>
void PerturbZeros(const double* const* fixed, const std::size_t* fixedIndices, const double* points,
                  BatchIndices indices, std::size_t count, std::size_t stride, signed char* signs)
{
    const double* rows[P::kPoints];
    std::size_t keys[P::kPoints];
    for (int r = 0; r + 1 < P::kPoints; ++r) {
        rows[r] = fixed[r];
        keys[r] = fixedIndices[r];
    }
    // The zeros are rare: found by memchr, which scans many signs at a time.
    const signed char* const end = signs + count;
    for (signed char* zero = signs; zero != end; ++zero) {
        zero =
            static_cast<signed char*>(std::memchr(zero, 0, static_cast<std::size_t>(end - zero)));
        if (zero == nullptr) return;
        const std::size_t i = static_cast<std::size_t>(zero - signs);
        rows[P::kPoints - 1] = points + i * stride;
        keys[P::kPoints - 1] = indices[i];
        *zero = static_cast<signed char>(PerturbedSignOfZero<P>(rows, keys));
    }
}

template <class... P>
constexpr PerturbedStages MakePerturbedStages(PredicateList<P...>)
{
    return {PerturbedStages::AfterStageAFunctions(&PerturbedForm<P>::AfterStageA...),
            {&PerturbZeros<P>...}};
}

} // namespace

template <class P, std::size_t... I>
int PerturbedForm<P, std::index_sequence<I...>>::AfterStageA(
    const void*, typename Repeated<I, Point>::Type... p, typename Repeated<I, Index>::Type... index,
    double det)
{
    const Point points[] = {p...};
    const Index indices[] = {index...};
    return PerturbedSign<P>(points, indices, det);
}

const PerturbedStages kPerturbedStages = MakePerturbedStages(Predicates{});

} // namespace qorcld
