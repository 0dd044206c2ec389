// The perturbed predicates beside the exact sign they start from (where no
// determinant is zero they must cost what that sign costs), the in-sphere test
// beside CGAL's perturbed test and Epick's, and on exact zeros of integer
// grids, where the perturbation runs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPerturbedInSphere.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"
#include "kernel/DeterminantSign.h"

namespace {

// Registers one benchmark for each listed combination of predicate, way of computing it and input
// set. An input function returns one flat vector in which the points of a call lie one after
// another, and a predicate lambda takes a pointer to the first coordinate of a call and finds the
// other points at multiples of the dimension. The perturbed lambdas of this library share this one
// object. It is defined ahead of kRegistered, so it is constructed before any registration runs.
const QORCldExactPredicates kPredicates;

// The points' indices in every call: distinct, not in argument order.
constexpr std::size_t kIndex[5] = {3, 0, 4, 1, 2};

// Five points of the plane z = 0 of the 5 x 5 grid: the in-sphere test's
// coordinate terms decide.
std::vector<double> PlaneOfGrid()
{
    // The generator is local with a fixed seed, so each call returns the same points and the
    // variants registered on this input are timed on equal data.
    std::mt19937_64 random(29);
    // Both bounds are included, which leaves 25 places. About a third of the sets of five
    // therefore hold a repeated point besides being coplanar.
    std::uniform_int_distribution<int> grid(0, 4);
    std::vector<double> coordinates;
    // Five points of three coordinates make 15 values a set, the count given at registration. With
    // z = 0 throughout, the in-sphere determinant of every set is zero.
    for (std::size_t k = 0; k < bench::kPointSets * 5; ++k) {
        coordinates.push_back(grid(random));
        coordinates.push_back(grid(random));
        coordinates.push_back(0);
    }
    return coordinates;
}

// One point five times: every term but the last is zero.
std::vector<double> OnePointFiveTimes()
{
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k)
        for (int i = 0; i < 5; ++i) {
            // The lowest three base-5 digits of k are the coordinates: k = 37 gives (2, 2, 1). The
            // points repeat after 125 sets, and being small whole numbers they are exact in
            // double.
            const double point[3] = {double(k % 5), double(k / 5 % 5), double(k / 25 % 5)};
            coordinates.insert(coordinates.end(), point, point + 3);
        }
    return coordinates;
}

