// The input buffer: unconsumed bytes move to its front before each read, so a
// line or a record never straddles its end.
#include "ByteStream.h"

#include <algorithm>
#include <cstring>

#include "Messages.h"

namespace qorcld_tool {

// Serves input from one buffer that Refill alone fills, so the other readers loop on it until they
// have enough bytes or it returns false. Consume only advances a position, so spans handed out
// stay readable until a later Refill moves or overwrites the bytes.
std::size_t MemorySource::Read(char* buffer, std::size_t capacity)
{
    const std::size_t count = std::min({capacity, _Piece, _Contents.size() - _Position});
    std::memcpy(buffer, _Contents.data() + _Position, count);
    _Position += count;
    return count;
}

ByteStream::ByteStream(ByteSource& source, std::size_t capacity)
    : _Source(source), _Buffer(capacity)
{
}

// False means either the end of the input or a full buffer; only _Ended tells the two apart.
bool ByteStream::Refill()
{
    if (_Ended) return false;
    if (_Position > 0) {
        std::memmove(_Buffer.data(), _Buffer.data() + _Position, _End - _Position);
        // Keeps Offset() the same while _Position drops to 0.
        _BufferOffset += _Position;
        _End -= _Position;
        _Position = 0;
    }
    // Must precede the read: with no room left, a count of 0 would be taken for the end of the
    // input.
    if (_End == _Buffer.size()) return false; // full: the caller asked for more than fits
    const std::size_t read = _Source.Read(_Buffer.data() + _End, _Buffer.size() - _End);
    _End += read;
    if (read == 0) _Ended = true;
    return read > 0;
}

bool ByteStream::Ensure(std::size_t bytes)
{
    while (Available() < bytes)
        if (!Refill()) return false;
    return true;
}

bool ByteStream::Skip(std::uint64_t bytes)
{
    // Emptying the buffer first gives Refill its whole capacity: to skip 10 bytes with 4
    // available, 4 go now and 6 remain.
    while (bytes > Available()) {
        bytes -= Available();
        Consume(Available());
        if (!Refill()) return false;
    }
    Consume(static_cast<std::size_t>(bytes));
    return true;
}

bool ByteStream::Copy(std::uint64_t bytes, std::string& out)
{
    // If the input ends early, `out` keeps the bytes appended so far.
    while (bytes > Available()) {
        bytes -= Available();
        out.append(Data(), Available());
        Consume(Available());
        if (!Refill()) return false;
    }
    out.append(Data(), static_cast<std::size_t>(bytes));
    Consume(static_cast<std::size_t>(bytes));
    return true;
}

bool ByteStream::NextLines(Line& lines, const std::string& name)
{
    while (Available() < _Buffer.size() && Refill()) {
    }
    if (Available() == 0) return false;
    const char* begin = Data();
    const char* end = begin + Available();
    // The buffer is full here, so its last line may be cut off: the bytes after the last '\n' stay
    // unconsumed for the next call.
    if (!_Ended) {
        while (end > begin && end[-1] != '\n') --end;
        if (end == begin)
            throw InputError(name + ":" + std::to_string(_Line + 1) + ": the line is longer than "
                             + std::to_string(_Buffer.size()) + " bytes");
    }
    Consume(static_cast<std::size_t>(end - begin));
    lines = {begin, end};
    return true;
}

bool ByteStream::NextLine(Line& line, const std::string& name)
{
    // Relative to Data(), so it still holds after Refill moves the bytes.
    std::size_t searched = 0; // bytes known to hold no '\n'
    for (;;) {
        const char* begin = Data();
        const void* newline = std::memchr(begin + searched, '\n', Available() - searched);
        const char* end = newline ? static_cast<const char*>(newline) : nullptr;
        if (!end) {
            searched = Available();
            if (Refill()) continue;
            if (Available() == 0) return false;
            if (!_Ended)
                throw InputError(name + ":" + std::to_string(_Line + 1)
                                 + ": the line is longer than " + std::to_string(_Buffer.size())
                                 + " bytes");
            begin = Data();            // Refill moved the bytes to the buffer's front
            end = begin + Available(); // the last line, without its '\n'
        }
        // Done before the '\r' is dropped, as the count depends on `end`: "ab\r\n" consumes 3 + 1
        // bytes and returns "ab". A last line without '\n' adds no 1.
        Consume(static_cast<std::size_t>(end - begin) + (end < begin + Available() ? 1 : 0));
        if (end > begin && end[-1] == '\r') --end;
        line = {begin, end};
        ++_Line;
        return true;
    }
}

} // namespace qorcld_tool
