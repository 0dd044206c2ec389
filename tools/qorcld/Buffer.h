// A fixed-size array whose elements start uninitialised: a page of it is
// touched only once written, so a large buffer costs nothing on small input.
#ifndef QORCLD_TOOL_BUFFER_H
#define QORCLD_TOOL_BUFFER_H

#include <cstddef>
#include <memory>

namespace qorcld_tool {

// T is a type without a constructor (char, double).
template <typename T>
class Buffer
{
public:
    explicit Buffer(std::size_t size) : _Data(new T[size]), _Size(size) {}

    T* data() { return _Data.get(); }
    const T* data() const { return _Data.get(); }
    std::size_t size() const { return _Size; }

private:
    std::unique_ptr<T[]> _Data;
    std::size_t _Size;
};

} // namespace qorcld_tool

#endif
