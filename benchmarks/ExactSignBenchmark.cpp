// The exact stage of the sign predicates alone, beside CGAL's Epick
// predicates on the same inputs: the classes of the predicate benchmarks,
// the integer grids' configurations next to DBL_MAX (their differences
// overflow) and among the subnormals, and with each point at a magnitude of
// its own, whose span only the variable width holds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "kernel/ExactSign.h"

namespace {

// The integer grids' configurations times 2^exponent, exact: next to DBL_MAX
// (their differences overflow) or among the subnormals.
std::vector<double> Scaled(std::vector<double> coordinates, int exponent)
{
    // A power of two changes the exponent alone, so the product is exact while it stays in range.
    // At kBottom the integer 3 becomes 3 * 2^-1074, three times the smallest subnormal; a fraction
    // such as 0.5 would be rounded away there, so the input has to hold integers.
    for (double& x : coordinates) x = std::ldexp(x, exponent);
    return coordinates;
}

// Grid coordinates lie below 300 < 2^9 in magnitude, 2^1014 times them
// below 2^1023.
constexpr int kTop = 1014, kBottom = -1074;

// Each point of the sets times 2^e, e uniform in [-spread, spread] per point.
std::vector<double> EachPointScaled(std::vector<double> coordinates, int coordinatesPerPoint,
                                    int spread)
{
    // The constant seed gives the same exponents in each run, which keeps timings comparable
    // between runs and between the two implementations of a row pair.
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> exponent(-spread, spread);
    // The size must be a multiple of coordinatesPerPoint, since the inner loop writes a whole
    // point without testing for the end.
    for (std::size_t i = 0; i < coordinates.size(); i += coordinatesPerPoint) {
        // One draw serves all coordinates of a point, so the point moves along its ray from the
        // origin. Neighbours get other exponents, so a set that was collinear or cocircular need
        // not stay so.
        const int e = exponent(random);
        // Exact even at spread 1000: a grid coordinate below 2^9 ends below 2^1009, and a nonzero
        // integer ends at 2^-1000 or above, still a normal double.
        for (int k = 0; k < coordinatesPerPoint; ++k) coordinates[i + k] = std::ldexp(coordinates[i + k], e);
    }
    return coordinates;
}

// Three points of two coordinates, the 6 doubles that one Orient2D call reads. These wrappers take
// no arguments because a class stores its generator as a callable without parameters.
std::vector<double> Orient2DRandom() { return bench::RandomCoordinates(3, 2); }
// The coordinates stay finite, but the product of two nonzero ones is at least 2^2028, far beyond
// a double.
std::vector<double> Orient2DGridAtTop() { return Scaled(bench::CollinearGridCoordinates(), kTop); }
// A product of two such coordinates would vanish in double arithmetic: 2^-1074 squared is 2^-2148.
std::vector<double> Orient2DGridAtBottom() { return Scaled(bench::CollinearGridCoordinates(), kBottom); }
std::vector<double> Orient2DWideSpan() { return EachPointScaled(bench::CollinearGridCoordinates(), 2, 100); }
// Two points of a set can differ by up to 2^2000 in scale, against 2^200 with the spread of 100
// above.
std::vector<double> Orient2DFullSpan() { return EachPointScaled(bench::CollinearGridCoordinates(), 2, 1000); }
std::vector<double> Orient3DRandom() { return bench::RandomCoordinates(4, 3); }
std::vector<double> Orient3DGridAtTop() { return Scaled(bench::CoplanarGridCoordinates(), kTop); }
std::vector<double> Orient3DGridAtBottom() { return Scaled(bench::CoplanarGridCoordinates(), kBottom); }
// The stride is 3 here, so x, y and z of a point share their exponent; a stride of 2 would split
// points across draws.
std::vector<double> Orient3DWideSpan() { return EachPointScaled(bench::CoplanarGridCoordinates(), 3, 100); }
std::vector<double> Orient3DFullSpan() { return EachPointScaled(bench::CoplanarGridCoordinates(), 3, 1000); }
std::vector<double> InCircleRandom() { return bench::RandomCoordinates(4, 2); }
std::vector<double> InCircleGridAtTop() { return Scaled(bench::CocircularGridCoordinates(), kTop); }
std::vector<double> InCircleGridAtBottom() { return Scaled(bench::CocircularGridCoordinates(), kBottom); }
std::vector<double> InCircleWideSpan() { return EachPointScaled(bench::CocircularGridCoordinates(), 2, 100); }
std::vector<double> InCircleFullSpan() { return EachPointScaled(bench::CocircularGridCoordinates(), 2, 1000); }
// Five points of three coordinates, matching the 15 doubles per InSphere call.
std::vector<double> InSphereRandom() { return bench::RandomCoordinates(5, 3); }
std::vector<double> InSphereGridAtTop() { return Scaled(bench::CosphericalGridCoordinates(), kTop); }
std::vector<double> InSphereGridAtBottom() { return Scaled(bench::CosphericalGridCoordinates(), kBottom); }
std::vector<double> InSphereWideSpan() { return EachPointScaled(bench::CosphericalGridCoordinates(), 3, 100); }
std::vector<double> InSphereFullSpan() { return EachPointScaled(bench::CosphericalGridCoordinates(), 3, 1000); }

// The generator is kept rather than its data, so both rows of a class are given the same source of
// inputs.
struct InputClass {
    const char* name;
    bench::Inputs inputs;
};

// Registers two rows for each class, differing only in the callable, so that any difference in
// time comes from the predicate. Both callables take a pointer to the first coordinate of one set
// and must read no more than coordinatesPerCall doubles from it.
template <typename Exact, typename Cgal>
void RegisterPair(const char* predicate, std::size_t coordinatesPerCall,
                  std::initializer_list<InputClass> classes, Exact exact, Cgal cgal)
{
    for (const InputClass& c : classes) {
        bench::Register(predicate, "ExactSign", c.name, c.inputs, coordinatesPerCall, exact);
        bench::Register(predicate, "CGAL", c.name, c.inputs, coordinatesPerCall, cgal);
    }
}

// Registration is a side effect of initialising this constant, which needs no call from elsewhere;
// the value itself carries nothing.
const bool kRegistered = [] {
    // The 6 must agree with the offsets in the lambdas: points start at p, p + 2 and p + 4, so the
    // last double read is p[5]. Changing one without the other would mix coordinates of
    // neighbouring sets.
    RegisterPair("Orient2D", 6,
                 {{"Random", Orient2DRandom},
                  {"NearlyCollinear", bench::NearlyCollinearCoordinates},
                  {"CollinearGrid", bench::CollinearGridCoordinates},
                  {"GridAtTop", Orient2DGridAtTop},
                  {"GridAtBottom", Orient2DGridAtBottom},
                  {"WideSpan", Orient2DWideSpan},
                  {"FullSpan", Orient2DFullSpan}},
                 [](double* p) { return qorcld::Orient2DExactSign(p, p + 2, p + 4); },
                 [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); });
    // Four points at stride 3 use p[0] to p[11].
    RegisterPair("Orient3D", 12,
                 {{"Random", Orient3DRandom},
                  {"NearlyCoplanar", bench::NearlyCoplanarCoordinates},
                  {"StageD", bench::Orient3DStageDCoordinates},
                  {"CoplanarGrid", bench::CoplanarGridCoordinates},
                  {"GridAtTop", Orient3DGridAtTop},
                  {"GridAtBottom", Orient3DGridAtBottom},
                  {"WideSpan", Orient3DWideSpan},
                  {"FullSpan", Orient3DFullSpan}},
                 [](double* p) { return qorcld::Orient3DExactSign(p, p + 3, p + 6, p + 9); },
                 [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); });
    // Four points at stride 2 use p[0] to p[7], so Orient2D's stride is kept with one more point.
    RegisterPair("InCircle", 8,
                 {{"Random", InCircleRandom},
                  {"NearlyCocircular", bench::NearlyCocircularCoordinates},
                  {"StageD", bench::InCircleStageDCoordinates},
                  {"CocircularGrid", bench::CocircularGridCoordinates},
                  {"GridAtTop", InCircleGridAtTop},
                  {"GridAtBottom", InCircleGridAtBottom},
                  {"WideSpan", InCircleWideSpan},
                  {"FullSpan", InCircleFullSpan}},
                 [](double* p) { return qorcld::InCircleExactSign(p, p + 2, p + 4, p + 6); },
                 [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); });
    // Five points at stride 3; the last starts at p + 12 and ends at p[14].
    RegisterPair("InSphere", 15,
                 {{"Random", InSphereRandom},
                  {"NearlyCospherical", bench::NearlyCosphericalCoordinates},
                  {"ExactPath", bench::InSphereExactPath},
                  {"ExactPathShifted", bench::InSphereExactPathShifted},
                  {"CosphericalGrid", bench::CosphericalGridCoordinates},
                  {"GridAtTop", InSphereGridAtTop},
                  {"GridAtBottom", InSphereGridAtBottom},
                  {"WideSpan", InSphereWideSpan},
                  {"FullSpan", InSphereFullSpan}},
                 [](double* p) { return qorcld::InSphereExactSign(p, p + 3, p + 6, p + 9, p + 12); },
                 [](double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); });
    return true;
}();

} // namespace
