// The exact stage of the sign predicates alone, beside CGAL's Epick
// predicates on the same inputs: the classes of the predicate benchmarks,
// and configurations whose differences overflow or are subnormal, which the
// stage takes in integers sized by the span.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "kernel/ExactSign.h"

namespace {

// The integer grids' configurations times 2^exponent, exact: next to DBL_MAX
// (their differences overflow) or among the subnormals.
std::vector<double> Scaled(std::vector<double> coordinates, int exponent)
{
    for (double& x : coordinates) x = std::ldexp(x, exponent);
    return coordinates;
}

// Grid coordinates lie below 300 < 2^9 in magnitude, 2^1014 times them
// below 2^1023.
constexpr int kTop = 1014, kBottom = -1074;

std::vector<double> Orient2DRandom() { return bench::RandomCoordinates(3, 2); }
std::vector<double> Orient2DGridAtTop() { return Scaled(bench::CollinearGridCoordinates(), kTop); }
std::vector<double> Orient2DGridAtBottom() { return Scaled(bench::CollinearGridCoordinates(), kBottom); }
std::vector<double> Orient3DRandom() { return bench::RandomCoordinates(4, 3); }
std::vector<double> Orient3DGridAtTop() { return Scaled(bench::CoplanarGridCoordinates(), kTop); }
std::vector<double> Orient3DGridAtBottom() { return Scaled(bench::CoplanarGridCoordinates(), kBottom); }
std::vector<double> InCircleRandom() { return bench::RandomCoordinates(4, 2); }
std::vector<double> InCircleGridAtTop() { return Scaled(bench::CocircularGridCoordinates(), kTop); }
std::vector<double> InCircleGridAtBottom() { return Scaled(bench::CocircularGridCoordinates(), kBottom); }
std::vector<double> InSphereRandom() { return bench::RandomCoordinates(5, 3); }
std::vector<double> InSphereGridAtTop() { return Scaled(bench::CosphericalGridCoordinates(), kTop); }
std::vector<double> InSphereGridAtBottom() { return Scaled(bench::CosphericalGridCoordinates(), kBottom); }

struct InputClass {
    const char* name;
    bench::Inputs inputs;
};

template <typename Exact, typename Cgal>
void RegisterPair(const char* predicate, std::size_t coordinatesPerCall,
                  std::initializer_list<InputClass> classes, Exact exact, Cgal cgal)
{
    for (const InputClass& c : classes) {
        bench::Register(predicate, "ExactSign", c.name, c.inputs, coordinatesPerCall, exact);
        bench::Register(predicate, "CGAL", c.name, c.inputs, coordinatesPerCall, cgal);
    }
}

const bool kRegistered = [] {
    RegisterPair("Orient2D", 6,
                 {{"Random", Orient2DRandom},
                  {"NearlyCollinear", bench::NearlyCollinearCoordinates},
                  {"CollinearGrid", bench::CollinearGridCoordinates},
                  {"GridAtTop", Orient2DGridAtTop},
                  {"GridAtBottom", Orient2DGridAtBottom}},
                 [](double* p) { return qorcld::Orient2DExactSign(p, p + 2, p + 4); },
                 [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); });
    RegisterPair("Orient3D", 12,
                 {{"Random", Orient3DRandom},
                  {"NearlyCoplanar", bench::NearlyCoplanarCoordinates},
                  {"StageD", bench::Orient3DStageDCoordinates},
                  {"CoplanarGrid", bench::CoplanarGridCoordinates},
                  {"GridAtTop", Orient3DGridAtTop},
                  {"GridAtBottom", Orient3DGridAtBottom}},
                 [](double* p) { return qorcld::Orient3DExactSign(p, p + 3, p + 6, p + 9); },
                 [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); });
    RegisterPair("InCircle", 8,
                 {{"Random", InCircleRandom},
                  {"NearlyCocircular", bench::NearlyCocircularCoordinates},
                  {"StageD", bench::InCircleStageDCoordinates},
                  {"CocircularGrid", bench::CocircularGridCoordinates},
                  {"GridAtTop", InCircleGridAtTop},
                  {"GridAtBottom", InCircleGridAtBottom}},
                 [](double* p) { return qorcld::InCircleExactSign(p, p + 2, p + 4, p + 6); },
                 [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); });
    RegisterPair("InSphere", 15,
                 {{"Random", InSphereRandom},
                  {"NearlyCospherical", bench::NearlyCosphericalCoordinates},
                  {"ExactPath", bench::InSphereExactPath},
                  {"ExactPathShifted", bench::InSphereExactPathShifted},
                  {"CosphericalGrid", bench::CosphericalGridCoordinates},
                  {"GridAtTop", InSphereGridAtTop},
                  {"GridAtBottom", InSphereGridAtBottom}},
                 [](double* p) { return qorcld::InSphereExactSign(p, p + 3, p + 6, p + 9, p + 12); },
                 [](double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); });
    return true;
}();

} // namespace
