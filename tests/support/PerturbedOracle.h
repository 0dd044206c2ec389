// The perturbed determinants by brute force, independent of the library: the
// full Leibniz expansion of det(M + D) in GMP integers, each entry outside
// the last column carrying its own infinitesimal eps^(2^rank), collected into
// a polynomial in eps, whose lowest nonzero coefficient gives the sign.
#ifndef QORCLD_TEST_PERTURBED_ORACLE_H
#define QORCLD_TEST_PERTURBED_ORACLE_H

#include <gmpxx.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

#include "ExactOracle.h"

namespace perturbed_oracle {

// The lowest term of the perturbed determinant: its sign and its exponent of
// eps (the ranks of its perturbed entries as bits; 0 for det M itself).
struct Term {
    int sign;
    std::uint32_t exponent;
};

// Rows (x, y[, z][, x^2 + y^2[ + z^2]], 1) of the points (the lift when
// `lifted`), in argument order. The ranks order the entries of the points'
// indices: every lift entry before every coordinate, lifts by index,
// coordinates by index and then x, y, z. Precondition: distinct indices,
// finite coordinates. The coordinates are scaled to integers by one power of
// two, which multiplies each column by a positive factor: every coefficient
// of the polynomial keeps its sign.
inline Term LowestTerm(const std::vector<const double*>& points,
                       const std::vector<std::size_t>& indices, int dimension, bool lifted)
{
    const oracle::ScaledPoints scaled(points, dimension);
    const std::size_t n = points.size();
    const std::size_t columns = static_cast<std::size_t>(dimension) + (lifted ? 2 : 1);
    oracle::Matrix m(n, std::vector<mpz_class>(columns));
    for (std::size_t r = 0; r < n; ++r) {
        mpz_class lift = 0;
        for (int c = 0; c < dimension; ++c) {
            m[r][c] = scaled.Points()[r][c];
            lift += m[r][c] * m[r][c];
        }
        if (lifted) m[r][dimension] = lift;
        m[r][columns - 1] = 1;
    }

    // rank[r][c] from sorting the entries' keys (kind, index, coordinate).
    std::vector<std::tuple<int, std::size_t, std::size_t, std::size_t>> keys; // + (row, column)
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            const bool isLift = lifted && c == static_cast<std::size_t>(dimension);
            keys.emplace_back(isLift ? 0 : 1, indices[r], isLift ? 0 : c, r * columns + c);
        }
    std::sort(keys.begin(), keys.end());
    std::vector<int> rank(n * columns, -1);
    for (std::size_t k = 0; k < keys.size(); ++k) rank[std::get<3>(keys[k])] = static_cast<int>(k);

    // Every permutation s contributes sgn(s) prod_r (m[r][s(r)] + delta);
    // each row's delta may be taken or not.
    std::map<std::uint32_t, mpz_class> polynomial;
    std::vector<std::size_t> s(n);
    std::iota(s.begin(), s.end(), 0);
    do {
        int inversions = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) inversions += s[i] > s[j];
        for (std::uint32_t taken = 0; taken < (1u << n); ++taken) {
            std::uint32_t exponent = 0;
            mpz_class product = inversions % 2 != 0 ? -1 : 1;
            bool possible = true;
            for (std::size_t r = 0; r < n && possible; ++r) {
                if ((taken >> r & 1) == 0) {
                    product *= m[r][s[r]];
                } else if (s[r] + 1 == columns) {
                    possible = false; // the 1 column is not perturbed
                } else {
                    exponent |= 1u << rank[r * columns + s[r]];
                }
            }
            if (possible) polynomial[exponent] += product;
        }
    } while (std::next_permutation(s.begin(), s.end()));

    for (const auto& term : polynomial)
        if (sgn(term.second) != 0) return {oracle::Sign(term.second), term.first};
    return {0, 0}; // never for distinct indices
}

} // namespace perturbed_oracle

#endif
