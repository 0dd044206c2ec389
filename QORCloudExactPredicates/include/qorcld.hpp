/// \file
/// A header-only C++ layer over the C interface of qorcld.h: the predicates
/// and their batch, sign and perturbed forms, a rounding guard and an
/// interval type, for C++ hosts built with any compiler against the DLL or
/// shared library, MSVC's included. Needs C++11 and nothing of the C++ standard library; compiles
/// without exceptions and without RTTI.
#ifndef QORCLD_HPP
#define QORCLD_HPP

#include "qorcld.h"

/// The C interface in C++: every call is one call of a function of qorcld.h,
/// whose results and obligations it has.
namespace qorcld {

/// \name Predicates
/// qorcld_orient2d, qorcld_orient3d, qorcld_incircle and qorcld_insphere: the
/// double whose sign is the exact sign of the determinant.
///@{

/// qorcld_orient2d(a, b, c).
inline double Orient2D(const double* a, const double* b, const double* c) noexcept
{
    return qorcld_orient2d(a, b, c);
}
/// qorcld_orient3d(a, b, c, d).
inline double Orient3D(const double* a, const double* b, const double* c, const double* d) noexcept
{
    return qorcld_orient3d(a, b, c, d);
}
/// qorcld_incircle(a, b, c, d).
inline double InCircle(const double* a, const double* b, const double* c, const double* d) noexcept
{
    return qorcld_incircle(a, b, c, d);
}
/// qorcld_insphere(a, b, c, d, e).
inline double InSphere(const double* a, const double* b, const double* c, const double* d,
                       const double* e) noexcept
{
    return qorcld_insphere(a, b, c, d, e);
}
///@}

/// \name Batch predicates
/// One fixed object against count points, point i at points + i * stride:
/// results[i] is the single call with that point last (qorcld_*_batch).
///@{

/// qorcld_orient2d_batch.
inline void Orient2D(const double* a, const double* b, const double* points, size_t count,
                     size_t stride, double* results) noexcept
{
    qorcld_orient2d_batch(a, b, points, count, stride, results);
}
/// qorcld_orient3d_batch.
inline void Orient3D(const double* a, const double* b, const double* c, const double* points,
                     size_t count, size_t stride, double* results) noexcept
{
    qorcld_orient3d_batch(a, b, c, points, count, stride, results);
}
/// qorcld_incircle_batch.
inline void InCircle(const double* a, const double* b, const double* c, const double* points,
                     size_t count, size_t stride, double* results) noexcept
{
    qorcld_incircle_batch(a, b, c, points, count, stride, results);
}
/// qorcld_insphere_batch.
inline void InSphere(const double* a, const double* b, const double* c, const double* d,
                     const double* points, size_t count, size_t stride, double* results) noexcept
{
    qorcld_insphere_batch(a, b, c, d, points, count, stride, results);
}
///@}

/// \name Sign forms
/// qorcld_*_sign: the exact sign of the determinant, -1, 0 or +1, for every
/// finite input; the batch forms (qorcld_*_sign_batch) write one sign per
/// point.
///@{

/// qorcld_orient2d_sign(a, b, c).
inline int Orient2DSign(const double* a, const double* b, const double* c) noexcept
{
    return qorcld_orient2d_sign(a, b, c);
}
/// qorcld_orient3d_sign(a, b, c, d).
inline int Orient3DSign(const double* a, const double* b, const double* c, const double* d) noexcept
{
    return qorcld_orient3d_sign(a, b, c, d);
}
/// qorcld_incircle_sign(a, b, c, d).
inline int InCircleSign(const double* a, const double* b, const double* c, const double* d) noexcept
{
    return qorcld_incircle_sign(a, b, c, d);
}
/// qorcld_insphere_sign(a, b, c, d, e).
inline int InSphereSign(const double* a, const double* b, const double* c, const double* d,
                        const double* e) noexcept
{
    return qorcld_insphere_sign(a, b, c, d, e);
}
/// qorcld_orient2d_sign_batch.
inline void Orient2DSign(const double* a, const double* b, const double* points, size_t count,
                         size_t stride, signed char* signs) noexcept
{
    qorcld_orient2d_sign_batch(a, b, points, count, stride, signs);
}
/// qorcld_orient3d_sign_batch.
inline void Orient3DSign(const double* a, const double* b, const double* c, const double* points,
                         size_t count, size_t stride, signed char* signs) noexcept
{
    qorcld_orient3d_sign_batch(a, b, c, points, count, stride, signs);
}
/// qorcld_incircle_sign_batch.
inline void InCircleSign(const double* a, const double* b, const double* c, const double* points,
                         size_t count, size_t stride, signed char* signs) noexcept
{
    qorcld_incircle_sign_batch(a, b, c, points, count, stride, signs);
}
/// qorcld_insphere_sign_batch.
inline void InSphereSign(const double* a, const double* b, const double* c, const double* d,
                         const double* points, size_t count, size_t stride,
                         signed char* signs) noexcept
{
    qorcld_insphere_sign_batch(a, b, c, d, points, count, stride, signs);
}
///@}

/// \name Perturbed forms
/// qorcld_*_perturbed: the sign with ties broken by the points' indices, +1
/// or -1 whenever the indices are distinct; the batch forms take an index per
/// point (qorcld_*_perturbed_batch) or a first index for points stored in
/// index order (qorcld_*_perturbed_from_index).
///@{

/// qorcld_orient2d_perturbed(a, b, c, ia, ib, ic).
inline int Orient2DPerturbed(const double* a, const double* b, const double* c, size_t ia,
                             size_t ib, size_t ic) noexcept
{
    return qorcld_orient2d_perturbed(a, b, c, ia, ib, ic);
}
/// qorcld_orient3d_perturbed(a, b, c, d, ia, ib, ic, id).
inline int Orient3DPerturbed(const double* a, const double* b, const double* c, const double* d,
                             size_t ia, size_t ib, size_t ic, size_t id) noexcept
{
    return qorcld_orient3d_perturbed(a, b, c, d, ia, ib, ic, id);
}
/// qorcld_incircle_perturbed(a, b, c, d, ia, ib, ic, id).
inline int InCirclePerturbed(const double* a, const double* b, const double* c, const double* d,
                             size_t ia, size_t ib, size_t ic, size_t id) noexcept
{
    return qorcld_incircle_perturbed(a, b, c, d, ia, ib, ic, id);
}
/// qorcld_insphere_perturbed(a, b, c, d, e, ia, ib, ic, id, ie).
inline int InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                             const double* e, size_t ia, size_t ib, size_t ic, size_t id,
                             size_t ie) noexcept
{
    return qorcld_insphere_perturbed(a, b, c, d, e, ia, ib, ic, id, ie);
}
/// qorcld_orient2d_perturbed_batch.
inline void Orient2DPerturbed(const double* a, const double* b, size_t ia, size_t ib,
                              const double* points, const size_t* indices, size_t count,
                              size_t stride, signed char* signs) noexcept
{
    qorcld_orient2d_perturbed_batch(a, b, ia, ib, points, indices, count, stride, signs);
}
/// qorcld_orient3d_perturbed_batch.
inline void Orient3DPerturbed(const double* a, const double* b, const double* c, size_t ia,
                              size_t ib, size_t ic, const double* points, const size_t* indices,
                              size_t count, size_t stride, signed char* signs) noexcept
{
    qorcld_orient3d_perturbed_batch(a, b, c, ia, ib, ic, points, indices, count, stride, signs);
}
/// qorcld_incircle_perturbed_batch.
inline void InCirclePerturbed(const double* a, const double* b, const double* c, size_t ia,
                              size_t ib, size_t ic, const double* points, const size_t* indices,
                              size_t count, size_t stride, signed char* signs) noexcept
{
    qorcld_incircle_perturbed_batch(a, b, c, ia, ib, ic, points, indices, count, stride, signs);
}
/// qorcld_insphere_perturbed_batch.
inline void InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                              size_t ia, size_t ib, size_t ic, size_t id, const double* points,
                              const size_t* indices, size_t count, size_t stride,
                              signed char* signs) noexcept
{
    qorcld_insphere_perturbed_batch(a, b, c, d, ia, ib, ic, id, points, indices, count, stride,
                                    signs);
}
/// qorcld_orient2d_perturbed_from_index.
inline void Orient2DPerturbedFromIndex(const double* a, const double* b, size_t ia, size_t ib,
                                       const double* points, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs) noexcept
{
    qorcld_orient2d_perturbed_from_index(a, b, ia, ib, points, firstIndex, count, stride, signs);
}
/// qorcld_orient3d_perturbed_from_index.
inline void Orient3DPerturbedFromIndex(const double* a, const double* b, const double* c, size_t ia,
                                       size_t ib, size_t ic, const double* points,
                                       size_t firstIndex, size_t count, size_t stride,
                                       signed char* signs) noexcept
{
    qorcld_orient3d_perturbed_from_index(a, b, c, ia, ib, ic, points, firstIndex, count, stride,
                                         signs);
}
/// qorcld_incircle_perturbed_from_index.
inline void InCirclePerturbedFromIndex(const double* a, const double* b, const double* c, size_t ia,
                                       size_t ib, size_t ic, const double* points,
                                       size_t firstIndex, size_t count, size_t stride,
                                       signed char* signs) noexcept
{
    qorcld_incircle_perturbed_from_index(a, b, c, ia, ib, ic, points, firstIndex, count, stride,
                                         signs);
}
/// qorcld_insphere_perturbed_from_index.
inline void InSpherePerturbedFromIndex(const double* a, const double* b, const double* c,
                                       const double* d, size_t ia, size_t ib, size_t ic, size_t id,
                                       const double* points, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs) noexcept
{
    qorcld_insphere_perturbed_from_index(a, b, c, d, ia, ib, ic, id, points, firstIndex, count,
                                         stride, signs);
}
///@}

