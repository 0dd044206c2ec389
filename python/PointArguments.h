// The point arguments of a predicate call from Python: one point, or an array of points of
// shape (..., dimension), with float64, float32 or integer coordinates in any memory layout,
// read exactly as binary64 rows, a block of rows at a time.
#ifndef QORCLD_PYTHON_POINT_ARGUMENTS_H
#define QORCLD_PYTHON_POINT_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <vector>

#include "WalkedArgument.h"

namespace qorcld_python {

// "orient2d(): argument 'c'", which opens every message about an argument.
std::string ArgumentText(const std::string& function, const std::string& name);

// "the integer 9007199254740993", or for very long ones only their length.
std::string IntegerText(const std::string& digits);

// "(5, 3)" or "(2,)".
std::string ShapeText(const std::vector<py::ssize_t>& shape);

// " at point 3", " at point (1, 2)", or nothing for a single point (shape ()): where the
// point numbered `flat` in C order lies among points of the given shape.
std::string PointText(const std::vector<py::ssize_t>& shape, std::size_t flat);

// Finds what the argument checks need from NumPy; called once, when the module is imported.
void InitializePointArguments();

// TypeError for a masked array, whose mask the predicates would ignore, saying what to pass
// instead.
void RefuseMaskedArray(const std::string& function, const std::string& name, py::handle object,
                       const std::string& remedy);

// NumPy's conversion of an object (to an object array when `asObjects`); its TypeError or
// ValueError comes back naming the argument.
py::array AsArray(const std::string& function, const std::string& name, py::handle object,
                  bool asObjects);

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
class PointArgument : public WalkedArgument
{
public:
    // Throws TypeError for a masked array or coordinates that are neither floats nor
    // integers, ValueError for a shape other than (dimension,) or (..., dimension) and for
    // an integer that does not convert exactly to a double. The messages name `function`
    // and `name`. Lists and tuples are read element by element: floats as they are, ints
    // when exact, so that no coordinate is rounded on the way in.
    PointArgument(const std::string& function, const char* name, py::handle object, int dimension);

    int Dimension() const { return _Dimension; }
    const char* Data() const override;
    std::string GivenShapeText() const override;
    const char* Elements() const override { return "points"; }

    // Reads `count` points, the first at `first` (an address within Data()) and each
    // `rowStride` bytes after the one before: a view of the array when its layout allows,
    // else converted into `buffer`, which holds count * dimension doubles. `inOrder` asks
    // for rows that follow each other at least a point apart, as the batch calls need.
    // Exact: float32 and integers below 2^53 in magnitude convert to binary64 without
    // rounding, and larger integers are checked.
    Rows Read(const char* first, std::ptrdiff_t rowStride, std::size_t count, double* buffer,
              bool inOrder) const;

    std::string Problem(const char* row, const std::string& where) const override;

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

    int _Dimension;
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
