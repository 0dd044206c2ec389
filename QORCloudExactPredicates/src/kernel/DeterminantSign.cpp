// The predicates' determinants as full minors of the lifted matrix: exact for
// every finite double, and slow. The sign cascade replaces these bodies.
#include "kernel/DeterminantSign.h"

#include "kernel/LiftedMinor.h"

namespace qorcld {

namespace {

using C = LiftedColumn;

constexpr LiftedColumn kOrient2DColumns[] = {C::X, C::Y, C::One};
constexpr LiftedColumn kOrient3DColumns[] = {C::X, C::Y, C::Z, C::One};
constexpr LiftedColumn kInCircleColumns[] = {C::X, C::Y, C::Lift, C::One};
constexpr LiftedColumn kInSphereColumns[] = {C::X, C::Y, C::Z, C::Lift, C::One};

// The fixed points, then each point of the batch as the last row.
template <int Order>
void BatchSigns(const double* const (&fixed)[Order - 1], const LiftedColumn (&columns)[Order],
                int dimension, const double* points, std::size_t count, std::size_t stride,
                signed char* signs)
{
    const double* rows[Order];
    for (int r = 0; r + 1 < Order; ++r) rows[r] = fixed[r];
    for (std::size_t i = 0; i < count; ++i) {
        rows[Order - 1] = points + i * stride;
        signs[i] = static_cast<signed char>(LiftedMinorSign(Order, rows, columns, dimension));
    }
}

} // namespace

int Orient2DDeterminantSign(const double* a, const double* b, const double* c)
{
    const double* rows[] = {a, b, c};
    return LiftedMinorSign(3, rows, kOrient2DColumns, 2);
}

int Orient3DDeterminantSign(const double* a, const double* b, const double* c, const double* d)
{
    const double* rows[] = {a, b, c, d};
    return LiftedMinorSign(4, rows, kOrient3DColumns, 3);
}

int InCircleDeterminantSign(const double* a, const double* b, const double* c, const double* d)
{
    const double* rows[] = {a, b, c, d};
    return LiftedMinorSign(4, rows, kInCircleColumns, 2);
}

int InSphereDeterminantSign(const double* a, const double* b, const double* c, const double* d,
                            const double* e)
{
    const double* rows[] = {a, b, c, d, e};
    return LiftedMinorSign(5, rows, kInSphereColumns, 3);
}

void Orient2DDeterminantSigns(const double* a, const double* b, const double* points,
                              std::size_t count, std::size_t stride, signed char* signs)
{
    BatchSigns<3>({a, b}, kOrient2DColumns, 2, points, count, stride, signs);
}

void Orient3DDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    BatchSigns<4>({a, b, c}, kOrient3DColumns, 3, points, count, stride, signs);
}

void InCircleDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    BatchSigns<4>({a, b, c}, kInCircleColumns, 2, points, count, stride, signs);
}

void InSphereDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* d, const double* points, std::size_t count,
                              std::size_t stride, signed char* signs)
{
    BatchSigns<5>({a, b, c, d}, kInSphereColumns, 3, points, count, stride, signs);
}

} // namespace qorcld
