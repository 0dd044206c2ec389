// CGAL's symbolically perturbed in-sphere test, that of its 3D Delaunay
// triangulation, as a peer of the library's: the sign in the library's
// convention, defined out of line in a unit of its own.
#ifndef QORCLD_BENCHMARK_CGAL_PERTURBED_IN_SPHERE_H
#define QORCLD_BENCHMARK_CGAL_PERTURBED_IN_SPHERE_H

namespace cgal_peer {

// Delaunay_triangulation_3's side_of_oriented_sphere with perturb = true,
// which breaks ties by the points' lexicographic order.
int InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                      const double* e);

} // namespace cgal_peer

#endif
