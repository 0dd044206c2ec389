// Run-time choice of the batch predicates' vector path and of the sign
// filters' fused multiply-adds.
#include "kernel/CpuFeatures.h"

#include "arithmetic/ArithmeticModel.h"

namespace qorcld {

bool BatchPathRuns(BatchPath path)
{
    switch (path) {
    case BatchPath::Portable:
        return true;
    case BatchPath::Sse2:
#if defined(QORCLD_BATCH_SSE2)
        return true;
#else
        return false;
#endif
    case BatchPath::Avx2:
#if defined(QORCLD_BATCH_AVX2)
        // True only when the operating system also saves the 256-bit registers.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }
    return false;
}

bool FusedMultiplyAddRuns()
{
#if defined(QORCLD_SIGN_FILTER_FMA)
    // The fused instructions are VEX-encoded: "avx" also asks that the
    // operating system saves the registers they use.
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0 && __builtin_cpu_supports("avx") != 0;
#else
    return false;
#endif
}

} // namespace qorcld
