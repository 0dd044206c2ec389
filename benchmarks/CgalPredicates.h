// CGAL's Exact_predicates_inexact_constructions_kernel predicates as peers of
// the library's: the same point arguments, and the sign in the library's
// convention (+1, 0 or -1). Defined out of line in the one translation unit
// that includes CGAL, so that each call costs one function call, as a call
// into the shared library does.
#ifndef QORCLD_BENCHMARK_CGAL_PREDICATES_H
#define QORCLD_BENCHMARK_CGAL_PREDICATES_H

namespace cgal_peer {

int Orient2D(const double* a, const double* b, const double* c);
int Orient3D(const double* a, const double* b, const double* c, const double* d);
int InCircle(const double* a, const double* b, const double* c, const double* d);
int InSphere(const double* a, const double* b, const double* c, const double* d, const double* e);

} // namespace cgal_peer

#endif
