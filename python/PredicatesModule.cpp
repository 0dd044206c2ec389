// The qorcld Python extension: the exact predicates on single points and on NumPy arrays
// of points, computed with the interpreter lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PointArguments.h"
#include "QORCldExactPredicates.h"
#include "QORCldRounding.h"

namespace qorcld_python {

namespace {

// Each predicate as Python sees it: its name, the dimension of its points, how many it
// takes, what the sign of its result means, and the library's call, which takes either
// all the points (the single call) or the fixed points followed by the many points, their
// count, their stride and the results (the batch call).
struct Orient2DCall {
    static constexpr const char* kName = "orient2d";
    static constexpr int kDimension = 2;
    // Sizes the argument vector, the pointer arrays handed to std::apply and the Python parameter
    // list, so it must equal the number of points kCall takes in its single form.
    static constexpr std::size_t kArity = 3;
    // For example a = (0, 0), b = (1, 0), c = (0, 1) gives 0 * (-1) - (-1) * 1 = 1, positive for a
    // left turn.
    static constexpr const char* kMeaning =
        "Orientation of three points in the plane: positive when a, b, c run\n"
        "counterclockwise (x to the right, y up), negative when they run clockwise,\n"
        "zero when they are collinear. The sign of (ax-cx)(by-cy) - (ay-cy)(bx-cx).\n";
    // A generic lambda rather than a function pointer: one object can be passed to std::apply, and
    // the number and types of the arguments pick the single or the batch overload at each use.
    static constexpr auto kCall = [](auto... arguments) {
        return QORCldExactPredicates().Orient2D(arguments...);
    };
};

struct Orient3DCall {
    static constexpr const char* kName = "orient3d";
    static constexpr int kDimension = 3;
    static constexpr std::size_t kArity = 4;
    // For example a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) appear counterclockwise from above;
    // d = (0, 0, -1) gives the rows (0, 0, 1), (1, 0, 1), (0, 1, 1), whose determinant is 1, so d
    // below is positive.
    static constexpr const char* kMeaning =
        "Side of the plane through a, b, c on which d lies: positive when d lies below\n"
        "the plane, above being the side from which a, b, c appear counterclockwise;\n"
        "negative when d lies above; zero when the four points are coplanar. The sign\n"
        "of the determinant with rows a-d, b-d, c-d (six times the signed volume of the\n"
        "tetrahedron a, b, c, d).\n";
    static constexpr auto kCall = [](auto... arguments) {
        return QORCldExactPredicates().Orient3D(arguments...);
    };
};

struct InCircleCall {
    static constexpr const char* kName = "incircle";
    static constexpr int kDimension = 2;
    static constexpr std::size_t kArity = 4;
    // For example a = (1, 0), b = (0, 1), c = (-1, 0) run counterclockwise on the unit circle, and
    // d = (0, 0) gives the determinant 1 + 0 + 1 = 2, positive for inside.
    static constexpr const char* kMeaning =
        "Position of d against the circle through a, b, c: for a, b, c in\n"
        "counterclockwise order, positive when d lies inside the circle, negative\n"
        "outside, zero on it; clockwise a, b, c reverse the sign.\n";
    static constexpr auto kCall = [](auto... arguments) {
        return QORCldExactPredicates().InCircle(arguments...);
    };
};

struct InSphereCall {
    static constexpr const char* kName = "insphere";
    static constexpr int kDimension = 3;
    // The largest arity of the four; kArgumentNames needs at least this many entries.
    static constexpr std::size_t kArity = 5;
    static constexpr const char* kMeaning =
        "Position of e against the sphere through a, b, c, d: for positively oriented\n"
        "a, b, c, d (orient3d(a, b, c, d) > 0), positive when e lies inside the sphere,\n"
        "negative outside, zero on it; negatively oriented a, b, c, d reverse the sign.\n";
    static constexpr auto kCall = [](auto... arguments) {
        return QORCldExactPredicates().InSphere(arguments...);
    };
};

// Indexed by argument position, for both the keyword names and the error messages; a predicate of
// arity n uses the first n.
constexpr const char* kArgumentNames[] = {"a", "b", "c", "d", "e"};

// Chooses between the two Python variants of a predicate: the determinant's approximate value as a
// double, or only its sign as an int8.
enum class Result { Value, Sign };

// Batch results of the sign variants pass through a buffer of this many doubles.
constexpr std::size_t kSignChunk = 1024;

std::int8_t SignOf(double value)
{
    // -2.5 gives 0 - 1 = -1. A NaN fails both comparisons and would come out as 0, the answer for
    // a degenerate case, so callers test for NaN first.
    return static_cast<std::int8_t>((value > 0) - (value < 0));
}

// Runs the `count` calls into values, or into signs. Returns the index of the first NaN
// result when signs are asked for (a NaN, from an overflowed intermediate, has no sign),
// else count.
template <class Call>
std::size_t Compute(const std::vector<PointArgument>& arguments, bool batch, std::size_t count,
                    double* values, std::int8_t* signs)
{
    // The predicates are exact only under round-to-nearest: set it for this call and give
    // the thread back whatever direction it had.
    QORCldRounding callerDirection;
    // Must follow the construction of callerDirection, which has to see the caller's direction
    // before it changes. Being a local, it restores that direction on every return below.
    QORCldRounding::SetNearestMode();

    // Here every argument but the last is a single point, and Prepare(true) has put the last one's
    // rows in the order the batch call needs.
    if (batch) {
        std::array<const double*, Call::kArity - 1> fixed;
        for (std::size_t k = 0; k + 1 < Call::kArity; ++k) fixed[k] = arguments[k].Point(0);
        const PointArgument& many = arguments.back();
        // The cast loses nothing: after Prepare(true) an array's stride is at least the dimension,
        // since rows in reverse or overlapping order have been copied.
        const auto stride = static_cast<std::size_t>(many.Stride());
        // Runs rows start to start + n - 1 and writes to results[0] onwards, not results[start],
        // so a chunk buffer can be reused. std::apply spreads the fixed points into separate
        // leading arguments.
        const auto batchCall = [&](std::size_t start, std::size_t n, double* results) {
            std::apply([&](auto... f) { Call::kCall(f..., many.Point(start), n, stride, results); },
                       fixed);
        };
        if (values) {
            // The results go straight into the output. A NaN stays there as the value and is not
            // reported.
            batchCall(0, count, values);
            return count;
        }
        double chunk[kSignChunk];
        // A count of 2500 runs as chunks of 1024, 1024 and 452; a count of 0 runs none.
        for (std::size_t start = 0; start < count; start += kSignChunk) {
            const std::size_t n = std::min(kSignChunk, count - start);
            batchCall(start, n, chunk);
            for (std::size_t i = 0; i < n; ++i) {
                // The index is relative to the whole array, not the chunk. Signs from here on stay
                // unwritten, so the caller must not return the array.
                if (std::isnan(chunk[i])) return start + i;
                signs[start + i] = SignOf(chunk[i]);
            }
        }
        return count;
    }

    // The row-by-row form covers single points only, several arrays, or one array that is not the
    // last argument. A single point has stride 0, so Point(i) gives the same address for every
    // row.
    std::array<const double*, Call::kArity> points;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < Call::kArity; ++k) points[k] = arguments[k].Point(i);
        const double value = std::apply(Call::kCall, points);
        if (values) {
            values[i] = value;
        } else {
            if (std::isnan(value)) return i;
            signs[i] = SignOf(value);
        }
    }
    return count;
}

