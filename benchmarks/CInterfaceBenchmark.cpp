// The predicates through the C interface, on the random inputs of the
// facade's benchmarks (BM_*_Library_Random): the cost of the extra call,
// where it shows most.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "qorcld.h"

namespace {

std::vector<double> Random2D3()
{
    return bench::RandomCoordinates(3, 2);
}
std::vector<double> Random3D4()
{
    return bench::RandomCoordinates(4, 3);
}
std::vector<double> Random2D4()
{
    return bench::RandomCoordinates(4, 2);
}
std::vector<double> Random3D5()
{
    return bench::RandomCoordinates(5, 3);
}

const bool kRegistered = [] {
    bench::Register("Orient2D", "CInterface", "Random", Random2D3, 6,
                    [](double* p) { return qorcld_orient2d(p, p + 2, p + 4); });
    bench::Register("Orient3D", "CInterface", "Random", Random3D4, 12,
                    [](double* p) { return qorcld_orient3d(p, p + 3, p + 6, p + 9); });
    bench::Register("InCircle", "CInterface", "Random", Random2D4, 8,
                    [](double* p) { return qorcld_incircle(p, p + 2, p + 4, p + 6); });
    bench::Register("InSphere", "CInterface", "Random", Random3D5, 15,
                    [](double* p) { return qorcld_insphere(p, p + 3, p + 6, p + 9, p + 12); });
    return true;
}();

} // namespace
