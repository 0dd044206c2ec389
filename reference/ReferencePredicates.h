// The four adaptive predicates evaluated step by step, sharing nothing with the
// library, with the exit that returned each value: the double the library must
// return bit for bit. For its tests and the qorcld tool; never installed.
#ifndef QORCLD_REFERENCE_PREDICATES_H
#define QORCLD_REFERENCE_PREDICATES_H

namespace reference {

// StageA: the plain evaluation within its error bound. StageB: the exact
// determinant of the rounded coordinate differences within its bound.
// ExactDifferences: that determinant, returned because every difference was
// exact. StageC: the first-order correction for the differences' roundoff.
// Exact: the exact evaluation (stage D; InSphere's exact operation).
enum class Exit { StageA, StageB, ExactDifferences, StageC, Exact };

struct Evaluation {
    double value;
    Exit exit;
};

// Preconditions of every evaluation: points of two (Orient2D, InCircle) or
// three coordinates; round-to-nearest in force. Any values, non-finite ones
// included, give the library's double.
Evaluation Orient2D(const double* pa, const double* pb, const double* pc);
Evaluation Orient3D(const double* pa, const double* pb, const double* pc, const double* pd);
Evaluation InCircle(const double* pa, const double* pb, const double* pc, const double* pd);
Evaluation InSphere(const double* pa, const double* pb, const double* pc, const double* pd,
                    const double* pe);

// Stage A of the predicates whose bound scales a permanent: the plain
// determinant and that permanent, as their evaluations above form them.
struct PlainDeterminant {
    double det;
    double permanent;
};
PlainDeterminant Orient3DStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd);
PlainDeterminant InCircleStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd);
PlainDeterminant InSphereStageA(const double* pa, const double* pb, const double* pc,
                                const double* pd, const double* pe);

// The kernel's constants, as bit patterns.
constexpr double kSplitter = 134217729.0;
constexpr double kResultErrBound = 0x1.8000000000002p-52;
constexpr double kOrient2DErrBoundA = 0x1.8000000000004p-52;
constexpr double kOrient2DErrBoundB = 0x1.0000000000003p-52;
constexpr double kOrient2DErrBoundC = 0x1.2000000000004p-103;
constexpr double kOrient3DErrBoundA = 0x1.c000000000007p-51;
constexpr double kOrient3DErrBoundB = 0x1.8000000000007p-52;
constexpr double kOrient3DErrBoundC = 0x1.a000000000009p-102;
constexpr double kInCircleErrBoundA = 0x1.4000000000006p-50;
constexpr double kInCircleErrBoundB = 0x1.0000000000006p-51;
constexpr double kInCircleErrBoundC = 0x1.6000000000009p-101;
constexpr double kInSphereErrBoundA = 0x1.0000000000007p-49;
constexpr double kInSphereErrBoundB = 0x1.4000000000009p-51;
constexpr double kInSphereErrBoundC = 0x1.1c0000000000bp-100;

namespace detail {

// The two expansion primitives of the evaluations, step by step, for the tests
// of the library's own: h = e + f merged by magnitude and h = e b, zero
// components eliminated. h has room for elen + flen (2 elen) components.
int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h);
int ScaleExpansionZeroElim(int elen, const double* e, double b, double* h);

} // namespace detail

} // namespace reference

#endif
