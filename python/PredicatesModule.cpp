// The qorcld Python extension: the exact predicates on single points and on NumPy arrays of
// points, each predicate described once and each of its forms (float value, sign) made from
// that description.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Interrupts.h"
#include "PointArguments.h"
#include "QORCldExactPredicates.h"
#include "QORCldRounding.h"
#include "QORCldVersion.h"
#include "RowWalk.h"

namespace qorcld_python {

namespace {

// The library's calls of one predicate, Member being its name there: kValue takes either all
// the points (the single call) or the fixed points, then the many points, their count, their
// stride and the results (the batch call).
#define QORCLD_LIBRARY_CALLS(Member)                                                           \
    static constexpr auto kValue = [](auto... arguments) {                                     \
        return QORCldExactPredicates().Member(arguments...);                                   \
    };

// Each predicate as Python sees it: its name, the dimension of its points, how many it takes,
// what the sign of its determinant means, and its calls in the library.
struct Orient2D {
    static constexpr const char* kName = "orient2d";
    static constexpr int kDimension = 2;
    static constexpr std::size_t kArity = 3;
    static constexpr const char* kMeaning =
        "Orientation of three points in the plane: positive when a, b, c run\n"
        "counterclockwise (x to the right, y up), negative when they run clockwise,\n"
        "zero when they are collinear. The sign of (ax-cx)(by-cy) - (ay-cy)(bx-cx).\n";
    QORCLD_LIBRARY_CALLS(Orient2D)
};

struct Orient3D {
    static constexpr const char* kName = "orient3d";
    static constexpr int kDimension = 3;
    static constexpr std::size_t kArity = 4;
    static constexpr const char* kMeaning =
        "Side of the plane through a, b, c on which d lies: positive when d lies below\n"
        "the plane, above being the side from which a, b, c appear counterclockwise;\n"
        "negative when d lies above; zero when the four points are coplanar. The sign\n"
        "of the determinant with rows a-d, b-d, c-d (six times the signed volume of the\n"
        "tetrahedron a, b, c, d).\n";
    QORCLD_LIBRARY_CALLS(Orient3D)
};

struct InCircle {
    static constexpr const char* kName = "incircle";
    static constexpr int kDimension = 2;
    static constexpr std::size_t kArity = 4;
    static constexpr const char* kMeaning =
        "Position of d against the circle through a, b, c: for a, b, c in\n"
        "counterclockwise order, positive when d lies inside the circle, negative\n"
        "outside, zero on it; clockwise a, b, c reverse the sign.\n";
    QORCLD_LIBRARY_CALLS(InCircle)
};

struct InSphere {
    static constexpr const char* kName = "insphere";
    static constexpr int kDimension = 3;
    static constexpr std::size_t kArity = 5;
    static constexpr const char* kMeaning =
        "Position of e against the sphere through a, b, c, d: for positively oriented\n"
        "a, b, c, d (orient3d(a, b, c, d) > 0), positive when e lies inside the sphere,\n"
        "negative outside, zero on it; negatively oriented a, b, c, d reverse the sign.\n";
    QORCLD_LIBRARY_CALLS(InSphere)
};

#undef QORCLD_LIBRARY_CALLS

constexpr const char* kArgumentNames[kMaxArity] = {"a", "b", "c", "d", "e"};

std::int8_t SignOf(double value)
{
    return static_cast<std::int8_t>((value > 0) - (value < 0));
}

// A form of the predicates: the Python name's suffix, what a call returns (kScalar for single
// points, else an array of kArray), its summary and errors in the docstring, and how the
// result of one row (Single) or of a block of rows against fixed points (Batch) is made from
// a predicate's library calls. Single returns false, and Batch the row, where a row has no
// result; Batch takes at most kBlockRows rows.

// The library's double, whose sign is the determinant's.
struct ValueForm {
    using Result = double;
    static constexpr const char* kSuffix = "";
    static constexpr const char* kScalar = "float";
    static constexpr const char* kSingle = "a float";
    static constexpr const char* kArray = "float64";

