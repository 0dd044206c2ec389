// Points of an XYZ or PLY input, read in blocks of bounded size: the readers
// of `qorcld classify` and of its point arguments.
#ifndef QORCLD_TOOL_POINT_READER_H
#define QORCLD_TOOL_POINT_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Buffer.h"
#include "ByteStream.h"
#include "Messages.h"
#include "PlyFormat.h"

namespace qorcld_tool {

struct PointBlock {
    static constexpr std::size_t kCapacity = std::size_t{1} << 16; // points

    PointBlock() : coordinates(3 * kCapacity) {}

    // x, y, z of point i at 3 i, for i < count; z is 0 where the input has none.
    Buffer<double> coordinates;
    std::size_t count = 0;
    // With ReadOptions::keepRecords, the output's bytes in the record
    // encoding: the data of other elements that comes before this block's
    // points, then each point's vertex record (without a label), record i
    // ending at recordEnds[i].
    std::string prefix;
    std::string records;
    std::vector<std::size_t> recordEnds;
    // Input bytes read when the block was handed on.
    std::uint64_t inputOffset = 0;

    void Clear();
};

// Where the reader hands its blocks.
class BlockSink
{
public:
    virtual ~BlockSink() = default;
    // Takes `filled` (null at the start) and returns an empty block to fill
    // next. With `last`, `filled` is the final block and the result null.
    virtual PointBlock* Exchange(PointBlock* filled, bool last) = 0;
};

struct ReadOptions {
    int dimension = 3; // 2: a point's z may be absent
    // Threads that parse XYZ text at once, the reading one among them.
    unsigned threads = 1;
    // Data after the last element a PLY header announces: a warning, not an error.
    bool ignoreExtraData = false;
    // Fill each block's prefix, records and recordEnds, in recordEncoding:
    // by default the input's (binary for XYZ input).
    bool keepRecords = false;
    std::optional<PlyEncoding> recordEncoding;
};

// The points of whole XYZ lines, parsed apart from the reader's blocks so
// that the parts of a buffer can be parsed at once. Each on cache lines of its
// own: parts side by side in an array are written by different threads.
struct alignas(64) XyzPart {
    std::vector<double> coordinates;
    std::string records;
    std::vector<std::size_t> recordEnds;
    std::uint64_t lines = 0; // read; with a fault, the faulty line's number in the part
    std::string fault;       // what is wrong with that line; empty when nothing is

    void Parse(const char* begin, const char* end, int dimension, bool keepRecords,
               PlyEncoding encoding);
};

// An XYZ file holds one point a line: fields separated by blanks, or by a
// comma with blanks around it or not; the first `dimension` fields are the
// coordinates (z is 0 when the dimension is 2 and the line has two fields),
// further fields must be numbers and are ignored. A '#' ends a line's data;
// empty lines and comment lines are skipped. A PLY file starts with the line
// "ply"; its "vertex" element has properties x, y and z (not z in the plane)
// of type float or double. Both may start with a UTF-8 byte-order mark.
// Numbers are decimal or hexadecimal, read to nearest (NumberText.h); a PLY
// value is read in its property's type. Coordinates must be finite.
class PointReader
{
public:
    // Reads what comes before the points: the PLY header, or nothing for
    // XYZ. `name` starts every message. Throws InputError (also for
    // compressed and UTF-16 input).
    PointReader(ByteSource& source, const std::string& name, const ReadOptions& options);

    bool IsPly() const { return _IsPly; }
    // The PLY header; for XYZ input a vertex element of double x, y and z
    // whose count is 0.
    const PlyHeader& Header() const { return _Header; }
    PlyEncoding RecordEncoding() const { return _Encoding; }

    // Reads the rest of the input, handing every block to `sink`. Throws
    // InputError, with the line or byte offset.
    void ReadPoints(BlockSink& sink);

    // What ReadPoints let pass with ignoreExtraData.
    const std::vector<std::string>& Warnings() const { return _Warnings; }

private:
    struct Record; // where a record is, for messages

    void ReadXyz();
    void ReadVertices(const PlyElement& element);
    void ReadFixedSizeVertices(const PlyElement& element, std::uint64_t recordSize);
    void PassElement(const PlyElement& element);
    // One record of `element`: its coordinates into `coordinates` (the vertex
    // element's; null for another), its bytes appended to `out` in the
    // record encoding (null: none kept).
    void ReadRecord(const PlyElement& element, const Record& record, double* coordinates,
                    std::string* out);
    void ReadBinaryRecord(const PlyElement& element, const Record& record, double* coordinates,
                          std::string* out);
    void ReadTextRecord(const PlyElement& element, const Record& record, const Line& line,
                        double* coordinates, std::string* out);
    void CheckTheEnd();
    void AddPoint(const double coordinates[3]);
    void HandOn(bool last);
    [[noreturn]] void FailAtByte(std::uint64_t offset, const std::string& what) const;
    [[noreturn]] void FailAtLine(std::uint64_t line, const std::string& what) const;

    ByteStream _Stream;
    std::string _Name;
    ReadOptions _Options;
    PlyEncoding _Encoding; // of the kept records
    bool _IsPly = false;
    PlyHeader _Header;
    std::size_t _Vertex = 0;        // index of the vertex element
    std::vector<int> _CoordinateOf; // its properties' coordinate index, -1 for none
    BlockSink* _Sink = nullptr;
    PointBlock* _Block = nullptr;
    std::vector<std::string> _Warnings;
};

// Every point and kept record of `contents`, read whole: for tests and the
// fuzz targets. `piece` as in MemorySource.
struct PointCloud {
    std::vector<double> coordinates;
    std::string records;                 // prefixes and records, in order
    std::vector<std::size_t> recordEnds; // in `records`
    std::vector<std::string> warnings;
    std::size_t Size() const { return coordinates.size() / 3; }
};
PointCloud ParsePointFile(const std::string& name, const std::string& contents,
                          const ReadOptions& options, std::size_t piece = SIZE_MAX);

// One point given as "x,y" or "x,y,z": `dimension` fields as on an XYZ line.
// `name` ("point a") starts every message.
std::array<double, 3> ParsePoint(const std::string& name, const std::string& text, int dimension);

} // namespace qorcld_tool

#endif
