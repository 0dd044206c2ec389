// Type and shape checks of the point arguments, the exact reading of Python numbers, and the
// reading of array rows as binary64, viewed in place or converted a block at a time.
#include "PointArguments.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qorcld_python {

namespace {

// numpy.ma.MaskedArray, found when the module is imported.
PyObject* gMaskedArrayType = nullptr;

// What a caller passes instead of a masked array of points (a test runs it).
constexpr const char* kUnmaskedPoints = "points.data[~np.ma.getmaskarray(points).any(axis=-1)]";

std::string DtypeText(const py::dtype& type)
{
    return py::str(static_cast<const py::handle&>(type)).cast<std::string>();
}

// For "9007199254740993", which is 2^53 + 1, the text starts " has the integer 9007199254740993".
// IntegerText replaces very long digits by their number.
std::string InexactText(const std::string& digits, const std::string& where)
{
    return " has " + IntegerText(digits) + where
        + ", which is not exactly a double (every integer up to 2**53 in magnitude is)";
}

// Whether a coordinate `value` of type T is exactly its conversion to double, `converted`:
// floats when finite, integers of at most 32 bits always; 64-bit integers are converted back
// and compared, the conversion back being defined because the double is below 2^63 (2^64).
template <class T>
bool ExactlyDouble(T value, double converted)
{
    if constexpr (std::is_floating_point_v<T>) {
        return converted - converted == 0; // false for infinities and NaN
    } else if constexpr (sizeof(T) <= 4) {
        // A double has 53 significant bits, so it holds any integer of 32 bits or fewer.
        return true;
    } else if constexpr (std::is_signed_v<T>) {
        // The bound comes first because 2^63 - 1 rounds to 2^63, and casting that back to a signed
        // 64-bit integer would be undefined. Below the bound the comparison decides: 2^53 + 1
        // rounds to 2^53, which differs. The lowest value, -2^63, is exact.
        return converted < 0x1p63 && static_cast<T>(converted) == value;
    } else {
        // Likewise, 2^64 - 1 rounds to 2^64 and is refused before the cast.
        return converted < 0x1p64 && static_cast<T>(converted) == value;
    }
}

// Writes rows packed, kDimension doubles each, and returns the position of the first row with a
// bad coordinate, or `count`. The bad row has been written to `out` too, so only the rows before
// the returned position may be used. Both strides are in bytes.
template <class T, bool kSwapped, int kDimension>
std::size_t Convert(const char* first, std::ptrdiff_t rowStride, std::ptrdiff_t coordinateStride,
                    std::size_t count, double* out)
{
    for (std::size_t i = 0; i < count; ++i, first += rowStride, out += kDimension) {
        bool exact = true;
        for (int k = 0; k < kDimension; ++k) {
            const T value = LoadStored<T, kSwapped>(first + k * coordinateStride);
            out[k] = static_cast<double>(value);
            // The &= tests each coordinate without leaving the inner loop, so one branch per row
            // is enough.
            exact &= ExactlyDouble(value, out[k]);
        }
        if (!exact) return i;
    }
    return count;
}

// Takes the row at which Convert stopped, in the array's own memory. Integers are read again to
// name the first inexact coordinate with its original digits; for floats the text gives no value.
template <class T, bool kSwapped, int kDimension>
std::string Problem(const char* row, std::ptrdiff_t coordinateStride, const std::string& where)
{
    if constexpr (std::is_floating_point_v<T>) {
        return " has an infinite or NaN coordinate" + where;
    } else {
        for (int k = 0; k < kDimension; ++k) {
            const T value = LoadStored<T, kSwapped>(row + k * coordinateStride);
            if (!ExactlyDouble(value, static_cast<double>(value)))
                return InexactText(std::to_string(value), where);
        }
        // Reached when no coordinate fails on this second reading, for example because the array
        // was changed after Convert read it.
        return " has a coordinate that is not exactly a double" + where;
    }
}

template <class T, bool kSwapped, int kDimension>
PointArgument::Reader ReaderOf()
{
    return {Convert<T, kSwapped, kDimension>, Problem<T, kSwapped, kDimension>};
}

// Turns the run-time flag into a template argument, so the byte order is not tested for each
// value.
template <class T, int kDimension>
PointArgument::Reader ReaderOf(bool swapped)
{
    return swapped ? ReaderOf<T, true, kDimension>() : ReaderOf<T, false, kDimension>();
}

// Only 4- and 8-byte floats are accepted: float16 and wider floats return false, as do bools and
// complex numbers, and `reader` is then left unchanged.
template <int kDimension>
bool ReaderFor(char kind, py::ssize_t size, bool swapped, PointArgument::Reader& reader)
{
    if (kind == 'f' && size == 8)
        reader = ReaderOf<double, kDimension>(swapped);
    else if (kind == 'f' && size == 4)
        reader = ReaderOf<float, kDimension>(swapped);
    else if (kind == 'i' && size == 8)
        reader = ReaderOf<std::int64_t, kDimension>(swapped);
    else if (kind == 'i' && size == 4)
        reader = ReaderOf<std::int32_t, kDimension>(swapped);
    else if (kind == 'i' && size == 2)
        reader = ReaderOf<std::int16_t, kDimension>(swapped);
    else if (kind == 'i' && size == 1)
        reader = ReaderOf<std::int8_t, kDimension>(swapped);
    else if (kind == 'u' && size == 8)
        reader = ReaderOf<std::uint64_t, kDimension>(swapped);
    else if (kind == 'u' && size == 4)
        reader = ReaderOf<std::uint32_t, kDimension>(swapped);
    else if (kind == 'u' && size == 2)
        reader = ReaderOf<std::uint16_t, kDimension>(swapped);
    else if (kind == 'u' && size == 1)
        reader = ReaderOf<std::uint8_t, kDimension>(swapped);
    else
        return false;
    return true;
}

// The stride counts doubles here, not bytes as in Convert. Returns `count` when each coordinate is
// finite.
template <int kDimension>
std::size_t FirstNonFinite(const double* rows, std::ptrdiff_t stride, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, rows += stride) {
        bool finite = true;
        for (int k = 0; k < kDimension; ++k) finite &= rows[k] - rows[k] == 0;
        if (!finite) return i;
    }
    return count;
}

