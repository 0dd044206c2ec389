// The batch forms of the predicates' exact signs for the perturbed forms:
// the exact stage's integer evaluation point by point for now, which the
// sign cascade's batch forms replace.
#include "kernel/DeterminantSign.h"

#include "kernel/ArithmeticModel.h"

namespace qorcld {

namespace {

// signs[i] = sign(point i), the points `stride` doubles apart.
template <typename Sign>
void BatchSigns(const double* points, std::size_t count, std::size_t stride, signed char* signs,
                Sign sign)
{
    for (std::size_t i = 0; i < count; ++i)
        signs[i] = static_cast<signed char>(sign(points + i * stride));
}

} // namespace

void Orient2DDeterminantSigns(const double* a, const double* b, const double* points,
                              std::size_t count, std::size_t stride, signed char* signs)
{
    BatchSigns(points, count, stride, signs,
               [=](const double* p) { return Orient2DExactSign(a, b, p); });
}

void Orient3DDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    BatchSigns(points, count, stride, signs,
               [=](const double* p) { return Orient3DExactSign(a, b, c, p); });
}

void InCircleDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    BatchSigns(points, count, stride, signs,
               [=](const double* p) { return InCircleExactSign(a, b, c, p); });
}

void InSphereDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* d, const double* points, std::size_t count,
                              std::size_t stride, signed char* signs)
{
    BatchSigns(points, count, stride, signs,
               [=](const double* p) { return InSphereExactSign(a, b, c, d, p); });
}

} // namespace qorcld
