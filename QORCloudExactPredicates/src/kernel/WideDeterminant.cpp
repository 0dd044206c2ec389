// The sign of a determinant of integers sized at run time, by expansion in
// minors over its columns sorted by width.
#include "kernel/WideDeterminant.h"

namespace qorcld {

void MultiplyAdd(WideInteger& r, const WideInteger& a, const WideInteger& b, bool subtract)
{
    MultiplyAdd(r.limb, r.count, a.limb, a.count, b.limb, b.count, subtract);
}

namespace {

// The matrix with its columns in sorted order, its minors from the arena.
class SortedColumns
{
public:
    SortedColumns(const WideMatrix& matrix, const int* columns, const int* minorBits,
                  LimbArena& arena)
        : _Matrix(matrix), _Columns(columns), _MinorBits(minorBits), _Arena(arena)
    {
    }

    template <int Column>
    const WideInteger& Entry(int row) const
    {
        return _Matrix.entry[row][_Columns[Column]];
    }

    template <int Columns>
    WideInteger NewMinor()
    {
        return _Arena.Zero(LimbsFor(_MinorBits[Columns]));
    }

private:
    const WideMatrix& _Matrix;
    const int* _Columns;
    const int* _MinorBits;
    LimbArena& _Arena;
};

} // namespace

int WideDeterminantSign(const WideMatrix& matrix, LimbArena& arena)
{
    const int order = matrix.order;
    assert(order >= 1 && order <= kMaxWideOrder);
    int bits[kMaxWideOrder] = {};
    for (int c = 0; c < order; ++c)
        for (int r = 0; r < order; ++r) {
            const int entryBits = MagnitudeBits(matrix.entry[r][c]);
            bits[c] = entryBits > bits[c] ? entryBits : bits[c];
        }
    // Permuting the columns multiplies the determinant by the permutation's sign.
    int columns[kMaxWideOrder] = {};
    const bool odd = SortColumnsByBits(order, bits, columns);
    int minorBits[kMaxWideOrder + 1] = {};
    minorBits[1] = bits[columns[0]];
    for (int j = 2; j <= order; ++j)
        minorBits[j] = NextMinorBits(minorBits[j - 1], bits[columns[j - 1]], j);
    SortedColumns sorted(matrix, columns, minorBits, arena);
    int sign = 0;
    switch (order) {
    case 1:
        sign = DeterminantSign<1>(sorted);
        break;
    case 2:
        sign = DeterminantSign<2>(sorted);
        break;
    case 3:
        sign = DeterminantSign<3>(sorted);
        break;
    case 4:
        sign = DeterminantSign<4>(sorted);
        break;
    default:
        sign = DeterminantSign<5>(sorted);
        break;
    }
    return odd ? -sign : sign;
}

} // namespace qorcld
