// The perturbed predicates beside the exact sign they start from (where no
// determinant is zero they must cost what that sign costs), the in-sphere test
// beside CGAL's perturbed test and Epick's, and on exact zeros of small
// integer grids, where the perturbation runs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPerturbedInSphere.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"
#include "kernel/DeterminantSign.h"

namespace {

const QORCldExactPredicates kPredicates;

// The points' indices in every call: distinct, not in argument order.
constexpr std::size_t kIndex[5] = {3, 0, 4, 1, 2};

// kPointSets sets of `count` points of the integer grid 0 .. side - 1 in each
// of `dimension` coordinates (the last one 0 when flat), drawn until `accept`
// takes a set.
template <typename Accept>
std::vector<double> GridSets(std::size_t count, std::size_t dimension, int side, bool flat,
                             Accept accept)
{
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> grid(0, side - 1);
    std::vector<double> coordinates;
    std::vector<double> set(count * dimension);
    while (coordinates.size() < bench::kPointSets * set.size()) {
        for (std::size_t i = 0; i < set.size(); ++i)
            set[i] = flat && i % dimension == dimension - 1 ? 0 : grid(random);
        if (accept(set.data())) coordinates.insert(coordinates.end(), set.begin(), set.end());
    }
    return coordinates;
}

bool NotAllCoplanar(const double* p)
{
    for (int skipped = 0; skipped < 5; ++skipped) {
        const double* q[4];
        for (int i = 0, k = 0; i < 5; ++i)
            if (i != skipped) q[k++] = p + 3 * i;
        if (qorcld::Orient3DDeterminantSign(q[0], q[1], q[2], q[3]) != 0) return true;
    }
    return false;
}

std::vector<double> CollinearGrid()
{
    return GridSets(3, 2, 5, false, [](const double* p) {
        return qorcld::Orient2DDeterminantSign(p, p + 2, p + 4) == 0;
    });
}

std::vector<double> CoplanarGrid()
{
    return GridSets(4, 3, 4, false, [](const double* p) {
        return qorcld::Orient3DDeterminantSign(p, p + 3, p + 6, p + 9) == 0;
    });
}

std::vector<double> CocircularGrid()
{
    return GridSets(4, 2, 5, false, [](const double* p) {
        return qorcld::InCircleDeterminantSign(p, p + 2, p + 4, p + 6) == 0;
    });
}

// Cospherical, not all in one plane: the lift terms decide.
std::vector<double> CosphericalGrid()
{
    return GridSets(5, 3, 3, false, [](const double* p) {
        return qorcld::InSphereDeterminantSign(p, p + 3, p + 6, p + 9, p + 12) == 0
               && NotAllCoplanar(p);
    });
}

// Five points of the plane z = 0: the coordinate terms decide.
std::vector<double> PlaneOfGrid()
{
    return GridSets(5, 3, 5, true, [](const double*) { return true; });
}

// One grid point five times: every term but the last is zero.
std::vector<double> OnePointFiveTimes()
{
    const std::vector<double> points = GridSets(1, 3, 5, false, [](const double*) { return true; });
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k)
        for (int i = 0; i < 5; ++i)
            coordinates.insert(coordinates.end(), &points[3 * k], &points[3 * k] + 3);
    return coordinates;
}

const auto Orient2DSign = [](double* p) {
    return qorcld::Orient2DDeterminantSign(p, p + 2, p + 4);
};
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
const auto InSphereCgalPerturbed = [](double* p) {
    return cgal_peer::InSpherePerturbed(p, p + 3, p + 6, p + 9, p + 12);
};
const auto InSphereCgalEpick = [](double* p) {
    return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

std::vector<double> Random3() { return bench::RandomCoordinates(3, 2); }
std::vector<double> Random4In2D() { return bench::RandomCoordinates(4, 2); }
std::vector<double> Random4In3D() { return bench::RandomCoordinates(4, 3); }
std::vector<double> Random5() { return bench::RandomCoordinates(5, 3); }

const bool kRegistered = [] {
    using bench::Register;
    Register("Orient2D", "ExactSign", "Random", Random3, 6, Orient2DSign);
    Register("Orient2D", "Perturbed", "Random", Random3, 6, Orient2DPerturbed);
    Register("Orient2D", "ExactSign", "CollinearGrid", CollinearGrid, 6, Orient2DSign);
    Register("Orient2D", "Perturbed", "CollinearGrid", CollinearGrid, 6, Orient2DPerturbed);
    Register("Orient3D", "ExactSign", "Random", Random4In3D, 12, Orient3DSign);
    Register("Orient3D", "Perturbed", "Random", Random4In3D, 12, Orient3DPerturbed);
    Register("Orient3D", "ExactSign", "CoplanarGrid", CoplanarGrid, 12, Orient3DSign);
    Register("Orient3D", "Perturbed", "CoplanarGrid", CoplanarGrid, 12, Orient3DPerturbed);
    Register("InCircle", "ExactSign", "Random", Random4In2D, 8, InCircleSign);
    Register("InCircle", "Perturbed", "Random", Random4In2D, 8, InCirclePerturbed);
    Register("InCircle", "ExactSign", "CocircularGrid", CocircularGrid, 8, InCircleSign);
    Register("InCircle", "Perturbed", "CocircularGrid", CocircularGrid, 8, InCirclePerturbed);
    Register("InSphere", "ExactSign", "Random", Random5, 15, InSphereSign);
    Register("InSphere", "Perturbed", "Random", Random5, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "Random", Random5, 15, InSphereCgalPerturbed);
    Register("InSphere", "CGALEpick", "Random", Random5, 15, InSphereCgalEpick);
    Register("InSphere", "ExactSign", "CosphericalGrid", CosphericalGrid, 15, InSphereSign);
    Register("InSphere", "Perturbed", "CosphericalGrid", CosphericalGrid, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "CosphericalGrid", CosphericalGrid, 15,
             InSphereCgalPerturbed);
    Register("InSphere", "CGALEpick", "CosphericalGrid", CosphericalGrid, 15, InSphereCgalEpick);
    Register("InSphere", "Perturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSpherePerturbed);
    Register("InSphere", "CGALPerturbed", "PlaneOfGrid", PlaneOfGrid, 15, InSphereCgalPerturbed);
    Register("InSphere", "Perturbed", "OnePointFiveTimes", OnePointFiveTimes, 15,
             InSpherePerturbed);
    return true;
}();

} // namespace
