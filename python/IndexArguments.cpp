// Type and shape checks of the perturbed forms' indices, and their reading as std::size_t:
// every value a position, 0 or more, that std::size_t holds.
#include "IndexArguments.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include "PointArguments.h"

namespace qorcld_python {

namespace {

// IsIndex compares against this value and BeyondText prints it, so the limit that is tested is the
// limit the message names.
constexpr auto kLargestIndex = std::numeric_limits<std::size_t>::max();

// The text starts with a space because it follows ArgumentText or another subject. Digits "-3" at
// " at point 4" give " has the negative index -3 at point 4; indices are 0 or more".
std::string NegativeText(const std::string& digits, const std::string& where)
{
    return " has the negative index " + digits + where + "; indices are 0 or more";
}

std::string BeyondText(const std::string& digits, const std::string& where)
{
    return " has " + IntegerText(digits) + where + ", beyond the largest index, "
        + std::to_string(kLargestIndex);
}

// The sign is tested first, so the cast to unsigned below cannot change the value. A type no wider
// than std::size_t needs no other test; with a 32-bit std::size_t, the std::int64_t value 2^32 is
// compared and refused.
template <class T>
bool IsIndex(T value)
{
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) return false;
    }
    if constexpr (sizeof(T) > sizeof(std::size_t))
        return static_cast<std::make_unsigned_t<T>>(value) <= kLargestIndex;
    return true;
}

// Stops at the first value that is not an index and returns its position i: out[0] to out[i - 1]
// are then written and the rest is left as it was. The stride is in bytes and may be zero or
// negative.
template <class T, bool kSwapped>
std::size_t Convert(const char* first, std::ptrdiff_t stride, std::size_t count, std::size_t* out)
{
    for (std::size_t i = 0; i < count; ++i, first += stride) {
        const T value = LoadStored<T, kSwapped>(first);
        if (!IsIndex(value)) return i;
        out[i] = static_cast<std::size_t>(value);
    }
    return count;
}

// Reads again the element at which Convert stopped. It expects one that IsIndex refused: any value
// that is not negative is reported as too large, without a further test.
template <class T, bool kSwapped>
std::string Problem(const char* element, const std::string& where)
{
    const T value = LoadStored<T, kSwapped>(element);
    // An 8-bit value is promoted to int here, so it prints as digits and not as a character.
    const std::string digits = std::to_string(value);
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) return NegativeText(digits, where);
    }
    return BeyondText(digits, where);
}

// Both functions get the same T and byte order, so Problem sees the same value that Convert
// refused.
template <class T>
IndexArgument::Reader ReaderOf(bool swapped)
{
    if (swapped) return {Convert<T, true>, Problem<T, true>};
    return {Convert<T, false>, Problem<T, false>};
}

// Kind and size are those of a NumPy dtype. Floats ('f'), bools ('b') and objects ('O') match no
// case and return false, with `reader` left unchanged.
bool ReaderFor(char kind, py::ssize_t size, bool swapped, IndexArgument::Reader& reader)
{
    if (kind == 'i' && size == 8)
        reader = ReaderOf<std::int64_t>(swapped);
    else if (kind == 'i' && size == 4)
        reader = ReaderOf<std::int32_t>(swapped);
    else if (kind == 'i' && size == 2)
        reader = ReaderOf<std::int16_t>(swapped);
    else if (kind == 'i' && size == 1)
        reader = ReaderOf<std::int8_t>(swapped);
    else if (kind == 'u' && size == 8)
        reader = ReaderOf<std::uint64_t>(swapped);
    else if (kind == 'u' && size == 4)
        reader = ReaderOf<std::uint32_t>(swapped);
    else if (kind == 'u' && size == 2)
        reader = ReaderOf<std::uint16_t>(swapped);
    else if (kind == 'u' && size == 1)
        reader = ReaderOf<std::uint8_t>(swapped);
    else
        return false;
    return true;
}

