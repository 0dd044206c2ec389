// The qorcld Python extension: the exact predicates on single points and on NumPy arrays of
// points, each predicate described once and each of its forms (float value, exact sign,
// perturbed sign) made from that description.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "IndexArguments.h"
#include "Interrupts.h"
#include "PointArguments.h"
#include "QORCldExactPredicates.h"
#include "QORCldRounding.h"
#include "QORCldVersion.h"
#include "RowWalk.h"

namespace qorcld_python {

namespace {

// The library's calls of one predicate, Member being its name there: the double (kValue), the
// sign form (kSign) and the perturbed form (kPerturbed), each taking the arguments of either
// its single or its batch call.
#define QORCLD_LIBRARY_CALLS(Member)                                                               \
    static constexpr auto kValue = [](auto... arguments) {                                         \
        return QORCldExactPredicates().Member(arguments...);                                       \
    };                                                                                             \
    static constexpr auto kSign = [](auto... arguments) {                                          \
        return QORCldExactPredicates().Member##Sign(arguments...);                                 \
    };                                                                                             \
    static constexpr auto kPerturbed = [](auto... arguments) {                                     \
        return QORCldExactPredicates().Member##Perturbed(arguments...);                            \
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

// The library's signs are signed chars: an int8 array holds them as they are.
static_assert(std::is_same_v<std::int8_t, signed char>, "int8 is signed char");

// A form of the predicates: the Python name's suffix, whether each point comes with an index
// (kIndexed), what a call returns (kScalar for single points, else an array of kArray), its
// summary, parameters, errors and range in the docstring, and its library call (Library).

// The library's double, whose sign is the determinant's.
struct ValueForm {
    using Result = double;
    static constexpr const char* kSuffix = "";
    static constexpr bool kIndexed = false;
    static constexpr const char* kScalar = "float";
    static constexpr const char* kSingle = "a float";
    static constexpr const char* kArray = "float64";

    static std::string Summary(const std::string&, const char* meaning)
    {
        return std::string(meaning) + "The magnitude only approximates the determinant.\n";
    }
    static constexpr const char* kIndicesParameter = "";
    static constexpr const char* kIndexErrors = "";
    static constexpr const char* kRange =
        "The sign is exact whenever the coordinates' differences and products neither\n"
        "overflow nor underflow, as for coordinates that are 0 or between 1e-30 and\n"
        "1e30 in magnitude; outside that range a value may be wrong or NaN (the _sign\n"
        "form is exact there).\n";

    template <class P>
    static constexpr const auto& Library()
    {
        return P::kValue;
    }
};

// -1, 0 or +1, the exact sign of the determinant, from the library's sign forms.
struct SignForm {
    using Result = std::int8_t;
    static constexpr const char* kSuffix = "_sign";
    static constexpr bool kIndexed = false;
    static constexpr const char* kScalar = "int";
    static constexpr const char* kSingle = "an int";
    static constexpr const char* kArray = "int8";

    static std::string Summary(const std::string& valueCall, const char* meaning)
    {
        return "The exact sign of " + valueCall + ": -1, 0 or +1.\n\n" + meaning;
    }
    static constexpr const char* kIndicesParameter = "";
    static constexpr const char* kIndexErrors = "";
    static constexpr const char* kRange =
        "The sign is exact for every finite input: subnormal coordinates, coordinates\n"
        "up to the largest double, any mix of magnitudes, differences that overflow.\n";

    template <class P>
    static constexpr const auto& Library()
    {
        return P::kSign;
    }
};

// The exact sign with ties broken by the points' indices: +1 or -1 whenever they differ.
struct PerturbedForm {
    using Result = std::int8_t;
    static constexpr const char* kSuffix = "_perturbed";
    static constexpr bool kIndexed = true;
    static constexpr const char* kScalar = "int";
    static constexpr const char* kSingle = "an int";
    static constexpr const char* kArray = "int8";

    static std::string Summary(const std::string& valueCall, const char* meaning)
    {
        return "The exact sign of " + valueCall
            + " with ties broken by the points' indices:\n"
              "the sign of the determinant where it is not zero, otherwise the sign after a\n"
              "symbolic perturbation of the points that depends on their indices only. +1\n"
              "or -1 whenever the indices are distinct; 0 only when two are equal and the\n"
              "determinant is zero. The same points with the same indices give one answer\n"
              "in every call and argument order: exchanging two points together with their\n"
              "indices negates it. help(qorcld) names the perturbation and which predicates\n"
              "a Delaunay triangulation or a convex hull should perturb.\n\n"
            + meaning;
    }
    static constexpr const char* kIndicesParameter =
        "indices : sequence of int or of array_like of int, or array_like of int\n"
        "    One index per point, the caller's identity for it (its position in the\n"
        "    caller's array, say), in the order of the points: a list or tuple, or an\n"
        "    array whose first axis runs over the points. Each is an int or an integer\n"
        "    array (any integer dtype) that broadcasts with the points like another\n"
        "    argument: np.arange(n) gives the n points of an (n, d) array the indices\n"
        "    0 to n - 1.\n";
    static constexpr const char* kIndexErrors =
        "    For an index that is negative or beyond the largest std::size_t, and for\n"
        "    indices that are not one per point.\n";
    static constexpr const char* kRange =
        "The sign is exact for every finite input, as for the _sign forms.\n";

    template <class P>
    static constexpr const auto& Library()
    {
        return P::kPerturbed;
    }
};

// How a computation ended: with every result, or at a row that cannot be read (an element of
// walked argument `argument`, at `address`), or at Ctrl-C.
struct Outcome {
    enum Kind { Done, Unreadable, Interrupted } kind = Done;
    std::size_t row = 0;
    std::size_t argument = 0;
    const char* address = nullptr;
};

// Rows of indices: row i's at first[i * stride].
struct IndexRows {
    const std::size_t* first;
    std::ptrdiff_t stride;
};

// The rows of one block: each point argument's, and each index argument's.
struct BlockRows {
    std::array<Rows, kMaxArity> points{};
    std::array<IndexRows, kMaxArity> indices{};
};

// One line, plane, circle or sphere (with its indices) against many points by the library's
// batch call.
template <class P, class F, std::size_t... K>
void BatchBlock(const BlockRows& rows, std::size_t count, typename F::Result* results,
                std::index_sequence<K...>)
{
    const Rows& many = rows.points[sizeof...(K)];
    const auto stride = static_cast<std::size_t>(many.stride);
    if constexpr (F::kIndexed)
        F::template Library<P>()(rows.points[K].first..., rows.indices[K].first[0]..., many.first,
                                 rows.indices[sizeof...(K)].first, count, stride, results);
    else
        F::template Library<P>()(rows.points[K].first..., many.first, count, stride, results);
}

template <class P, class F, std::size_t... K>
void RowByRowBlock(const BlockRows& rows, std::size_t count, typename F::Result* results,
                   std::index_sequence<K...>)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto offset = static_cast<std::ptrdiff_t>(i);
        if constexpr (F::kIndexed)
            results[i] = static_cast<typename F::Result>(F::template Library<P>()(
                (rows.points[K].first + offset * rows.points[K].stride)...,
                rows.indices[K].first[offset * rows.indices[K].stride]...));
        else
            results[i] = static_cast<typename F::Result>(F::template Library<P>()(
                (rows.points[K].first + offset * rows.points[K].stride)...));
    }
}

// Computes every row into `results`, block by block: each block's points and indices are read
// (viewed or converted), then computed, one line, plane, circle or sphere (with fixed indices)
// against many points by the library's batch call, anything else row by row. The walk's
// arguments are the points, then their indices when F takes them.
template <class P, class F>
Outcome Compute(const RowWalk& walk, const std::vector<PointArgument>& points,
                const std::vector<IndexArgument>& indices, typename F::Result* results,
                bool withoutLock)
{
    // The predicates are exact only under round-to-nearest: set it for this call and give the
    // thread back whatever direction it had.
    const QORCldRounding callerDirection;
    QORCldRounding::SetNearestMode();

    constexpr std::size_t kArity = P::kArity;
    Outcome outcome;
    BlockRows fixed;
    double fixedPoints[kMaxArity][3];
    std::size_t fixedIndices[kMaxArity] = {};
    std::array<std::vector<double>, kMaxArity> pointBuffers;
    std::array<std::vector<std::size_t>, kMaxArity> indexBuffers;
    // An array without elements (NumPy may give it zero strides) has nothing to read, and the
    // walk then visits no row.
    for (std::size_t k = 0; k < kArity; ++k) {
        if (!walk.IsFixed(k)) {
            pointBuffers[k].resize(kBlockRows * P::kDimension);
        } else if (points[k].Count() > 0) {
            fixed.points[k] = points[k].Read(points[k].Data(), 0, 1, fixedPoints[k], false);
            if (fixed.points[k].firstBad == 0) return {Outcome::Unreadable, 0, k, points[k].Data()};
            fixed.points[k].stride = 0; // the same point for every row
        }
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (!walk.IsFixed(kArity + k)) {
            indexBuffers[k].resize(kBlockRows);
        } else if (indices[k].Count() > 0) {
            if (indices[k].Read(indices[k].Data(), 0, 1, &fixedIndices[k]) == 0)
                return {Outcome::Unreadable, 0, kArity + k, indices[k].Data()};
            fixed.indices[k] = {&fixedIndices[k], 0}; // the same index for every row
        }
    }
    bool batch = !walk.IsFixed(kArity - 1);
    for (std::size_t k = 0; k + 1 < kArity; ++k)
        batch = batch && walk.IsFixed(k) && (indices.empty() || walk.IsFixed(kArity + k));
    // The batch call takes one index per point: a fixed last index is repeated.
    if (batch && !indices.empty() && walk.IsFixed(2 * kArity - 1)) {
        indexBuffers[kArity - 1].assign(kBlockRows, fixedIndices[kArity - 1]);
        fixed.indices[kArity - 1] = {indexBuffers[kArity - 1].data(), 1};
    }

    InterruptCheck interrupts(withoutLock);
    walk.ForEachBlock([&](const RowWalk::Block& block) {
        BlockRows rows = fixed;
        std::size_t unreadable = block.count;
        const auto note = [&](std::size_t argument, std::size_t firstBad) {
            if (firstBad >= unreadable) return;
            unreadable = firstBad;
            outcome = {Outcome::Unreadable, block.start + firstBad, argument,
                       block.firsts[argument]
                           + static_cast<std::ptrdiff_t>(firstBad) * block.strides[argument]};
        };
        for (std::size_t k = 0; k < kArity; ++k) {
            if (walk.IsFixed(k)) continue;
            const bool many = batch && k == kArity - 1;
            rows.points[k] = points[k].Read(block.firsts[k], block.strides[k], block.count,
                                            pointBuffers[k].data(), many);
            note(k, rows.points[k].firstBad);
        }
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const std::size_t argument = kArity + k;
            if (walk.IsFixed(argument)) continue;
            rows.indices[k] = {indexBuffers[k].data(), 1};
            note(argument,
                 indices[k].Read(block.firsts[argument], block.strides[argument], block.count,
                                 indexBuffers[k].data()));
        }
        if (unreadable < block.count) return false;

        typename F::Result* const out = results + block.start;
        if (batch)
            BatchBlock<P, F>(rows, block.count, out, std::make_index_sequence<kArity - 1>());
        else
            RowByRowBlock<P, F>(rows, block.count, out, std::make_index_sequence<kArity>());
        if (interrupts.Pending()) {
            outcome = {Outcome::Interrupted};
            return false;
        }
        return true;
    });
    return outcome;
}

