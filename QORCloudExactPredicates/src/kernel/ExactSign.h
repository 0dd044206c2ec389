// The exact stage of the sign predicates: the sign of each predicate's
// determinant for every finite input, in integer arithmetic alone (no
// floating-point operation, so no rounding direction matters; no heap).
//
// Every finite double is an integer times a power of two. Let q = 2^unit,
// unit the exponent of the lowest set bit among the call's coordinates, and
// span the fewest bits that hold every coordinate's magnitude in units of q
// (CoordinateSpan, from the coordinates' bits): each coordinate c is then
// the integer C = c / q, |C| < 2^span, read exactly. The determinant of the
// differences C_p - C_r to the last point r (with their squared lengths when
// lifted) is the predicate's determinant divided by q to its degree, so of
// the same sign. It is evaluated by expansion in minors (MinorExpansion.h)
// in two's complement integers of 64-bit limbs, in one of three widths:
//   span <= 61:  each difference in one limb (|D| < 2^62), the minors in 2
//                (Orient2D), 3 (Orient3D), 4 (InCircle) or 5 (InSphere) limbs:
//                integer and dyadic grids, points of similar magnitudes with
//                full significands;
//   span <= 125: each difference in two limbs (|D| < 2^126), the minors in
//                4, 6, 8 or 10 limbs: moves far below the coordinates'
//                magnitudes, such as 2^-100 beside 2^13;
//   wider:       integers sized by the span, on a stack buffer of at most
//                12,936 bytes (InSphere, spans up to 2098 bits): points of
//                very different magnitudes, subnormals beside large values.
// No width minds differences that overflow in double: a configuration
// scaled next to DBL_MAX keeps its span.
// Stack: about 21 KB in all at the widest spans (InSphere; GCC and Clang,
// -O2 and -O3), a few KB in the fixed widths.
// Every width is proved from |D| by the bit bounds beside it, below.
//
// Precondition: finite coordinates. A non-finite one gives 0, reading
// nothing beyond the points.
#ifndef QORCLD_EXACT_SIGN_H
#define QORCLD_EXACT_SIGN_H

#include "kernel/MinorExpansion.h"
#include "kernel/PredicateStages.h"
#include "kernel/WideDeterminant.h"

namespace qorcld {
namespace exact_stage {

// A predicate's integer matrix: the rows are the differences of its first
// kRows points to the last, each followed by its squared length when Lifted.
template <int Dimension, bool Lifted>
struct ExactShape {
    static constexpr int kRows = Dimension + (Lifted ? 1 : 0);
    static constexpr int kPoints = kRows + 1;
};

// A call's coordinates decoded, and their span.
template <int Dimension, bool Lifted>
struct DecodedPoints {
    explicit DecodedPoints(const double* const* points)
    {
        for (int p = 0; p < ExactShape<Dimension, Lifted>::kPoints; ++p)
            for (int axis = 0; axis < Dimension; ++axis) {
                coordinate[p][axis] = Decode(points[p][axis]);
                span.Add(coordinate[p][axis]);
            }
    }

    DecodedDouble coordinate[ExactShape<Dimension, Lifted>::kPoints][Dimension];
    CoordinateSpan span;
};

// ---------------------------------------------------------------------------
// Fixed widths: Limbs limbs a difference, for spans of at most 64 Limbs - 3
// bits. Then every coordinate is below 2^(64 Limbs - 3) in units of 2^unit
// and every difference D, of two of them, below 2^(64 Limbs - 2): 62 or 126
// bits.

template <int Limbs>
constexpr int FixedCoordinateBits()
{
    return 64 * Limbs - 3;
}

// The differences in Limbs limbs each, their lifts D_x^2 + D_y^2 [+ D_z^2],
// and the minors' widths by NextMinorBits, from |D| < 2^b (b = 62 or 126):
//   Orient2D  b, 2b + 1                                          2 or 4 limbs
//   Orient3D  b, 2b + 1, 3b + 3                                  3 or 6
//   InCircle  b, 2b + 1, then the lift of 2b + 1 bits: 4b + 4     4 or 8
//   InSphere  b, 2b + 1, 3b + 3, then the lift of 2b + 2: 5b + 7  5 or 10
template <int Dimension, bool Lifted, int Limbs>
class FixedDifferences
{
public:
    static constexpr int kRows = ExactShape<Dimension, Lifted>::kRows;
    static constexpr int kDifferenceBits = FixedCoordinateBits<Limbs>() + 1;
    static constexpr int kLiftBits = SumOfSquaresBits(kDifferenceBits, Dimension);

    template <int Column>
    static constexpr int ColumnBits()
    {
        return Column < Dimension ? kDifferenceBits : kLiftBits;
    }

    template <int Columns>
    static constexpr int MinorBits()
    {
        if constexpr (Columns == 1)
            return ColumnBits<0>();
        else
            return NextMinorBits(MinorBits<Columns - 1>(), ColumnBits<Columns - 1>(), Columns);
    }

    template <int Column>
    const auto& Entry(int row) const
    {
        if constexpr (Column < Dimension)
            return difference[row][Column];
        else
            return lift[row];
    }

    template <int Columns>
    LimbInteger<LimbsFor(MinorBits<Columns>())> NewMinor() const
    {
        return {};
    }