// One call from Python: checks the arguments, computes without the GIL, and returns a
// float (an int for signs) for single points, else an (n,) array.
template <class Call>
py::object Evaluate(const std::array<py::handle, Call::kArity>& objects, Result result)
{
    const std::string function =
        std::string(Call::kName) + (result == Result::Sign ? "_sign" : "");
    std::vector<PointArgument> arguments;
    // Once Prepare has run, an argument may hold a pointer into its own coordinates, so the vector
    // must not grow or move its elements after that.
    arguments.reserve(Call::kArity);
    for (std::size_t k = 0; k < Call::kArity; ++k)
        arguments.emplace_back(function, kArgumentNames[k], objects[k], Call::kDimension);

    // The first array sets the number of rows and later arrays must match it. An array of shape
    // (1, 2) counts as an array, not a point: it is not repeated against five rows, and alone it
    // yields a result of shape (1,).
    const PointArgument* first = nullptr;
    std::size_t arrays = 0;
    for (const PointArgument& argument : arguments) {
        if (argument.IsSinglePoint()) continue;
        ++arrays;
        if (!first) {
            first = &argument;
        } else if (argument.Count() != first->Count()) {
            throw py::value_error(function + "(): argument '" + argument.Name() + "' has "
                                  + std::to_string(argument.Count()) + " points but argument '"
                                  + first->Name() + "' has " + std::to_string(first->Count()));
        }
    }
    // An empty array gives 0, and the result is then an empty array.
    const std::size_t count = first ? first->Count() : 1;
    // One line, plane, circle or sphere against many points: the batch form.
    const bool batch = arrays == 1 && !arguments.back().IsSinglePoint();

    // The results: a new array, or for single points a local.
    py::array output;
    // Allocated before the lock is released, because creating a NumPy array needs the interpreter.
    if (first && result == Result::Value) output = py::array_t<double>(count);
    if (first && result == Result::Sign) output = py::array_t<std::int8_t>(count);
    double singleValue = 0.0;
    std::int8_t singleSign = 0;
    // Exactly one of the two is set below, and Compute tells from values whether to store doubles
    // or signs.
    double* values = nullptr;
    std::int8_t* signs = nullptr;
    if (result == Result::Value)
        values = first ? static_cast<double*>(output.mutable_data()) : &singleValue;
    else
        signs = first ? static_cast<std::int8_t*>(output.mutable_data()) : &singleSign;

    const PointArgument* nonFinite = nullptr;
    std::size_t nonFinitePoint = 0;
    // Equal to count means no NaN, which also holds when Compute is skipped.
    std::size_t firstNaN = count;
    {
        // Nothing in this block may touch a Python object. Problems are only recorded here and
        // thrown after the block, once the lock is held again.
        py::gil_scoped_release release;
        for (PointArgument& argument : arguments) {
            // Prepare comes first because FirstNonFinite reads the rows it sets up. It must get
            // the same batch flag as Compute, whose batch branch relies on the row order.
            argument.Prepare(batch);
            nonFinitePoint = argument.FirstNonFinite();
            if (nonFinitePoint < argument.Count()) {
                nonFinite = &argument;
                // Stops at the first bad argument in call order, keeping its point index for the
                // message.
                break;
            }
        }
        if (!nonFinite) firstNaN = Compute<Call>(arguments, batch, count, values, signs);
    }

    if (nonFinite) {
        std::string message = function + "(): argument '" + nonFinite->Name()
                              + "' has an infinite or NaN coordinate";
        if (!nonFinite->IsSinglePoint()) message += " at point " + std::to_string(nonFinitePoint);
        throw py::value_error(message);
    }
    // Only the sign variants get here, since Compute returns count when it stores values.
    if (firstNaN < count) {
        std::string message = function + "(): the determinant overflowed";
        if (first) message += " at point " + std::to_string(firstNaN);
        // pybind11 turns std::overflow_error into Python's OverflowError.
        throw std::overflow_error(message
                                  + "; its sign is exact only in the range of help(qorcld)");
    }

    if (first) return std::move(output);
    if (result == Result::Value) return py::float_(singleValue);
    return py::int_(singleSign);
}

