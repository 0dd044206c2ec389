// The XYZ and PLY readers. Places are kept as numbers and a message is built
// only when it is thrown; nothing is allocated from a count the input gives.
#include "PointReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "NumberText.h"
#include "WorkerPool.h"

namespace qorcld_tool {
namespace {

// Reads points from XYZ text or PLY data and passes them on in blocks. The PointReader constructor
// identifies the format and reads or makes up a header, leaving the stream at the data; ReadPoints
// then walks that data and trades blocks with a BlockSink. The reading methods share `_Stream` and
// the current `_Block`. HandOn replaces `_Block`, so no pointer into a block may be kept across a
// call that can reach it. Bad input ends reading with an InputError, possibly after earlier blocks
// have already been handed on.
constexpr const char* kNotClassified =
    " is not finite; points with NaN or infinite coordinates are not classified";
// A block is handed on when its prefix or records grow past this.
constexpr std::size_t kMostRecordBytes = std::size_t{4} << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlankLine(const Line& line)
{
    // An empty line counts as blank too.
    return std::all_of(line.begin, line.end, IsBlank);
}

// --- XYZ fields

struct FieldsRead {
    enum Fault { None, NotANumber, NotFinite, Empty } fault = None;
    int count = 0; // fields read; on a fault, the faulty field is field count + 1
    // The bounds of the faulty text, set for NotANumber and NotFinite only. They point into the
    // line, so the fault has to be described while that text is still there.
    const char* token = nullptr;
    const char* tokenEnd = nullptr;
};

// A '#' ends a field without a blank before it: "1 2#c" holds two fields. The end is tested first,
// so nothing past the line is read.
bool EndsField(const char* p, const char* end)
{
    return p == end || IsBlank(*p) || *p == ',' || *p == '#';
}

// The fields of the line [p, end), the first three stored in coordinates.
FieldsRead ReadFields(const char* p, const char* end, double coordinates[3])
{
    FieldsRead read;
    while (p < end && IsBlank(*p)) ++p;
    // A line without fields gives a count of 0 and no fault, which lets the caller tell it from a
    // bad line.
    if (p == end || *p == '#') return read;
    for (;;) {
        // p is at the first character of a field, or at a ',' after a separator.
        if (*p == ',') {
            // Reached by ",1" and by the second comma of "1,,2".
            read.fault = FieldsRead::Empty;
            return read;
        }
        double value;
        const NumberRead number = ReadDouble(p, end, value);
        // A number has to fill its field: "1.5abc" reads as 1.5 but stops at the 'a', so the whole
        // field is reported.
        if (number.status == NumberStatus::NotANumber || !EndsField(number.end, end)) {
            read.fault = FieldsRead::NotANumber;
            read.token = p;
            for (read.tokenEnd = p; !EndsField(read.tokenEnd, end);) ++read.tokenEnd;
            return read;
        }
        if (read.count < 3) {
            // Text such as "1e999" is caught here as well, since ReadDouble turns it into
            // infinity. Fields after the third are not stored and may be infinite or NaN.
            if (!std::isfinite(value)) {
                read.fault = FieldsRead::NotFinite;
                read.token = p;
                read.tokenEnd = number.end;
                return read;
            }
            coordinates[read.count] = value;
        }
        ++read.count;
        for (p = number.end; p < end && IsBlank(*p);) ++p;
        if (p == end || *p == '#') return read;
        // Blanks, one comma, or a comma among blanks separate two fields, so "1 , 2" has two. A
        // comma with nothing behind it, as in "1,2,", announces a field that is empty.
        if (*p == ',') {
            for (++p; p < end && IsBlank(*p);) ++p;
            if (p == end || *p == '#') {
                read.fault = FieldsRead::Empty;
                return read;
            }
        }
    }
}

// Expects a fault to be set; the default case stands for Empty.
std::string DescribeFault(const FieldsRead& read)
{
    switch (read.fault) {
    case FieldsRead::NotANumber:
        return "field " + std::to_string(read.count + 1) + " " + Quoted(read.token, read.tokenEnd)
            + " is not a number";
    case FieldsRead::NotFinite:
        return "coordinate " + Quoted(read.token, read.tokenEnd) + kNotClassified;
    default:
        return "field " + std::to_string(read.count + 1) + " is empty";
    }
}

} // namespace

// Writes only this part's own members, so ReadXyz can have several parts parsed at the same time.
// Stops at the first faulty line; `lines` then includes that line, which is how ReadXyz finds its
// number in the file. Any earlier contents are cleared first, so one part serves buffer after
// buffer.
void XyzPart::Parse(const char* begin, const char* end, int dimension, bool keepRecords,
                    PlyEncoding encoding)
{
    coordinates.clear();
    records.clear();
    recordEnds.clear();
    lines = 0;
    fault.clear();
    for (const char* p = begin; p < end;) {
        // The last line may have no '\n'; it then ends where the text ends.
        const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* next = newline ? static_cast<const char*>(newline) + 1 : end;
        const char* lineEnd = newline ? static_cast<const char*>(newline) : end;
        // The test lineEnd > p keeps an empty line from looking at the byte before its start.
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        ++lines;
        double point[3] = {0.0, 0.0, 0.0};
        const FieldsRead read = ReadFields(p, lineEnd, point);
        p = next;
        if (read.fault != FieldsRead::None) {
            fault = DescribeFault(read);
            return;
        }
        if (read.count == 0) continue;
        // Only too few fields are a fault here, as further ones are allowed on a line; ParsePoint
        // asks for the exact number.
        if (read.count < dimension) {
            fault = "expected " + std::to_string(dimension) + " coordinates, found "
                + std::to_string(read.count);
            return;
        }
        coordinates.insert(coordinates.end(), point, point + 3);
        if (!keepRecords) continue;
        // Three values go into each record, z as 0 where the line has none, to match the three
        // double properties of the header the constructor makes up for XYZ input.
        for (int k = 0; k < 3; ++k) {
            Scalar value;
            value.real = point[k];
            if (encoding == PlyEncoding::Ascii) {
                if (k > 0) records += ' ';
                AppendText(records, ScalarType::Float64, value);
            } else {
                AppendBinary(records, ScalarType::Float64, value);
            }
        }
        // Where this record ends and the next one starts: 24, 48, 72 and so on for binary records
        // of three doubles.
        recordEnds.push_back(records.size());
    }
}

namespace {

std::string TextOf(double value)
{
    char text[32];
    return std::string(text, WriteShortest(text, value));
}

struct Compression {
    const char* magic;
    std::size_t length;
    const char* name;
};

// A mark must not be longer than the kMarks bytes the constructor buffers. One literal is split
// after \xfd because a hex escape would otherwise take in the digit that follows.
const Compression kCompressions[] = {
    {"\x1f\x8b", 2, "gzip"},
    {"\x28\xb5\x2f\xfd", 4, "zstd"},
    {"\xfd"
     "7zXZ",
     5, "xz"},
    {"BZh", 3, "bzip2"},
};

} // namespace

// Identifies a record for messages. It holds a reference and a number, so making one for each
// record builds no text; Name() does that when a message is needed. The index counts from 0: the
// last of five vertices is "vertex 4 of 5".
struct PointReader::Record {
    const PlyElement& element;
    std::uint64_t index;