    static std::string Summary(const std::string&, const char* meaning)
    {
        return std::string(meaning) + "The magnitude only approximates the determinant.\n";
    }
    static constexpr const char* kRaises = "";

    template <class P, class... Points>
    static bool Single(Result* result, Points... points)
    {
        *result = P::kValue(points...);
        return true;
    }
    template <class P, class... Fixed>
    static std::size_t Batch(Result* results, const double* points, std::size_t count,
                             std::size_t stride, Fixed... fixed)
    {
        P::kValue(fixed..., points, count, stride, results);
        return count;
    }
};

// -1, 0 or +1, from the sign of the library's double: a NaN, from an intermediate that
// overflowed, has none.
struct SignForm {
    using Result = std::int8_t;
    static constexpr const char* kSuffix = "_sign";
    static constexpr const char* kScalar = "int";
    static constexpr const char* kSingle = "an int";
    static constexpr const char* kArray = "int8";

    static std::string Summary(const std::string& valueCall, const char* meaning)
    {
        return "The exact sign of " + valueCall + ": -1, 0 or +1.\n\n" + meaning;
    }
    static constexpr const char* kRaises =
        "OverflowError\n"
        "    Where the determinant overflowed, which it can only outside the range of\n"
        "    exact signs below.\n";

    template <class P, class... Points>
    static bool Single(Result* result, Points... points)
    {
        const double value = P::kValue(points...);
        *result = SignOf(value);
        return !std::isnan(value);
    }
    template <class P, class... Fixed>
    static std::size_t Batch(Result* results, const double* points, std::size_t count,
                             std::size_t stride, Fixed... fixed)
    {
        double values[kBlockRows];
        P::kValue(fixed..., points, count, stride, values);
        for (std::size_t i = 0; i < count; ++i) {
            if (std::isnan(values[i])) return i;
            results[i] = SignOf(values[i]);
        }
        return count;
    }
};

// How a computation ended: with every result, or at a row that cannot be read (a point of
// argument `argument`, at `address`) or has no result, or at Ctrl-C.
struct Outcome {
    enum Kind { Done, Unreadable, NoResult, Interrupted } kind = Done;
    std::size_t row = 0;
    std::size_t argument = 0;
    const char* address = nullptr;
};

template <class P, class F, std::size_t... K>
std::size_t BatchBlock(const std::array<Rows, kMaxArity>& rows, std::size_t count,
                       typename F::Result* results, std::index_sequence<K...>)
{
    const Rows& many = rows[sizeof...(K)];
    return F::template Batch<P>(results, many.first, count, static_cast<std::size_t>(many.stride),
                                rows[K].first...);
}

template <class P, class F, std::size_t... K>
std::size_t RowByRowBlock(const std::array<Rows, kMaxArity>& rows, std::size_t count,
                          typename F::Result* results, std::index_sequence<K...>)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto offset = static_cast<std::ptrdiff_t>(i);
        if (!F::template Single<P>(results + i, (rows[K].first + offset * rows[K].stride)...))
            return i;
    }
    return count;
}