// The names of a call's arguments: the points', then "indices" when F takes them.
template <class P, class F>
constexpr std::size_t kCallArity = P::kArity + (F::kIndexed ? 1 : 0);

template <class P, class F>
std::array<const char*, kCallArity<P, F>> ArgumentNames()
{
    std::array<const char*, kCallArity<P, F>> names{};
    for (std::size_t k = 0; k < P::kArity; ++k) names[k] = kArgumentNames[k];
    if constexpr (F::kIndexed) names[P::kArity] = "indices";
    return names;
}

// One call from Python: checks the arguments, computes (without the interpreter lock when
// any argument is an array), and returns a Python scalar for single points, else an array of
// the broadcast shape.
template <class P, class F>
py::object Evaluate(const std::string& function,
                    const std::array<PyObject*, kCallArity<P, F>>& objects)
{
    std::vector<PointArgument> points;
    std::vector<IndexArgument> indices;
    points.reserve(P::kArity);
    for (std::size_t k = 0; k < P::kArity; ++k)
        points.emplace_back(function, kArgumentNames[k], objects[k], P::kDimension);
    if constexpr (F::kIndexed) {
        const std::vector<py::object> split =
            SplitIndices(function, objects[P::kArity], P::kArity, kArgumentNames);
        indices.reserve(P::kArity);
        for (std::size_t k = 0; k < P::kArity; ++k)
            indices.emplace_back(function, "indices[" + std::to_string(k) + "]", split[k]);
    }
    std::vector<const WalkedArgument*> walked;
    for (const PointArgument& point : points) walked.push_back(&point);
    for (const IndexArgument& index : indices) walked.push_back(&index);
    const RowWalk walk(function, walked);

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
        outcome = Compute<P, F>(walk, points, indices, results, false);
    } else {
        py::gil_scoped_release release;
        outcome = Compute<P, F>(walk, points, indices, results, true);
    }

    switch (outcome.kind) {
    case Outcome::Done:
        break;
    case Outcome::Unreadable: {
        const WalkedArgument& argument = *walked[outcome.argument];
        throw py::value_error(
            ArgumentText(function, argument.Name())
            + argument.Problem(outcome.address, walk.PointOf(outcome.argument, outcome.row)));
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
std::array<PyObject*, N> Arguments(const std::string& function,
                                   const std::array<const char*, N>& argumentNames,
                                   PyObject* const* positional, Py_ssize_t count,
                                   PyObject* keywords)
{
    std::array<PyObject*, N> objects{};
    const auto given = static_cast<std::size_t>(count);
    std::string names;
    for (std::size_t k = 0; k < N; ++k) names += std::string(k ? ", " : "") + argumentNames[k];
    if (given > N)
        throw py::type_error(function + "() takes " + std::to_string(N) + " arguments (" + names
                             + ") but " + std::to_string(given) + " were given");
    for (std::size_t k = 0; k < given; ++k) objects[k] = positional[k];
    const Py_ssize_t named = keywords ? PyTuple_GET_SIZE(keywords) : 0;
    for (Py_ssize_t j = 0; j < named; ++j) {
        const char* name = PyUnicode_AsUTF8(PyTuple_GET_ITEM(keywords, j));
        if (!name) throw py::error_already_set();
        std::size_t k = 0;
        while (k < N && std::strcmp(name, argumentNames[k]) != 0) ++k;
        if (k == N)
            throw py::type_error(function + "() got an unexpected keyword argument '" + name + "'");
        if (objects[k])
            throw py::type_error(function + "() got multiple values for argument '" + name + "'");
        objects[k] = positional[given + static_cast<std::size_t>(j)];
    }
    for (std::size_t k = 0; k < N; ++k)
        if (!objects[k])
            throw py::type_error(function + "() missing argument '" + argumentNames[k] + "' of ("
                                 + names + ")");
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
        static const auto names = ArgumentNames<P, F>();
        return Evaluate<P, F>(function, Arguments(function, names, positional, count, keywords))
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
    for (std::size_t k = 0; k < P::kArity; ++k)
        names += std::string(k ? ", " : "") + kArgumentNames[k];
    const std::string d = std::to_string(P::kDimension);
    const std::string valueCall = std::string(P::kName) + "(" + names + ")";
    const std::string signature = names + (F::kIndexed ? ", indices" : "");
    return FunctionName<P, F>() + "(" + signature + ")\n--\n\n" + F::Summary(valueCall, P::kMeaning)
        + "\n"
          "Parameters\n"
          "----------\n"
        + names + " : array_like, shape (" + d + ",) or (..., " + d
        + ")\n"
          "    Points with float64, float32 or integer coordinates (integers that are\n"
          "    exactly doubles). Arrays of points broadcast against each other by NumPy's\n"
          "    rules; a single point serves every row.\n"
        + F::kIndicesParameter
        + "\n"
          "Returns\n"
          "-------\n"
        + F::kScalar + " or numpy.ndarray of " + F::kArray
        + "\n"
          "    "
        + F::kSingle + " when every argument is a single point" + (F::kIndexed ? " or index" : "")
        + "; else an array of\n"
          "    the broadcast shape whose every element is what the call on that\n"
          "    element's single points returns, bit for bit.\n"
          "\n"
          "Raises\n"
          "------\n"
          "TypeError\n"
          "    For a masked array, and for coordinates that are neither floats nor\n"
          "    integers"
        + (F::kIndexed ? " and indices that are not integers" : "")
        + ".\n"
          "ValueError\n"
          "    For a shape other than ("
        + d + ",) or (..., " + d
        + "), shapes that do not broadcast, an\n"
          "    infinite or NaN coordinate and an integer that is not exactly a double. The\n"
          "    message names the argument and the point.\n"
        + F::kIndexErrors
        + "KeyboardInterrupt\n"
          "    At Ctrl-C during a long call in the main thread, within about 0.1 s.\n"
          "\n"
          "Notes\n"
          "-----\n"
        + F::kRange
        + "Calls on arrays release the GIL while they compute. Every call computes under\n"
          "round-to-nearest whatever the thread's rounding direction, which it leaves as\n"
          "it found it. help(qorcld) gives the rest.\n";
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
    (Define<Predicates, PerturbedForm>(module), ...);
}

constexpr const char* kModuleDoc = R"(Exact geometric predicates over NumPy point arrays.

orient2d, orient3d, incircle and insphere return a float whose sign is the exact
sign of their determinant, however nearly degenerate the points: roundoff never
makes it wrong. The magnitude only approximates the determinant. The _sign
forms return -1, 0 or +1, the exact sign, and are the calls to make where only
the sign is needed: as cheap as the float forms on easy input, several times
cheaper on nearly degenerate input. Input that is not nearly degenerate costs a
few floating-point operations per point; only nearly degenerate points pay for
exact arithmetic.

Perturbed forms: orient2d_perturbed(a, b, c, indices) ... take one index per
point, the caller's identity for it, and break ties (exact zeros) the same way
in every call: the sign of the determinant where it is not zero, otherwise that
of the determinant after a symbolic perturbation of the points that depends on
their indices only (simulation of simplicity: Edelsbrunner and Muecke, ACM TOG
1990; for the in-tests, the lifted coordinate is perturbed first, as Devillers
and Teillaud's perturbation does). +1 or -1 whenever the indices are distinct.
A Delaunay triangulation perturbs incircle / insphere and keeps the exact
orientations; a convex hull perturbs the orientations. `indices` is a list or
tuple of one index per point (or an array whose first axis runs over the
points); each is an int or an integer array that broadcasts with the points by
NumPy's rules: for points stored in index order, np.arange(first, first + n).

Points: each argument is one point (a sequence of 2 or 3 numbers, or an array of
shape (2,) or (3,)) or an array of points of shape (..., 2) or (..., 3).
Coordinates are float64, float32 or integers that are exactly doubles (every
integer up to 2**53 in magnitude is), in any memory layout; nothing is rounded
on the way in. The arguments' shapes broadcast by NumPy's rules, a single point
serving every row, and the result has the broadcast shape. One line, plane,
circle or sphere against many points (only the last argument an array) is the
fastest form. Masked arrays are refused: their mask would be ignored.

Range: the _sign and _perturbed forms are exact for every finite input:
subnormal coordinates, coordinates up to the largest double, any mix of
magnitudes, differences that overflow. The float forms' sign is exact when the
coordinates' differences and products neither overflow nor underflow, which
holds whenever every coordinate is 0 or between 1e-30 and 1e30 in magnitude;
outside that range a float result may be wrong or NaN. Every form refuses an
infinite or NaN coordinate with ValueError.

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
        + std::to_string(QORCLD_VERSION_MINOR) + "." + std::to_string(QORCLD_VERSION_PATCH);
    module.attr("version_info") =
        py::make_tuple(QORCLD_VERSION_MAJOR, QORCLD_VERSION_MINOR, QORCLD_VERSION_PATCH);
    DefineForms<Orient2D, Orient3D, InCircle, InSphere>(module);
}