// Whether a Python int is exactly a double, and which. Ints beyond long long, or beyond
// 2^53 in magnitude, are rounded to a double and converted back to compare.
bool ExactDouble(PyObject* integer, double& value)
{
    // Becomes nonzero when the int is outside long long, and then `small` is -1 without meaning,
    // which is why `overflow` is tested before the range below.
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(integer, &overflow);
    if (small == -1 && PyErr_Occurred()) throw py::error_already_set();
    // Each integer in this range is a double, so the conversion needs no check.
    if (!overflow && small >= -(1LL << 53) && small <= (1LL << 53)) {
        value = static_cast<double>(small);
        return true;
    }
    // Rounds to a nearby double, so `value` may be set although the function returns false;
    // callers must go by the result.
    value = PyLong_AsDouble(integer);
    if (value == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
        PyErr_Clear(); // beyond the largest double
        return false;
    }
    // The rounded double is compared as a Python int, which has no size limit: 2^64 comes back
    // equal and is accepted, while 2^53 + 1 comes back as 2^53 and is refused.
    const auto back = py::reinterpret_steal<py::object>(PyLong_FromDouble(value));
    if (!back) throw py::error_already_set();
    const int equal = PyObject_RichCompareBool(back.ptr(), integer, Py_EQ);
    if (equal < 0) throw py::error_already_set();
    return equal == 1;
}

// What ReadNumber found. `value` counts only with Exact. InexactInteger comes with the digits in
// `text`, Other with a type name, and Sequence with no text.
enum class Number { Exact, InexactInteger, Sequence, Other };