    std::string Name() const
    {
        return element.name + " " + std::to_string(index) + " of " + std::to_string(element.count);
    }
};

// The coordinates stay as they are, because `count` alone says how many of them are valid.
void PointBlock::Clear()
{
    count = 0;
    prefix.clear();
    records.clear();
    recordEnds.clear();
    inputOffset = 0;
}

// Checks the first bytes in a fixed order: byte-order mark, text and compressed formats that are
// refused, then "ply"; whatever remains is taken as XYZ. For PLY input it also settles which
// element and properties hold the coordinates, so the reading methods can rely on x and y being
// present and on coordinates being plain floats or doubles.
PointReader::PointReader(ByteSource& source, const std::string& name, const ReadOptions& options)
    : _Stream(source), _Name(name), _Options(options)
{
    // Enough for the longest mark looked for; read again after a byte-order mark.
    constexpr std::size_t kMarks = 6;
    // The result can be ignored: a file shorter than this is caught by the length test in
    // startsWith.
    _Stream.Ensure(kMarks);
    const auto startsWith = [this](const char* magic, std::size_t length) {
        return _Stream.Available() >= length && std::memcmp(_Stream.Data(), magic, length) == 0;
    };
    if (startsWith("\xef\xbb\xbf", 3)) { // a UTF-8 byte-order mark
        // Without this the mark would hide the "ply" line or become part of the first XYZ field.
        _Stream.Consume(3);
        _Stream.Ensure(kMarks);
    }
    if (startsWith("\xff\xfe", 2) || startsWith("\xfe\xff", 2))
        FailAtByte(0, "the file is UTF-16 text: convert it to UTF-8 or ASCII");
    for (const Compression& compression : kCompressions)
        if (startsWith(compression.magic, compression.length))
            FailAtByte(0,
                       std::string("the file is compressed with ") + compression.name
                           + ": decompress it first, or pipe it in (" + compression.name
                           + " -dc FILE | qorcld classify ... -)");

    _IsPly = StartsWithPlyLine(_Stream);
    if (!_IsPly) {
        // XYZ text has no PLY encoding to carry over, so records are binary unless the options ask
        // otherwise.
        _Encoding = options.recordEncoding.value_or(PlyEncoding::BinaryLittleEndian);
        _Header.encoding = _Encoding;
        // The count is 0 because the number of points is not known until the text has been read.
        _Header.elements.push_back({"vertex", 0, {}, 0});
        for (const char* coordinate : {"x", "y", "z"})
            _Header.elements[0].properties.push_back(
                {coordinate, ScalarType::Float64, false, ScalarType::UInt8});
        // These lines have to describe the same elements and properties as above, since
        // FormatPlyHeader reads the lines and not the elements.
        _Header.lines = {"element vertex 0", "property double x", "property double y",
                         "property double z"};
        return;
    }

    _Header = ReadPlyHeader(_Stream, _Name);
    _Encoding = options.recordEncoding.value_or(_Header.encoding);
    bool found = false;
    for (std::size_t e = 0; e < _Header.elements.size(); ++e) {
        if (_Header.elements[e].name != "vertex") continue;
        if (found) FailAtLine(_Header.elements[e].line, "a second element 'vertex'");
        found = true;
        _Vertex = e;
    }
    if (!found) throw InputError(_Name + ": the PLY file has no element 'vertex'");
    const PlyElement& vertex = _Header.elements[_Vertex];
    const char* const coordinateNames[3] = {"x", "y", "z"};
    bool seen[3] = {false, false, false};
    // For each vertex property the coordinate it holds, 0 to 2, or -1 for none: the properties x,
    // nx, z, y give 0, -1, 2, 1.
    _CoordinateOf.assign(vertex.properties.size(), -1);
    for (std::size_t i = 0; i < vertex.properties.size(); ++i) {
        const PlyProperty& property = vertex.properties[i];
        for (int k = 0; k < 3; ++k) {
            if (property.name != coordinateNames[k]) continue;
            if (property.isList || !IsFloat(property.type))
                FailAtLine(vertex.line,
                           "vertex property '" + property.name + "' is "
                               + (property.isList ? "a list" : TypeName(property.type))
                               + "; coordinates must be float or double");
            // With two properties of one name, the later value would silently replace the earlier
            // in every point.
            if (seen[k])
                FailAtLine(vertex.line,
                           "the vertex element has two properties '" + property.name + "'");
            seen[k] = true;
            _CoordinateOf[i] = k;
        }
    }
    // In the plane z may be missing; the reading methods then leave it at 0.
    for (int k = 0; k < 3; ++k)
        if (!seen[k] && (k < 2 || options.dimension == 3))
            FailAtLine(vertex.line,
                       std::string("the vertex element has no property '") + coordinateNames[k]
                           + "'");
}

void PointReader::FailAtByte(std::uint64_t offset, const std::string& what) const
{
    throw InputError(_Name + ": byte " + std::to_string(offset) + ": " + what);
}

void PointReader::FailAtLine(std::uint64_t line, const std::string& what) const
{
    throw InputError(_Name + ":" + std::to_string(line) + ": " + what);
}

// The elements are taken in header order because their data follow one another without a
// directory: the end of one is found only by reading or skipping it. The first Exchange passes no
// block and just fetches an empty one. The closing HandOn runs even when the block is empty, so
// the sink learns that the input is complete; it does not run when reading throws.
void PointReader::ReadPoints(BlockSink& sink)
{
    _Sink = &sink;
    _Block = sink.Exchange(nullptr, false);
    if (!_IsPly) {
        ReadXyz();
    } else {
        for (std::size_t e = 0; e < _Header.elements.size(); ++e) {
            if (e == _Vertex)
                ReadVertices(_Header.elements[e]);
            else
                PassElement(_Header.elements[e]);
        }
        CheckTheEnd();
    }
    HandOn(true);
}

// Afterwards `_Block` is whatever the sink returned. With `last` set that can be null, as
// CollectingSink shows, so it must be the final use of the block.
void PointReader::HandOn(bool last)
{
    _Block->inputOffset = _Stream.Offset();
    _Block = _Sink->Exchange(_Block, last);
}

// When records are kept, the caller has to append the point's record before this call, because the
// current size of `records` is noted as its end. The call may replace `_Block`.
void PointReader::AddPoint(const double coordinates[3])
{
    std::copy(coordinates, coordinates + 3, _Block->coordinates.data() + 3 * _Block->count);
    if (_Options.keepRecords) _Block->recordEnds.push_back(_Block->records.size());
    // Either limit is enough: records with long lists can grow large while the block still holds
    // few points. The size is tested after the append, so a block may pass the limit by its last
    // record.
    if (++_Block->count == PointBlock::kCapacity || _Block->records.size() > kMostRecordBytes)
        HandOn(false);
}

void PointReader::ReadXyz()
{
    // Parts below this size are not worth waking the pool's threads for.
    constexpr std::ptrdiff_t kLeastPart = 1 << 16;
    std::unique_ptr<WorkerPool> pool; // started for the first buffer that has parts
    // At least one part, even when the options give 0 threads. The parts outlive the loop and are
    // used again for each buffer.
    std::vector<XyzPart> parts(std::max(1u, _Options.threads));
    // One more than the parts, since part k runs from bounds[k] to bounds[k + 1].
    std::vector<const char*> bounds(parts.size() + 1);
    Line lines;
    while (_Stream.NextLines(lines, _Name)) {
        // Whole lines in each part: every bound after a '\n'.
        const std::size_t count = std::min<std::size_t>(
            parts.size(), std::max<std::ptrdiff_t>(1, (lines.end - lines.begin) / kLeastPart));
        // Example: 200000 bytes with four threads give 200000 / 65536 = 3 parts. The targets lie
        // at 66666 and 133333, and each bound moves on to just after the next '\n'.
        bounds[0] = lines.begin;
        for (std::size_t k = 1; k < count; ++k) {
            // A very long line can carry the previous bound past this target. Starting no earlier
            // than that bound keeps the bounds in order; a part may then be empty, and Parse
            // handles it as zero lines.
            const char* target =
                std::max(bounds[k - 1],
                         lines.begin
                             + (lines.end - lines.begin) * static_cast<std::ptrdiff_t>(k)
                                 / static_cast<std::ptrdiff_t>(count));
            const void* newline =
                std::memchr(target, '\n', static_cast<std::size_t>(lines.end - target));
            bounds[k] = newline ? static_cast<const char*>(newline) + 1 : lines.end;
        }
        bounds[count] = lines.end;
        // The pool is sized for all the parts, so for a smaller buffer some indices have no text
        // and do nothing.
        const auto parse = [&](unsigned k) {
            if (k < count)
                parts[k].Parse(bounds[k], bounds[k + 1], _Options.dimension, _Options.keepRecords,
                               _Encoding);
        };
        // A single part is parsed on the calling thread, so small inputs start no threads at all.
        if (count == 1) {
            parse(0);
        } else {
            if (!pool) pool = std::make_unique<WorkerPool>(static_cast<unsigned>(parts.size()));
            pool->Run(parse);
        }
        // The parts are taken in file order whichever finished first, which keeps the points in
        // order and makes the first fault in the file the one reported.
        for (std::size_t k = 0; k < count; ++k) {
            const XyzPart& part = parts[k];
            // LineNumber already covers the parts before this one: with 100 lines counted and the
            // fault in this part's seventh, the message says 107.
            if (!part.fault.empty()) FailAtLine(_Stream.LineNumber() + part.lines, part.fault);
            _Stream.CountLines(part.lines);
            for (std::size_t i = 0, start = 0; 3 * i < part.coordinates.size(); ++i) {
                if (_Options.keepRecords) {
                    // Record i lies between the previous end and its own; AddPoint then notes its
                    // end within the block.
                    _Block->records.append(part.records, start, part.recordEnds[i] - start);
                    start = part.recordEnds[i];
                }
                AddPoint(&part.coordinates[3 * i]);
            }
        }
    }
}

void PointReader::ReadVertices(const PlyElement& element)
{
    // The sum is a record's size only while fixedSize holds; for a list it counts a single item.
    std::uint64_t recordSize = 0;
    bool fixedSize = true;
    for (const PlyProperty& property : element.properties) {
        fixedSize = fixedSize && !property.isList;
        recordSize += static_cast<std::uint64_t>(TypeSize(property.type));
    }
    if (_Header.encoding == PlyEncoding::BinaryLittleEndian && fixedSize) {
        // ReadFixedSizeVertices waits until a whole record is buffered, which a record larger than
        // the buffer would never be.
        if (recordSize > ByteStream::kCapacity)
            FailAtLine(element.line,
                       "a vertex record of " + std::to_string(recordSize)
                           + " bytes is longer than the " + std::to_string(ByteStream::kCapacity)
                           + " supported");
        ReadFixedSizeVertices(element, recordSize);
        return;
    }
    for (std::uint64_t index = 0; index < element.count; ++index) {
        double coordinates[3] = {0.0, 0.0, 0.0};
        // The target is looked up again for each record, because AddPoint may have put another
        // block in place.
        ReadRecord(element, Record{element, index}, coordinates,
                   _Options.keepRecords ? &_Block->records : nullptr);
        AddPoint(coordinates);
    }
}

// Binary records without lists: every coordinate at a fixed place, decoded
// straight from the buffer, as many records at a time as it holds.
void PointReader::ReadFixedSizeVertices(const PlyElement& element, std::uint64_t recordSize)
{
    const std::size_t size = static_cast<std::size_t>(recordSize);
    std::size_t offset[3] = {0, 0, 0};
    bool isDouble[3] = {true, true, true}, present[3] = {false, false, false};
    // Finds each coordinate's place by adding up the sizes before it: float x, uchar red, double y
    // put x at byte 0 and y at byte 5.
    for (std::size_t i = 0, place = 0; i < element.properties.size(); ++i) {
        const int k = _CoordinateOf[i];
        if (k >= 0) {
            offset[k] = place;
            isDouble[k] = element.properties[i].type == ScalarType::Float64;
            present[k] = true;
        }
        place += static_cast<std::size_t>(TypeSize(element.properties[i].type));
    }
    const bool toText = _Options.keepRecords && _Encoding == PlyEncoding::Ascii;
    for (std::uint64_t index = 0; index < element.count;) {
        // More input is asked for only when less than one record is left in the buffer.
        if (_Stream.Available() < size && !_Stream.Ensure(size))
            FailAtByte(_Stream.Offset(),
                       "the file ends inside " + Record{element, index}.Name() + ": a record takes "
                           + std::to_string(size) + " bytes, " + std::to_string(_Stream.Available())
                           + " are left");
        // As many whole records as the buffer, the element and the block allow: 1000 buffered
        // bytes hold 83 records of 12. It is at least 1, since one record is buffered and a full
        // block has been handed on. The division is sound because x and y make a record at least 8
        // bytes long.
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>({_Stream.Available() / size, element.count - index,
                                     PointBlock::kCapacity - _Block->count}));
        const char* const data = _Stream.Data();
        double* const out = _Block->coordinates.data() + 3 * _Block->count;
        bool finite = true;
        for (std::size_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                double value = 0.0;
                if (present[k]) {
                    // The place may not be aligned for a double or a float, hence the memcpy and
                    // no pointer cast.
                    const char* bytes = data + i * size + offset[k];
                    if (isDouble[k]) {
                        std::memcpy(&value, bytes, sizeof value);
                    } else {
                        float single;
                        std::memcpy(&single, bytes, sizeof single);
                        value = single;
                    }
                }
                out[3 * i + k] = value;
                // Only gathers whether the whole run is finite; the search for the faulty value
                // runs just when one exists.
                finite = finite && std::isfinite(value);
            }
        if (!finite)
            for (std::size_t i = 0; i < 3 * n; ++i)
                if (!std::isfinite(out[i])) {
                    // Entry i belongs to point i / 3 and coordinate i % 3: entry 7 is y of the
                    // run's third point. A missing coordinate is 0.0 and cannot get here, so the
                    // offset is that of a real property.
                    const char* const names[3] = {"x", "y", "z"};
                    FailAtByte(_Stream.Offset() + (i / 3) * size + offset[i % 3],
                               Record{element, index + i / 3}.Name() + ": coordinate "
                                   + names[i % 3] + " = " + TextOf(out[i]) + kNotClassified);
                }
        if (_Options.keepRecords) {
            std::string& records = _Block->records;
            for (std::size_t i = 0; i < n; ++i) {
                const char* record = data + i * size;
                if (!toText) {
                    records.append(record, size);
                } else {
                    for (std::size_t p = 0, place = 0; p < element.properties.size(); ++p) {
                        const ScalarType type = element.properties[p].type;
                        if (p > 0) records += ' ';
                        AppendText(records, type, DecodeBinary(type, record + place));
                        place += static_cast<std::size_t>(TypeSize(type));
                    }
                }
                _Block->recordEnds.push_back(records.size());
            }
        }
        // Must come after the checks and copies above: `data` points into the buffer, and the
        // message's offset counts from the run's first record.
        _Stream.Consume(n * size);
        index += n;
        // AddPoint is bypassed, so the count and the test for a full block are done here, once per
        // run.
        _Block->count += n;
        if (_Block->count == PointBlock::kCapacity || _Block->records.size() > kMostRecordBytes)
            HandOn(false);
    }
}

