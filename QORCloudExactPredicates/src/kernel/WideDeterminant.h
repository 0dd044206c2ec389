// Determinants of square integer matrices whose entries are sized at run
// time, orders 1 to 5: the lifted minors, and the exact signs wherever a
// fixed width cannot hold the call's integers.
#ifndef QORCLD_WIDE_DETERMINANT_H
#define QORCLD_WIDE_DETERMINANT_H

#include "kernel/LimbInteger.h"
#include "kernel/MinorExpansion.h"

namespace qorcld {

constexpr int kMaxWideOrder = 5;

struct WideMatrix {
    int order = 0;
    WideInteger entry[kMaxWideOrder][kMaxWideOrder]; // [row][column]
};

// columns[0 .. order) = the column indices in ascending order of bits (ties
// in index order); returns whether that permutation is odd.
constexpr bool SortColumnsByBits(int order, const int* bits, int* columns)
{
    bool odd = false;
    for (int c = 0; c < order; ++c) columns[c] = c;
    for (int c = 1; c < order; ++c)
        for (int k = c; k > 0 && bits[columns[k - 1]] > bits[columns[k]]; --k) {
            const int swapped = columns[k];
            columns[k] = columns[k - 1];
            columns[k - 1] = swapped;
            odd = !odd;
        }
    return odd;
}

constexpr int Binomial(int n, int k)
{
    int value = 1;
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

// The limbs WideDeterminantSign takes from its arena when the entries of
// column c have at most columnBits[c] bits. The minors on the first j sorted
// columns take C(order, j) integers of LimbsFor(their bits) limbs, j >= 2;
// each j-th smallest column's bits are at most the j-th smallest bound, and
// NextMinorBits grows with its arguments, so no call takes more.
constexpr int WideDeterminantLimbs(int order, const int* columnBits)
{
    int columns[kMaxWideOrder] = {};
    SortColumnsByBits(order, columnBits, columns);
    int limbs = 0, minorBits = columnBits[columns[0]];
    for (int j = 2; j <= order; ++j) {
        minorBits = NextMinorBits(minorBits, columnBits[columns[j - 1]], j);
        limbs += Binomial(order, j) * LimbsFor(minorBits);
    }
    return limbs;
}

// The sign of det matrix (entries of any count, 1 <= order <= 5), by
// expansion in minors over the columns in ascending order of their largest
// entry's bits: the narrow columns first keep the many small minors narrow.
int WideDeterminantSign(const WideMatrix& matrix, LimbArena& arena);

} // namespace qorcld

#endif
