// The vector paths of the batch predicates and the sign filters' fused
// multiply-adds: which ones this build holds and which of them this processor
// runs. The one place that asks the processor.
#ifndef QORCLD_CPU_FEATURES_H
#define QORCLD_CPU_FEATURES_H

// SSE2 is the x86-64 baseline; its path writes stage A with the operators
// that GCC and Clang give vector types.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)
#define QORCLD_BATCH_SSE2 1
#endif
// QORCLD_BATCH_AVX2 comes from the build, which compiles BatchPredicatesAvx2.cpp
// with -mavx2 where that is safe (see QORCloudExactPredicates/CMakeLists.txt).

namespace qorcld {

enum class BatchPath {
    Portable, // single calls, one point after the other
    Sse2,     // stage A on two points at once
    Avx2,     // stage A on four points at once
};

// Whether this build holds the path and this processor, with its operating
// system, runs it. Portable always runs.
bool BatchPathRuns(BatchPath path);

// Whether this build holds the sign filters' fused multiply-add stage
// (QORCLD_SIGN_FILTER_FMA, SignFilterFma.cpp) and this processor, with its
// operating system, runs it.
bool FusedMultiplyAddRuns();

} // namespace qorcld

#endif
