// The sign of a K x K integer determinant, K <= 5, by expansion in minors,
// written once for the fixed-width and the run-time-width integers.
#ifndef QORCLD_MINOR_EXPANSION_H
#define QORCLD_MINOR_EXPANSION_H

#include <type_traits>

#include "kernel/LimbInteger.h"

namespace qorcld {

// The bits of the minors on the first j columns, from those on the first
// j - 1 (previousBits) and column j's entries (columnBits): each is a sum of
// j products of an entry and such a minor.
constexpr int NextMinorBits(int previousBits, int columnBits, int j)
{
    return previousBits + columnBits + CeilLog2(j);
}

constexpr int PopCount(unsigned mask) { return mask != 0 ? int(mask & 1) + PopCount(mask >> 1) : 0; }

template <int K, int Column, class Matrix, class Minor>
int ExpandAlongColumn(Matrix& matrix, const Minor (&previous)[1 << K])
{
    using Next = decltype(matrix.template NewMinor<Column + 1>());
    Next minors[1 << K];
    for (unsigned rows = 1; rows < (1u << K); ++rows) {
        if (PopCount(rows) != Column + 1) continue;
        Next& minor = minors[rows];
        minor = matrix.template NewMinor<Column + 1>();
        // On rows r_0 < ... < r_Column and columns 0 to Column, along the last
        // column: the sum over t of (-1)^(t + Column) entry(r_t, Column)
        // times the minor on the other rows.
        bool subtract = Column % 2 != 0;
        for (int row = 0; row < K; ++row) {
            if ((rows >> row & 1) == 0) continue;
            MultiplyAdd(minor, matrix.template Entry<Column>(row), previous[rows & ~(1u << row)],
                        subtract);
            subtract = !subtract;
        }
    }
    if constexpr (Column + 1 == K)
        return Sign(minors[(1u << K) - 1]);
    else
        return ExpandAlongColumn<K, Column + 1>(matrix, minors);
}

// The sign of det M for M[r][c] = matrix.Entry<c>(r), r, c < K. Matrix gives
//   template <int Column> Entry(int row): an integer of any width;
//   template <int Columns> NewMinor(): a zero wide enough for every minor on
//   the first Columns columns (2 <= Columns <= K), as NextMinorBits bounds it.
// The minors of the first j columns on every j-subset of the rows (a bit mask
// of rows) come from those of the first j - 1 columns: 2^K - 1 minors and
// sum_j j C(K, j) products, 28 for K = 4 where expansion by cofactors takes 40.
template <int K, class Matrix>
int DeterminantSign(Matrix& matrix)
{
    static_assert(K >= 1 && K <= 5, "orders 1 to 5");
    using Entry = std::remove_cv_t<std::remove_reference_t<decltype(matrix.template Entry<0>(0))>>;
    Entry first[1 << K];
    for (int row = 0; row < K; ++row) first[1u << row] = matrix.template Entry<0>(row);
    if constexpr (K == 1)
        return Sign(first[1]);
    else
        return ExpandAlongColumn<K, 1>(matrix, first);
}

} // namespace qorcld

#endif