// One element of a list, tuple or object array: a float, an int, a NumPy scalar, or
// something else, whose dtype `text` names.
Number ReadNumber(PyObject* element, double& value, std::string& text)
{
    if (PyFloat_Check(element)) { // NumPy's float64 scalars among them
        value = PyFloat_AS_DOUBLE(element);
        return Number::Exact;
    }
    // Must precede the int test, which a bool would pass as 0 or 1.
    if (PyBool_Check(element)) {
        text = "bool";
        return Number::Other;
    }
    if (PyLong_Check(element)) {
        if (ExactDouble(element, value)) return Number::Exact;
        text = py::str(element).cast<std::string>();
        return Number::InexactInteger;
    }
    // A list left as an element means that NumPy could not fit the nesting into a regular shape.
    if (PyList_Check(element) || PyTuple_Check(element)) return Number::Sequence;
    // NumPy wraps whatever else comes in an array, only to learn its dimensions and dtype. A
    // zero-dimensional array counts as a number from here on.
    const py::array scalar(py::reinterpret_borrow<py::object>(element));
    if (scalar.ndim() > 0) return Number::Sequence;
    const py::dtype type = scalar.dtype();
    if (type.kind() == 'f' && (type.itemsize() == 4 || type.itemsize() == 8)) {
        value = PyFloat_AsDouble(element); // float32 converts exactly
        // -1.0 is also an ordinary coordinate, so only a pending Python error marks a failure.
        if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        return Number::Exact;
    }
    if (type.kind() == 'i' || type.kind() == 'u') {
        const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(element));
        if (!integer) throw py::error_already_set();
        // The element is now a Python int, so this second call ends in the int branch above, with
        // its exactness check.
        return ReadNumber(integer.ptr(), value, text);
    }
    text = DtypeText(type);
    return Number::Other;
}

std::string AcceptedText()
{
    return " must hold float64, float32 or integer coordinates, not ";
}

} // namespace

// Must run before the first RefuseMaskedArray, which hands this pointer to Python and would
// otherwise pass null. The reference is kept for the life of the process.
void InitializePointArguments()
{
    gMaskedArrayType =
        py::object(py::module_::import("numpy.ma").attr("MaskedArray")).release().ptr();
}

std::string IntegerText(const std::string& digits)
{
    // The minus sign is not counted. Up to 30 digits are shown in full; 31 digits become "a
    // 31-digit integer".
    const std::size_t length = digits.size() - (digits[0] == '-');
    if (length <= 30) return "the integer " + digits;
    return "a " + std::to_string(length) + "-digit integer";
}

// Opens the error messages, for example "f(): argument 'a'"; the texts added to it start with a
// space.
std::string ArgumentText(const std::string& function, const std::string& name)
{
    return function + "(): argument '" + name + "'";
}

// Has to be asked of the caller's object before its data are read, as those alone no longer show
// what is masked. `remedy` ends the message with what to pass instead.
void RefuseMaskedArray(const std::string& function, const std::string& name, py::handle object,
                       const std::string& remedy)
{
    const int masked = PyObject_IsInstance(object.ptr(), gMaskedArrayType);
    if (masked < 0) throw py::error_already_set();
    if (masked)
        throw py::type_error(ArgumentText(function, name)
                             + " is a masked array, whose mask would be ignored: " + remedy);
}

// With `asObjects`, each element stays the Python object it was, so NumPy cannot round an int
// before it is checked. Without it, an object that already is a NumPy array is used as it is, not
// copied.
py::array AsArray(const std::string& function, const std::string& name, py::handle object,
                  bool asObjects)
{
    try {
        const auto borrowed = py::reinterpret_borrow<py::object>(object);
        if (!asObjects) return py::array(borrowed);
        return py::module_::import("numpy").attr("array")(borrowed, py::arg("dtype") = "O");
    } catch (py::error_already_set& error) {
        const std::string message = ArgumentText(function, name)
            + " is not an array of coordinates: " + py::str(error.value()).cast<std::string>();
        // The message is replaced by one naming the argument, but TypeError and ValueError keep
        // their type. Anything else, such as MemoryError, goes on unchanged.
        if (error.matches(PyExc_TypeError)) throw py::type_error(message);
        if (error.matches(PyExc_ValueError)) throw py::value_error(message);
        throw;
    }
}

std::string ShapeText(const std::vector<py::ssize_t>& shape)
{
    std::string text = "(";
    for (std::size_t axis = 0; axis < shape.size(); ++axis) {
        if (axis > 0) text += ", ";
        text += std::to_string(shape[axis]);
    }
    // Written like a Python tuple: "()", "(3,)" and "(2, 3)".
    return text + (shape.size() == 1 ? ",)" : ")");
}

