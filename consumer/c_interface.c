/* A C host of the installed package: one exact sign that the plain double
 * determinant gets wrong (from the predicate and from its sign form), a tie
 * broken by the perturbed form, an interval around 0.1 + 0.2, and the
 * library's version against the headers'. C89. */
#include <stdio.h>

#include "qorcld.h"

int main(void)
{
    double a[2], b[2], c[2];
    qorcld_interval tenth, fifth, sum;
    double orientation;
    int sign, tie, ok;
    a[0] = 0.5 + 2.220446049250313e-16; /* 0.5 + 2^-52 */
    a[1] = 0.5;
    b[0] = b[1] = 12.0;
    c[0] = c[1] = 24.0;
    orientation = qorcld_orient2d(a, b, c);
    sign = qorcld_orient2d_sign(a, b, c);
    tie = qorcld_orient2d_perturbed(b, c, c, 0, 1, 2); /* collinear: the indices decide */

    tenth.min = tenth.max = 0.1;
    fifth.min = fifth.max = 0.2;
    qorcld_interval_add(&tenth, &fifth, &sum);
    qorcld_rounding_set_nearest();

    ok = orientation < 0 && sign == -1 && (tie == 1 || tie == -1) && sum.min < sum.max
        && sum.min <= 0.3 && 0.3 <= sum.max && qorcld_rounding_get() == QORCLD_ROUNDING_NEAREST
        && qorcld_version() == QORCLD_VERSION;
    printf("C interface, library %d: orient2d = %g, sign %d, tie %d, 0.1 + 0.2 in [%.17g, %.17g]"
           " (%s)\n",
           qorcld_version(), orientation, sign, tie, sum.min, sum.max, ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
