// Exact determinants with GMP rationals, as the predicates define them: rows
// of coordinate differences to the last point, lifted by their squared length
// for the in-circle and in-sphere tests.
#include "ExactDeterminant.h"

#include <vector>

namespace qorcld_tool {
namespace {

using Matrix = std::vector<std::vector<mpq_class>>;

// Laplace expansion along the first row; the matrices have at most 4 rows.
mpq_class Determinant(const Matrix& m)
{
    const std::size_t n = m.size();
    if (n == 1) return m[0][0];
    mpq_class sum = 0;
    for (std::size_t column = 0; column < n; ++column) {
        Matrix minor;
        for (std::size_t row = 1; row < n; ++row) {
            std::vector<mpq_class> entries;
            for (std::size_t k = 0; k < n; ++k)
                if (k != column) entries.push_back(m[row][k]);
            minor.push_back(entries);
        }
        const mpq_class term = m[0][column] * Determinant(minor);
        if (column % 2 == 0)
            sum += term;
        else
            sum -= term;
    }
    return sum;
}

} // namespace

mpq_class ExactDeterminant(Predicate predicate, const double* const* points)
{
    const PredicateInfo& info = Info(predicate);
    const bool lifted = predicate == Predicate::InCircle || predicate == Predicate::InSphere;
    const double* last = points[info.pointCount - 1];
    Matrix rows;
    for (int i = 0; i + 1 < info.pointCount; ++i) {
        std::vector<mpq_class> row;
        mpq_class lift = 0;
        for (int k = 0; k < info.dimension; ++k) {
            // Each coordinate converted exactly, then subtracted: the rounded
            // difference may overflow, and GMP takes no infinity.
            const mpq_class difference = mpq_class(points[i][k]) - mpq_class(last[k]);
            row.push_back(difference);
            lift += difference * difference;
        }
        if (lifted) row.push_back(lift);
        rows.push_back(row);
    }
    return Determinant(rows);
}

std::string FormatExact(mpq_class value)
{
    value.canonicalize();
    const mpz_class& denominator = value.get_den();
    // A canonical denominator is a power of two exactly when it has one bit
    // set, and then the numerator is odd.
    if (denominator == 1 || mpz_popcount(denominator.get_mpz_t()) != 1) return value.get_str();
    const mp_bitcnt_t twos = mpz_scan1(denominator.get_mpz_t(), 0);
    return value.get_num().get_str() + " * 2^-" + std::to_string(twos);
}

} // namespace qorcld_tool
