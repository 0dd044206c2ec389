// The examples' referee: orientation, in-circle and in-sphere signs computed
// in GMP's rational arithmetic, independent of the library, to check each
// result; also the signs under the library's symbolic perturbation.
#ifndef QORCLD_EXAMPLES_EXACT_CHECK_H
#define QORCLD_EXAMPLES_EXACT_CHECK_H

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

struct Point {
    double x, y;
};

using Point3 = std::array<double, 3>;

// The sign of (ax - cx)(by - cy) - (ay - cy)(bx - cx), from the exact values
// of the coordinates.
inline int ExactOrient2D(const Point& a, const Point& b, const Point& c)
{
    const mpq_class acx = mpq_class(a.x) - c.x, acy = mpq_class(a.y) - c.y;
    const mpq_class bcx = mpq_class(b.x) - c.x, bcy = mpq_class(b.y) - c.y;
    return sgn(acx * bcy - acy * bcx);
}

// Positive when d lies inside the circle through counterclockwise a, b, c.
inline int ExactInCircle(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const mpq_class adx = mpq_class(a.x) - d.x, ady = mpq_class(a.y) - d.y;
    const mpq_class bdx = mpq_class(b.x) - d.x, bdy = mpq_class(b.y) - d.y;
    const mpq_class cdx = mpq_class(c.x) - d.x, cdy = mpq_class(c.y) - d.y;
    const mpq_class alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy,
                    clift = cdx * cdx + cdy * cdy;
    return sgn(alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy)
               + clift * (adx * bdy - bdx * ady));
}

using RationalMatrix = std::vector<std::vector<mpq_class>>;

// The minor of m on rows first .. n - 1 and the columns in the mask, by
// expansion along its first row; at most 5 x 5 here.
inline mpq_class Minor(const RationalMatrix& m, std::size_t first, unsigned columns)
{
    mpq_class sum = 0;
    bool negate = false;
    for (std::size_t c = 0; c < m.size(); ++c) {
        if ((columns >> c & 1) == 0) continue;
        if (first + 1 == m.size()) return m[first][c];
        if (sgn(m[first][c]) != 0) {
            const mpq_class term = m[first][c] * Minor(m, first + 1, columns & ~(1u << c));
            if (negate)
                sum -= term;
            else
                sum += term;
        }
        negate = !negate;
    }
    return sum;
}

inline mpq_class Determinant(const RationalMatrix& m)
{
    return Minor(m, 0, (1u << m.size()) - 1);
}

// det[a - d; b - d; c - d]: six times the signed volume of a, b, c, d.
inline mpq_class Orient3DDeterminant(const Point3& a, const Point3& b, const Point3& c,
                                     const Point3& d)
{
    RationalMatrix m;
    for (const Point3* p : {&a, &b, &c})
        m.push_back(
            {mpq_class((*p)[0]) - d[0], mpq_class((*p)[1]) - d[1], mpq_class((*p)[2]) - d[2]});
    return Determinant(m);
}

inline int ExactOrient3D(const Point3& a, const Point3& b, const Point3& c, const Point3& d)
{
    return sgn(Orient3DDeterminant(a, b, c, d));
}

// The sign of det M after the library's perturbation, from its definition: M
// has one row per point, the last column all 1; each entry outside it moves
// by eps^(2^rank), the lift column (lifted) ranking first by index, then the
// coordinates by index and by column. det(M + D) is the sum over sets K of
// entries in distinct rows of eps^(sum of 2^rank over K) det M_K, M_K being M
// with each row of K replaced by the unit row of its entry's column: the sign
// is that of the nonzero det M_K of least exponent. Precondition: distinct
// indices.
inline int PerturbedDeterminantSign(const RationalMatrix& m,
                                    const std::vector<std::size_t>& indices, bool lifted)
{
    const std::size_t n = m.size(), perturbed = n - 1, lift = lifted ? perturbed - 1 : n;
    std::vector<std::tuple<bool, std::size_t, std::size_t, std::size_t>> keys; // rank order
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < perturbed; ++c) keys.emplace_back(c != lift, indices[r], c, r);
    std::sort(keys.begin(), keys.end());
    for (std::uint32_t exponent = 0; exponent < (1u << keys.size()); ++exponent) {
        RationalMatrix replaced = m;
        std::vector<bool> rowTaken(n, false);
        bool distinctRows = true;
        for (std::size_t rank = 0; rank < keys.size(); ++rank) {
            if ((exponent >> rank & 1) == 0) continue;
            const std::size_t row = std::get<3>(keys[rank]), column = std::get<2>(keys[rank]);
            distinctRows = distinctRows && !rowTaken[row];
            rowTaken[row] = true;
            for (std::size_t c = 0; c < n; ++c) replaced[row][c] = c == column ? 1 : 0;
        }
        if (!distinctRows) continue;
        const int sign = sgn(Determinant(replaced));
        if (sign != 0) return sign;
    }
    return 0;
}

// The rows (x, y, 1) of the points.
inline int ExactOrient2DPerturbed(const std::vector<const Point*>& points,
                                  const std::vector<std::size_t>& indices)
{
    const int unperturbed = ExactOrient2D(*points[0], *points[1], *points[2]);
    if (unperturbed != 0) return unperturbed;
    RationalMatrix m;
    for (const Point* p : points) m.push_back({mpq_class(p->x), mpq_class(p->y), mpq_class(1)});
    return PerturbedDeterminantSign(m, indices, false);
}

// Positive when e lies inside the sphere through positively oriented a, b,
// c, d: det[p - e, |p - e|^2] over p = a, b, c, d.
inline int ExactInSphere(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
                         const Point3& e)
{
    RationalMatrix m;
    for (const Point3* p : {&a, &b, &c, &d}) {
        const mpq_class x = mpq_class((*p)[0]) - e[0], y = mpq_class((*p)[1]) - e[1],
                        z = mpq_class((*p)[2]) - e[2];
        m.push_back({x, y, z, x * x + y * y + z * z});
    }
    return sgn(Determinant(m));
}

// The rows (x, y, z, x^2 + y^2 + z^2, 1) of the points: the sign of the
// library's InSphere(a, b, c, d, e), perturbed.
inline int ExactInSpherePerturbed(const std::vector<const Point3*>& points,
                                  const std::vector<std::size_t>& indices)
{
    const int unperturbed =
        ExactInSphere(*points[0], *points[1], *points[2], *points[3], *points[4]);
    if (unperturbed != 0) return unperturbed;
    RationalMatrix m;
    for (const Point3* p : points) {
        const mpq_class x((*p)[0]), y((*p)[1]), z((*p)[2]);
        m.push_back({x, y, z, x * x + y * y + z * z, mpq_class(1)});
    }
    return PerturbedDeterminantSign(m, indices, true);
}

#endif