// An int, or a NumPy integer scalar, as an int; null for anything else (bools included).
py::object AsInteger(py::handle object)
{
    // Python's bool is a subclass of int, so it must be turned away before the next test, which
    // would read True as 1.
    if (PyBool_Check(object.ptr())) return py::object();
    if (PyLong_Check(object.ptr())) return py::reinterpret_borrow<py::object>(object);
    // Looked up once. The released reference is never given back, so no destructor touches Python
    // after the interpreter has ended.
    static const py::handle numpyInteger =
        py::object(py::module_::import("numpy").attr("integer")).release(); // kept for the process
    const int isInteger = PyObject_IsInstance(object.ptr(), numpyInteger.ptr());
    if (isInteger < 0) throw py::error_already_set();
    if (!isInteger) return py::object();
    auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(object.ptr()));
    if (!integer) throw py::error_already_set();
    return integer;
}

// A Python int as an index; ValueError when negative or beyond std::size_t.
std::size_t IndexOf(const std::string& function, const std::string& name, py::handle integer,
                    const std::string& where)
{
    // For an int outside long long, `overflow` becomes -1 or 1 and the result is -1. The int -1
    // also gives -1, but with `overflow` 0 and no Python error set, which is how the next lines
    // tell the cases apart.
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    if (small == -1 && PyErr_Occurred()) throw py::error_already_set();
    const std::string digits = py::str(integer).cast<std::string>();
    if (overflow < 0 || (!overflow && small < 0))
        throw py::value_error(ArgumentText(function, name) + NegativeText(digits, where));
    // Ints within long long end here if they are indices. 2^63 has `overflow` 1 and goes on to the
    // unsigned reading.
    if (!overflow && IsIndex(small)) return static_cast<std::size_t>(small);
    // Reads 2^63 to 2^64 - 1. The largest of these equals the error value, so PyErr_Occurred
    // decides: it is unset for 2^64 - 1 and set for 2^64.
    const unsigned long long large = PyLong_AsUnsignedLongLong(integer.ptr());
    if (large == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
        // The OverflowError is cleared so that no Python error is pending when the ValueError
        // below is thrown.
        PyErr_Clear();
    } else if (IsIndex(large)) {
        return static_cast<std::size_t>(large);
    }
    throw py::value_error(ArgumentText(function, name) + BeyondText(digits, where));
}

std::string PointNames(std::size_t arity, const char* const* pointNames)
{
    std::string names;
    for (std::size_t k = 0; k < arity; ++k) names += std::string(k ? ", " : "") + pointNames[k];
    return names;
}

} // namespace

// Items of a list or tuple are passed on unexamined, so each point may have its own shape and
// dtype. Whether they hold integers is checked when an IndexArgument is built from one.
std::vector<py::object> SplitIndices(const std::string& function, py::handle indices,
                                     std::size_t arity, const char* const* pointNames)
{
    const std::string wanted = function + "(): argument 'indices' must give one index per point, "
        + std::to_string(arity) + " (of " + PointNames(arity, pointNames) + "), ";
    std::vector<py::object> split;
    if (PyList_Check(indices.ptr()) || PyTuple_Check(indices.ptr())) {
        const auto sequence = py::reinterpret_borrow<py::sequence>(indices);
        if (sequence.size() != arity)
            throw py::value_error(wanted + "not " + std::to_string(sequence.size()));
        for (std::size_t k = 0; k < arity; ++k) split.push_back(sequence[k]);
        return split;
    }
    RefuseMaskedArray(function, "indices", indices,
                      "pass its data, and only the points whose indices it leaves unmasked");
    const py::array array = AsArray(function, "indices", indices, false);
    const std::vector<py::ssize_t> shape(array.shape(), array.shape() + array.ndim());
    // A zero-dimensional array has an empty shape, tested first so that shape[0] exists. With
    // `arity` 3, shape (3, 100) is accepted and (100, 3) refused.
    if (shape.empty() || static_cast<std::size_t>(shape[0]) != arity)
        throw py::value_error(wanted
                              + "as a sequence or along the first axis of an array, "
                                "not an array of shape "
                              + ShapeText(shape));
    // Indexes as Python does: row k of an integer array of shape (3, 100) is an array of 100
    // indices, while for shape (3,) it is a NumPy scalar, which IndexArgument takes as a single
    // index.
    for (std::size_t k = 0; k < arity; ++k) split.push_back(array[py::int_(k)]);
    return split;
}

