// The predicate kernel: binary64 machine constants, the predicates' error
// bounds, the expansion primitives and the four adaptive predicates.
// Internal to the library; never installed.
#ifndef QORCLD_EXACT_KERNEL_H
#define QORCLD_EXACT_KERNEL_H

#include "arithmetic/Binary64.h"

// Arithmetic model of every member: IEEE 754 binary64, each operation rounded
// to nearest (ties to even) before its result is used again, evaluated as
// written. No member reads or sets the rounding direction: the caller's thread
// must round to nearest.
//
// Expansions are arrays of n >= 1 components, nonoverlapping and ordered by
// increasing magnitude, whose value is the exact sum. Zero is one zero
// component. The primitives write into caller-supplied arrays of at least the
// stated capacity, which must not overlap their inputs (one exception at
// ExpansionSumZeroElimAtEnd), and return the count written. They never
// allocate. Exactness holds while no sum or product overflows and no roundoff
// underflows.
class QORCldExactKernel
{
public:
    // Clears _Initialized, then computes every constant. A constant
    // expression: the library's two kernels are initialised at compile time
    // (LibraryEntry.cpp).
    constexpr QORCldExactKernel() : _Initialized(false) { Init(); }
    // Computes the constants; a no-op once _Initialized is set.
    constexpr void Init();

    // --- Primitives the library uses.
    // The first two forward to the capacity-checked primitives of the same
    // names in ExpansionPrimitives.h (namespace qorcld), which the predicates
    // call themselves; within the kernel's members those are named qorcld::.
    // h = e + f, zero components eliminated; capacity elen + flen. e and f must be
    // strongly nonoverlapping; so is h.
    int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f,
                                 double* h) const;
    // h = e * b, zero components eliminated; capacity 2 * elen.
    int ScaleExpansionZeroElim(int elen, const double* e, double b, double* h) const;
    // h = e + f, zero components removed in one pass at the end; capacity elen + flen.
    // elen may be 0; flen >= 1. h may be the array holding e (never f).
    int ExpansionSumZeroElimAtEnd(int elen, const double* e, int flen, const double* f,
                                  double* h) const;
    // A double approximating the value of e, summed from the smallest component up.
    double Estimate(int elen, const double* e) const;

    // --- Further primitives with the same conventions.
    // h = e + b; capacity elen + 1; elen may be 0.
    int GrowExpansion(int elen, const double* e, double b, double* h) const;
    int GrowExpansionZeroElim(int elen, const double* e, double b, double* h) const;
    // h = e + f; capacity elen + flen; elen may be 0.
    int ExpansionSum(int elen, const double* e, int flen, const double* f, double* h) const;
    // As ExpansionSum, removing zeros in every pass; the top component may be zero.
    int ExpansionSumZeroElimPerPass(int elen, const double* e, int flen, const double* f,
                                    double* h) const;
    // h = e + f by merging; inputs strongly nonoverlapping; keeps zero components.
    int FastExpansionSum(int elen, const double* e, int flen, const double* f, double* h) const;
    int LinearExpansionSum(int elen, const double* e, int flen, const double* f, double* h) const;
    int LinearExpansionSumZeroElim(int elen, const double* e, int flen, const double* f,
                                   double* h) const;
    // h = e * b; capacity 2 * elen; keeps zero components.
    int ScaleExpansion(int elen, const double* e, double b, double* h) const;
    // h = e with fewer, larger components; capacity elen.
    int Compress(int elen, const double* e, double* h) const;

    // --- Predicates. Each returns a double with the exact sign of its
    // determinant (see QORCldExactPredicates.h for the meaning of the sign).
    // The four entries forward to the single call made from each predicate's
    // description (Evaluate in PredicateStages.h, with Orient2D.h and its
    // siblings), which the facade and the batch forms call themselves: stage
    // A, the plain evaluation with its error bound, and the Adapt operation,
    // which runs the later stages only when stage A cannot decide.
    double Orient2D(const double* pa, const double* pb, const double* pc) const;
    double Orient2DAdapt(const double* pa, const double* pb, const double* pc, double detsum) const;
    double Orient3D(const double* pa, const double* pb, const double* pc, const double* pd) const;
    double Orient3DAdapt(const double* pa, const double* pb, const double* pc, const double* pd,
                         double permanent) const;
    double InCircle(const double* pa, const double* pb, const double* pc, const double* pd) const;
    double InCircleAdapt(const double* pa, const double* pb, const double* pc, const double* pd,
                         double permanent) const;
    double InSphere(const double* pa, const double* pb, const double* pc, const double* pd,
                    const double* pe) const;
    double InSphereAdapt(const double* pa, const double* pb, const double* pc, const double* pd,
                         const double* pe, double permanent) const;
    // Exact from the raw coordinates; about 180 KB of stack.
    double InSphereExact(const double* pa, const double* pb, const double* pc, const double* pd,
                         const double* pe) const;

    // Constants, written only by Init.
    double _Splitter = 0.0; // 2^27 + 1, for Split
    double _Epsilon = 0.0;  // 2^-53, the unit roundoff
    double _ResultErrBound = 0.0;
    double _Orient2DErrBoundA = 0.0;
    double _Orient2DErrBoundB = 0.0;
    double _Orient2DErrBoundC = 0.0;
    double _Orient3DErrBoundA = 0.0;
    double _Orient3DErrBoundB = 0.0;
    double _Orient3DErrBoundC = 0.0;
    double _InCircleErrBoundA = 0.0;
    double _InCircleErrBoundB = 0.0;
    double _InCircleErrBoundC = 0.0;
    double _InSphereErrBoundA = 0.0;
    double _InSphereErrBoundB = 0.0;
    double _InSphereErrBoundC = 0.0;
    bool _Initialized = false;
};

