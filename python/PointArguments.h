// The point arguments of a predicate call from Python: one point, or an (n, 2) or (n, 3)
// array of points, of float64 or float32 coordinates in any memory layout, read as
// binary64 rows.
#ifndef QORCLD_PYTHON_POINT_ARGUMENTS_H
#define QORCLD_PYTHON_POINT_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qorcld_python {

namespace py = pybind11;

// One argument. The constructor checks type and shape and must run with the interpreter
// lock held; everything else runs without it, since the argument keeps its own reference
// to the array it reads.
class PointArgument
{
public:
    // Throws TypeError unless `object` holds float64 or float32 coordinates, ValueError
    // unless it is one point of `dimension` coordinates or an (n, dimension) array. The
    // messages name `function` and `name`.
    PointArgument(const std::string& function, const char* name, py::handle object,
                  int dimension);

    const char* Name() const { return _Name; }
    bool IsSinglePoint() const { return _SinglePoint; }
    // 1 for a single point.
    std::size_t Count() const { return _Count; }

    // Makes the binary64 rows available: a view of the array when its layout allows,
    // else a copy, exact since float32 and float64 both convert to binary64 exactly.
    // For a batch call the rows must lie at least `dimension` doubles apart, in order.
    void Prepare(bool forBatch);

    // After Prepare: point i (any i for a single point), and the distance between
    // successive points in doubles (0 for a single point).
    const double* Point(std::size_t i) const
    {
        return _First + static_cast<std::ptrdiff_t>(i) * _Stride;
    }
    std::ptrdiff_t Stride() const { return _Stride; }

    // After Prepare: the index of the first point with an infinite or NaN coordinate, or
    // Count() when there is none.
    std::size_t FirstNonFinite() const;

private:
    double Coordinate(std::size_t point, int coordinate) const;

    const char* _Name;
    int _Dimension;
    bool _SinglePoint;
    std::size_t _Count;
    // A single point is read at once; an array is read through _Array in Prepare.
    double _PointCoordinates[3];
    py::array _Array;
    bool _Float32 = false;
    const char* _Data = nullptr;
    // In bytes, as NumPy gives them; any sign.
    py::ssize_t _RowStride = 0;
    py::ssize_t _CoordinateStride = 0;

    std::vector<double> _Copy;
    const double* _First = nullptr;
    std::ptrdiff_t _Stride = 0;
};

} // namespace qorcld_python

#endif
