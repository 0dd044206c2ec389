// The batch predicates, per point, against the plain scalar determinant loop
// and against a loop of single calls over the same points: on random points,
// which stage A decides, and on points rounded onto the fixed line, plane,
// circle or sphere, which nearly all need the adaptive stages. The batch sign
// forms likewise, against their single calls and CGAL Epick's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

// The input generators, the result buffers, the loops, the batch calls and the per_point counter
// all rely on this one count, so buffers and loop bounds stay in step when it changes.
constexpr std::size_t kPoints = 1024;

// The fixed points (one after the other) and kPoints points, packed.
struct BatchInput {
    // Point i starts at index i * dimension, so with dimension 3 the second fixed point starts at
    // index 3.
    std::vector<double> fixed;
    std::vector<double> points;
};

// Takes the generator by reference, so successive calls continue one random stream instead of
// repeating the same values.
std::vector<double> Uniform(std::mt19937_64& random, std::size_t count)
{
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> values(count);
    for (double& x : values) x = uniform(random);
    return values;
}

// The braced initialiser evaluates left to right, so the fixed coordinates are drawn before the
// points. With dimension 3 and four fixed points that gives 12 fixed coordinates, then 3072 for
// the points.
BatchInput RandomInput(int dimension, int fixedPoints)
{
    // The constant seed gives every run the same input. NearlyDegenerateInput uses the same seed
    // and also draws its fixed points first, so in the flat case both inputs share the same fixed
    // points.
    std::mt19937_64 random(12345);
    return {Uniform(random, fixedPoints * dimension), Uniform(random, kPoints * dimension)};
}

// A point a + s (b - a) + t (c - a) of the line or plane through the fixed
// points (flat), or of the unit circle or sphere (round), rounded.
std::vector<double> PointOnObject(std::mt19937_64& random, int dimension, bool round,
                                  const std::vector<double>& fixed)
{
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> point(dimension);
    if (round) {
        // The angle spans -4 to 4, which is more than a full turn of about 6.28, so the whole
        // circle is reachable, though the arc around pi is drawn twice as densely. In two
        // dimensions z is 0 and r below becomes 1.
        const double angle = 4 * uniform(random), z = dimension == 3 ? uniform(random) : 0.0;
        const double r = std::sqrt(1 - z * z);
        point[0] = r * std::cos(angle);
        point[1] = r * std::sin(angle);
        if (dimension == 3) point[2] = z;
        return point;
    }
    // The flat case starts at the first fixed point and reads the first dimension points of fixed,
    // so fixed must hold at least that many: two for a line, three for a plane.
    for (int k = 0; k < dimension; ++k) point[k] = fixed[k];
    for (int i = 1; i < dimension; ++i) {
        // With t between -2 and 2, points also fall outside the segment or triangle of the fixed
        // points. Each coordinate update rounds, which leaves the result close to the line or
        // plane but in general not exactly on it.
        const double t = 2 * uniform(random);
        for (int k = 0; k < dimension; ++k) point[k] += t * (fixed[i * dimension + k] - fixed[k]);
    }
    return point;
}

// Builds the fixed points first, then draws kPoints points on the object they define, all from one
// generator.
BatchInput NearlyDegenerateInput(int dimension, int fixedPoints, bool round)
{
    std::mt19937_64 random(12345);
    BatchInput input;
    input.fixed = Uniform(random, fixedPoints * dimension);
    // The flat case keeps the uniform fixed points. The round case replaces each with a point on
    // the unit circle or sphere, so that the fixed and the tested points share one object.
    // Overwriting input.fixed while passing it is harmless, because the round branch of
    // PointOnObject never reads it.
    if (round)
        for (int i = 0; i < fixedPoints; ++i) {
            const std::vector<double> p = PointOnObject(random, dimension, true, input.fixed);
            std::copy(p.begin(), p.end(), input.fixed.begin() + i * dimension);
        }
    for (std::size_t i = 0; i < kPoints; ++i) {
        const std::vector<double> p = PointOnObject(random, dimension, round, input.fixed);
        input.points.insert(input.points.end(), p.begin(), p.end());
    }
    return input;
}