// Moves the stream past an element other than the vertex one. When records are kept its data go
// into the block's prefix in the output encoding; otherwise they are dropped. Text and lists are
// still read record by record, as only that finds where the element ends.
void PointReader::PassElement(const PlyElement& element)
{
    if (element.properties.empty()) return; // its records hold nothing
    // A block's prefix comes before its points: data after them starts a block.
    if (_Options.keepRecords && _Block->count > 0) HandOn(false);
    const bool binary = _Header.encoding == PlyEncoding::BinaryLittleEndian;
    std::uint64_t recordSize = 0;
    bool fixedSize = true;
    for (const PlyProperty& property : element.properties) {
        fixedSize = fixedSize && !property.isList;
        recordSize += static_cast<std::uint64_t>(TypeSize(property.type));
    }
    if (binary && fixedSize && !_Options.keepRecords) {
        // A record holds at most the header's length in bytes, so a step of
        // 2^20 records stays far below 2^64.
        for (std::uint64_t index = 0; index < element.count;) {
            const std::uint64_t step = std::min<std::uint64_t>(element.count - index, 1 << 20);
            const std::uint64_t start = _Stream.Offset();
            if (!_Stream.Skip(step * recordSize)) {
                // Finds the record that was cut short. With records of 12 bytes and 30 bytes left,
                // 30 / 12 = 2 are whole, so the message names the record after them, places it 24
                // bytes past the start and reports 6 bytes left.
                const std::uint64_t whole = (_Stream.Offset() - start) / recordSize;
                FailAtByte(start + whole * recordSize,
                           "the file ends inside " + Record{element, index + whole}.Name()
                               + ": a record takes " + std::to_string(recordSize) + " bytes, "
                               + std::to_string(_Stream.Offset() - start - whole * recordSize)
                               + " are left");
            }
            index += step;
        }
        return;
    }
    for (std::uint64_t index = 0; index < element.count; ++index) {
        // Fetched anew for each record, because the HandOn below can replace the block.
        std::string* out = _Options.keepRecords ? &_Block->prefix : nullptr;
        ReadRecord(element, Record{element, index}, nullptr, out);
        // Lines in the prefix carry their own '\n'; vertex records are stored without one and are
        // told apart by recordEnds.
        if (out && _Encoding == PlyEncoding::Ascii) *out += '\n';
        if (out && out->size() > kMostRecordBytes) HandOn(false);
    }
}