IndexArgument::IndexArgument(const std::string& function, std::string name, py::handle object)
    : WalkedArgument(std::move(name))
{
    RefuseMaskedArray(function, _Name, object,
                      "pass its data, and only the points whose indices it leaves unmasked");
    const py::object integer = AsInteger(object);
    if (integer) {
        _Index = IndexOf(function, _Name, integer, "");
        // Describes _Index as an unsigned integer in native byte order, so Read and Problem treat
        // a single index just like an array element.
        ReaderFor('u', sizeof(std::size_t), false, _Reader);
        return;
    }
    const py::array array = AsArray(function, _Name, object, false);
    // NumPy makes an object array of, for example, [2**64], which fits none of its integer types;
    // ReadObjects then reports the value itself.
    if (array.dtype().kind() == 'O')
        ReadObjects(function, array);
    else
        ReadArray(function, array);
}

void IndexArgument::ReadObjects(const std::string& function, py::array objects)
{
    // In C order without gaps, the items can be walked by one flat index, the same one PointText
    // turns into a position.
    objects = py::module_::import("numpy").attr("ascontiguousarray")(objects);
    const std::vector<py::ssize_t> shape(objects.shape(), objects.shape() + objects.ndim());
    py::array_t<std::uint64_t> values(shape);
    auto* const items = static_cast<PyObject* const*>(objects.data());
    std::uint64_t* const out = values.mutable_data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(objects.size()); ++i) {
        const py::object integer = AsInteger(items[i]);
        if (!integer)
            throw py::type_error(
                ArgumentText(function, _Name) + " must hold integers, not "
                + py::str(py::type::handle_of(items[i]).attr("__name__")).cast<std::string>());
        // Values are checked here, before they reach the std::uint64_t array. For shape (2, 3), a
        // bad item 4 is reported at point (1, 1).
        out[i] = IndexOf(function, _Name, integer, PointText(shape, i));
    }
    ReadArray(function, values);
}

void IndexArgument::ReadArray(const std::string& function, py::array array)
{
    // NumPy makes [] a float64 array: with no value, its type does not matter.
    if (array.size() == 0)
        array = py::array_t<std::uint64_t>(
            std::vector<py::ssize_t>(array.shape(), array.shape() + array.ndim()));
    const py::dtype type = array.dtype();
    // NumPy writes the native byte order as '='.
    const bool swapped = type.byteorder() == '<' || type.byteorder() == '>';
    // The dtype alone decides: a float array is refused even if its values are whole numbers.
    if (!ReaderFor(type.kind(), type.itemsize(), swapped, _Reader))
        throw py::type_error(ArgumentText(function, _Name) + " must hold integers, not "
                             + py::str(static_cast<const py::handle&>(type)).cast<std::string>());
    // This reference keeps the memory behind _Data alive, which matters most for an array made
    // here, as no one else holds it.
    _Array = array;
    _Data = static_cast<const char*>(array.data());
    _Shape.assign(array.shape(), array.shape() + array.ndim());
    _Strides.assign(array.strides(), array.strides() + array.ndim());
}

// The address of _Index is taken at each call, since a stored one would still point into the old
// object after a move.
const char* IndexArgument::Data() const
{
    return _Array ? _Data : reinterpret_cast<const char*>(&_Index);
}

std::string IndexArgument::GivenShapeText() const
{
    return ShapeText(_Shape);
}

std::string IndexArgument::Problem(const char* element, const std::string& where) const
{
    return _Reader.problem(element, where);
}

// Each path through the constructor that does not throw has set _Reader, so its pointers are valid
// here.
std::size_t IndexArgument::Read(const char* first, std::ptrdiff_t stride, std::size_t count,
                                std::size_t* out) const
{
    return _Reader.convert(first, stride, count, out);
}

} // namespace qorcld_python
