// Sixteen threads at once on the whole library, as a host runs it, for
// QORCLD_STRESS_SECONDS seconds (3 when unset): the four predicates on nearly
// degenerate input, ring and field arithmetic on one shared counting host
// allocator, and interval arithmetic with each thread in its own rounding
// direction. Every result equals the single-threaded one bit for bit, each
// thread finds after every step the direction that step must leave, and every
// block comes back exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "BitPatterns.h"
#include "NumberOracle.h"
#include "PredicateCases.h"
#include "QORCldExactPredicates.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "QORMoxAllocatorForFloatRingExtension.h"
#include "ThreadRounding.h"

namespace {

using namespace predicate_testing;

// A multiple of four, so that index % 4 in Worker gives each of the four rounding modes to the
// same number of threads, here four.
constexpr int kThreads = 16;
// Length of every input and result vector. Worker indexes them with k % kCasesPerKind, so the
// loops that fill them must all run to this bound.
constexpr int kCasesPerKind = 32;

double StressSeconds()
{
    // atof returns 0 for text that is no number, so an unset, unreadable, zero or negative setting
    // ends in the default, while "0.5" gives half a second.
    const char* text = std::getenv("QORCLD_STRESS_SECONDS");
    const double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 3.0;
}

// Records every live block under a lock; counts what comes back.
class SharedCountingAllocator : public QORMoxAllocatorForFloatRingExtension
{
public:
    void* Allocate(int byteCount) override
    {
        // malloc is thread-safe by itself and stays outside the lock, which guards the counters
        // and the set.
        void* block = std::malloc(static_cast<std::size_t>(byteCount));
        const std::lock_guard<std::mutex> lock(_Mutex);
        ++_Allocations;
        if (block) _Live.insert(block);
        return block;
    }

    void Free(void* block) override
    {
        {
            // The address must leave the set before free. Once freed, malloc may hand it to
            // another thread, whose insert would find the old entry still there, and the late
            // erase would then remove the record of the new block.
            const std::lock_guard<std::mutex> lock(_Mutex);
            ++_Frees;
            // erase returns the number of entries removed, so 0 means the address is not live now.
            // A null pointer counts here too, since Allocate records none.
            if (_Live.erase(block) == 0) ++_ForeignFrees;
        }
        std::free(block);
    }