// Computes every row into `results`, block by block: each block's points are read (viewed or
// converted), then computed, one line, plane, circle or sphere against many points by the
// library's batch call, anything else row by row.
template <class P, class F>
Outcome Compute(const RowWalk& walk, const std::vector<PointArgument>& arguments,
                typename F::Result* results, bool withoutLock)
{
    // The predicates are exact only under round-to-nearest: set it for this call and give the
    // thread back whatever direction it had.
    const QORCldRounding callerDirection;
    QORCldRounding::SetNearestMode();

    Outcome outcome;
    std::array<Rows, kMaxArity> fixed{};
    double fixedPoints[kMaxArity][3];
    std::array<std::vector<double>, kMaxArity> buffers;
    for (std::size_t k = 0; k < P::kArity; ++k) {
        if (!walk.IsFixed(k)) {
            buffers[k].resize(kBlockRows * P::kDimension);
            continue;
        }
        // An array without points (NumPy may give it zero strides) has nothing to read,
        // and the walk then visits no row.
        if (arguments[k].Count() == 0) continue;
        fixed[k] = arguments[k].Read(arguments[k].Data(), 0, 1, fixedPoints[k], false);
        if (fixed[k].firstBad == 0) {
            outcome = {Outcome::Unreadable, 0, k, arguments[k].Data()};
            return outcome;
        }
        fixed[k].stride = 0; // the same point for every row
    }
    bool batch = !walk.IsFixed(P::kArity - 1);
    for (std::size_t k = 0; k + 1 < P::kArity; ++k) batch = batch && walk.IsFixed(k);

    InterruptCheck interrupts(withoutLock);
    walk.ForEachBlock([&](const RowWalk::Block& block) {
        std::array<Rows, kMaxArity> rows = fixed;
        std::size_t unreadable = block.count;
        for (std::size_t k = 0; k < P::kArity; ++k) {
            if (walk.IsFixed(k)) continue;
            const bool many = batch && k == P::kArity - 1;
            rows[k] = arguments[k].Read(block.firsts[k], block.strides[k], block.count,
                                        buffers[k].data(), many);
            if (rows[k].firstBad < unreadable) {
                unreadable = rows[k].firstBad;
                outcome = {Outcome::Unreadable, block.start + unreadable, k,
                           block.firsts[k] + static_cast<std::ptrdiff_t>(unreadable) * block.strides[k]};
            }
        }
        if (unreadable < block.count) return false;

        typename F::Result* const out = results + block.start;
        const std::size_t done =
            batch ? BatchBlock<P, F>(rows, block.count, out, std::make_index_sequence<P::kArity - 1>())
                  : RowByRowBlock<P, F>(rows, block.count, out, std::make_index_sequence<P::kArity>());
        if (done < block.count) {
            outcome = {Outcome::NoResult, block.start + done};
            return false;
        }
        if (interrupts.Pending()) {
            outcome = {Outcome::Interrupted};
            return false;
        }
        return true;
    });
    return outcome;
}

// One call from Python: checks the arguments, computes (without the interpreter lock when
// any argument is an array), and returns a Python scalar for single points, else an array of
// the broadcast shape.
template <class P, class F>
py::object Evaluate(const std::string& function, const std::array<PyObject*, P::kArity>& objects)
{
    std::vector<PointArgument> arguments;
    arguments.reserve(P::kArity);
    for (std::size_t k = 0; k < P::kArity; ++k)
        arguments.emplace_back(function, kArgumentNames[k], objects[k], P::kDimension);
    const RowWalk walk(function, arguments);

    using Result = typename F::Result;
    const bool singlePoints = walk.Shape().empty();
    py::array output;
    Result single{};
    Result* results = &single;
    if (!singlePoints) {
        output = py::array_t<Result>(walk.Shape());
        results = static_cast<Result*>(output.mutable_data());
    }

    Outcome outcome;
    if (singlePoints) {
        // One row takes microseconds at most: less than giving the lock away and back.
        outcome = Compute<P, F>(walk, arguments, results, false);
    } else {
        py::gil_scoped_release release;
        outcome = Compute<P, F>(walk, arguments, results, true);
    }

    switch (outcome.kind) {
    case Outcome::Done:
        break;
    case Outcome::Unreadable: {
        const PointArgument& argument = arguments[outcome.argument];
        throw py::value_error(ArgumentText(function, argument.Name())
                              + argument.Problem(outcome.address,
                                                 walk.PointOf(outcome.argument, outcome.row)));
    }
    case Outcome::NoResult: {
        const std::string message = function + "(): the determinant overflowed"
                                    + PointText(walk.Shape(), outcome.row)
                                    + "; its sign is exact only in the range of help(qorcld)";
        PyErr_SetString(PyExc_OverflowError, message.c_str());
        throw py::error_already_set();
    }
    case Outcome::Interrupted:
        throw py::error_already_set(); // the signal handler's exception
    }
    if (singlePoints) return py::reinterpret_steal<py::object>(py::cast(single).release());
    return std::move(output);
}