// What every predicate's docstring says about its arguments, results, errors and range.
std::string CommonNotes(int dimension, Result result)
{
    const std::string d = std::to_string(dimension);
    const std::string single = result == Result::Value ? "a float" : "an int";
    const std::string many = result == Result::Value ? "float64" : "int8";
    return "\nEach argument is a point (a sequence of " + d + " floats) or an (n, " + d
           + ") array of n points.\n"
             "With single points only, the result is "
           + single + ". When any argument is an array,\n"
             "the others are single points, used for every row, or arrays of the same n,\n"
             "and the result is an (n,) "
           + many + " array whose element i is what the single call\n"
             "on the i-th rows returns. Coordinates are float64 or float32 (converted\n"
             "exactly) in any memory layout. Other dtypes raise TypeError; wrong shapes,\n"
             "different numbers of points and infinite or NaN coordinates raise ValueError.\n"
             "The message names the argument.\n"
             "\n"
             "The sign is exact whenever the coordinates' differences and products neither\n"
             "overflow nor underflow, as for coordinates that are 0 or between 1e-30 and\n"
             "1e30 in magnitude. Releases the GIL while it computes, and computes under\n"
             "round-to-nearest whatever the thread's rounding direction, which it leaves\n"
             "as it found it.\n";
}

// Ignores its index, so that expanding Object<I>... yields one py::object parameter per point.
// Accepting any object leaves the type checks to PointArgument, whose messages name the argument.
template <std::size_t>
using Object = py::object;

