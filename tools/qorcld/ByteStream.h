// Input read through one buffer of fixed size, by lines or by bytes, whatever
// the length of the input: a source (a file, standard input, memory) fills
// the buffer, and the readers see it as lines or byte spans with their place
// in the input.
#ifndef QORCLD_TOOL_BYTE_STREAM_H
#define QORCLD_TOOL_BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include "Buffer.h"

namespace qorcld_tool {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Copies up to `capacity` (> 0) bytes of the input into `buffer` and
    // returns their count, 0 only at the end. Throws InputError with the
    // system's reason when the input cannot be read.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

// A string as input, handed out at most `piece` bytes at a time (tests use
// small pieces to cross every buffer boundary).
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(const std::string& contents, std::size_t piece = SIZE_MAX)
        : _Contents(contents), _Piece(piece)
    {
    }
    std::size_t Read(char* buffer, std::size_t capacity) override;

private:
    const std::string& _Contents;
    std::size_t _Piece;
    std::size_t _Position = 0;
};

struct Line {
    const char* begin;
    const char* end; // before the '\n', and before a '\r' that precedes it
};

class ByteStream
{
public:
    // 1 MiB: the longest line, and the most a record's fixed part may take.
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;

    explicit ByteStream(ByteSource& source, std::size_t capacity = kCapacity);

    // The bytes buffered and not consumed yet: [Data(), Data() + Available()).
    const char* Data() const { return _Buffer.data() + _Position; }
    std::size_t Available() const { return _End - _Position; }
    void Consume(std::size_t bytes) { _Position += bytes; }
    // Reads more after the available bytes, keeping them; false when the
    // input has ended and nothing was added.
    bool Refill();

    // Makes `bytes` (at most the capacity) available; false if the input ends first.
    bool Ensure(std::size_t bytes);
    // Consumes `bytes`, across any number of refills; false if the input ends
    // first (everything up to its end consumed).
    bool Skip(std::uint64_t bytes);
    // As Skip, appending the bytes to `out`.
    bool Copy(std::uint64_t bytes, std::string& out);

    // The next line, its end not included; the last line of the input may
    // lack its '\n'. False at the end of the input. Throws InputError (named
    // `name`) for a line longer than the capacity.
    bool NextLine(Line& line, const std::string& name);
    // Fills the buffer as far as the input goes and returns every whole line
    // in it, with their '\n' (the last line of the input may lack it), to be
    // split by the caller, who counts them with CountLines. False at the end
    // of the input. Throws InputError for a line longer than the capacity.
    bool NextLines(Line& lines, const std::string& name);
    void CountLines(std::uint64_t lines) { _Line += lines; }
    // Lines returned so far: the number of the last one.
    std::uint64_t LineNumber() const { return _Line; }

    // The input offset of Data().
    std::uint64_t Offset() const { return _BufferOffset + _Position; }

private:
    ByteSource& _Source;
    Buffer<char> _Buffer;
    std::size_t _Position = 0;       // first byte not consumed
    std::size_t _End = 0;            // end of the bytes read
    std::uint64_t _BufferOffset = 0; // input offset of _Buffer[0]
    std::uint64_t _Line = 0;
    bool _Ended = false;
};

} // namespace qorcld_tool

#endif
