// The compile-time half of the arithmetic model, included by every source of
// every subsystem: refuses each compiler setting known to let binary64 results
// differ from the operations as written. Internal; never installed.
#ifndef QORCLD_ARITHMETIC_MODEL_H
#define QORCLD_ARITHMETIC_MODEL_H

#include <cfloat>

// The build also refuses these flags at configure time, but only in the flags
// it can see there; a parent project's add_compile_options, a compiler wrapper
// or a hand-written build reach the compiler unseen. Only the first match is
// reported, most general macro first; each message lists the flags that
// define its macro (Clang's -frounding-math, which the rounding sources get,
// undefines __FAST_MATH__ but leaves __FINITE_MATH_ONLY__).
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
// x87 extended intermediates (or -fexcess-precision=fast) round twice.
#error "QORCloudExactPredicates needs FLT_EVAL_METHOD == 0: SSE2 binary64 arithmetic, no x87"
#elif defined(__FAST_MATH__)
// Reassociation turns every roundoff term of an error-free transformation into 0.
#error "QORCloudExactPredicates cannot be compiled with -ffast-math or -Ofast (__FAST_MATH__)"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
// Infinities and NaN must compare as IEEE 754 says: the stages' bound tests
// and the interval bounds rely on it.
#error                                                                                             \
    "QORCloudExactPredicates cannot be compiled with -ffinite-math-only, -ffast-math or -Ofast (__FINITE_MATH_ONLY__)"
#elif defined(__ASSOCIATIVE_MATH__)
#error                                                                                             \
    "QORCloudExactPredicates cannot be compiled with -fassociative-math, -funsafe-math-optimizations or -ffast-math (__ASSOCIATIVE_MATH__)"
#elif defined(__RECIPROCAL_MATH__)
// A quotient must be rounded once, not as a product by a rounded reciprocal.
#error                                                                                             \
    "QORCloudExactPredicates cannot be compiled with -freciprocal-math, -funsafe-math-optimizations or -ffast-math (__RECIPROCAL_MATH__)"
#elif defined(__NO_SIGNED_ZEROS__)
#error                                                                                             \
    "QORCloudExactPredicates cannot be compiled with -fno-signed-zeros, -funsafe-math-optimizations or -ffast-math (__NO_SIGNED_ZEROS__)"
#elif defined(__GCC_IEC_559) && __GCC_IEC_559 == 0
// GCC's own summary: 0 once any flag gives up IEEE 754 semantics, including
// those without a macro of their own.
#error                                                                                             \
    "QORCloudExactPredicates cannot be compiled with a flag that gives up IEEE 754 arithmetic, such as -fsingle-precision-constant (__GCC_IEC_559 is 0)"
#endif

// Clang defines no macro for -fassociative-math, -freciprocal-math,
// -fno-signed-zeros or -funsafe-math-optimizations given alone: against
// those there are only the configure-time check and the differential tests.
//
// Contraction into fused multiply-add has no macro on either compiler
// (__FP_FAST_FMA reports the instruction, which -march=native rightly
// enables), so the build passes -ffp-contract=off after every flag it inherits.
// Clang contracts within an expression by default, which this pragma stops
// even in a build that forgets the flag; it cannot override an explicit
// -ffp-contract=fast. GCC contracts by default only in its GNU dialects.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

#endif