// Puts the call's arguments, given by position or by name, in order; TypeError for a missing,
// repeated or unknown one.
template <std::size_t N>
std::array<PyObject*, N> Arguments(const std::string& function, PyObject* const* positional,
                                   Py_ssize_t count, PyObject* keywords)
{
    std::array<PyObject*, N> objects{};
    const auto given = static_cast<std::size_t>(count);
    std::string names;
    for (std::size_t k = 0; k < N; ++k) names += std::string(k ? ", " : "") + kArgumentNames[k];
    if (given > N)
        throw py::type_error(function + "() takes " + std::to_string(N) + " arguments (" + names
                             + ") but " + std::to_string(given) + " were given");
    for (std::size_t k = 0; k < given; ++k) objects[k] = positional[k];
    const Py_ssize_t named = keywords ? PyTuple_GET_SIZE(keywords) : 0;
    for (Py_ssize_t j = 0; j < named; ++j) {
        const char* name = PyUnicode_AsUTF8(PyTuple_GET_ITEM(keywords, j));
        if (!name) throw py::error_already_set();
        std::size_t k = 0;
        while (k < N && std::strcmp(name, kArgumentNames[k]) != 0) ++k;
        if (k == N)
            throw py::type_error(function + "() got an unexpected keyword argument '" + name + "'");
        if (objects[k])
            throw py::type_error(function + "() got multiple values for argument '" + name + "'");
        objects[k] = positional[given + static_cast<std::size_t>(j)];
    }
    for (std::size_t k = 0; k < N; ++k)
        if (!objects[k])
            throw py::type_error(function + "() missing argument '" + kArgumentNames[k]
                                 + "' of (" + names + ")");
    return objects;
}

template <class P, class F>
const std::string& FunctionName()
{
    static const std::string name = std::string(P::kName) + F::kSuffix;
    return name;
}

// The function Python calls (METH_FASTCALL | METH_KEYWORDS): every exception becomes Python's.
template <class P, class F>
PyObject* Entry(PyObject*, PyObject* const* positional, Py_ssize_t count, PyObject* keywords)
{
    try {
        const std::string& function = FunctionName<P, F>();
        return Evaluate<P, F>(function,
                              Arguments<P::kArity>(function, positional, count, keywords))
            .release()
            .ptr();
    } catch (py::error_already_set& error) {
        error.restore();
    } catch (const py::builtin_exception& error) {
        error.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    }
    return nullptr;
}

// The docstring: its first lines give the signature that help() and inspect show.
template <class P, class F>
std::string Docstring()
{
    std::string names;
    for (std::size_t k = 0; k < P::kArity; ++k) names += std::string(k ? ", " : "") + kArgumentNames[k];
    const std::string d = std::to_string(P::kDimension);
    const std::string valueCall = std::string(P::kName) + "(" + names + ")";
    return FunctionName<P, F>() + "(" + names + ")\n--\n\n" + F::Summary(valueCall, P::kMeaning)
           + "\n"
             "Parameters\n"
             "----------\n"
           + names + " : array_like, shape (" + d + ",) or (..., " + d
           + ")\n"
             "    Points with float64, float32 or integer coordinates (integers that are\n"
             "    exactly doubles). Arrays of points broadcast against each other by NumPy's\n"
             "    rules; a single point serves every row.\n"
             "\n"
             "Returns\n"
             "-------\n"
           + F::kScalar + " or numpy.ndarray of " + F::kArray
           + "\n"
             "    " + F::kSingle + " when every argument is a single point; else an array of\n"
             "    the broadcast shape whose every element is what the call on that\n"
             "    element's single points returns, bit for bit.\n"
             "\n"
             "Raises\n"
             "------\n"
             "TypeError\n"
             "    For a masked array, and for coordinates that are neither floats nor\n"
             "    integers.\n"
             "ValueError\n"
             "    For a shape other than (" + d + ",) or (..., " + d
           + "), shapes that do not broadcast, an\n"
             "    infinite or NaN coordinate and an integer that is not exactly a double. The\n"
             "    message names the argument and the point.\n"
           + F::kRaises
           + "KeyboardInterrupt\n"
             "    At Ctrl-C during a long call in the main thread, within about 0.1 s.\n"
             "\n"
             "Notes\n"
             "-----\n"
             "The sign is exact whenever the coordinates' differences and products neither\n"
             "overflow nor underflow, as for coordinates that are 0 or between 1e-30 and\n"
             "1e30 in magnitude. Calls on arrays release the GIL while they compute. Every\n"
             "call computes under round-to-nearest whatever the thread's rounding direction,\n"
             "which it leaves as it found it. help(qorcld) gives the rest.\n";
}