    // These four read without the lock, so they may be called only once the threads are joined.
    long long Allocations() const { return _Allocations; }
    long long Frees() const { return _Frees; }
    long long ForeignFrees() const { return _ForeignFrees; } // twice, or never handed out
    std::size_t Live() const { return _Live.size(); }

private:
    std::mutex _Mutex;
    std::unordered_set<void*> _Live;
    long long _Allocations = 0;
    long long _Frees = 0;
    long long _ForeignFrees = 0;
};

using Components = std::vector<std::uint64_t>;
using number_oracle::ComponentBits;

// The work of one step of each kind, and its single-threaded result.
struct PredicateCases {
    std::vector<Triangle> orient2d;
    std::vector<Case<3, 4>> orient3d;
    std::vector<Case<2, 4>> incircle;
    std::vector<Case<3, 5>> insphere;
};

// The type of the case selects the predicate, which lets PredicateStep be one template for the
// four kinds.
double Evaluate(const Triangle& p)
{
    return QORCldExactPredicates().Orient2D(p[0].data(), p[1].data(), p[2].data());
}
double Evaluate(const Case<3, 4>& p)
{
    return QORCldExactPredicates().Orient3D(p[0].data(), p[1].data(), p[2].data(), p[3].data());
}
double Evaluate(const Case<2, 4>& p)
{
    return QORCldExactPredicates().InCircle(p[0].data(), p[1].data(), p[2].data(), p[3].data());
}
double Evaluate(const Case<3, 5>& p)
{
    return QORCldExactPredicates().InSphere(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                            p[4].data());
}

// The cases depend on the order in which the generator is called: moving a line changes the cases
// drawn after it.
PredicateCases MakePredicateCases(Generator& g)
{
    PredicateCases cases;
    for (int i = 0; i < kCasesPerKind; ++i) {
        cases.orient2d.push_back(i % 2 ? CollinearCase(g) : SecondOrderCase(g));
        cases.orient3d.push_back(i % 2 ? CoplanarCase(g) : AxisPlaneCase(g));
        cases.incircle.push_back(i % 2 ? CocircularCase(g) : SparseTailCase(g));
        Case<3, 5> sphere;
        // The generator can fail to build a case and return false, so it is asked again until one
        // succeeds.
        while (!CosphericalCase(g, sphere)) {
        }
        Disturb(g, sphere);
        cases.insphere.push_back(sphere);
    }
    return cases;
}

// Exact arithmetic on five doubles of full significands and spread exponents.
struct NumberInput {
    double v[5];
};

QORCldFloatRingExtension RingWork(const NumberInput& in)
{
    const QORCldFloatRingExtension a(in.v[0]), b(in.v[1]), c(in.v[2]), d(in.v[3]), e(in.v[4]);
    return (a * b - c) * (d + e) - a * (b * c);
}

struct FieldResult {
    Components numerator, denominator;
    int order; // of the quotient against v[0]
    double approximation;
};

// The parts are kept as well as the approximation, because equal values can have different parts:
// 1/3 and 2/6 count as different results here.
FieldResult FieldWork(const NumberInput& in)
{
    const QORCldFloatFieldExtension a(in.v[0]), b(in.v[1]), c(in.v[2]), d(in.v[3]), e(in.v[4]);
    const QORCldFloatFieldExtension q = (a / b + c / d) * e - a / (b - e);
    return {ComponentBits(q.GetNumerator()), ComponentBits(q.GetDenominator()), compare(q, a),
            to_double(q)};
}

// Interval arithmetic on a few intervals, with bounds stored bit for bit.
// The operands are the inputs themselves: no plain arithmetic, which would
// round in the thread's direction.
struct IntervalResult {
    std::uint64_t min, max;
};

IntervalResult IntervalWork(const NumberInput& in)
{
    // An interval takes its lower bound first. min and max only compare, so they give the same
    // bounds in every rounding direction.
    const QORCldInterval x(std::min(in.v[0], in.v[1]), std::max(in.v[0], in.v[1]));
    const QORCldInterval y(std::min(in.v[2], in.v[3]), std::max(in.v[2], in.v[3])), z(in.v[4]);
    QORCldInterval r = x * y + z;
    // The divisor excludes zero, which keeps the quotient bounded, and 1.5 and 2.5 are exact in
    // binary.
    r -= x / QORCldInterval(1.5, 2.5);
    return {Bits(r.inf()), Bits(r.sup())};
}

void SetDirection(int mode)
{
    switch (mode) {
    case QORCldRounding::NearestMode:
        QORCldRounding::SetNearestMode();
        break;
    case QORCldRounding::TowardZeroMode:
        QORCldRounding::SetTowardZeroMode();
        break;
    case QORCldRounding::MinusInfinityMode:
        QORCldRounding::SetMinusInfinityMode();
        break;
    default:
        QORCldRounding::SetPlusInfinityMode();
        break;
    }
}

// Filled before the workers start and only read afterwards, so they share it without a lock. Ring
// and field results are stored as bits, not as library numbers, so it holds no block of the
// allocator while the test counts live ones.
struct Expected {
    PredicateCases predicateCases;
    std::vector<double> orient2d, orient3d, incircle, insphere;
    std::vector<NumberInput> numbers;
    std::vector<Components> ring;
    std::vector<FieldResult> field;
    std::vector<IntervalResult> interval;
};

Expected SingleThreaded()
{
    Generator g(20261225);
    Expected e;
    e.predicateCases = MakePredicateCases(g);
    QORCldRounding::SetNearestMode();
    for (const auto& p : e.predicateCases.orient2d) e.orient2d.push_back(Evaluate(p));
    for (const auto& p : e.predicateCases.orient3d) e.orient3d.push_back(Evaluate(p));
    for (const auto& p : e.predicateCases.incircle) e.incircle.push_back(Evaluate(p));
    for (const auto& p : e.predicateCases.insphere) e.insphere.push_back(Evaluate(p));
    for (int i = 0; i < kCasesPerKind; ++i) {
        NumberInput in;
        for (double& x : in.v) {
            // ldexp scales by a power of two without rounding; magnitudes run from about 2^-40 to
            // 2^41.
            x = std::ldexp(g.Uniform(1, 2), g.Integer(-40, 40));
            if (g.OneIn(2)) x = -x;
        }
        e.numbers.push_back(in);
        e.ring.push_back(ComponentBits(RingWork(in)));
        e.field.push_back(FieldWork(in));
        e.interval.push_back(IntervalWork(in));
    }
    // IntervalWork leaves the thread rounding downward. Without this call the test thread would go
    // on in that direction, and the workers would start in it, since a new thread inherits the
    // floating-point environment of its creator.
    QORCldRounding::SetNearestMode();
    return e;
}

// Failures of every thread, the first few kept.
class Failures
{
public:
    void Add(const std::string& what)
    {
        const std::lock_guard<std::mutex> lock(_Mutex);
        // The count goes on past ten while the texts stop there, so a fault that shows at every
        // step cannot fill the memory.
        if (++_Count <= 10) _Kept.push_back(what);
    }
    long long Count() const { return _Count; }
    const std::vector<std::string>& Kept() const { return _Kept; }

private:
    std::mutex _Mutex;
    long long _Count = 0;
    std::vector<std::string> _Kept;
};

// Each step of a thread, then the check of the direction it leaves.
class Worker
{
public:
    // Keeps references only: expected and failures must outlive the worker. Index 5, for example,
    // gets mode 1.
    Worker(int index, const Expected& expected, Failures& failures)
        : _Index(index), _Mode(index % 4), _Expected(expected), _Failures(failures)
    {
    }