constexpr void QORCldExactKernel::Init()
{
    if (_Initialized) return;
    bool everyOther = true;
    const double half = 0.5;
    _Epsilon = 1.0;
    _Splitter = 1.0;
    double check = 1.0;
    double lastCheck = 1.0;
    // Halve epsilon until 1 + epsilon rounds to 1 (53 rounds under
    // round-to-nearest); the splitter doubles every other round, to 2^27.
    do {
        lastCheck = check;
        _Epsilon *= half;
        if (everyOther) _Splitter += _Splitter;
        everyOther = !everyOther;
        check = 1.0 + _Epsilon;
    } while (check != 1.0 && check != lastCheck);
    _Splitter += 1.0;

    // Each bound is a short sum of powers of two, hence exact in binary64.
    _ResultErrBound = (8.0 * _Epsilon + 3.0) * _Epsilon;
    _Orient2DErrBoundA = (16.0 * _Epsilon + 3.0) * _Epsilon;
    _Orient2DErrBoundB = (12.0 * _Epsilon + 2.0) * _Epsilon;
    _Orient2DErrBoundC = (64.0 * _Epsilon + 9.0) * _Epsilon * _Epsilon;
    _Orient3DErrBoundA = (56.0 * _Epsilon + 7.0) * _Epsilon;
    _Orient3DErrBoundB = (28.0 * _Epsilon + 3.0) * _Epsilon;
    _Orient3DErrBoundC = (288.0 * _Epsilon + 26.0) * _Epsilon * _Epsilon;
    _InCircleErrBoundA = (96.0 * _Epsilon + 10.0) * _Epsilon;
    _InCircleErrBoundB = (48.0 * _Epsilon + 4.0) * _Epsilon;
    _InCircleErrBoundC = (576.0 * _Epsilon + 44.0) * _Epsilon * _Epsilon;
    _InSphereErrBoundA = (224.0 * _Epsilon + 16.0) * _Epsilon;
    _InSphereErrBoundB = (72.0 * _Epsilon + 5.0) * _Epsilon;
    _InSphereErrBoundC = (1408.0 * _Epsilon + 71.0) * _Epsilon * _Epsilon;
    _Initialized = true;
}

// The library's two kernels, initialised at compile time (LibraryEntry.cpp),
// so before any code of the process can run, and only read afterwards.
extern const QORCldExactKernel _PredicatesKernel;
extern const QORCldExactKernel _RingKernel;

#endif