// Turns a flat position in C order, last axis fastest, into one index per axis. For shape (4, 5),
// position 13 gives 13 % 5 = 3, then 13 / 5 = 2, hence " at point (2, 3)". No axis may have length
// 0, which holds wherever there is an element to report.
std::string PointText(const std::vector<py::ssize_t>& shape, std::size_t flat)
{
    if (shape.empty()) return "";
    if (shape.size() == 1) return " at point " + std::to_string(flat);
    std::vector<py::ssize_t> index(shape.size());
    // The decrement follows the comparison, so the unsigned `axis` reaches 0 in the body and the
    // loop ends without using a wrapped value.
    for (std::size_t axis = shape.size(); axis-- > 0;) {
        const auto length = static_cast<std::size_t>(shape[axis]);
        index[axis] = static_cast<py::ssize_t>(flat % length);
        flat /= length;
    }
    return " at point " + ShapeText(index);
}

PointArgument::PointArgument(const std::string& function, const char* name, py::handle object,
                             int dimension)
    : WalkedArgument(name), _Dimension(dimension)
{
    RefuseMaskedArray(function, _Name, object,
                      std::string("pass the points it leaves unmasked, ") + kUnmaskedPoints
                          + ", or all of them, points.data");
    // The short way for a single point of plain Python numbers. Whatever it declines takes the
    // general way below, which reads it or throws the error.
    if (ReadPoint(object)) return;
    // Lists and tuples go through Python objects because NumPy would turn [[2**53 + 1, 0.5]] into
    // float64, rounding the integer before any check could see it.
    const bool sequence = PyList_Check(object.ptr()) || PyTuple_Check(object.ptr());
    if (sequence)
        ReadObjects(function, AsArray(function, name, object, true));
    else
        ReadArray(function, AsArray(function, name, object, false));
}

// May return false with part of _Point already written. That has no effect, as the general way
// then sets _Array and Data() stops using _Point. An infinite or NaN float is accepted here and
// found by Read.
bool PointArgument::ReadPoint(py::handle object)
{
    if (!PyTuple_Check(object.ptr()) && !PyList_Check(object.ptr())) return false;
    // In two dimensions a list of two points also has this length; its items are not numbers, so
    // the loop returns false.
    if (PySequence_Fast_GET_SIZE(object.ptr()) != _Dimension) return false;
    PyObject** items = PySequence_Fast_ITEMS(object.ptr());
    for (int k = 0; k < _Dimension; ++k) {
        if (PyFloat_Check(items[k]))
            _Point[k] = PyFloat_AS_DOUBLE(items[k]);
        else if (!PyLong_Check(items[k]) || PyBool_Check(items[k]))
            return false;
        else if (!ExactDouble(items[k], _Point[k]))
            return false;
    }
    ChooseReader('f', sizeof(double), false);
    _Binary64 = true;
    return true;
}

void PointArgument::ReadObjects(const std::string& function, py::array objects)
{
    // C order without gaps lets the loop use one flat index for both `items` and `out`.
    objects = py::module_::import("numpy").attr("ascontiguousarray")(objects);
    const std::vector<py::ssize_t> shape(objects.shape(), objects.shape() + objects.ndim());
    const std::vector<py::ssize_t> points(shape.begin(), shape.end() - (shape.empty() ? 0 : 1));
    // Divides the flat index into points: for shape (4, 2), item 5 belongs to point 5 / 2 = 2. If
    // the last axis has length 0 there are no items, so the division is not reached.
    const auto coordinates = shape.empty() ? 1 : static_cast<std::size_t>(shape.back());
    py::array_t<double> values(shape);
    auto* const items = static_cast<PyObject* const*>(objects.data());
    double* const out = values.mutable_data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(objects.size()); ++i) {
        std::string text;
        // Infinite and NaN floats count as Exact here; Read reports them later.
        switch (ReadNumber(items[i], out[i], text)) {
        case Number::Exact:
            break;
        case Number::InexactInteger:
            throw py::value_error(ArgumentText(function, _Name)
                                  + InexactText(text, PointText(points, i / coordinates)));
        case Number::Sequence:
            throw py::value_error(ArgumentText(function, _Name)
                                  + " is not an array of coordinates: its nested sequences"
                                    " have inhomogeneous shapes");
        case Number::Other:
            throw py::type_error(ArgumentText(function, _Name) + AcceptedText() + text);
        }
    }
    // The shape is checked only now, so a bad value is reported before a wrong last axis.
    ReadArray(function, values);
}