/// Saves the calling thread's rounding direction when constructed and puts it
/// back when destroyed, unless the thread's record already names it: a
/// QORCldRounding guard, through qorcld_rounding_get and
/// qorcld_rounding_restore. Not copyable: one guard restores once.
class RoundingGuard
{
public:
    /// Saves the direction in force, and brings the thread's record up to date.
    RoundingGuard() noexcept : _Saved(qorcld_rounding_get()) {}
    RoundingGuard(const RoundingGuard&) = delete;
    RoundingGuard& operator=(const RoundingGuard&) = delete;
    /// Puts the saved direction back.
    ~RoundingGuard() { qorcld_rounding_restore(_Saved); }

    /// The saved direction, one of QORCLD_ROUNDING_*.
    int Saved() const noexcept { return _Saved; }

private:
    int _Saved;
};

/// A closed interval [inf, sup] whose arithmetic rounds each bound outward,
/// with the bounds of QORCldInterval bit for bit (qorcld_interval_*). Like
/// QORCldInterval, +, -, *, /, += and -= leave the calling thread rounding
/// toward minus infinity: call qorcld_rounding_set_nearest, or let a
/// RoundingGuard constructed before go out of scope, before the next
/// predicate. Nothing enforces inf <= sup.
class Interval
{
public:
    /// [0, 0].
    Interval() noexcept : _Bounds() {}
    /// [x, x].
    Interval(double x) noexcept : Interval(x, x) {}
    /// [min, max], stored as given.
    Interval(double min, double max) noexcept
    {
        _Bounds.min = min;
        _Bounds.max = max;
    }

