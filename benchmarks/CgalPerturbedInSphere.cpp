// CGAL's 3D Delaunay triangulation, for its perturbed in-sphere test (built
// with -frounding-math, which CGAL's interval filters need under GCC).
#include "CgalPerturbedInSphere.h"

#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_3<Kernel>;

// The triangulation's perturbed test is a protected member.
struct PerturbedTest : Delaunay {
    using Delaunay::side_of_oriented_sphere;
};

const PerturbedTest kTriangulation;

Kernel::Point_3 Point3(const double* p)
{
    return Kernel::Point_3(p[0], p[1], p[2]);
}

} // namespace

namespace cgal_peer {

// CGAL orients by det[b-a, c-a, d-a], the library by det[a-d, b-d, c-d]: the
// in-sphere tests built on them differ in sign.
int InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                      const double* e)
{
    return -kTriangulation.side_of_oriented_sphere(Point3(a), Point3(b), Point3(c), Point3(d),
                                                   Point3(e), true);
}

} // namespace cgal_peer