// `coordinates` is null for elements other than the vertex one, and `out` is null when records are
// not kept. The record is read and checked in either case.
void PointReader::ReadRecord(const PlyElement& element, const Record& record, double* coordinates,
                             std::string* out)
{
    if (_Header.encoding == PlyEncoding::BinaryLittleEndian) {
        ReadBinaryRecord(element, record, coordinates, out);
        return;
    }
    Line line;
    // Blank lines between records are passed over. That is unambiguous, because a record read here
    // has at least one property and so at least one value.
    do {
        if (!_Stream.NextLine(line, _Name))
            FailAtLine(_Stream.LineNumber() + 1, "the file ends before " + record.Name());
    } while (IsBlankLine(line));
    ReadTextRecord(element, record, line, coordinates, out);
}

// Goes value by value, since a list's length is known only once its count has been read. `out`
// grows along the way, so a failure leaves it with part of the record.
void PointReader::ReadBinaryRecord(const PlyElement& element, const Record& record,
                                   double* coordinates, std::string* out)
{
    const bool toText = out && _Encoding == PlyEncoding::Ascii;
    // Shared by plain values and list items, so one blank stands between any two values and none
    // at the start.
    bool first = true;
    const auto appendText = [&](ScalarType type, Scalar value) {
        if (!first) *out += ' ';
        first = false;
        AppendText(*out, type, value);
    };
    // Decodes without consuming, so the raw bytes can still be copied and the value's own offset
    // reported; the caller consumes them afterwards.
    const auto ensure = [&](ScalarType type) {
        if (!_Stream.Ensure(static_cast<std::size_t>(TypeSize(type))))
            FailAtByte(_Stream.Offset(), "the file ends inside " + record.Name());
        return DecodeBinary(type, _Stream.Data());
    };
    for (std::size_t i = 0; i < element.properties.size(); ++i) {
        const PlyProperty& property = element.properties[i];
        const ScalarType type = property.isList ? property.countType : property.type;
        const std::size_t size = static_cast<std::size_t>(TypeSize(type));
        const Scalar value = ensure(type);
        // `_CoordinateOf` describes the vertex element only, so `coordinates` must be tested
        // before it is indexed. A property with an entry there is a plain float or double, which
        // makes `real` the live member.
        if (coordinates && _CoordinateOf[i] >= 0) {
            if (!std::isfinite(value.real))
                FailAtByte(_Stream.Offset(),
                           record.Name() + ": coordinate " + property.name + " = "
                               + TextOf(value.real) + kNotClassified);
            coordinates[_CoordinateOf[i]] = value.real;
        }
        if (toText)
            appendText(type, value);
        else if (out)
            out->append(_Stream.Data(), size);
        _Stream.Consume(size);
        if (!property.isList) continue;

        // Only the signed count types can give a negative value. The count has been consumed
        // already, so its offset lies `size` bytes back.
        if (value.integer < 0)
            FailAtByte(_Stream.Offset() - size,
                       record.Name() + ": list '" + property.name + "' has a negative length, "
                           + std::to_string(value.integer));
        // At most 2^32 - 1 items of at most 8 bytes.
        const std::uint64_t items = static_cast<std::uint64_t>(value.integer);
        const std::uint64_t start = _Stream.Offset();
        bool whole = true;
        // Skipping and copying take the list as one run of bytes, so four float items are 16
        // bytes. Text output has to decode every item.
        if (!out) {
            whole = _Stream.Skip(items * static_cast<std::uint64_t>(TypeSize(property.type)));
        } else if (!toText) {
            whole = _Stream.Copy(items * static_cast<std::uint64_t>(TypeSize(property.type)), *out);
        } else {
            const std::size_t itemSize = static_cast<std::size_t>(TypeSize(property.type));
            for (std::uint64_t k = 0; k < items && whole; ++k) {
                // Asks for one item at a time, so the list may be longer than the buffer.
                whole = _Stream.Ensure(itemSize);
                if (!whole) break;
                appendText(property.type, DecodeBinary(property.type, _Stream.Data()));
                _Stream.Consume(itemSize);
            }
        }
        if (!whole) {
            _Stream.Skip(UINT64_MAX); // to the end: what is left is all there is
            FailAtByte(start,
                       "the file ends inside " + record.Name() + ": a list of "
                           + std::to_string(items) + " items announced, "
                           + std::to_string(_Stream.Offset() - start) + " bytes left");
        }
    }
}

