// The point arguments of a predicate call from Python: one point, or an array of points of
// shape (..., dimension), with float64, float32 or integer coordinates in any memory layout,
// read exactly as binary64 rows, a block of rows at a time.
#ifndef QORCLD_PYTHON_POINT_ARGUMENTS_H
#define QORCLD_PYTHON_POINT_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qorcld_python {

namespace py = pybind11;

// "orient2d(): argument 'c'", which opens every message about an argument.
std::string ArgumentText(const std::string& function, const char* name);

// "(5, 3)" or "(2,)".
std::string ShapeText(const std::vector<py::ssize_t>& shape);

// " at point 3", " at point (1, 2)", or nothing for a single point (shape ()): where the
// point numbered `flat` in C order lies among points of the given shape.
std::string PointText(const std::vector<py::ssize_t>& shape, std::size_t flat);

// Finds what the argument checks need from NumPy; called once, when the module is imported.
void InitializePointArguments();

// Rows of binary64 coordinates: row i starts at first + i * stride.
struct Rows {
    const double* first;
    std::ptrdiff_t stride;
    // The first row that cannot be read exactly, or the number of rows read when there is
    // none.
    std::size_t firstBad;
};

// One argument. The constructor checks type and shape and needs the interpreter lock;
// Read runs without it, since the argument keeps its own reference to the array it reads.
class PointArgument
{
public:
    // Throws TypeError for a masked array or coordinates that are neither floats nor
    // integers, ValueError for a shape other than (dimension,) or (..., dimension) and for
    // an integer that does not convert exactly to a double. The messages name `function`
    // and `name`. Lists and tuples are read element by element: floats as they are, ints
    // when exact, so that no coordinate is rounded on the way in.
    PointArgument(const std::string& function, const char* name, py::handle object,
                  int dimension);

    const char* Name() const { return _Name; }
    int Dimension() const { return _Dimension; }
    // The points' shape without the coordinate axis: () for a single point.
    const std::vector<py::ssize_t>& Shape() const { return _Shape; }
    // Bytes between successive points along each axis of Shape(); any sign.
    const std::vector<py::ssize_t>& Strides() const { return _Strides; }
    const char* Data() const;
    // How many points: 1 for a single point, 0 for an array with no points.
    std::size_t Count() const;

    // Reads `count` points, the first at `first` (an address within Data()) and each
    // `rowStride` bytes after the one before: a view of the array when its layout allows,
    // else converted into `buffer`, which holds count * dimension doubles. `inOrder` asks
    // for rows that follow each other at least a point apart, as the batch calls need.
    // Exact: float32 and integers below 2^53 in magnitude convert to binary64 without
    // rounding, and larger integers are checked.
    Rows Read(const char* first, std::ptrdiff_t rowStride, std::size_t count, double* buffer,
              bool inOrder) const;

    // Why the point at `row` (an address within Data()), which Read reported as firstBad,
    // cannot be read, said after the argument's name with `where` (a PointText):
    // "has an infinite or NaN coordinate at point 3".
    std::string Problem(const char* row, const std::string& where) const;

    // How one dtype is read: `convert` turns rows into binary64 and returns the first row
    // that is not exact (or count); `problem` says what is wrong with such a row.
    struct Reader {
        std::size_t (*convert)(const char* first, std::ptrdiff_t rowStride,
                               std::ptrdiff_t coordinateStride, std::size_t count, double* out);
        std::string (*problem)(const char* row, std::ptrdiff_t coordinateStride,
                               const std::string& where);
    };

private:
    void ReadArray(const std::string& function, py::array array);
    void ReadObjects(const std::string& function, py::array objects);
    bool ReadPoint(py::handle object);
    bool ChooseReader(char kind, py::ssize_t size, bool swapped);

    const char* _Name;
    int _Dimension;
    std::vector<py::ssize_t> _Shape;
    std::vector<py::ssize_t> _Strides;
    // The array read, the caller's or one made here from a list, tuple or object array, and
    // its data; none for a single point read at once into _Point.
    py::object _Array;
    const char* _Data = nullptr;
    py::ssize_t _CoordinateStride = sizeof(double);
    Reader _Reader;
    // Native float64, which Read can view in place.
    bool _Binary64 = false;
    // A single point given as a sequence of Python numbers, read at once.
    double _Point[3];
};

} // namespace qorcld_python

#endif