    /// The lower bound.
    double inf() const noexcept { return _Bounds.min; }
    /// The upper bound.
    double sup() const noexcept { return _Bounds.max; }
    /// Both bounds, as the C interface takes them.
    const qorcld_interval& Bounds() const noexcept { return _Bounds; }

    /// -1 if sup < 0, else +1 if inf > 0, else 0 (a NaN bound gives 0), as
    /// QORCldInterval::sign.
    int sign() const noexcept { return _Bounds.max < 0.0 ? -1 : (_Bounds.min > 0.0 ? 1 : 0); }

    /// qorcld_interval_add.
    friend Interval operator+(const Interval& a, const Interval& b) noexcept
    {
        Interval result;
        qorcld_interval_add(&a._Bounds, &b._Bounds, &result._Bounds);
        return result;
    }
    /// qorcld_interval_sub.
    friend Interval operator-(const Interval& a, const Interval& b) noexcept
    {
        Interval result;
        qorcld_interval_sub(&a._Bounds, &b._Bounds, &result._Bounds);
        return result;
    }
    /// qorcld_interval_mul.
    friend Interval operator*(const Interval& a, const Interval& b) noexcept
    {
        Interval result;
        qorcld_interval_mul(&a._Bounds, &b._Bounds, &result._Bounds);
        return result;
    }
    /// qorcld_interval_div.
    friend Interval operator/(const Interval& a, const Interval& b) noexcept
    {
        Interval result;
        qorcld_interval_div(&a._Bounds, &b._Bounds, &result._Bounds);
        return result;
    }
    /// Stores this + other.
    Interval& operator+=(const Interval& other) noexcept
    {
        qorcld_interval_add(&_Bounds, &other._Bounds, &_Bounds);
        return *this;
    }
    /// Stores this - other; a -= a gives the former a - a.
    Interval& operator-=(const Interval& other) noexcept
    {
        qorcld_interval_sub(&_Bounds, &other._Bounds, &_Bounds);
        return *this;
    }
    /// [-sup, -inf], exact; leaves the rounding direction alone.
    Interval operator-() const noexcept { return Interval(-_Bounds.max, -_Bounds.min); }

private:
    qorcld_interval _Bounds;
};

} // namespace qorcld

#endif