template <class Call, std::size_t... I>
void Define(py::module_& module, std::index_sequence<I...>)
{
    const std::string name = Call::kName;
    std::string arguments;
    ((arguments += std::string(I ? ", " : "") + kArgumentNames[I]), ...);
    // For three points the result is "(a, b, c)": only index 0 goes without a leading comma.
    arguments = "(" + arguments + ")";

    const std::string valueDoc = name + arguments + " -> float | numpy.ndarray\n\n"
                                 + Call::kMeaning
                                 + "The magnitude only approximates the determinant.\n"
                                 + CommonNotes(Call::kDimension, Result::Value);
    // The parameters own their objects for the whole call, so Evaluate can take plain handles. The
    // py::arg names allow keyword calls.
    module.def(
        name.c_str(),
        [](Object<I>... objects) { return Evaluate<Call>({objects...}, Result::Value); },
        py::arg(kArgumentNames[I])..., valueDoc.c_str());

    const std::string signDoc = name + "_sign" + arguments + " -> int | numpy.ndarray\n\n"
                                + "The exact sign of " + name + arguments
                                + ": -1, 0 or +1.\n\n" + Call::kMeaning
                                + CommonNotes(Call::kDimension, Result::Sign)
                                + "\nRaises OverflowError where the determinant overflowed.\n";
    module.def(
        (name + "_sign").c_str(),
        [](Object<I>... objects) { return Evaluate<Call>({objects...}, Result::Sign); },
        py::arg(kArgumentNames[I])..., signDoc.c_str());
}

template <class Call>
void Define(py::module_& module)
{
    // Turns the arity into the indices 0 to kArity - 1, which the overload above expands; an arity
    // of 3 gives 0, 1, 2.
    Define<Call>(module, std::make_index_sequence<Call::kArity>());
}

constexpr const char* kModuleDoc = R"(Exact geometric predicates over NumPy point arrays.

orient2d, orient3d, incircle and insphere return a float whose sign is the exact
sign of their determinant, however nearly degenerate the points: roundoff never
makes it wrong. The magnitude only approximates the determinant. The _sign
variants return -1, 0 or +1. Input that is not nearly degenerate costs a few
floating-point operations per point; only nearly degenerate points pay for
exact arithmetic.

Each argument is one point (a sequence of 2 or 3 floats) or an (n, 2) or (n, 3)
array of points; single points are used for every row. One line, plane, circle
or sphere against many points (only the last argument an array) is the fastest
form.

Range: the sign is exact when the coordinates' differences and products neither
overflow nor underflow, which holds whenever every coordinate is 0 or between
1e-30 and 1e30 in magnitude. Outside that range a result may be wrong or NaN;
the _sign variants raise OverflowError for a NaN determinant.

Rounding: the predicates are exact only under round-to-nearest, the default.
Native code (an interval library, say) may leave the thread rounding in another
direction; every call here sets round-to-nearest while it computes and then
puts the thread's direction back.

Threads: every call releases the GIL while it computes, so calls from several
threads run in parallel. A nearly cospherical insphere needs about 213 KB of the
calling thread's stack and a nearly cocircular incircle about 25 KB: threads
started after threading.stack_size() was made smaller need at least that much.
)";

} // namespace

} // namespace qorcld_python

// The name must match the extension's file name, or Python cannot find its init function on
// import.
PYBIND11_MODULE(_qorcld, module)
{
    using namespace qorcld_python;
    module.doc() = kModuleDoc;
    py::options options;
    // The setting lasts while options is alive, so it has to come before the definitions and in
    // the same scope.
    options.disable_function_signatures(); // each docstring opens with its own
    // Each call registers two functions, the predicate and its _sign variant.
    Define<Orient2DCall>(module);
    Define<Orient3DCall>(module);
    Define<InCircleCall>(module);
    Define<InSphereCall>(module);
}
