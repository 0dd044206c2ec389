// File descriptors on both platforms: the POSIX calls, or their Windows
// runtime forms (underscored, with binary mode asked for).
#include "Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Messages.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qorcld_tool {
namespace {

// Moves bytes through raw descriptors. Small wrappers, defined once per platform under the same
// names, hide the system calls, and InputFile and OutputFile are built on them. Input has no
// buffer here: a Read goes straight to the system and advances the offset that error messages
// quote. Output collects in a buffer that Flush empties. A writer ends with Close, which reports
// late failures, or with Discard, which drops the result; the destructors only release the
// descriptor, so bytes still buffered then are lost.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr std::size_t kOutputBuffer = std::size_t{1} << 20;

// Other covers pipes and sockets, which InputFile accepts as input of unknown size.
enum class Kind { Regular, Directory, Device, Other };

#if defined(_WIN32)
using Status = struct _stati64;

int OpenForReading(const char* path)
{
    return _open(path, _O_RDONLY | _O_BINARY);
}
int OpenForWriting(const char* path)
{
    return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
void UseBinaryMode(int descriptor)
{
    _setmode(descriptor, _O_BINARY);
}
bool StatusOf(int descriptor, Status& status)
{
    return _fstati64(descriptor, &status) == 0;
}
bool StatusOf(const char* path, Status& status)
{
    return _stati64(path, &status) == 0;
}
long long ReadSome(int descriptor, char* buffer, std::size_t size)
{
    // The runtime's count comes back as an int, so a larger request is cut to INT_MAX and the
    // caller sees a short read.
    return _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}
long long WriteSome(int descriptor, const char* buffer, std::size_t size)
{
    return _write(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}
bool SeekTo(int descriptor, long long offset, int origin)
{
    return _lseeki64(descriptor, offset, origin) >= 0;
}
int CloseDescriptor(int descriptor)
{
    return _close(descriptor);
}
// Windows has no inode numbers: the same file has the same full path.
bool SameFile(const char* path, const Status&, const char* other)
{
    char full[_MAX_PATH], otherFull[_MAX_PATH];
    // Compared without regard to case, as Windows file names usually are; links to one file under
    // different paths count as different files.
    return _fullpath(full, path, _MAX_PATH) && _fullpath(otherFull, other, _MAX_PATH)
        && _stricmp(full, otherFull) == 0;
}
Kind KindOf(const Status& status)
{
    switch (status.st_mode & _S_IFMT) {
    case _S_IFREG:
        return Kind::Regular;
    case _S_IFDIR:
        return Kind::Directory;
    case _S_IFCHR:
        return Kind::Device;
    default:
        return Kind::Other;
    }
}
#else
using Status = struct stat;

int OpenForReading(const char* path)
{
    return open(path, O_RDONLY | O_CLOEXEC);
}
int OpenForWriting(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
// POSIX has no text mode, so there is nothing to switch.
void UseBinaryMode(int) {}
bool StatusOf(int descriptor, Status& status)
{
    return fstat(descriptor, &status) == 0;
}
bool StatusOf(const char* path, Status& status)
{
    return stat(path, &status) == 0;
}
// A call interrupted by a signal before it moved any byte is made again.
long long ReadSome(int descriptor, char* buffer, std::size_t size)
{
    ssize_t count;
    do count = read(descriptor, buffer, size);
    while (count < 0 && errno == EINTR);
    return count;
}
long long WriteSome(int descriptor, const char* buffer, std::size_t size)
{
    ssize_t count;
    do count = write(descriptor, buffer, size);
    while (count < 0 && errno == EINTR);
    return count;
}
bool SeekTo(int descriptor, long long offset, int origin)
{
    return lseek(descriptor, static_cast<off_t>(offset), origin) >= 0;
}
int CloseDescriptor(int descriptor)
{
    return close(descriptor);
}
bool SameFile(const char*, const Status& status, const char* other)
{
    Status otherStatus;
    // Device and inode together identify a file, and stat follows symbolic links, so hard and
    // symbolic links both match. A path that does not exist yet gives false.
    return stat(other, &otherStatus) == 0 && otherStatus.st_dev == status.st_dev
        && otherStatus.st_ino == status.st_ino;
}
Kind KindOf(const Status& status)
{
    if (S_ISREG(status.st_mode)) return Kind::Regular;
    if (S_ISDIR(status.st_mode)) return Kind::Directory;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return Kind::Device;
    return Kind::Other;
}
#endif

} // namespace

InputFile::InputFile(const std::string& path)
    : _Descriptor(kStandardInput), _Name(path == "-" ? "standard input" : path)
{
    if (path == "-") {
        // _Path stays empty and _Size 0 for standard input, which is also not checked for being a
        // directory or a device.
        UseBinaryMode(kStandardInput);
        return;
    }
    Status status;
    _Descriptor = OpenForReading(path.c_str());
    if (_Descriptor < 0) {
        // Saved first, because the string work and the stat below may change errno before the
        // message is built.
        const int error = errno;
        // Windows opens no directory: ask the path what it is, without the
        // trailing separators that its stat refuses.
        std::string bare = path;
        while (bare.size() > 1 && (bare.back() == '/' || bare.back() == '\\')) bare.pop_back();
        // The loop above leaves at least one character, so "/" is still asked about as the root.
        if (StatusOf(bare.c_str(), status) && KindOf(status) == Kind::Directory)
            throw InputError(_Name + ": is a directory, not a file of points");
        throw InputError(_Name + ": cannot open the file: " + std::strerror(error));
    }
    if (!StatusOf(_Descriptor, status)) {
        const int error = errno;
        // A constructor that throws gets no destructor call, so the descriptor has to be closed
        // here, after errno is saved.
        CloseDescriptor(_Descriptor);
        throw InputError(_Name + ": cannot open the file: " + std::strerror(error));
    }
    const Kind kind = KindOf(status);
    if (kind == Kind::Directory || kind == Kind::Device) {
        CloseDescriptor(_Descriptor);
        throw InputError(_Name + (kind == Kind::Directory ? ": is a directory" : ": is a device")
                         + ", not a file of points");
    }
    if (kind == Kind::Regular) _Size = static_cast<std::uint64_t>(status.st_size);
    _Path = path;
}

bool InputFile::IsAlso(const std::string& path) const
{
    Status status;
    // Standard input has an empty _Path and never matches. The status comes from the open
    // descriptor, so on POSIX the comparison is with the file actually being read, even if its
    // name has since moved.
    return !_Path.empty() && path != "-" && StatusOf(_Descriptor, status)
        && SameFile(_Path.c_str(), status, path.c_str());
}

InputFile::~InputFile()
{
    if (_Descriptor != kStandardInput) CloseDescriptor(_Descriptor);
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity)
{
    const long long count = ReadSome(_Descriptor, buffer, capacity);
    if (count < 0)
        throw InputError(_Name + ": cannot read the file at byte " + std::to_string(_Offset) + ": "
                         + std::strerror(errno));
    // Zero bytes mean the end of the input. The offset counts what earlier reads delivered, so a
    // failure names the byte where reading stopped.
    _Offset += static_cast<std::uint64_t>(count);
    return static_cast<std::size_t>(count);
}

OutputFile::OutputFile(const std::string& path)
    : _Descriptor(kStandardOutput), _Name(path == "-" ? "standard output" : path),
      _Buffer(kOutputBuffer)
{
    if (path == "-") {
        UseBinaryMode(kStandardOutput);
        return;
    }
    _Descriptor = OpenForWriting(path.c_str());
    if (_Descriptor < 0) Fail("cannot create the file", errno);
    Status status;
    // Standard output returns before this and stays non-regular even when redirected to a file, so
    // it is neither overwritten nor removed.
    _Regular = StatusOf(_Descriptor, status) && KindOf(status) == Kind::Regular;
}

OutputFile::~OutputFile()
{
    if (_Descriptor >= 0 && _Descriptor != kStandardOutput) CloseDescriptor(_Descriptor);
}

void OutputFile::Fail(const char* what, int error) const
{
    throw OutputError(_Name + ": " + what + ": " + std::strerror(error));
}

void OutputFile::Write(const char* data, std::size_t size)
{
    // Flushing before the new data keeps the bytes in order. With 1,000,000 bytes held and 100,000
    // arriving, the sum exceeds 1,048,576, so the old bytes go out and the new ones start an empty
    // buffer. Data as large as the whole buffer then skips it and is written directly.
    if (_Used + size > _Buffer.size()) Flush();
    if (size >= _Buffer.size()) {
        for (std::size_t done = 0; done < size;) {
            const long long count = WriteSome(_Descriptor, data + done, size - done);
            if (count < 0) Fail("cannot write the file", errno);
            done += static_cast<std::size_t>(count);
        }
        return;
    }
    std::memcpy(_Buffer.data() + _Used, data, size);
    _Used += size;
}

void OutputFile::Flush()
{
    for (std::size_t done = 0; done < _Used;) {
        const long long count = WriteSome(_Descriptor, _Buffer.data() + done, _Used - done);
        if (count < 0) Fail("cannot write the file", errno);
        // The system may accept fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<std::size_t>(count);
    }
    _Used = 0;
}

void OutputFile::Overwrite(std::uint64_t offset, const std::string& text)
{
    // The buffered bytes must reach the file before the seek: they belong at the current end, and
    // the range to replace may still be among them.
    Flush();
    if (!SeekTo(_Descriptor, static_cast<long long>(offset), SEEK_SET))
        Fail("cannot write the file", errno);
    Write(text.data(), text.size());
    Flush();
    // Back to the end, so that later writes append instead of running over what follows the
    // replaced bytes.
    if (!SeekTo(_Descriptor, 0, SEEK_END)) Fail("cannot write the file", errno);
}

void OutputFile::Close()
{
    Flush();
    if (_Descriptor == kStandardOutput) return;
    const int descriptor = _Descriptor;
    // Cleared before the close is tried, so that if it fails neither the destructor nor Discard
    // closes the same number again.
    _Descriptor = -1;
    if (CloseDescriptor(descriptor) != 0) Fail("cannot write the file", errno);
}

void OutputFile::Discard()
{
    // Drops what is still buffered; bytes already sent to standard output cannot be taken back.
    _Used = 0;
    if (_Descriptor == kStandardOutput) return;
    if (_Descriptor >= 0) CloseDescriptor(_Descriptor);
    _Descriptor = -1;
    // Removed only after closing, since Windows normally refuses to delete an open file. The check
    // keeps a device or pipe given as the output from being deleted.
    if (_Regular) std::remove(_Name.c_str());
}

} // namespace qorcld_tool