const auto Orient2DSign = [](double* p) {
    return qorcld::Orient2DDeterminantSign(p, p + 2, p + 4);
};
// Takes the same points in the same order as Orient2DSign, so the two timings differ only by the
// predicate; the other Sign and Perturbed pairs are built alike.
const auto Orient2DPerturbed = [](double* p) {
    return kPredicates.Orient2DPerturbed(p, p + 2, p + 4, kIndex[0], kIndex[1], kIndex[2]);
};
const auto Orient3DSign = [](double* p) {
    return qorcld::Orient3DDeterminantSign(p, p + 3, p + 6, p + 9);
};
const auto Orient3DPerturbed = [](double* p) {
    return kPredicates.Orient3DPerturbed(p, p + 3, p + 6, p + 9, kIndex[0], kIndex[1], kIndex[2],
                                         kIndex[3]);
};
const auto InCircleSign = [](double* p) {
    return qorcld::InCircleDeterminantSign(p, p + 2, p + 4, p + 6);
};
const auto InCirclePerturbed = [](double* p) {
    return kPredicates.InCirclePerturbed(p, p + 2, p + 4, p + 6, kIndex[0], kIndex[1], kIndex[2],
                                         kIndex[3]);
};
const auto InSphereSign = [](double* p) {
    return qorcld::InSphereDeterminantSign(p, p + 3, p + 6, p + 9, p + 12);
};
const auto InSpherePerturbed = [](double* p) {
    return kPredicates.InSpherePerturbed(p, p + 3, p + 6, p + 9, p + 12, kIndex[0], kIndex[1],
                                         kIndex[2], kIndex[3], kIndex[4]);
};
// Unlike the library's perturbed call, this one is handed no indices, only the coordinates.
const auto InSphereCgalPerturbed = [](double* p) {
    return cgal_peer::InSpherePerturbed(p, p + 3, p + 6, p + 9, p + 12);
};
const auto InSphereCgalEpick = [](double* p) {
    return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

// These wrappers fix the number of points and the dimension, which gives Register functions
// without arguments; here 3 points of 2 coordinates match the 6 registered below.
std::vector<double> Random3() { return bench::RandomCoordinates(3, 2); }
std::vector<double> Random4In2D() { return bench::RandomCoordinates(4, 2); }
std::vector<double> Random4In3D() { return bench::RandomCoordinates(4, 3); }
std::vector<double> Random5() { return bench::RandomCoordinates(5, 3); }

// The lambda is called on the spot to initialize the constant, so registration happens as a side
// effect of static initialization; the value true carries no information.
const bool kRegistered = [] {
    using bench::Register;
    const bench::Inputs collinear = inputs::orient2d::CollinearGridCoordinates;
    const bench::Inputs coplanar = inputs::orient3d::CoplanarGridCoordinates;
    const bench::Inputs cocircular = inputs::incircle::CocircularGridCoordinates;
    const bench::Inputs cospherical = inputs::insphere::CosphericalGridCoordinates;
    // The number is the count of coordinates in one call and must cover what the lambda reads:
    // three points in the plane end at p[5], so 6, while five points in space end at p[14], so 15.
    Register("Orient2D", "Sign", "Random", Random3, 6, Orient2DSign);
    Register("Orient2D", "Perturbed", "Random", Random3, 6, Orient2DPerturbed);
    Register("Orient2D", "Sign", "CollinearGrid", collinear, 6, Orient2DSign);
    Register("Orient2D", "Perturbed", "CollinearGrid", collinear, 6, Orient2DPerturbed);
    Register("Orient3D", "Sign", "Random", Random4In3D, 12, Orient3DSign);
    Register("Orient3D", "Perturbed", "Random", Random4In3D, 12, Orient3DPerturbed);
    Register("Orient3D", "Sign", "CoplanarGrid", coplanar, 12, Orient3DSign);
    Register("Orient3D", "Perturbed", "CoplanarGrid", coplanar, 12, Orient3DPerturbed);
    Register("InCircle", "Sign", "Random", Random4In2D, 8, InCircleSign);
    Register("InCircle", "Perturbed", "Random", Random4In2D, 8, InCirclePerturbed);
    Register("InCircle", "Sign", "CocircularGrid", cocircular, 8, InCircleSign);
    Register("InCircle", "Perturbed", "CocircularGrid", cocircular, 8, InCirclePerturbed);
    Register("InSphere", "Sign", "Random", Random5, 15, InSphereSign);
    Register("InSphere", "Perturbed", "Random", Random5, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "Random", Random5, 15, InSphereCgalPerturbed);
    Register("InSphere", "CGALEpick", "Random", Random5, 15, InSphereCgalEpick);
    Register("InSphere", "Sign", "CosphericalGrid", cospherical, 15, InSphereSign);
    Register("InSphere", "Perturbed", "CosphericalGrid", cospherical, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "CosphericalGrid", cospherical, 15,
             InSphereCgalPerturbed);
    Register("InSphere", "CGALEpick", "CosphericalGrid", cospherical, 15, InSphereCgalEpick);
    Register("InSphere", "Sign", "PlaneOfGrid", PlaneOfGrid, 15, InSphereSign);
    Register("InSphere", "Perturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSphereCgalPerturbed);
    Register("InSphere", "Sign", "OnePointFiveTimes", OnePointFiveTimes, 15, InSphereSign);
    Register("InSphere", "Perturbed", "OnePointFiveTimes", OnePointFiveTimes, 15,
             InSpherePerturbed);
    return true;
}();

} // namespace