void PointArgument::ReadArray(const std::string& function, py::array array)
{
    const py::dtype type = array.dtype();
    if (type.kind() == 'O') {
        // This does not loop: ReadObjects comes back with a float64 array.
        ReadObjects(function, array);
        return;
    }
    // NumPy writes the native byte order as '='.
    const bool swapped = type.byteorder() == '<' || type.byteorder() == '>';
    if (!ChooseReader(type.kind(), type.itemsize(), swapped))
        throw py::type_error(ArgumentText(function, _Name) + AcceptedText() + DtypeText(type));

    const std::vector<py::ssize_t> shape(array.shape(), array.shape() + array.ndim());
    // Also ensures at least one axis, on which the uses of shape.end() - 1 and ndim() - 1 below
    // depend.
    if (shape.empty() || shape.back() != _Dimension) {
        const std::string d = std::to_string(_Dimension);
        throw py::value_error(ArgumentText(function, _Name) + " must be a point of shape (" + d
                              + ",) or an array of points of shape (..., " + d + "), not shape "
                              + ShapeText(shape));
    }
    // Keeps the memory behind _Data alive as long as the argument.
    _Array = array;
    _Data = static_cast<const char*>(array.data());
    // The last axis is split off, so that _Shape and _Strides describe points only. A packed
    // float64 array of shape (100, 3) gives _Shape (100,), _Strides (24,) and _CoordinateStride 8.
    _Shape.assign(shape.begin(), shape.end() - 1);
    _Strides.assign(array.strides(), array.strides() + array.ndim() - 1);
    _CoordinateStride = array.strides(array.ndim() - 1);
    // Only native float64 can be viewed in place; every other dtype has to go through the
    // converter in Read.
    _Binary64 = type.kind() == 'f' && type.itemsize() == 8 && !swapped;
}

const char* PointArgument::Data() const
{
    // Computed, not kept: a pointer to _Point would not follow the argument when it moves.
    return _Array ? _Data : reinterpret_cast<const char*>(_Point);
}

// Puts back the coordinate axis that ReadArray removed, so the message shows the shape the caller
// passed.
std::string PointArgument::GivenShapeText() const
{
    std::vector<py::ssize_t> shape = _Shape;
    shape.push_back(_Dimension);
    return ShapeText(shape);
}

// Any dimension other than 2 is read as 3, so _Dimension must be one of these.
bool PointArgument::ChooseReader(char kind, py::ssize_t size, bool swapped)
{
    return _Dimension == 2 ? ReaderFor<2>(kind, size, swapped, _Reader)
                           : ReaderFor<3>(kind, size, swapped, _Reader);
}

// Returns the rows, their stride in doubles, and how many come before the first bad one, `count`
// if none is bad. The rows lie either in the array itself or in `buffer`, which must have room for
// count * _Dimension doubles; a view leaves it untouched.
Rows PointArgument::Read(const char* first, std::ptrdiff_t rowStride, std::size_t count,
                         double* buffer, bool inOrder) const
{
    // A view needs aligned binary64 coordinates side by side.
    constexpr auto kSize = static_cast<std::ptrdiff_t>(sizeof(double));
    // The row stride must be a multiple of 8 bytes because the view's stride is given in whole
    // doubles.
    const bool aligned =
        reinterpret_cast<std::uintptr_t>(first) % alignof(double) == 0 && rowStride % kSize == 0;
    // With `inOrder`, rows must follow each other upwards in memory without overlap: in three
    // dimensions, at least 24 bytes apart. Reversed rows (negative stride) and repeated ones
    // (stride 0) are converted instead.
    const bool ordered = !inOrder || count <= 1 || rowStride >= _Dimension * kSize;
    if (_Binary64 && _CoordinateStride == kSize && aligned && ordered) {
        const auto* rows = reinterpret_cast<const double*>(first);
        // With one row or none, `rowStride` says nothing about a next row, so the stride of packed
        // rows is given.
        const std::ptrdiff_t stride = count <= 1 ? _Dimension : rowStride / kSize;
        const std::size_t bad = _Dimension == 2 ? FirstNonFinite<2>(rows, stride, count)
                                                : FirstNonFinite<3>(rows, stride, count);
        return {rows, stride, bad};
    }
    return {buffer, _Dimension,
            _Reader.convert(first, rowStride, _CoordinateStride, count, buffer)};
}

// `row` is an address in the argument's own data, not in the buffer Read filled, because the
// reader decodes the original type again.
std::string PointArgument::Problem(const char* row, const std::string& where) const
{
    return _Reader.problem(row, _CoordinateStride, where);
}

} // namespace qorcld_python
