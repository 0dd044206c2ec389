// Exact signs of the predicates' determinants, independent of the library:
// every finite double is an integer times a power of two, so scaling all
// coordinates of one call by a common power of two makes them integers (which
// multiplies each determinant by a positive factor and keeps its sign), and
// the determinants are then evaluated by cofactor expansion in GMP integers.
#ifndef QORCLD_TEST_EXACT_ORACLE_H
#define QORCLD_TEST_EXACT_ORACLE_H

#include <gmpxx.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

namespace oracle {

using Matrix = std::vector<std::vector<mpz_class>>;

// Determinant by expansion along the first row; n <= 5 here.
inline mpz_class Determinant(const Matrix& m)
{
    const std::size_t n = m.size();
    if (n == 1) return m[0][0];
    mpz_class sum = 0;
    for (std::size_t column = 0; column < n; ++column) {
        Matrix minor;
        for (std::size_t row = 1; row < n; ++row) {
            std::vector<mpz_class> line;
            for (std::size_t c = 0; c < n; ++c)
                if (c != column) line.push_back(m[row][c]);
            minor.push_back(line);
        }
        const mpz_class term = m[0][column] * Determinant(minor);
        if (column % 2 == 0)
            sum += term;
        else
            sum -= term;
    }
    return sum;
}

// A 4x4 determinant by Laplace expansion along its first two rows: the six
// 2x2 minors of rows 0-1 times the complementary minors of rows 2-3: 30
// products, where the recursion above takes 40 and builds a matrix per minor.
inline mpz_class Determinant4(const Matrix& m)
{
    const auto minor = [&](std::size_t r, std::size_t i, std::size_t j) {
        return mpz_class(m[r][i] * m[r + 1][j] - m[r][j] * m[r + 1][i]);
    };
    return minor(0, 0, 1) * minor(2, 2, 3) - minor(0, 0, 2) * minor(2, 1, 3)
        + minor(0, 0, 3) * minor(2, 1, 2) + minor(0, 1, 2) * minor(2, 0, 3)
        - minor(0, 1, 3) * minor(2, 0, 2) + minor(0, 2, 3) * minor(2, 0, 1);
}

inline int Sign(const mpz_class& x)
{
    return sgn(x) > 0 ? 1 : (sgn(x) < 0 ? -1 : 0);
}

// The coordinates of one call, as exact integers after a common scaling.
// Precondition: every coordinate is finite.
class ScaledPoints
{
public:
    ScaledPoints(const std::vector<const double*>& points, int dimension)
        : ScaledPoints(points.data(), points.size(), dimension)
    {
    }

    ScaledPoints(const double* const* points, std::size_t count, int dimension)
    {
        for (std::size_t n = 0; n < count; ++n)
            for (int i = 0; i < dimension; ++i)
                if (points[n][i] != 0.0) {
                    int exponent;
                    std::frexp(points[n][i], &exponent);
                    _Lowest = std::min(_Lowest, exponent - 53);
                }
        for (std::size_t n = 0; n < count; ++n) {
            std::vector<mpz_class> point;
            for (int i = 0; i < dimension; ++i) point.push_back(Integer(points[n][i], _Lowest));
            _Points.push_back(point);
        }
    }

    // Each coordinate is its integer times 2^Exponent() (INT_MAX when every
    // coordinate is zero).
    int Exponent() const { return _Lowest; }

    // Row i: coordinates of point i minus those of the last point, then the
    // squared length of that difference when lifted.
    Matrix DifferenceRows(bool lifted) const
    {
        const std::vector<mpz_class>& last = _Points.back();
        Matrix rows;
        for (std::size_t p = 0; p + 1 < _Points.size(); ++p) {
            std::vector<mpz_class> row;
            mpz_class lift = 0;
            for (std::size_t i = 0; i < last.size(); ++i) {
                row.push_back(_Points[p][i] - last[i]);
                lift += row.back() * row.back();
            }
            if (lifted) row.push_back(lift);
            rows.push_back(row);
        }
        return rows;
    }

    // The points' coordinates, each times the common power of two.
    const std::vector<std::vector<mpz_class>>& Points() const { return _Points; }

private:
    // x * 2^-lowest, an integer since lowest is at most x's lowest set bit.
    static mpz_class Integer(double x, int lowest)
    {
        if (x == 0.0) return 0;
        int exponent;
        const double fraction = std::frexp(x, &exponent);
        mpz_class value(std::ldexp(fraction, 53)); // an integer below 2^53, exact
        mpz_mul_2exp(value.get_mpz_t(), value.get_mpz_t(), exponent - 53 - lowest);
        return value;
    }

    std::vector<std::vector<mpz_class>> _Points;
    int _Lowest = INT_MAX;
};

// The sign of the k x k minor of the lifted matrix whose rows are the points
// (x, y[, z], x^2 + y^2[ + z^2], 1), in the columns given: 0, 1, 2 for the
// coordinates (2 reads 0 in dimension 2), 3 for the lift, 4 for the 1.
// Scaling the coordinates by 2^s scales the coordinate columns by 2^s and the
// lift column by 2^(2s), which keeps the sign.
inline int LiftedMinorSign(const std::vector<const double*>& rows, const std::vector<int>& columns,
                           int dimension)
{
    const ScaledPoints scaled(rows, dimension);
    Matrix m;
    for (const std::vector<mpz_class>& p : scaled.Points()) {
        std::vector<mpz_class> line;
        for (int column : columns) {
            mpz_class entry = 0;
            if (column < 3 && column < dimension) entry = p[column];
            if (column == 3)
                for (const mpz_class& x : p) entry += x * x;
            if (column == 4) entry = 1;
            line.push_back(entry);
        }
        m.push_back(line);
    }
    return Sign(Determinant(m));
}

// (ax-cx)(by-cy) - (ay-cy)(bx-cx)
inline int Orient2DSign(const double* a, const double* b, const double* c)
{
    return Sign(Determinant(ScaledPoints({a, b, c}, 2).DifferenceRows(false)));
}

// det[a-d; b-d; c-d]
inline int Orient3DSign(const double* a, const double* b, const double* c, const double* d)
{
    return Sign(Determinant(ScaledPoints({a, b, c, d}, 3).DifferenceRows(false)));
}

// det[a-d, |a-d|^2; b-d, |b-d|^2; c-d, |c-d|^2]
inline int InCircleSign(const double* a, const double* b, const double* c, const double* d)
{
    return Sign(Determinant(ScaledPoints({a, b, c, d}, 2).DifferenceRows(true)));
}

// det[a-e, |a-e|^2; b-e, |b-e|^2; c-e, |c-e|^2; d-e, |d-e|^2]
inline int InSphereSign(const double* a, const double* b, const double* c, const double* d,
                        const double* e)
{
    return Sign(Determinant4(ScaledPoints({a, b, c, d, e}, 3).DifferenceRows(true)));
}

} // namespace oracle

#endif
