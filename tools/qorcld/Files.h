// Files as the tool opens, reads and writes them, a path or "-" for the
// standard streams, with the system's reason for every failure: the one place
// that calls the platform's file interface.
#ifndef QORCLD_TOOL_FILES_H
#define QORCLD_TOOL_FILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include "Buffer.h"
#include "ByteStream.h"

namespace qorcld_tool {

class ByteSink
{
public:
    virtual ~ByteSink() = default;
    // Throws OutputError with the system's reason.
    virtual void Write(const char* data, std::size_t size) = 0;
};

class InputFile : public ByteSource
{
public:
    // Opens `path`, or standard input for "-", in binary mode. Throws
    // InputError for a file that cannot be opened, a directory or a device.
    explicit InputFile(const std::string& path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The path, or "standard input".
    const std::string& Name() const { return _Name; }
    // The size of a regular file, 0 for a pipe or a terminal.
    std::uint64_t Size() const { return _Size; }
    std::size_t Read(char* buffer, std::size_t capacity) override;
    // Whether `path` names this very file (through another name or a link
    // too): writing it would destroy the input before it is read.
    bool IsAlso(const std::string& path) const;

private:
    int _Descriptor;
    std::string _Name;
    std::string _Path;
    std::uint64_t _Size = 0;
    std::uint64_t _Offset = 0;
};

// Buffered output to a file or, for "-", standard output, in binary mode.
class OutputFile : public ByteSink
{
public:
    // Creates or truncates `path`. Throws OutputError.
    explicit OutputFile(const std::string& path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& Name() const { return _Name; }
    void Write(const char* data, std::size_t size) override;
    // Whether Overwrite can reach back into what was written: a regular file.
    bool IsRegularFile() const { return _Regular; }
    // Replaces the bytes at `offset` of what was written by `text`.
    // Precondition: IsRegularFile().
    void Overwrite(std::uint64_t offset, const std::string& text);
    // Writes what is buffered and closes the file. Throws OutputError.
    void Close();
    // After a failure: closes the file and removes it if it is a regular
    // file, so that no partial result stays behind under its name.
    void Discard();

private:
    void Flush();
    [[noreturn]] void Fail(const char* what, int error) const;

    int _Descriptor;
    std::string _Name;
    bool _Regular = false;
    Buffer<char> _Buffer;
    std::size_t _Used = 0;
};

} // namespace qorcld_tool

#endif
