// Links the installed library and checks one exact sign that the plain
// double determinant gets wrong.
#include <cstdio>

#include "QORCldExactPredicates.h"

int main()
{
    double a[2] = {0.5 + 0x1p-52, 0.5};
    double b[2] = {12.0, 12.0};
    double c[2] = {24.0, 24.0};
    QORCldExactPredicates predicates;
    const double orientation = predicates.Orient2D(a, b, c);
    const bool ok = orientation < 0 && VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates() == 1;
    std::printf("installed library: Orient2D = %g (%s)\n", orientation, ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
