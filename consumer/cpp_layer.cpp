// A C++ host of the installed package through the header-only layer over
// the C interface, as a host built by another compiler than the library's
// writes it. Includes only C headers of the runtime, as Wine provides them to
// hosts of the MSVC ABI.
#include <stdio.h>

#include "qorcld.hpp"

int main()
{
    const double a[2] = {0.5 + 0x1p-52, 0.5}, b[2] = {12.0, 12.0}, c[2] = {24.0, 24.0};
    const double orientation = qorcld::Orient2D(a, b, c);
    double batch[1] = {0.0};
    qorcld::Orient2D(b, c, a, 1, 2, batch);
    signed char signs[1] = {0};
    qorcld::Orient2DSign(b, c, a, 1, 2, signs);
    const size_t index = 2;
    signed char ties[1] = {0};
    qorcld::Orient2DPerturbed(b, c, 0, 1, c, &index, 1, 2, ties); // collinear: indices decide

    qorcld::Interval sum;
    {
        qorcld::RoundingGuard nearestAfterwards;
        sum = qorcld::Interval(0.1) + qorcld::Interval(0.2);
    }
    const bool ok = orientation < 0 && batch[0] == orientation
        && qorcld::Orient2DSign(a, b, c) == -1 && signs[0] == -1 && (ties[0] == 1 || ties[0] == -1)
        && sum.inf() < sum.sup() && qorcld_rounding_get() == QORCLD_ROUNDING_NEAREST;
    printf("C++ layer: orient2d = %g, 0.1 + 0.2 in [%.17g, %.17g] (%s)\n", orientation, sum.inf(),
           sum.sup(), ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
