// The batch predicates' stage A in AVX2 registers, four points at once.
// Compiled with -mavx2 and never -mfma. Everything defined here is internal
// but the table at the end (every function made here has Avx2Lanes among its
// template arguments), and the only calls out are the kernel's adaptive
// stages, which are compiled elsewhere: an inline function shared with other
// files, compiled here, could be the copy the linker keeps for every caller,
// and would then run AVX2 instructions on processors without them.
#include <immintrin.h>

#include "kernel/BatchLanes.h"

#if !defined(__AVX2__)
#error "BatchPredicatesAvx2.cpp must be compiled with -mavx2"
#endif

namespace qorcld {
namespace {

struct Avx2Lanes {
    using Vector = __m256d;
    static constexpr std::size_t kWidth = 4;
    static constexpr unsigned kAllLanes = 0xF;

    static Vector Broadcast(double x) { return _mm256_set1_pd(x); }
    static Vector Absolute(Vector x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
    // Ordered, quiet predicates: false for NaN, as the scalar >= and >.
    static unsigned AtLeast(Vector x, Vector y)
    {
        return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(x, y, _CMP_GE_OQ)));
    }
    static unsigned Exceeds(Vector x, Vector y)
    {
        return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(x, y, _CMP_GT_OQ)));
    }
    static void Store(double* to, Vector x) { _mm256_storeu_pd(to, x); }

    // Points 0 and 2 share one register, 1 and 3 the other; unpacking their
    // low and high doubles gives x and y of points 0 to 3 in order.
    static void LoadPlanar(const double* first, std::size_t stride, Vector& x, Vector& y)
    {
        const __m256d points02 = TwoPoints(first, first + 2 * stride);
        const __m256d points13 = TwoPoints(first + stride, first + 3 * stride);
        x = _mm256_unpacklo_pd(points02, points13);
        y = _mm256_unpackhi_pd(points02, points13);
    }
    static void LoadSpatial(const double* first, std::size_t stride, Vector& x, Vector& y,
                            Vector& z)
    {
        LoadPlanar(first, stride, x, y);
        z = _mm256_set_pd(first[3 * stride + 2], first[2 * stride + 2], first[stride + 2],
                          first[2]);
    }

private:
    // (x, y) of p in the low half, of q in the high half.
    static __m256d TwoPoints(const double* p, const double* q)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(q), 1);
    }
};

} // namespace

const VectorPath kAvx2Path = MakeVectorPath<Avx2Lanes>(Predicates{});

} // namespace qorcld
