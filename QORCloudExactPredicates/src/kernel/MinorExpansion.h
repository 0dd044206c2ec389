// The sign of a K x K integer determinant, K <= 5, by expansion in minors,
// written once for the fixed-width and the run-time-width integers.
#ifndef QORCLD_MINOR_EXPANSION_H
#define QORCLD_MINOR_EXPANSION_H

#include <type_traits>
#include <utility>

#include "kernel/LimbInteger.h"

namespace qorcld {

// The bits of the minors on the first j columns, from those on the first
// j - 1 (previousBits) and column j's entries (columnBits): each is a sum of
// j products of an entry and such a minor. The arithmetic is modular, so
// only the finished minor must fit (its partial sums do too).
constexpr int NextMinorBits(int previousBits, int columnBits, int j)
{
    return previousBits + columnBits + CeilLog2(j);
}

template <class F, unsigned... I>
QORCLD_FORCE_INLINE void CallEach(F& f, std::integer_sequence<unsigned, I...>)
{
    (f(std::integral_constant<unsigned, I>{}), ...);
}

// f(i) for i = 0, 1, ..., N - 1. Unrolled, each i is a
// std::integral_constant: the fixed widths' expansion becomes straight-line
// code on constant masks and indices. Otherwise a loop, compact for the
// run-time widths.
template <unsigned N, bool Unrolled, class F>
QORCLD_FORCE_INLINE void ForEachIndex(F&& f)
{
    if constexpr (Unrolled)
        CallEach(f, std::make_integer_sequence<unsigned, N>{});
    else
        for (unsigned i = 0; i < N; ++i) f(i);
}

template <int K, int Column, class Matrix, class Minor>
int ExpandAlongColumn(Matrix& matrix, const Minor (&previous)[1 << K])
{
    using Next = decltype(matrix.template NewMinor<Column + 1>());
    constexpr bool kUnrolled = !std::is_same<Next, WideInteger>::value;
    Next minors[1 << K];
    ForEachIndex<1u << K, kUnrolled>([&](auto rows) {
        if (__builtin_popcount(rows) != Column + 1) return;
        Next& minor = minors[rows];
        minor = matrix.template NewMinor<Column + 1>();
        // On rows r_0 < ... < r_Column and columns 0 to Column, along the
        // last column: the sum over t of (-1)^(t + Column) entry(r_t, Column)
        // times the minor on the other rows.
        ForEachIndex<K, kUnrolled>([&](auto row) {
            if ((rows >> row & 1) == 0) return;
            const int t = __builtin_popcount(rows & ((1u << row) - 1));
            MultiplyAdd(minor, matrix.template Entry<Column>(row), previous[rows & ~(1u << row)],
                        (t + Column) % 2 != 0);
        });
    });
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