// One line must hold exactly one record. Its words are matched to the properties in order, a list
// taking its count and then that many items. Only blanks separate words here; unlike in XYZ text,
// a comma makes a value invalid.
void PointReader::ReadTextRecord(const PlyElement& element, const Record& record, const Line& line,
                                 double* coordinates, std::string* out)
{
    const bool toBinary = out && _Encoding == PlyEncoding::BinaryLittleEndian;
    const char* p = line.begin;
    const char* token = nullptr;
    // Moves [token, p) to the next word and returns false at the line's end. readValue works on
    // that range, so it may only follow a call that returned true.
    const auto nextToken = [&]() {
        while (p < line.end && IsBlank(*p)) ++p;
        token = p;
        while (p < line.end && !IsBlank(*p)) ++p;
        return p > token;
    };
    const auto fail = [&](const std::string& what) {
        FailAtLine(_Stream.LineNumber(), record.Name() + ": " + what);
    };
    const auto readValue = [&](const PlyProperty& property, ScalarType type) {
        Scalar value;
        const TextValueStatus status = ParseTextValue(type, token, p, value);
        // `fail` throws, so after these two tests the value is known to be set.
        if (status == TextValueStatus::NotANumber)
            fail("property '" + property.name + "': " + Quoted(token, p)
                 + (IsFloat(type) ? " is not a number" : " is not an integer"));
        if (status == TextValueStatus::OutOfRange)
            fail("property '" + property.name + "': " + Quoted(token, p)
                 + " lies outside the range of " + TypeName(type));
        // Binary output is built value by value here, while text output copies the whole line at
        // the end.
        if (toBinary) AppendBinary(*out, type, value);
        return value;
    };
    for (std::size_t i = 0; i < element.properties.size(); ++i) {
        const PlyProperty& property = element.properties[i];
        if (!nextToken()) fail("the line ends before property '" + property.name + "'");
        const Scalar value =
            readValue(property, property.isList ? property.countType : property.type);
        if (coordinates && _CoordinateOf[i] >= 0) {
            // ParseTextValue accepts "inf" and "nan" as values, so they are refused here; "1e999"
            // has already failed as out of range.
            if (!std::isfinite(value.real))
                fail("coordinate " + property.name + " = " + std::string(token, p)
                     + kNotClassified);
            coordinates[_CoordinateOf[i]] = value.real;
        }
        if (!property.isList) continue;
        if (value.integer < 0)
            fail("list '" + property.name + "' has a negative length, "
                 + std::to_string(value.integer));
        // A huge announced length does no harm: each item needs a word, so the loop fails at the
        // end of the line.
        for (std::int64_t k = 0; k < value.integer; ++k) {
            if (!nextToken()) fail("the line ends inside list '" + property.name + "'");
            readValue(property, property.type);
        }
    }
    if (nextToken()) fail("extra value " + Quoted(token, p) + " after the record's last property");
    // The line goes out as written, so its numbers keep their digits and are not rounded again.
    if (out && !toBinary) out->append(line.begin, line.end);
}