// Times work(fixed, points, results) on kPoints points; the counter
// "per_point" is the time per point.
template <typename Result = double, typename Work>
void RegisterBatch(const std::string& name, const BatchInput& input, Work work)
{
    // The closure runs long after this function has returned, so it captures input and work by
    // value. A reference to the caller's local inputs would dangle by then.
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        // Allocated outside the timed loop, so the allocation does not count towards the measured
        // time.
        std::vector<Result> results(kPoints);
        for (auto _ : state) {
            work(input.fixed.data(), input.points.data(), results.data());
            // Exposing the buffer's address and then clobbering memory makes the compiler treat
            // the stored results as observed. Without this pair it could drop the stores, and with
            // them the work being timed.
            benchmark::DoNotOptimize(results.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kPoints);
        // The rate flag multiplies kPoints by the iterations and divides by the time, and kInvert
        // turns that into time per point. For example, 1000 iterations in 1.024 ms give 1.024 ms /
        // 1,024,000 = 1 ns.
        state.counters["per_point"] = benchmark::Counter(
            kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    });
}

// BM_Batch<predicate>_{Naive,Singles,Batch}_{Random,<degenerate>}: the plain
// determinant and the single call in a loop over the points, and one batch
// call. Lambdas, so that the loops inline them.
template <typename Naive, typename Single, typename Batch>
void RegisterPredicate(const std::string& predicate, const std::string& degenerate, int dimension,
                       int fixedPoints, bool round, Naive naive, Single single, Batch batch)
{
    // Built once and copied into each benchmark, so the three variants are timed on identical
    // data. The same index i selects an input and its name, so the two arrays must keep the same
    // order.
    const BatchInput inputs[] = {RandomInput(dimension, fixedPoints),
                                 NearlyDegenerateInput(dimension, fixedPoints, round)};
    const std::string names[] = {"Random", degenerate};
    for (int i = 0; i < 2; ++i) {
        const std::string prefix = "BM_Batch" + predicate + "_";
        // The inner lambda captures naive and dimension by value, for the same lifetime reason as
        // in RegisterBatch, and steps through the packed points by dimension.
        RegisterBatch(prefix + "Naive_" + names[i], inputs[i],
                      [=](const double* fixed, const double* points, double* results) {
                          for (std::size_t k = 0; k < kPoints; ++k)
                              results[k] = naive(fixed, points + k * dimension);
                      });
        RegisterBatch(prefix + "Singles_" + names[i], inputs[i],
                      [=](const double* fixed, const double* points, double* results) {
                          for (std::size_t k = 0; k < kPoints; ++k)
                              results[k] = single(fixed, points + k * dimension);
                      });
        // No loop here: the batch callable passes kPoints and the point spacing itself, so the
        // literal in it must match the dimension given to RegisterPredicate.
        RegisterBatch(prefix + "Batch_" + names[i], inputs[i],
                      [=](const double* fixed, const double* points, double* results) {
                          batch(fixed, points, results);
                      });
    }
}

// BM_Batch<predicate>_{SignBatch,SignSingles,CGALEpick}_{Random,RoundedOnto<object>}:
// one batch sign call, the single sign call in a loop, CGAL Epick's single
// call in a loop.
template <typename SingleSign, typename BatchSign, typename Cgal>
void RegisterSignPredicate(const std::string& predicate, const std::string& object, int dimension,
                           int fixedPoints, bool round, SingleSign single, BatchSign batch,
                           Cgal cgal)
{
    const BatchInput inputs[] = {RandomInput(dimension, fixedPoints),
                                 NearlyDegenerateInput(dimension, fixedPoints, round)};
    const std::string names[] = {"Random", "RoundedOnto" + object};
    for (int i = 0; i < 2; ++i) {
        const std::string prefix = "BM_Batch" + predicate + "_";
        // Result is given explicitly because it cannot be deduced from the arguments; it makes the
        // buffer signed char instead of the default double. Work is still deduced.
        RegisterBatch<signed char>(prefix + "SignBatch_" + names[i], inputs[i],
                                   [=](const double* fixed, const double* points,
                                       signed char* signs) { batch(fixed, points, signs); });
        RegisterBatch<signed char>(
            prefix + "SignSingles_" + names[i], inputs[i],
            [=](const double* fixed, const double* points, signed char* signs) {
                for (std::size_t k = 0; k < kPoints; ++k)
                    signs[k] = static_cast<signed char>(single(fixed, points + k * dimension));
            });
        RegisterBatch<signed char>(
            prefix + "CGALEpick_" + names[i], inputs[i],
            [=](const double* fixed, const double* points, signed char* signs) {
                for (std::size_t k = 0; k < kPoints; ++k)
                    signs[k] = static_cast<signed char>(cgal(fixed, points + k * dimension));
            });
    }
}

// Defined before kRegistered, so it is constructed first. The lambdas below name it directly and
// do not capture it, since it has static storage duration.
const QORCldExactPredicates kPredicates;

