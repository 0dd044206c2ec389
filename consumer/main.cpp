// Links the installed library and checks one exact sign that the plain
// double determinant gets wrong. With the argument "static" or "shared" it
// also checks that the package declared the library's linkage to match.
#include <cstdio>
#include <cstring>

#include "QORCldExactPredicates.h"
#include "QORCldVersion.h"

int main(int argc, char** argv)
{
#if defined(QORCLD_STATIC)
    const char* linkage = "static";
#else
    const char* linkage = "shared";
#endif
    if (argc > 1 && std::strcmp(argv[1], linkage) != 0) {
        std::printf("the package declares a %s library, expected %s\n", linkage, argv[1]);
        return 1;
    }
    double a[2] = {0.5 + 0x1p-52, 0.5};
    double b[2] = {12.0, 12.0};
    double c[2] = {24.0, 24.0};
    QORCldExactPredicates predicates;
    const QORCldExactPredicates copy(predicates);
    const double orientation = copy.Orient2D(a, b, c);
    const bool ok = orientation < 0 && VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates() == 1;
    std::printf("installed %s library %d.%d.%d: Orient2D = %g (%s)\n", linkage,
                QORCLD_VERSION_MAJOR, QORCLD_VERSION_MINOR, QORCLD_VERSION_PATCH, orientation,
                ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
