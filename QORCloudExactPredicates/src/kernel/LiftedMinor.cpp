// Minors of the lifted matrix from the raw coordinates, in integers sized by
// the call's exponent span.
#include "kernel/LiftedMinor.h"

#include "kernel/WideDeterminant.h"

namespace qorcld {

namespace {

constexpr int ColumnBits(int column, int dimension)
{
    return column == static_cast<int>(LiftedColumn::Lift)
        ? SumOfSquaresBits(kCoordinateBits, dimension)
        : column == static_cast<int>(LiftedColumn::One) ? 1
                                                        : kCoordinateBits;
}

// Per row at most three coordinates, one lift and one constant (the columns
// are distinct); then the minors, at most as many limbs as for the worst set
// of distinct columns. Dimension 3 bounds dimension 2 (a narrower lift, a
// subset of the columns).
constexpr int ArenaLimbs()
{
    const int rows = kMaxWideOrder
        * (3 * LimbsFor(kCoordinateBits) + LimbsFor(SumOfSquaresBits(kCoordinateBits, 3)) + 1);
    int minors = 0;
    for (unsigned set = 1; set < (1u << kMaxWideOrder); ++set) {
        int bits[kMaxWideOrder] = {};
        int order = 0;
        for (int column = 0; column < kMaxWideOrder; ++column)
            if (set >> column & 1) bits[order++] = ColumnBits(column, 3);
        const int limbs = WideDeterminantLimbs(order, bits);
        minors = limbs > minors ? limbs : minors;
    }
    return rows + minors;
}

constexpr int kLiftedMinorArenaLimbs = ArenaLimbs();
constexpr int kLiftedMinorArenaBytes = kLiftedMinorArenaLimbs * static_cast<int>(sizeof(Limb));
static_assert(kLiftedMinorArenaBytes == 19840, "the stack stated in LiftedMinor.h");

} // namespace

int LiftedMinorSign(int k, const double* const* rows, const LiftedColumn* columns, int dimension)
{
    assert(k >= 1 && k <= kMaxWideOrder && (dimension == 2 || dimension == 3));
    unsigned seen = 0;
    for (int c = 0; c < k; ++c) {
        const unsigned column = 1u << static_cast<int>(columns[c]);
        if ((seen & column) != 0) return 0;
        seen |= column;
    }
    DecodedDouble decoded[kMaxWideOrder][3] = {};
    CoordinateSpan span;
    for (int r = 0; r < k; ++r)
        for (int i = 0; i < dimension; ++i) {
            decoded[r][i] = Decode(rows[r][i]);
            span.Add(decoded[r][i]);
        }
    if (!span.Finite()) return 0;

    Limb storage[kLiftedMinorArenaLimbs];
    LimbArena arena(storage, kLiftedMinorArenaLimbs);
    WideMatrix matrix;
    matrix.order = k;
    for (int r = 0; r < k; ++r) {
        WideInteger coordinate[3];
        for (int i = 0; i < 3; ++i) {
            coordinate[i] = arena.Zero(i < dimension ? LimbsFor(span.Bits()) : 1);
            AddInUnits(coordinate[i], decoded[r][i], span.Unit(), false);
            Trim(coordinate[i]);
        }
        for (int c = 0; c < k; ++c) {
            WideInteger& entry = matrix.entry[r][c];
            switch (columns[c]) {
            case LiftedColumn::Lift:
                entry = arena.Zero(LimbsFor(SumOfSquaresBits(span.Bits(), dimension)));
                for (int i = 0; i < dimension; ++i)
                    MultiplyAdd(entry, coordinate[i], coordinate[i], false);
                Trim(entry);
                break;
            case LiftedColumn::One:
                entry = arena.Zero(1);
                entry.limb[0] = 1;
                break;
            default:
                entry = coordinate[static_cast<int>(columns[c])];
                break;
            }
        }
    }
    return WideDeterminantSign(matrix, arena);
}

} // namespace qorcld