// Initialising this constant calls the lambda, which registers the benchmarks as a side effect:
// four predicates, two inputs and three variants for the values, and as many again for the signs,
// 48 in total.
const bool kRegistered = [] {
    RegisterPredicate(
        "Orient2D", "NearlyCollinear", 2, 2, false,
        [](const double* f, const double* p) { return bench::NaiveOrient2D(f, f + 2, p); },
        [](const double* f, const double* p) { return kPredicates.Orient2D(f, f + 2, p); },
        [](const double* f, const double* points, double* results) {
            kPredicates.Orient2D(f, f + 2, points, kPoints, 2, results);
        });
    RegisterPredicate(
        "Orient3D", "NearlyCoplanar", 3, 3, false,
        [](const double* f, const double* p) { return bench::NaiveOrient3D(f, f + 3, f + 6, p); },
        [](const double* f, const double* p) { return kPredicates.Orient3D(f, f + 3, f + 6, p); },
        [](const double* f, const double* points, double* results) {
            kPredicates.Orient3D(f, f + 3, f + 6, points, kPoints, 3, results);
        });
    RegisterPredicate(
        "InCircle", "NearlyCocircular", 2, 3, true,
        [](const double* f, const double* p) { return bench::NaiveInCircle(f, f + 2, f + 4, p); },
        [](const double* f, const double* p) { return kPredicates.InCircle(f, f + 2, f + 4, p); },
        [](const double* f, const double* points, double* results) {
            kPredicates.InCircle(f, f + 2, f + 4, points, kPoints, 2, results);
        });
    // Four fixed points of three coordinates put their starts at f, f + 3, f + 6 and f + 9. These
    // offsets must agree with the dimension and fixed-point count passed just above.
    RegisterPredicate(
        "InSphere", "NearlyCospherical", 3, 4, true,
        [](const double* f, const double* p) {
            return bench::NaiveInSphere(f, f + 3, f + 6, f + 9, p);
        },
        [](const double* f, const double* p) {
            return kPredicates.InSphere(f, f + 3, f + 6, f + 9, p);
        },
        [](const double* f, const double* points, double* results) {
            kPredicates.InSphere(f, f + 3, f + 6, f + 9, points, kPoints, 3, results);
        });

    // The object name is appended to RoundedOnto, giving for instance
    // BM_BatchOrient2D_SignBatch_RoundedOntoLine. The inputs match those of the value benchmarks
    // above, since dimension, fixed-point count, shape and seed are the same.
    RegisterSignPredicate(
        "Orient2D", "Line", 2, 2, false,
        [](const double* f, const double* p) { return kPredicates.Orient2DSign(f, f + 2, p); },
        [](const double* f, const double* points, signed char* signs) {
            kPredicates.Orient2DSign(f, f + 2, points, kPoints, 2, signs);
        },
        [](const double* f, const double* p) { return cgal_peer::Orient2D(f, f + 2, p); });
    RegisterSignPredicate(
        "Orient3D", "Plane", 3, 3, false,
        [](const double* f, const double* p) {
            return kPredicates.Orient3DSign(f, f + 3, f + 6, p);
        },
        [](const double* f, const double* points, signed char* signs) {
            kPredicates.Orient3DSign(f, f + 3, f + 6, points, kPoints, 3, signs);
        },
        [](const double* f, const double* p) { return cgal_peer::Orient3D(f, f + 3, f + 6, p); });
    RegisterSignPredicate(
        "InCircle", "Circle", 2, 3, true,
        [](const double* f, const double* p) {
            return kPredicates.InCircleSign(f, f + 2, f + 4, p);
        },
        [](const double* f, const double* points, signed char* signs) {
            kPredicates.InCircleSign(f, f + 2, f + 4, points, kPoints, 2, signs);
        },
        [](const double* f, const double* p) { return cgal_peer::InCircle(f, f + 2, f + 4, p); });
    RegisterSignPredicate(
        "InSphere", "Sphere", 3, 4, true,
        [](const double* f, const double* p) {
            return kPredicates.InSphereSign(f, f + 3, f + 6, f + 9, p);
        },
        [](const double* f, const double* points, signed char* signs) {
            kPredicates.InSphereSign(f, f + 3, f + 6, f + 9, points, kPoints, 3, signs);
        },
        [](const double* f, const double* p) {
            return cgal_peer::InSphere(f, f + 3, f + 6, f + 9, p);
        });
    return true;
}();

} // namespace