// Adds the form F of the predicate P to the module, as a module function (its __self__ the
// module, its __module__ "qorcld", so that it pickles by name).
template <class P, class F>
void Define(py::module_& module)
{
    static const std::string doc = Docstring<P, F>();
    static PyMethodDef definition{
        FunctionName<P, F>().c_str(),
        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Entry<P, F>)),
        METH_FASTCALL | METH_KEYWORDS, doc.c_str()};
    const py::str moduleName("qorcld");
    auto function = py::reinterpret_steal<py::object>(
        PyCFunction_NewEx(&definition, module.ptr(), moduleName.ptr()));
    if (!function) throw py::error_already_set();
    module.attr(definition.ml_name) = function;
}

template <class... Predicates>
void DefineForms(py::module_& module)
{
    (Define<Predicates, ValueForm>(module), ...);
    (Define<Predicates, SignForm>(module), ...);
}

constexpr const char* kModuleDoc = R"(Exact geometric predicates over NumPy point arrays.

orient2d, orient3d, incircle and insphere return a float whose sign is the exact
sign of their determinant, however nearly degenerate the points: roundoff never
makes it wrong. The magnitude only approximates the determinant. The _sign
forms return -1, 0 or +1. Input that is not nearly degenerate costs a few
floating-point operations per point; only nearly degenerate points pay for
exact arithmetic.

Points: each argument is one point (a sequence of 2 or 3 numbers, or an array of
shape (2,) or (3,)) or an array of points of shape (..., 2) or (..., 3).
Coordinates are float64, float32 or integers that are exactly doubles (every
integer up to 2**53 in magnitude is), in any memory layout; nothing is rounded
on the way in. The arguments' shapes broadcast by NumPy's rules, a single point
serving every row, and the result has the broadcast shape. One line, plane,
circle or sphere against many points (only the last argument an array) is the
fastest form. Masked arrays are refused: their mask would be ignored.

Range: the sign is exact when the coordinates' differences and products neither
overflow nor underflow, which holds whenever every coordinate is 0 or between
1e-30 and 1e30 in magnitude. Outside that range a result may be wrong or NaN;
the _sign forms raise OverflowError for a NaN determinant.

Rounding: the predicates are exact only under round-to-nearest, the default.
Native code (an interval library, say) may leave the thread rounding in another
direction; every call here sets round-to-nearest while it computes and then
puts the thread's direction back.

Threads: calls on arrays release the GIL while they compute, so calls from
several threads run in parallel; a call on single points, which takes at most
microseconds, keeps it. A nearly cospherical insphere needs about 213 KB of the
calling thread's stack and a nearly cocircular incircle about 25 KB: threads
started after threading.stack_size() was made smaller need at least that much.

Interrupts: Ctrl-C ends a long call in the main thread within about 0.1 s, with
KeyboardInterrupt; the call's results are then discarded.
)";

} // namespace

} // namespace qorcld_python

PYBIND11_MODULE(_qorcld, module)
{
    using namespace qorcld_python;
    module.doc() = kModuleDoc;
    InitializePointArguments();
    InitializeInterrupts();
    module.attr("__version__") = std::to_string(QORCLD_VERSION_MAJOR) + "."
                                 + std::to_string(QORCLD_VERSION_MINOR) + "."
                                 + std::to_string(QORCLD_VERSION_PATCH);
    module.attr("version_info") =
        py::make_tuple(QORCLD_VERSION_MAJOR, QORCLD_VERSION_MINOR, QORCLD_VERSION_PATCH);
    DefineForms<Orient2D, Orient3D, InCircle, InSphere>(module);
}