    long long Run(std::chrono::steady_clock::time_point deadline)
    {
        long long steps = 0;
        // Starting at the index puts the threads on different kinds from the first step: thread 0
        // begins with Orient2D, thread 4 with ring and field numbers. The deadline is read between
        // steps, so a step under way is finished.
        for (int k = _Index; std::chrono::steady_clock::now() < deadline; ++k, ++steps) {
            const int i = k % kCasesPerKind;
            const PredicateCases& cases = _Expected.predicateCases;
            switch (k % 6) {
            case 0:
                PredicateStep(cases.orient2d[i], _Expected.orient2d[i]);
                break;
            case 1:
                PredicateStep(cases.orient3d[i], _Expected.orient3d[i]);
                break;
            case 2:
                PredicateStep(cases.incircle[i], _Expected.incircle[i]);
                break;
            case 3:
                PredicateStep(cases.insphere[i], _Expected.insphere[i]);
                break;
            case 4:
                NumberStep(i);
                break;
            default:
                IntervalStep(i);
                break;
            }
        }
        return steps;
    }

private:
    void Check(bool ok, const char* what)
    {
        // The text is built and the lock taken only on failure, so passing checks add no
        // contention between the threads.
        if (!ok) _Failures.Add("thread " + std::to_string(_Index) + ": " + what);
    }
    // The direction in force by the platform's word and in the arithmetic.
    void CheckDirection(int mode, const char* after)
    {
        // The cast needs both mode enumerations to use the same values.
        Check(rounding::ThreadRoundsIn(static_cast<rounding::Mode>(mode)), after);
    }

    // The thread's own direction; other threads change theirs all the while.
    void OwnDirection()
    {
        SetDirection(_Mode);
        CheckDirection(_Mode, "its own direction is not in force");
    }

