// Type and shape checks of the point arguments, and their reading as binary64 rows.
#include "PointArguments.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace qorcld_python {

namespace {

std::string ShapeText(const py::array& array)
{
    std::string text = "(";
    for (py::ssize_t axis = 0; axis < array.ndim(); ++axis) {
        if (axis > 0) text += ", ";
        text += std::to_string(array.shape(axis));
    }
    return text + (array.ndim() == 1 ? ",)" : ")");
}

std::string Prefix(const std::string& function, const char* name)
{
    return function + "(): argument '" + name + "'";
}

// NumPy's own conversion of a sequence; its TypeError or ValueError (a ragged list, say)
// comes back naming the argument.
py::array AsArray(const std::string& function, const char* name, py::handle object)
{
    try {
        return py::array(py::reinterpret_borrow<py::object>(object));
    } catch (py::error_already_set& error) {
        const std::string message = Prefix(function, name) + " is not an array of coordinates: "
                                    + py::str(error.value()).cast<std::string>();
        if (error.matches(PyExc_TypeError)) throw py::type_error(message);
        if (error.matches(PyExc_ValueError)) throw py::value_error(message);
        throw;
    }
}

// A tuple or list of `dimension` Python floats (NumPy's float64 scalars among them), read
// without building an array: the same values NumPy's conversion would give.
bool ReadFloats(py::handle object, int dimension, double* coordinates)
{
    if (!PyTuple_Check(object.ptr()) && !PyList_Check(object.ptr())) return false;
    if (PySequence_Fast_GET_SIZE(object.ptr()) != dimension) return false;
    PyObject** items = PySequence_Fast_ITEMS(object.ptr());
    for (int k = 0; k < dimension; ++k) {
        if (!PyFloat_Check(items[k])) return false;
        coordinates[k] = PyFloat_AS_DOUBLE(items[k]);
    }
    return true;
}

} // namespace

PointArgument::PointArgument(const std::string& function, const char* name, py::handle object,
                             int dimension)
    : _Name(name), _Dimension(dimension)
{
    if (ReadFloats(object, dimension, _PointCoordinates)) {
        _SinglePoint = true;
        _Count = 1;
        return;
    }
    _Array = AsArray(function, name, object);

    const py::dtype type = _Array.dtype();
    if (type.kind() != 'f' || (type.itemsize() != 8 && type.itemsize() != 4))
        throw py::type_error(Prefix(function, name)
                             + " must hold float64 or float32 coordinates, not "
                             + py::str(static_cast<const py::handle&>(type)).cast<std::string>());
    // NumPy writes the native byte order as '='. Other orders are rare; NumPy converts
    // them, exactly, to native binary64.
    if (type.byteorder() == '<' || type.byteorder() == '>')
        _Array = py::array_t<double, py::array::forcecast>::ensure(_Array);
    _Float32 = _Array.dtype().itemsize() == 4;

    const bool onePoint = _Array.ndim() == 1 && _Array.shape(0) == dimension;
    const bool points = _Array.ndim() == 2 && _Array.shape(1) == dimension;
    if (!onePoint && !points) {
        const std::string d = std::to_string(dimension);
        throw py::value_error(Prefix(function, name) + " must be a point of shape (" + d
                              + ",) or an array of points of shape (n, " + d + "), not shape "
                              + ShapeText(_Array));
    }
    _SinglePoint = onePoint;
    _Count = onePoint ? 1 : static_cast<std::size_t>(_Array.shape(0));
    _Data = static_cast<const char*>(_Array.data());
    _RowStride = onePoint ? 0 : _Array.strides(0);
    _CoordinateStride = _Array.strides(_Array.ndim() - 1);
    if (onePoint)
        for (int k = 0; k < dimension; ++k) _PointCoordinates[k] = Coordinate(0, k);
}

double PointArgument::Coordinate(std::size_t point, int coordinate) const
{
    // memcpy: NumPy arrays need not be aligned.
    const char* address = _Data + static_cast<py::ssize_t>(point) * _RowStride
                          + coordinate * _CoordinateStride;
    if (_Float32) {
        float value;
        std::memcpy(&value, address, sizeof value);
        return value;
    }
    double value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

void PointArgument::Prepare(bool forBatch)
{
    if (_SinglePoint) {
        _First = _PointCoordinates;
        _Stride = 0;
        return;
    }
    // A view needs aligned binary64 coordinates side by side; the batch form also needs
    // the rows in order and at least a point apart.
    constexpr auto kDoubleSize = static_cast<std::ptrdiff_t>(sizeof(double));
    const auto rowStride = static_cast<std::ptrdiff_t>(_RowStride);
    const bool aligned = reinterpret_cast<std::uintptr_t>(_Data) % alignof(double) == 0
                         && rowStride % kDoubleSize == 0;
    const bool batchOrder = !forBatch || _Count <= 1 || rowStride >= _Dimension * kDoubleSize;
    if (!_Float32 && aligned && batchOrder && _CoordinateStride == kDoubleSize) {
        _First = reinterpret_cast<const double*>(_Data);
        _Stride = _Count <= 1 ? _Dimension : rowStride / kDoubleSize;
        return;
    }
    _Copy.resize(_Count * _Dimension);
    for (std::size_t i = 0; i < _Count; ++i)
        for (int k = 0; k < _Dimension; ++k) _Copy[i * _Dimension + k] = Coordinate(i, k);
    _First = _Copy.data();
    _Stride = _Dimension;
}

std::size_t PointArgument::FirstNonFinite() const
{
    for (std::size_t i = 0; i < _Count; ++i) {
        const double* point = Point(i);
        for (int k = 0; k < _Dimension; ++k)
            if (!std::isfinite(point[k])) return i;
    }
    return _Count;
}

} // namespace qorcld_python