// Decides what happens to data behind the last announced record: an InputError, or with
// ignoreExtraData a warning that says how much was left out. Blank lines at the end of a text file
// do not count as data.
void PointReader::CheckTheEnd()
{
    // There is a last element, as the constructor insists on a vertex element.
    const PlyElement& last = _Header.elements.back();
    const std::string announced = "data after the "
        + (last.name == "vertex"
               ? Count(last.count, "vertex", "vertices")
               : Count(last.count, "record", "records") + " of element '" + last.name + "'")
        + " the header announces";
    std::uint64_t extra = 0;
    if (_Header.encoding == PlyEncoding::Ascii) {
        Line line;
        while (_Stream.NextLine(line, _Name)) {
            if (IsBlankLine(line)) continue;
            if (!_Options.ignoreExtraData)
                FailAtLine(_Stream.LineNumber(),
                           announced + " (--ignore-extra-data reads the file without it)");
            ++extra;
        }
        if (extra > 0)
            _Warnings.push_back(_Name + ": " + Count(extra, "line", "lines") + " of " + announced
                                + " ignored");
        return;
    }
    // An empty buffer alone does not mean the end; the input has ended when nothing more can be
    // read into it either.
    if (_Stream.Available() == 0 && !_Stream.Refill()) return;
    if (!_Options.ignoreExtraData)
        FailAtByte(_Stream.Offset(),
                   announced + " (--ignore-extra-data reads the file without it)");
    // Counts and drops one buffer at a time, so extra data of any length takes no further memory.
    do {
        extra += _Stream.Available();
        _Stream.Consume(_Stream.Available());
    } while (_Stream.Refill());
    _Warnings.push_back(_Name + ": " + Count(extra, "byte", "bytes") + " of " + announced
                        + " ignored");
}