    template <typename Points>
    void PredicateStep(const Points& points, double expected)
    {
        // The expected values were computed in this mode, and the previous step left the thread in
        // its own, which may be a directed one.
        QORCldRounding::SetNearestMode();
        Check(SameBits(Evaluate(points), expected),
              "a predicate differs from the single-threaded result");
        CheckDirection(QORCldRounding::NearestMode, "a predicate changed the direction");
        OwnDirection();
    }

    // Ring and field arithmetic from the thread's own direction: each
    // operation rounds to nearest and leaves the thread so.
    void NumberStep(int i)
    {
        const NumberInput& in = _Expected.numbers[i];
        Check(ComponentBits(RingWork(in)) == _Expected.ring[i], "a ring result differs");
        CheckDirection(QORCldRounding::NearestMode, "ring arithmetic left another direction");
        // Ring arithmetic has just left the thread in nearest mode. Without this the field work
        // would not start from the thread's own direction.
        OwnDirection();
        const FieldResult field = FieldWork(in);
        const FieldResult& expected = _Expected.field[i];
        Check(field.numerator == expected.numerator && field.denominator == expected.denominator
                  && field.order == expected.order
                  && SameBits(field.approximation, expected.approximation),
              "a field result differs");
        CheckDirection(QORCldRounding::NearestMode, "field arithmetic left another direction");
        OwnDirection();
    }

    void IntervalStep(int i)
    {
        // No mode is set first, unlike in PredicateStep: the work has to give the same bounds from
        // whichever direction the thread is in.
        const IntervalResult result = IntervalWork(_Expected.numbers[i]);
        Check(result.min == _Expected.interval[i].min && result.max == _Expected.interval[i].max,
              "an interval result differs");
        CheckDirection(QORCldRounding::MinusInfinityMode,
                       "interval arithmetic left another direction");
        OwnDirection();
    }

    const int _Index;
    const int _Mode;
    const Expected& _Expected;
    Failures& _Failures;
};

TEST(ConcurrencyStress, ThreadsMixingEveryPartOfTheLibrary)
{
    SharedCountingAllocator allocator;
    // Installed before the first ring number is made, so that no block comes from one allocator
    // and goes back to another.
    QORCldFloatRingExtension::SetMemoryAllocator(&allocator);
    const Expected expected = SingleThreaded();

    Failures failures;
    // One slot per thread, sized in advance: each thread writes only its own element, so no lock
    // is needed.
    std::vector<long long> steps(kThreads);
    const double seconds = StressSeconds();
    // Taken after the single-threaded work, which therefore uses up none of the stress time.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { steps[t] = Worker(t, expected, failures).Run(deadline); });
    for (std::thread& thread : threads) thread.join();
    // The allocator is a local object, so the library must drop its pointer before the test
    // returns, and only after the threads that use it have ended.
    QORCldFloatRingExtension::SetMemoryAllocator(nullptr);

    for (const std::string& failure : failures.Kept()) ADD_FAILURE() << failure;
    EXPECT_EQ(failures.Count(), 0);
    // Six consecutive values of k take every branch of the switch in Run once, so six steps are
    // enough to have done each kind.
    EXPECT_GE(*std::min_element(steps.begin(), steps.end()), 6) << "a thread missed a kind of step";
    // Without this the equal counts below would also hold for an allocator that was never called,
    // as 0 == 0.
    EXPECT_GT(allocator.Allocations(), 0);
    EXPECT_EQ(allocator.Frees(), allocator.Allocations());
    EXPECT_EQ(allocator.ForeignFrees(), 0);
    EXPECT_EQ(allocator.Live(), 0u);
    std::printf("%d threads x %.1f s: %lld steps, %lld blocks allocated and given back\n", kThreads,
                seconds, std::accumulate(steps.begin(), steps.end(), 0LL), allocator.Allocations());
}

} // namespace
