// The batch predicates' stage A in SSE2 registers, two points at once: the
// x86-64 baseline, and the vector path of builds that leave AVX2 out.
#include "kernel/BatchLanes.h"

#if defined(QORCLD_BATCH_SSE2)
#include <emmintrin.h>

namespace qorcld {
namespace {

struct Sse2Lanes {
    using Vector = __m128d;
    static constexpr std::size_t kWidth = 2;
    static constexpr unsigned kAllLanes = 0x3;

    static Vector Broadcast(double x) { return _mm_set1_pd(x); }
    static Vector Absolute(Vector x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }
    // Ordered predicates: false for NaN, as the scalar >= and >.
    static unsigned AtLeast(Vector x, Vector y)
    {
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(x, y)));
    }
    static unsigned Exceeds(Vector x, Vector y)
    {
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(x, y)));
    }
    static void Store(double* to, Vector x) { _mm_storeu_pd(to, x); }

    static void LoadPlanar(const double* first, std::size_t stride, Vector& x, Vector& y)
    {
        const __m128d point0 = _mm_loadu_pd(first), point1 = _mm_loadu_pd(first + stride);
        x = _mm_unpacklo_pd(point0, point1);
        y = _mm_unpackhi_pd(point0, point1);
    }
    static void LoadSpatial(const double* first, std::size_t stride, Vector& x, Vector& y,
                            Vector& z)
    {
        LoadPlanar(first, stride, x, y);
        z = _mm_set_pd(first[stride + 2], first[2]);
    }
};

} // namespace

const VectorPath kSse2Path = MakeVectorPath<Sse2Lanes>(Predicates{});

} // namespace qorcld
#endif