    LimbInteger<Limbs> difference[kRows][Dimension];
    LimbInteger<LimbsFor(kLiftBits)> lift[Lifted ? kRows : 1];
};

static_assert(LimbsFor(FixedDifferences<2, false, 1>::MinorBits<2>()) == 2, "Orient2D");
static_assert(LimbsFor(FixedDifferences<3, false, 1>::MinorBits<3>()) == 3, "Orient3D");
static_assert(LimbsFor(FixedDifferences<2, true, 1>::MinorBits<3>()) == 4, "InCircle");
static_assert(LimbsFor(FixedDifferences<3, true, 1>::MinorBits<4>()) == 5, "InSphere");
static_assert(LimbsFor(FixedDifferences<3, true, 2>::MinorBits<4>()) == 10, "InSphere");

// Precondition: every coordinate finite, their span at most
// FixedCoordinateBits<Limbs>() bits.
template <int Dimension, bool Lifted, int Limbs>
int FixedWidthSign(const DecodedPoints<Dimension, Lifted>& points)
{
    using Matrix = FixedDifferences<Dimension, Lifted, Limbs>;
    constexpr int K = Matrix::kRows;
    const int unit = points.span.Unit();
    Matrix matrix;
    for (int axis = 0; axis < Dimension; ++axis) {
        const DoubleLimb last = InUnitsModulo128(points.coordinate[K][axis], unit);
        for (int r = 0; r < K; ++r) {
            // Below 2^(64 Limbs - 2) in magnitude: its low Limbs limbs.
            const DoubleLimb d = InUnitsModulo128(points.coordinate[r][axis], unit) - last;
            matrix.difference[r][axis].limb[0] = Limb(d);
            if constexpr (Limbs == 2) matrix.difference[r][axis].limb[1] = Limb(d >> 64);
        }
    }
    if constexpr (Lifted)
        for (int r = 0; r < K; ++r) {
            matrix.lift[r] = {};
            for (int axis = 0; axis < Dimension; ++axis)
                MultiplyAdd(matrix.lift[r], matrix.difference[r][axis], matrix.difference[r][axis],
                            false);
        }
    return DeterminantSign<K>(matrix);
}

// ---------------------------------------------------------------------------
// Variable width: the same steps in integers sized by the call's span.

// The stack buffer: the differences, the lifts, then the minors, each at
// its worst: in units of 2^unit every coordinate has at most
// kCoordinateBits bits, a difference one more and a lift twice that and
// CeilLog2(Dimension) more. InSphere: 12 differences of 33 limbs, 4 lifts of
// 66 and minors of 6 x 66 + 4 x 99 + 165 limbs, 1617 limbs or 12,936 bytes.
template <int Dimension, bool Lifted>
constexpr int WideArenaLimbs()
{
    constexpr int K = ExactShape<Dimension, Lifted>::kRows;
    constexpr int kDifferenceBits = kCoordinateBits + 1;
    int columnBits[K] = {};
    for (int axis = 0; axis < Dimension; ++axis) columnBits[axis] = kDifferenceBits;
    if (Lifted) columnBits[Dimension] = SumOfSquaresBits(kDifferenceBits, Dimension);
    return K * Dimension * LimbsFor(kDifferenceBits)
        + (Lifted ? K * LimbsFor(SumOfSquaresBits(kDifferenceBits, Dimension)) : 0)
        + WideDeterminantLimbs(K, columnBits);
}

static_assert(WideArenaLimbs<3, true>() == 1617, "the stack stated above");

// Precondition: every coordinate finite.
template <int Dimension, bool Lifted>
int WideSign(const DecodedPoints<Dimension, Lifted>& points)
{
    const CoordinateSpan& span = points.span;
    constexpr int K = ExactShape<Dimension, Lifted>::kRows;
    constexpr int kArenaLimbs = WideArenaLimbs<Dimension, Lifted>();
    Limb storage[kArenaLimbs];
    LimbArena arena(storage, kArenaLimbs);
    const int differenceBits = span.Bits() + 1;
    WideMatrix matrix;
    matrix.order = K;
    for (int r = 0; r < K; ++r) {
        for (int axis = 0; axis < Dimension; ++axis) {
            WideInteger& d = matrix.entry[r][axis];
            d = arena.Zero(LimbsFor(differenceBits));
            AddInUnits(d, points.coordinate[r][axis], span.Unit(), false);
            AddInUnits(d, points.coordinate[K][axis], span.Unit(), true);
            Trim(d);
        }
        if constexpr (Lifted) {
            WideInteger& lift = matrix.entry[r][Dimension];
            lift = arena.Zero(LimbsFor(SumOfSquaresBits(differenceBits, Dimension)));
            for (int axis = 0; axis < Dimension; ++axis)
                MultiplyAdd(lift, matrix.entry[r][axis], matrix.entry[r][axis], false);
            Trim(lift);
        }
    }
    return WideDeterminantSign(matrix, arena);
}

template <int Dimension, bool Lifted>
int ExactSign(const double* const* coordinates)
{
    const DecodedPoints<Dimension, Lifted> points(coordinates);
    const CoordinateSpan& span = points.span;
    if (!span.Finite()) return 0;
    if (span.Bits() <= FixedCoordinateBits<1>())
        return FixedWidthSign<Dimension, Lifted, 1>(points);
    if (span.Bits() <= FixedCoordinateBits<2>())
        return FixedWidthSign<Dimension, Lifted, 2>(points);
    return WideSign<Dimension, Lifted>(points);
}

} // namespace exact_stage

// The sign (-1, 0 or +1) of P's determinant on points[0 .. P::kPoints), for
// every finite coordinate (a non-finite one gives 0).
template <class P>
int ExactSign(const double* const* points)
{
    return exact_stage::ExactSign<P::kDimension, kLifted<P>>(points);
}

// The same sign from the variable width alone, whatever the span.
template <class P>
int VariableWidthExactSign(const double* const* points)
{
    const exact_stage::DecodedPoints<P::kDimension, kLifted<P>> decoded(points);
    return decoded.span.Finite() ? exact_stage::WideSign<P::kDimension, kLifted<P>>(decoded) : 0;
}

} // namespace qorcld

#endif
