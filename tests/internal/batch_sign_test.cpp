// The batch sign forms on every path this build holds and this processor
// runs, against the single sign calls and the GMP signs: random points,
// points rounded onto the fixed line, plane, circle or sphere and an ulp off
// it, exact zeros, degenerate fixed objects, every finite double, mixed
// magnitudes and non-finite coordinates; counts that are not multiples of
// the vector width and several strides. Then the bounds of the stages
// against a fixed circle or sphere, measured against exact rationals.
#include <gtest/gtest.h>
#include <gmpxx.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "BatchPathTesting.h"
#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "RuntimeFma.h"
#include "kernel/BatchPredicates.h"
#include "kernel/FixedObjects.h"
#include "kernel/SignForms.h"

// GCC 12 under ThreadSanitizer reports the exact determinant's reads of its
// std::array coefficients as out of bounds, naming another instantiation of
// std::array's operator[] (of nine ExactValue where the object holds four
// ExactMagnitude); FixedObject<P>::Determinant reads w[0] to w[3] of four.
#if defined(__SANITIZE_THREAD__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

namespace {

using predicate_testing::Generator;
using qorcld::BatchPath;
using Point = std::array<double, 3>; // x, y and, in space, z

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One predicate: its batch sign form on a path and its single sign call, the
// fixed points' coordinates one after the other in fixed.
struct Predicate {
    const char* name;
    int dimension;
    int fixedPoints;
    void (*batch)(BatchPath path, const double* fixed, const double* points, std::size_t count,
                  std::size_t stride, signed char* signs);
    int (*single)(const double* fixed, const double* point);
    int (*exact)(const double* fixed, const double* point);
};

template <class P>
const double* const* FixedPointers(const double* fixed, const double** into)
{
    for (int i = 0; i < P::kPoints - 1; ++i) into[i] = fixed + i * P::kDimension;
    return into;
}

template <class P>
void BatchOn(BatchPath path, const double* fixed, const double* points, std::size_t count,
             std::size_t stride, signed char* signs)
{
    const double* pointers[P::kPoints - 1];
    qorcld::RunSignBatchOn<P>(qorcld::VectorPathOf(path), FixedPointers<P>(fixed, pointers), points,
                              count, stride, signs);
}

template <class P>
int SingleOf(const double* fixed, const double* point)
{
    const double* pointers[P::kPoints - 1];
    return qorcld::EvaluateSignAgainst<P>(FixedPointers<P>(fixed, pointers), point,
                                          std::make_index_sequence<P::kPoints - 1>());
}

const Predicate kPredicates[] = {
    {"Orient2D", 2, 2, BatchOn<qorcld::Orient2DPredicate>, SingleOf<qorcld::Orient2DPredicate>,
     [](const double* f, const double* p) { return oracle::Orient2DSign(f, f + 2, p); }},
    {"Orient3D", 3, 3, BatchOn<qorcld::Orient3DPredicate>, SingleOf<qorcld::Orient3DPredicate>,
     [](const double* f, const double* p) { return oracle::Orient3DSign(f, f + 3, f + 6, p); }},
    {"InCircle", 2, 3, BatchOn<qorcld::InCirclePredicate>, SingleOf<qorcld::InCirclePredicate>,
     [](const double* f, const double* p) { return oracle::InCircleSign(f, f + 2, f + 4, p); }},
    {"InSphere", 3, 4, BatchOn<qorcld::InSpherePredicate>, SingleOf<qorcld::InSpherePredicate>,
     [](const double* f, const double* p) {
         return oracle::InSphereSign(f, f + 3, f + 6, f + 9, p);
     }},
};

// The fixed points of a batch and a source of points near the object through
// them.
struct Scene {
    std::vector<Point> fixed;
    std::function<Point(Generator&)> point;
};

// The circle or sphere about a random centre (round), or the line or plane
// through random points, with points rounded onto it.
Scene RoundedOnto(const Predicate& p, Generator& g, double scale)
{
    const int dimension = p.dimension;
    std::function<Point(Generator&)> onObject;
    std::vector<Point> fixed(p.fixedPoints, Point{});
    if (p.fixedPoints == dimension + 1) {
        Point centre{};
        for (int k = 0; k < dimension; ++k) centre[k] = scale * g.Uniform(-1, 1);
        const double radius = scale * g.Uniform(0.25, 2);
        onObject = [=](Generator& h) {
            const double angle = h.Uniform(0, 7), z = dimension == 3 ? h.Uniform(-1, 1) : 0;
            const double r = std::sqrt(1 - z * z);
            return Point{centre[0] + radius * r * std::cos(angle),
                         centre[1] + radius * r * std::sin(angle), centre[2] + radius * z};
        };
        for (Point& q : fixed) q = onObject(g);
    } else {
        for (Point& q : fixed)
            for (int k = 0; k < dimension; ++k) q[k] = scale * g.Uniform(-1, 1);
        onObject = [=](Generator& h) {
            Point q = fixed[0];
            for (int i = 1; i < dimension; ++i) {
                const double t = h.Uniform(-2, 3);
                for (int k = 0; k < dimension; ++k) q[k] += t * (fixed[i][k] - fixed[0][k]);
            }
            return q;
        };
    }
    return {fixed, onObject};
}

// The fixed points flattened: a sphere's on a plane, a circle's on a line, a
// line's two points one.
Scene Degenerate(const Predicate& p, Generator& g)
{
    Scene scene = RoundedOnto(p, g, 1);
    Point& last = scene.fixed.back();
    const Point &a = scene.fixed[0], &b = scene.fixed[1];
    if (p.fixedPoints == 2) {
        last = a;
    } else if (p.fixedPoints == 3) { // a plane's or a circle's points on a line
        for (int k = 0; k < 3; ++k) last[k] = a[k] + 3 * (b[k] - a[k]);
    } else { // a sphere's last point on the plane of the first three
        const Point& c = scene.fixed[2];
        for (int k = 0; k < 3; ++k) last[k] = a[k] + 2 * (b[k] - a[k]) - (c[k] - a[k]);
    }
    return scene;
}

Scene Scaled(Scene scene, int exponent)
{
    for (Point& q : scene.fixed)
        for (double& x : q) x = std::ldexp(x, exponent);
    const std::function<Point(Generator&)> point = scene.point;
    scene.point = [=](Generator& g) {
        Point q = point(g);
        for (double& x : q) x = std::ldexp(x, exponent);
        return q;
    };
    return scene;
}

// Small integers: exact differences, and exact zeros among the signs.
Scene Integers(const Predicate& p, Generator& g)
{
    Scene scene;
    const auto integer = [](Generator& h) {
        return Point{double(h.Integer(-3, 3)), double(h.Integer(-3, 3)), double(h.Integer(-3, 3))};
    };
    for (int i = 0; i < p.fixedPoints; ++i) scene.fixed.push_back(integer(g));
    scene.point = integer;
    return scene;
}

Scene AnyFinite(const Predicate& p, Generator& g)
{
    Scene scene;
    const auto any = [](Generator& h) {
        return Point{full_range::AnyFinite(h), full_range::AnyFinite(h), full_range::AnyFinite(h)};
    };
    for (int i = 0; i < p.fixedPoints; ++i) scene.fixed.push_back(any(g));
    scene.point = any;
    return scene;
}

// The scene's point, or one of its variations, so that a vector of points
// mixes lanes of every kind.
Point Vary(Generator& g, const Scene& scene, int dimension)
{
    Point q = scene.point(g);
    switch (g.Integer(0, 7)) {
    case 0: // an ulp or two off
        for (int k = 0; k < dimension; ++k)
            for (int n = g.Integer(0, 2); n > 0; --n)
                q[k] = std::nextafter(q[k], g.Integer(0, 1) ? kInfinity : -kInfinity);
        break;
    case 1:
        q = scene.fixed[g.Index(scene.fixed.size())];
        break;
    case 2: {
        const double special[] = {kInfinity, -kInfinity, kNaN, -0.0, 0x1p-1074, 0x1p1000};
        q[g.Index(dimension)] = special[g.Index(6)];
        break;
    }
    case 3: // anywhere near the object
        for (int k = 0; k < dimension; ++k) q[k] += g.Uniform(-1, 1) * std::fabs(q[k]);
        break;
    default:
        break; // rounded onto it
    }
    return q;
}

struct SceneRow {
    const char* name;
    std::function<Scene(const Predicate&, Generator&)> make;
};

const SceneRow kScenes[] = {
    {"rounded onto a random object",
     [](const Predicate& p, Generator& g) { return RoundedOnto(p, g, 1); }},
    {"rounded onto an object at 2^40",
     [](const Predicate& p, Generator& g) {
         Scene scene = RoundedOnto(p, g, 1);
         for (Point& q : scene.fixed)
             for (double& x : q) x += 0x1p40;
         const auto point = scene.point;
         scene.point = [=](Generator& h) {
             Point q = point(h);
             for (double& x : q) x += 0x1p40;
             return q;
         };
         return scene;
     }},
    {"rounded onto a degenerate object", Degenerate},
    {"small integers", Integers},
    {"scaled to the subnormals",
     [](const Predicate& p, Generator& g) { return Scaled(RoundedOnto(p, g, 1), -1060); }},
    {"scaled next to the top",
     [](const Predicate& p, Generator& g) { return Scaled(RoundedOnto(p, g, 1), 1020); }},
    {"object at 2^150, points anywhere",
     [](const Predicate& p, Generator& g) { return Scaled(RoundedOnto(p, g, 1), 150); }},
    {"object through the origin at 2^-120, subnormal points",
     [](const Predicate& p, Generator& g) {
         Scene scene = Scaled(RoundedOnto(p, g, 1), -120);
         scene.fixed[0] = Point{};
         scene.point = [](Generator& h) {
             return Point{h.Integer(-9, 9) * 0x1p-1070, h.Integer(-9, 9) * 0x1p-1070,
                          h.Integer(-9, 9) * 0x1p-1070};
         };
         return scene;
     }},
    // Points near the plane of the origin and the next two fixed points, scaled
    // down so far that the first stage's products land among the subnormals,
    // where only the underflow allowance keeps it from deciding roundoff.
    {"object through the origin at 2^-120, points whose products underflow",
     [](const Predicate& p, Generator& g) {
         Scene scene = Scaled(RoundedOnto(p, g, 1), -120);
         scene.fixed[0] = Point{};
         const Point b = scene.fixed[1], c = scene.fixed.size() > 2 ? scene.fixed[2] : Point{};
         scene.point = [=](Generator& h) {
             const double s = h.Uniform(-2, 2), t = h.Uniform(-2, 2);
             const int exponent = -h.Integer(700, 1000);
             Point q;
             for (int k = 0; k < 3; ++k) q[k] = std::ldexp(s * b[k] + t * c[k], exponent);
             return q;
         };
         return scene;
     }},
    {"object at 1, points far out, up to where the permanent overflows",
     [](const Predicate& p, Generator& g) {
         Scene scene = RoundedOnto(p, g, 1);
         const auto point = scene.point;
         scene.point = [=](Generator& h) {
             Point q = point(h);
             const int exponent = h.Integer(150, 520);
             for (double& x : q) x = std::ldexp(x, exponent);
             return q;
         };
         return scene;
     }},
    {"any finite doubles", AnyFinite},
    {"a fixed point at infinity",
     [](const Predicate& p, Generator& g) {
         Scene scene = RoundedOnto(p, g, 1);
         scene.fixed[0][0] = kInfinity;
         return scene;
     }},
    {"a fixed point NaN",
     [](const Predicate& p, Generator& g) {
         Scene scene = RoundedOnto(p, g, 1);
         scene.fixed.back()[1] = kNaN;
         return scene;
     }},
};

bool Finite(const Point& q, int dimension)
{
    for (int k = 0; k < dimension; ++k)
        if (!std::isfinite(q[k])) return false;
    return true;
}

class BatchSignPaths : public batch_path_testing::EveryBatchPath
{
};

QORCLD_INSTANTIATE_ON_EVERY_BATCH_PATH(BatchSignPaths);

// The batch on count points stride doubles apart, in an array that ends with
// the last point's coordinates and holds NaN between points, against the
// single sign calls and, for finite input, GMP; signs past count untouched.
TEST_P(BatchSignPaths, EqualSingleSignCallsAndGmp)
{
    Generator g(20270102u);
    for (const Predicate& p : kPredicates) {
        SCOPED_TRACE(p.name);
        for (const SceneRow& row : kScenes) {
            SCOPED_TRACE(row.name);
            for (int object = 0; object < 3; ++object) {
                const Scene scene = row.make(p, g);
                std::vector<double> fixed;
                for (const Point& q : scene.fixed)
                    fixed.insert(fixed.end(), q.begin(), q.begin() + p.dimension);
                bool fixedFinite = true;
                for (const Point& q : scene.fixed) fixedFinite &= Finite(q, p.dimension);
                for (std::size_t stride :
                     {std::size_t(p.dimension), std::size_t{4}, std::size_t{7}})
                    for (std::size_t count : {0, 1, 3, 5, 8, 67, 131}) {
                        const std::size_t dimension = p.dimension;
                        std::vector<double> coordinates(
                            count ? (count - 1) * stride + dimension : 0, kNaN);
                        std::vector<Point> points;
                        for (std::size_t i = 0; i < count; ++i) {
                            points.push_back(Vary(g, scene, p.dimension));
                            std::copy(points[i].begin(), points[i].begin() + dimension,
                                      &coordinates[i * stride]);
                        }
                        std::vector<signed char> signs(count + 1, 42);
                        p.batch(GetParam(), fixed.data(), coordinates.data(), count, stride,
                                signs.data());
                        for (std::size_t i = 0; i < count; ++i) {
                            const double* point = &coordinates[i * stride];
                            ASSERT_EQ(signs[i], p.single(fixed.data(), point))
                                << "point " << i << " of " << count << ", stride " << stride;
                            if (fixedFinite && Finite(points[i], p.dimension)) {
                                ASSERT_EQ(signs[i], p.exact(fixed.data(), point)) << "point " << i;
                            }
                        }
                        EXPECT_EQ(signs[count], 42) << "wrote past count";
                    }
            }
        }
    }
}

// Several threads at once, the first batch calls of the process among them
// (the choice of products is made on the first): each gets what one thread
// alone gets afterwards.
TEST(BatchSignThreads, ManyThreadsAtOnceGetWhatOneThreadGets)
{
    Generator g(31u);
    for (const Predicate& p : kPredicates) {
        SCOPED_TRACE(p.name);
        const Scene scene = RoundedOnto(p, g, 1);
        std::vector<double> fixed, coordinates;
        for (const Point& q : scene.fixed)
            fixed.insert(fixed.end(), q.begin(), q.begin() + p.dimension);
        constexpr std::size_t count = 2000;
        for (std::size_t i = 0; i < count; ++i) {
            const Point q = Vary(g, scene, p.dimension);
            coordinates.insert(coordinates.end(), q.begin(), q.begin() + p.dimension);
        }
        const BatchPath path =
            qorcld::BatchPathRuns(BatchPath::Avx2) ? BatchPath::Avx2 : BatchPath::Sse2;
        std::vector<std::vector<signed char>> signs(8, std::vector<signed char>(count));
        std::vector<std::thread> threads;
        for (std::vector<signed char>& each : signs)
            threads.emplace_back([&, out = each.data()] {
                p.batch(path, fixed.data(), coordinates.data(), count, p.dimension, out);
            });
        for (std::thread& thread : threads) thread.join();
        std::vector<signed char> alone(count);
        p.batch(path, fixed.data(), coordinates.data(), count, p.dimension, alone.data());
        for (const std::vector<signed char>& each : signs) EXPECT_EQ(each, alone);
    }
}

// ---------------------------------------------------------------------------
// The bounds against a fixed object: each stage's value on the points of a
// call against the exact determinant, in rationals, relative to the bound
// that certifies it. The exact value is the predicate's own determinant on
// the exact differences (the oracle), and the fixed object's rewriting of it
// must equal it too.

// The expressions on rationals: exact values, and exact magnitudes (the
// permanent's domain, + for both + and -).
struct ExactValue {
    mpq_class value;
};
ExactValue operator+(const ExactValue& a, const ExactValue& b)
{
    return {a.value + b.value};
}
ExactValue operator-(const ExactValue& a, const ExactValue& b)
{
    return {a.value - b.value};
}
ExactValue operator*(const ExactValue& a, const ExactValue& b)
{
    return {a.value * b.value};
}
struct ExactMagnitude {
    mpq_class value;
};
ExactMagnitude operator+(const ExactMagnitude& a, const ExactMagnitude& b)
{
    return {a.value + b.value};
}
ExactMagnitude operator-(const ExactMagnitude& a, const ExactMagnitude& b)
{
    return {a.value + b.value};
}
ExactMagnitude operator*(const ExactMagnitude& a, const ExactMagnitude& b)
{
    return {a.value * b.value};
}

int SignOf(const mpq_class& x)
{
    return sgn(x) > 0 ? 1 : (sgn(x) < 0 ? -1 : 0);
}

struct Worst {
    double filter = 0, fusedFilter = 0, firstStage = 0;
    long points = 0;
};

template <class P>
void MeasureBounds(const Predicate& p, const std::vector<Point>& fixedPoints,
                   const std::vector<Point>& points, Worst& worst)
{
    using Object = qorcld::FixedObject<P>;
    using Constants = qorcld::FixedObjectConstants<P>;
    using Products = qorcld::SplitProducts;
    const double* fixed[P::kPoints - 1];
    for (int i = 0; i < P::kPoints - 1; ++i) fixed[i] = fixedPoints[i].data();
    const qorcld::PreparedObject<P> object = qorcld::PrepareObject<P>(fixed);
    ASSERT_TRUE(object.inRange);
    std::vector<double> flat;
    for (const Point& q : fixedPoints)
        flat.insert(flat.end(), q.begin(), q.begin() + P::kDimension);

    std::array<ExactValue, qorcld::kFixedLeafCount<P>> leaves;
    std::array<ExactMagnitude, qorcld::kFixedLeafCount<P>> magnitudes;
    constexpr int others = P::kPoints - 2;
    for (int k = 0; k < P::kDimension; ++k)
        for (int i = 0; i < others; ++i) {
            leaves[k * others + i].value = mpq_class(fixed[i + 1][k]) - mpq_class(fixed[0][k]);
            magnitudes[k * others + i].value = abs(leaves[k * others + i].value);
        }
    const auto coefficients = Object::Coefficients(leaves);
    const auto coefficientPermanents = Object::Coefficients(magnitudes);

    for (const Point& e : points) {
        ExactValue x[P::kDimension];
        ExactMagnitude xMagnitude[P::kDimension];
        double rounded[P::kDimension];
        qorcld::PermanentTerm<qorcld::ScalarLane> roundedMagnitude[P::kDimension];
        qorcld::Pair<Products> pairs[P::kDimension];
        for (int k = 0; k < P::kDimension; ++k) {
            x[k].value = mpq_class(e[k]) - mpq_class(object.origin[k]);
            xMagnitude[k].value = abs(x[k].value);
            rounded[k] = e[k] - object.origin[k];
            roundedMagnitude[k] = {std::fabs(rounded[k])};
            qorcld::TwoDiff(e[k], object.origin[k], pairs[k].hi, pairs[k].lo);
        }
        const mpq_class exact = Object::Determinant(coefficients, x).value;
        ASSERT_EQ(SignOf(exact), p.exact(flat.data(), e.data()))
            << "the rewriting is the predicate's determinant";
        const mpq_class permanent = Object::Determinant(coefficientPermanents, xMagnitude).value;

        qorcld::PermanentTerm<qorcld::ScalarLane> magnitude[Object::kCoefficients];
        qorcld::Pair<Products> coefficientPairs[Object::kCoefficients];
        for (int i = 0; i < Object::kCoefficients; ++i) {
            magnitude[i] = {object.magnitude[i]};
            coefficientPairs[i] = {object.hi[i], object.lo[i]};
        }
        const double permanentComputed = Object::Determinant(magnitude, roundedMagnitude).value;
        EXPECT_LE(permanent, mpq_class(permanentComputed) * (1 + 0x1p-40))
            << "P <= (1 + u)^(g + 100) P^";
        if (permanent == 0) continue;
        ++worst.points;

        const double firstStage = Object::Determinant(object.hi, rounded);
        const mpq_class firstError = abs(mpq_class(firstStage) - exact);
        // The first stage's root rounds once more: its test allows u |r| on top
        // of Unrounded u P.
        const mpq_class firstAllowed =
            mpq_class(Constants::kFirstRoot.Unrounded * qorcld::kUnitRoundoff) * permanent
            + mpq_class(qorcld::kUnitRoundoff) * abs(mpq_class(firstStage));
        EXPECT_LE(firstError, firstAllowed) << "first stage";
        worst.firstStage = std::max(worst.firstStage, mpq_class(firstError / firstAllowed).get_d());

        const auto filterOfBound = [&](auto root, double e) {
            const mpq_class error = abs(mpq_class(root.hi) + mpq_class(root.lo) - exact);
            const mpq_class allowed =
                mpq_class(e * qorcld::kUnitRoundoff * qorcld::kUnitRoundoff) * permanent;
            EXPECT_LE(error, allowed) << "filter";
            return mpq_class(error / allowed).get_d();
        };
        worst.filter =
            std::max(worst.filter,
                     filterOfBound(Object::Determinant(coefficientPairs, pairs),
                                   qorcld::FixedObjectFilterBound<P, Products>::kRoot.E));
        if (!runtime_fma::IsCorrectlyRounded()) continue;
        using Fused = qorcld::FusedProducts;
        qorcld::Pair<Fused> fusedCoefficients[Object::kCoefficients], fusedX[P::kDimension];
        for (int i = 0; i < Object::kCoefficients; ++i)
            fusedCoefficients[i] = {object.hi[i], object.lo[i]};
        for (int k = 0; k < P::kDimension; ++k) fusedX[k] = {pairs[k].hi, pairs[k].lo};
        worst.fusedFilter =
            std::max(worst.fusedFilter,
                     filterOfBound(Object::Determinant(fusedCoefficients, fusedX),
                                   qorcld::FixedObjectFilterBound<P, Fused>::kRoot.E));
    }
}

// Adversarial points for the bounds: rounded onto the object, nudged by
// ulps, at large offsets and on the object's degenerate forms, all in the
// filter's range.
template <class P>
void MeasureOn(const Predicate& p, const char* label)
{
    Generator g(977u);
    Worst worst;
    const std::function<Scene(const Predicate&, Generator&)> makers[] = {
        [](const Predicate& q, Generator& h) { return RoundedOnto(q, h, 1); },
        [](const Predicate& q, Generator& h) { return Scaled(RoundedOnto(q, h, 1), 30); },
        [](const Predicate& q, Generator& h) {
            Scene scene = RoundedOnto(q, h, 1);
            for (Point& r : scene.fixed)
                for (double& x : r) x += 4096;
            const auto point = scene.point;
            scene.point = [=](Generator& k) {
                Point r = point(k);
                for (double& x : r) x += 4096;
                return r;
            };
            return scene;
        },
        Degenerate,
    };
    for (const auto& make : makers)
        for (int object = 0; object < 40; ++object) {
            const Scene scene = make(p, g);
            std::vector<Point> points;
            for (int i = 0; i < 50; ++i) {
                Point q = scene.point(g);
                if (i % 2)
                    for (int k = 0; k < p.dimension; ++k)
                        q[k] = std::nextafter(q[k], i % 4 == 1 ? kInfinity : -kInfinity);
                points.push_back(q);
            }
            MeasureBounds<P>(p, scene.fixed, points, worst);
        }
    EXPECT_GT(worst.points, 5000);
    std::printf("%s against a fixed object, %ld points: largest error %.4f of the filter's bound "
                "(fused: %.4f), "
                "%.4f of the first stage's\n",
                label, worst.points, worst.filter, worst.fusedFilter, worst.firstStage);
}

TEST(FixedObjectBounds, Orient2DHoldOnAdversarialPoints)
{
    MeasureOn<qorcld::Orient2DPredicate>(kPredicates[0], "Orient2D");
}
TEST(FixedObjectBounds, Orient3DHoldOnAdversarialPoints)
{
    MeasureOn<qorcld::Orient3DPredicate>(kPredicates[1], "Orient3D");
}
TEST(FixedObjectBounds, InSphereHoldOnAdversarialPoints)
{
    MeasureOn<qorcld::InSpherePredicate>(kPredicates[3], "InSphere");
}
TEST(FixedObjectBounds, InCircleHoldOnAdversarialPoints)
{
    MeasureOn<qorcld::InCirclePredicate>(kPredicates[2], "InCircle");
}

} // namespace
