// The indices of a perturbed predicate call from Python: one per point, each an integer or an
// array of integers of any integer dtype and layout, read as std::size_t a block at a time.
#ifndef QORCLD_PYTHON_INDEX_ARGUMENTS_H
#define QORCLD_PYTHON_INDEX_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <vector>

#include "WalkedArgument.h"

namespace qorcld_python {

// The argument `indices` as one object per point: the items of a list or tuple of `arity`
// of them, or the rows of an array whose first axis has length `arity`. ValueError
// otherwise, naming `function` and the points.
std::vector<py::object> SplitIndices(const std::string& function, py::handle indices,
                                     std::size_t arity, const char* const* pointNames);

class IndexArgument : public WalkedArgument
{
public:
    // Throws TypeError for a masked array and for values that are not integers (bools
    // included), ValueError for a Python int that is negative or beyond std::size_t. The
    // messages name `function` and `name`. An array's values are checked as Read reads them.
    IndexArgument(const std::string& function, std::string name, py::handle object);

    const char* Data() const override;
    std::string GivenShapeText() const override;
    const char* Elements() const override { return "indices"; }
    std::string Problem(const char* element, const std::string& where) const override;

    // Reads `count` indices into `out`, the first at `first` (an address within Data()) and
    // each `stride` bytes after the one before; returns the position of the first that is
    // negative or beyond std::size_t, or count.
    std::size_t Read(const char* first, std::ptrdiff_t stride, std::size_t count,
                     std::size_t* out) const;

    // How one integer dtype is read.
    struct Reader {
        std::size_t (*convert)(const char* first, std::ptrdiff_t stride, std::size_t count,
                               std::size_t* out);
        std::string (*problem)(const char* element, const std::string& where);
    };

private:
    void ReadArray(const std::string& function, py::array array);
    void ReadObjects(const std::string& function, py::array objects);

    // The array read, the caller's or one made here; none for a single index, read at once.
    py::object _Array;
    const char* _Data = nullptr;
    Reader _Reader;
    std::size_t _Index = 0;
};

} // namespace qorcld_python

#endif
