// An argument of a predicate call from Python that the call walks row by row: one element (a
// point, an index) or an array of them, whose shape broadcasts against the other arguments'.
#ifndef QORCLD_PYTHON_WALKED_ARGUMENT_H
#define QORCLD_PYTHON_WALKED_ARGUMENT_H

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace qorcld_python {

namespace py = pybind11;

// An element's value as stored: NumPy arrays need not be aligned, and may hold the other byte
// order.
template <class T, bool kSwapped>
T LoadStored(const char* address)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, address, sizeof(T));
    if constexpr (kSwapped) std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

class WalkedArgument
{
public:
    explicit WalkedArgument(std::string name) : _Name(std::move(name)) {}
    virtual ~WalkedArgument() = default;

    const std::string& Name() const { return _Name; }
    // The elements' shape: () for a single element.
    const std::vector<py::ssize_t>& Shape() const { return _Shape; }
    // Bytes between successive elements along each axis of Shape(); any sign.
    const std::vector<py::ssize_t>& Strides() const { return _Strides; }
    // The first element.
    virtual const char* Data() const = 0;
    // How many elements: 1 for a single element, 0 for an array with none.
    std::size_t Count() const
    {
        std::size_t count = 1;
        for (const py::ssize_t length : _Shape) count *= static_cast<std::size_t>(length);
        return count;
    }

    // The shape as the caller gave it, a point's coordinates included: "(5, 3)".
    virtual std::string GivenShapeText() const = 0;
    // What the elements are, in the plural: "points", "indices".
    virtual const char* Elements() const = 0;
    // Why the element at `element` (an address within Data()), which a read reported as the
    // first bad one, cannot be read, said after the argument's name with `where` (a
    // PointText): " has an infinite or NaN coordinate at point 3".
    virtual std::string Problem(const char* element, const std::string& where) const = 0;

protected:
    std::string _Name;
    std::vector<py::ssize_t> _Shape;
    std::vector<py::ssize_t> _Strides;
};

} // namespace qorcld_python

#endif