namespace {

// Gathers every block into one cloud.
class CollectingSink : public BlockSink
{
public:
    explicit CollectingSink(PointCloud& cloud) : _Cloud(cloud) {}

    // Copies the filled block out, clears it and returns the same one, so a single block serves
    // the whole input. The first call has no filled block and only fetches it.
    PointBlock* Exchange(PointBlock* filled, bool last) override
    {
        if (filled) {
            _Cloud.coordinates.insert(_Cloud.coordinates.end(), filled->coordinates.data(),
                                      filled->coordinates.data() + 3 * filled->count);
            _Cloud.records += filled->prefix;
            // Taken between the two appends, because a block's ends count from the start of its
            // own records. With 100 bytes gathered and a prefix of 10, the base is 110 and an end
            // of 24 becomes 134.
            const std::size_t base = _Cloud.records.size();
            _Cloud.records += filled->records;
            for (const std::size_t end : filled->recordEnds)
                _Cloud.recordEnds.push_back(base + end);
            filled->Clear();
        }
        return last ? nullptr : &_Block;
    }

private:
    PointCloud& _Cloud;
    PointBlock _Block;
};

} // namespace

PointCloud ParsePointFile(const std::string& name, const std::string& contents,
                          const ReadOptions& options, std::size_t piece)
{
    MemorySource source(contents, piece);
    PointReader reader(source, name, options);
    PointCloud cloud;
    CollectingSink sink(cloud);
    reader.ReadPoints(sink);
    // Read after ReadPoints, since CheckTheEnd adds its warnings during that call.
    cloud.warnings = reader.Warnings();
    return cloud;
}

std::array<double, 3> ParsePoint(const std::string& name, const std::string& text, int dimension)
{
    std::array<double, 3> point = {0.0, 0.0, 0.0};
    const FieldsRead read = ReadFields(text.data(), text.data() + text.size(), point.data());
    const std::string where = name + " " + Quoted(text) + ": ";
    if (read.fault != FieldsRead::None) throw InputError(where + DescribeFault(read));
    // The number must match exactly: "1,2,3" is refused when the dimension is 2, though a line of
    // an XYZ file may hold further fields.
    if (read.count != dimension)
        throw InputError(where + "expected " + std::to_string(dimension)
                         + " coordinates separated by commas, found " + std::to_string(read.count));
    return point;
}

} // namespace qorcld_tool
