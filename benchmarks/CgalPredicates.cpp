// The one translation unit that includes CGAL (built with -frounding-math,
// which CGAL's interval filters need under GCC).
#include "CgalPredicates.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

Kernel::Point_2 Point2(const double* p)
{
    return Kernel::Point_2(p[0], p[1]);
}
Kernel::Point_3 Point3(const double* p)
{
    return Kernel::Point_3(p[0], p[1], p[2]);
}

} // namespace

namespace cgal_peer {

// CGAL's orientation and in-circle test have the library's signs.
int Orient2D(const double* a, const double* b, const double* c)
{
    return CGAL::orientation(Point2(a), Point2(b), Point2(c));
}

int InCircle(const double* a, const double* b, const double* c, const double* d)
{
    return CGAL::side_of_oriented_circle(Point2(a), Point2(b), Point2(c), Point2(d));
}

// In space CGAL orients by det[b-a, c-a, d-a], the library by det[a-d, b-d,
// c-d]: the two differ in sign, and so do the in-sphere tests built on them.
int Orient3D(const double* a, const double* b, const double* c, const double* d)
{
    return -CGAL::orientation(Point3(a), Point3(b), Point3(c), Point3(d));
}

int InSphere(const double* a, const double* b, const double* c, const double* d, const double* e)
{
    return -CGAL::side_of_oriented_sphere(Point3(a), Point3(b), Point3(c), Point3(d), Point3(e));
}

} // namespace cgal_peer
