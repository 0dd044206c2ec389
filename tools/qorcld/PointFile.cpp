// Readers of XYZ and PLY point files and the writer of labelled PLY files.
// Every count and offset is checked against the data before it is used, so
// no input can make the reader allocate without bound or read past the end.
#include "PointFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qorcld_tool {
namespace {

// Turns the contents of a point file into a PointCloud, and a cloud with its labels into a binary
// PLY. ReadPointFile loads the whole file into one string, and ParsePointFile looks at its first
// line to choose between ParseXyz and ParsePly. The PLY path first reads the header into a list of
// elements; one PlyDataReader then walks the data in header order, carrying the position from
// element to element. Whatever stands before "vertex" must be consumed exactly, or the vertices
// would be read from the wrong place. Malformed input ends in an InputError.
constexpr const char* kNotClassified =
    " is not finite; points with NaN or infinite coordinates are not classified";

// The carriage return counts as a separator, so lines ending in CR LF give the same fields as
// lines ending in LF. The line feed is left out because the callers handle it themselves, to keep
// count of lines.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// strtod on the token [begin, end), which must be consumed whole. The token
// ends at a separator, a line end or the end of the string, none of which
// strtod takes as part of a number, and it does not start with white space.
bool ParseNumber(const char* begin, const char* end, double& value)
{
    // An empty token needs its own test: strtod would consume nothing and leave `parsed` at
    // `begin`, which equals `end`, so the token would pass as 0.
    if (begin == end) return false;
    char* parsed = nullptr;
    // A number too large for a double, such as 1e999, comes back as infinity and still counts as
    // parsed. The callers that store coordinates reject it with isfinite.
    value = std::strtod(begin, &parsed);
    return parsed == end;
}

// --- XYZ

// Reads the fields of one XYZ line [text, lineEnd) into coordinates (the
// first three; z stays 0 when absent) and returns their count, 0 for an empty
// or comment line. `where` starts every message.
int ParseXyzFields(const std::string& where, const char* text, const char* lineEnd,
                   double coordinates[3])
{
    int fields = 0;
    // A run of separators is skipped as one, so "1, 2" and "1,,2" both have two fields.
    for (const char* field = text; field < lineEnd;) {
        while (field < lineEnd && IsSeparator(*field)) ++field;
        // A '#' opens a comment only before the first field: in "1 2 # note" it is taken as field
        // 3 and rejected as not a number. Separators at the end of a line stop the loop here
        // without adding a field.
        if (field == lineEnd || (fields == 0 && *field == '#')) break;
        const char* fieldEnd = field;
        while (fieldEnd < lineEnd && !IsSeparator(*fieldEnd)) ++fieldEnd;
        double value;
        if (!ParseNumber(field, fieldEnd, value))
            throw InputError(where + "field " + std::to_string(fields + 1) + " '"
                             + std::string(field, fieldEnd) + "' is not a number");
        // Fields after the third must still parse as numbers, but they may be NaN or infinite
        // because their values are dropped.
        if (fields < 3) {
            if (!std::isfinite(value))
                throw InputError(where + "coordinate '" + std::string(field, fieldEnd) + "'"
                                 + kNotClassified);
            coordinates[fields] = value;
        }
        ++fields;
        field = fieldEnd;
    }
    return fields;
}

// Empty and comment lines add no point but still advance the line number, so messages point at the
// real line. Contents without a data line give an empty cloud, not an error.
PointCloud ParseXyz(const std::string& name, const std::string& contents, int dimension)
{
    PointCloud cloud;
    const char* text = contents.c_str();
    const char* const textEnd = text + contents.size();
    for (long line = 1; text < textEnd; ++line) {
        // memchr goes by length, so a zero byte in the contents does not end the search. The last
        // line may lack its line feed and then ends at textEnd.
        const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', textEnd - text));
        if (!lineEnd) lineEnd = textEnd;
        const std::string where = name + ":" + std::to_string(line) + ": ";
        double coordinates[3] = {0.0, 0.0, 0.0};
        const int fields = ParseXyzFields(where, text, lineEnd, coordinates);
        // After a last line without a line feed this is textEnd + 1, just past the terminating
        // zero of c_str(). That pointer may be compared, which ends the loop, but not read.
        text = lineEnd + 1;
        if (fields == 0) continue;
        if (fields < dimension)
            throw InputError(where + "expected " + std::to_string(dimension)
                             + " coordinates, found " + std::to_string(fields));
        // Three values are stored whatever the dimension, which keeps point i at index 3 * i. In
        // the plane, a third field on the line is kept as z.
        cloud.coordinates.insert(cloud.coordinates.end(), coordinates, coordinates + 3);
    }
    return cloud;
}

// --- PLY

enum class Format { Ascii, BinaryLittleEndian };

// A PLY value type under either of its two accepted names. ReadBinary needs size, isFloat and
// isSigned together to decode the bytes.
struct ScalarType {
    const char* names[2];
    int size;
    bool isFloat;
    bool isSigned;
};

constexpr ScalarType kScalarTypes[] = {
    {{"char", "int8"}, 1, false, true},     {{"uchar", "uint8"}, 1, false, false},
    {{"short", "int16"}, 2, false, true},   {{"ushort", "uint16"}, 2, false, false},
    {{"int", "int32"}, 4, false, true},     {{"uint", "uint32"}, 4, false, false},
    {{"float", "float32"}, 4, true, true},  {{"double", "float64"}, 8, true, true},
};

// The result points into the static table, so a Property can keep it without owning it. Names must
// match exactly, including case; null means an unknown type, which the caller has to handle.
const ScalarType* FindScalarType(const std::string& typeName)
{
    for (const ScalarType& type : kScalarTypes)
        if (typeName == type.names[0] || typeName == type.names[1]) return &type;
    return nullptr;
}

struct Property {
    std::string name;
    const ScalarType* type;      // the value type, or the item type of a list
    const ScalarType* countType; // null unless a list
};

struct Element {
    std::string name;
    // As the header announces it, up to 2^64 - 1. It has to be compared with the data left before
    // it sizes an allocation or a skip.
    std::uint64_t count;
    std::vector<Property> properties;
    long line; // of its header line
};

// Elements, and the properties within them, stay in the order of the header, because the data
// follows in that order.
struct Header {
    Format format;
    std::vector<Element> elements;
    std::size_t dataOffset; // first byte after "end_header"
    long dataLine;          // line number of the first data line
};

std::vector<std::string> SplitWords(const std::string& line)
{
    std::istringstream words(line);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// The loop has no end condition: it is left by the return at "end_header" or by an InputError. A
// property line belongs to the element line last seen, so the order of the lines matters.
Header ParsePlyHeader(const std::string& name, const std::string& contents)
{
    Header header{Format::Ascii, {}, 0, 0};
    bool formatSeen = false;
    std::size_t position = 0;
    for (long line = 1;; ++line) {
        const std::size_t lineEnd = contents.find('\n', position);
        const std::string where = name + ":" + std::to_string(line) + ": ";
        // The "end_header" line needs its line feed too, so contents cut off right after that word
        // are rejected here.
        if (lineEnd == std::string::npos)
            throw InputError(where + "the PLY header ends without \"end_header\"");
        std::string text = contents.substr(position, lineEnd - position);
        // SplitWords would drop the carriage return anyway; removing it here keeps it out of the
        // messages that quote the line.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        position = lineEnd + 1;
        const std::vector<std::string> words = SplitWords(text);
        if (line == 1) continue; // "ply", checked by the caller
        if (words.empty() || words[0] == "comment" || words[0] == "obj_info") continue;
        const std::string& keyword = words[0];
        if (keyword == "end_header") {
            if (!formatSeen) throw InputError(where + "the PLY header has no \"format\" line");
            // The data starts right after this line feed. Nothing more is skipped, because the
            // first binary value may contain bytes that look like white space.
            header.dataOffset = position;
            header.dataLine = line + 1;
            return header;
        }
        if (keyword == "format") {
            if (words.size() != 3 || words[2] != "1.0")
                throw InputError(where + "expected \"format ascii 1.0\" or \"format "
                                         "binary_little_endian 1.0\"");
            if (words[1] == "ascii") header.format = Format::Ascii;
            else if (words[1] == "binary_little_endian") header.format = Format::BinaryLittleEndian;
            else if (words[1] == "binary_big_endian")
                throw InputError(where + "binary big-endian PLY is not supported: convert the "
                                         "file to binary_little_endian or ascii");
            else throw InputError(where + "unknown PLY format '" + words[1] + "'");
            formatSeen = true;
        } else if (keyword == "element") {
            if (words.size() != 3)
                throw InputError(where + "expected \"element NAME COUNT\"");
            const std::string& count = words[2];
            // strtoull sets errno on overflow but does not clear it, so an ERANGE left from
            // earlier would make a good count fail.
            errno = 0;
            char* end = nullptr;
            const unsigned long long value = std::strtoull(count.c_str(), &end, 10);
            // strtoull also accepts a sign and would turn "-1" into 2^64 - 1, hence the test for a
            // leading digit. The test of *end rejects "12x", and ERANGE rejects counts from 2^64
            // on.
            if (count[0] < '0' || count[0] > '9' || *end != '\0' || errno == ERANGE)
                throw InputError(where + "element count '" + count
                                 + "' is not a non-negative integer of at most 64 bits");
            header.elements.push_back({words[1], value, {}, line});
        } else if (keyword == "property") {
            if (header.elements.empty())
                throw InputError(where + "a property before the first element");
            Property property{"", nullptr, nullptr};
            if (words.size() == 5 && words[1] == "list") {
                property.countType = FindScalarType(words[2]);
                property.type = FindScalarType(words[3]);
                property.name = words[4];
                // Signed count types are accepted; a negative length is caught in SkipList when
                // the value is read.
                if (!property.countType || property.countType->isFloat)
                    throw InputError(where + "list count type '" + words[2]
                                     + "' is not an integer type");
            } else if (words.size() == 3) {
                property.type = FindScalarType(words[1]);
                property.name = words[2];
            } else {
                throw InputError(where + "expected \"property TYPE NAME\" or \"property list "
                                         "COUNT_TYPE ITEM_TYPE NAME\"");
            }
            // Covers both forms: the value type of a scalar and the item type of a list. An
            // incomplete "property list NAME" has three words and also ends here, with "list"
            // looked up as a type.
            if (!property.type)
                throw InputError(where + "unknown property type in '" + text + "'");
            header.elements.back().properties.push_back(property);
        } else {
            throw InputError(where + "unknown PLY header line '" + text + "'");
        }
    }
}

// Reads the data of the elements one value at a time, from the binary bytes
// or the ASCII tokens, and says where it is for messages.
class PlyDataReader
{
public:
    // Name and contents are held by reference, so both strings must outlive the reader. The header
    // is needed only during construction.
    PlyDataReader(const std::string& name, const std::string& contents, const Header& header)
        : _Name(name), _Contents(contents), _Format(header.format),
          _Position(header.dataOffset), _Line(header.dataLine)
    {
    }

    std::string Where() const
    {
        return _Name + (_Format == Format::Ascii ? ":" + std::to_string(_Line)
                                                 : ": byte " + std::to_string(_Position))
               + ": ";
    }

    // The subtraction cannot wrap: the position starts inside the contents or at their end, and
    // SkipBytes and ReadAscii check the bounds before they move it.
    std::size_t RemainingBytes() const { return _Contents.size() - _Position; }
    bool IsBinary() const { return _Format == Format::BinaryLittleEndian; }

    // One value of `type`; `token` receives its text (ASCII) for messages.
    double Read(const ScalarType& type, const std::string& what, std::string& token)
    {
        // In ASCII the type is not consulted, so a token such as 2.5 is accepted for an int
        // property as well.
        return IsBinary() ? ReadBinary(type, what, token) : ReadAscii(what, token);
    }

    // Skips `bytes` bytes of binary data.
    void SkipBytes(std::uint64_t bytes, const std::string& what)
    {
        // Comparing with the bytes left avoids the sum _Position + bytes, which could wrap.
        // Throwing before the move leaves the offset in the message at the start of the data that
        // was to be skipped.
        if (bytes > RemainingBytes())
            throw InputError(Where() + "the file ends inside " + what + ": "
                             + std::to_string(bytes) + " bytes needed, "
                             + std::to_string(RemainingBytes()) + " left");
        _Position += static_cast<std::size_t>(bytes);
    }

private:
    double ReadBinary(const ScalarType& type, const std::string& what, std::string& token)
    {
        const std::size_t start = _Position;
        // Checks the bounds and moves the position in one go; the bytes are then taken from the
        // saved start.
        SkipBytes(static_cast<std::uint64_t>(type.size), what);
        std::uint64_t bits = 0;
        // Begins with the last byte, so that the first one ends up lowest. Shifting works on
        // values and not on memory, so the host's byte order plays no part: the bytes 01 02 give
        // 0x0201 = 513.
        for (int i = type.size - 1; i >= 0; --i)
            bits = (bits << 8) | static_cast<unsigned char>(_Contents[start + i]);
        double value;
        if (type.isFloat && type.size == 8) {
            // memcpy takes over the bit pattern; a cast would convert the integer's value instead.
            std::memcpy(&value, &bits, sizeof value);
        } else if (type.isFloat) {
            const std::uint32_t bits32 = static_cast<std::uint32_t>(bits);
            float single;
            std::memcpy(&single, &bits32, sizeof single);
            value = single;
        } else if (type.isSigned) {
            // Sign-extend from the type's width.
            const std::uint64_t signBit = std::uint64_t{1} << (8 * type.size - 1);
            // For a short with the bytes FE FF, bits is 0xFFFE and signBit 0x8000: the exclusive
            // or gives 0x7FFE, and subtracting 0x8000 leaves -2. A positive 5 becomes 0x8005 and
            // then 5 again.
            value = static_cast<double>(static_cast<std::int64_t>((bits ^ signBit) - signBit));
        } else {
            value = static_cast<double>(bits);
        }
        char text[32];
        // Seventeen significant digits tell any two doubles apart. The longest such text has 24
        // characters, so the buffer is large enough.
        std::snprintf(text, sizeof text, "%.17g", value);
        token = text;
        return value;
    }

    double ReadAscii(const std::string& what, std::string& token)
    {
        const char* text = _Contents.c_str();
        // Line feeds are skipped like separators, so a record may span lines or share one with
        // others. They are counted here to keep _Line current.
        while (_Position < _Contents.size()
               && (IsSeparator(text[_Position]) || text[_Position] == '\n')) {
            if (text[_Position] == '\n') ++_Line;
            ++_Position;
        }
        // This ends the callers' loops when the header or a list announces more values than the
        // data holds.
        if (_Position == _Contents.size())
            throw InputError(Where() + "the file ends before " + what);
        std::size_t end = _Position;
        while (end < _Contents.size() && !IsSeparator(text[end]) && text[end] != '\n') ++end;
        token.assign(text + _Position, text + end);
        double value;
        if (!ParseNumber(text + _Position, text + end, value))
            throw InputError(Where() + what + ": '" + token + "' is not a number");
        _Position = end;
        return value;
    }

    const std::string& _Name;
    const std::string& _Contents;
    Format _Format;
    std::size_t _Position;
    long _Line;
};

// The bytes of one binary record, when all its properties are scalars.
bool FixedRecordSize(const Element& element, std::uint64_t& size)
{
    size = 0;
    for (const Property& property : element.properties) {
        // After a false return, size holds only a partial sum and must not be used.
        if (property.countType) return false;
        size += static_cast<std::uint64_t>(property.type->size);
    }
    return true;
}

std::string RecordName(const Element& element, std::uint64_t index)
{
    return element.name + " " + std::to_string(index) + " of " + std::to_string(element.count);
}

// Skips a list property of a record: its length, then its items.
void SkipList(PlyDataReader& reader, const Property& list, const std::string& record)
{
    std::string token;
    const double items = reader.Read(*list.countType, record, token);
    // NaN is caught by the second comparison, as it differs from everything. An ASCII "inf"
    // passes, and the loop below then runs until ReadAscii throws at the end of the data.
    if (items < 0 || items != std::floor(items))
        throw InputError(reader.Where() + record + ": list length '" + token
                         + "' is not a non-negative integer");
    if (!reader.IsBinary()) {
        for (double k = 0; k < items; ++k) reader.Read(*list.type, record, token);
        return;
    }
    // At most 2^32 - 1 items of at most 8 bytes: exact in a double.
    const double bytes = items * list.type->size;
    // SkipBytes would make the same check; doing it here first lets the message give the announced
    // length. A list of 200 int32 items, for instance, needs 800 bytes.
    if (bytes > static_cast<double>(reader.RemainingBytes()))
        throw InputError(reader.Where() + "the file ends inside " + record + ": a list of "
                         + token + " items announced, "
                         + std::to_string(reader.RemainingBytes()) + " bytes left");
    reader.SkipBytes(static_cast<std::uint64_t>(bytes), record);
}

void SkipElement(PlyDataReader& reader, const Element& element)
{
    std::uint64_t recordSize;
    // Records of fixed size are skipped in one step; a list makes the size depend on the data, so
    // such records are walked one by one. An element without properties has recordSize 0, hence
    // the test before the division.
    if (reader.IsBinary() && FixedRecordSize(element, recordSize)) {
        // count * size may not fit in 64 bits: compare by division.
        if (recordSize > 0 && element.count > reader.RemainingBytes() / recordSize)
            throw InputError(reader.Where() + "the file ends inside element '" + element.name
                             + "': " + std::to_string(element.count) + " records of "
                             + std::to_string(recordSize) + " bytes announced, "
                             + std::to_string(reader.RemainingBytes()) + " bytes left");
        // The product cannot wrap now, since the check above bounds it by the bytes left.
        // Unchecked, 2^61 records of 8 bytes would give 0 and skip nothing.
        reader.SkipBytes(element.count * recordSize, "element '" + element.name + "'");
        return;
    }
    // An ASCII element without properties uses up no tokens, so the loop below could run up to
    // 2^64 - 1 times without reaching the end of the data.
    if (element.properties.empty()) return;
    // Every record takes at least one byte or token, so this loop ends with
    // the data at the latest.
    std::string token;
    for (std::uint64_t i = 0; i < element.count; ++i) {
        const std::string record = RecordName(element, i);
        for (const Property& property : element.properties) {
            if (property.countType) SkipList(reader, property, record);
            else reader.Read(*property.type, record, token);
        }
    }
}

// Returns once the first vertex element is read, so elements after it are neither read nor
// checked.
PointCloud ParsePly(const std::string& name, const std::string& contents, int dimension)
{
    const Header header = ParsePlyHeader(name, contents);
    PlyDataReader reader(name, contents, header);
    for (const Element& element : header.elements) {
        if (element.name != "vertex") {
            SkipElement(reader, element);
            continue;
        }
        // Which coordinate each property holds, -1 for none.
        const char* const coordinateNames[3] = {"x", "y", "z"};
        bool found[3] = {false, false, false};
        std::vector<int> coordinateIndex(element.properties.size(), -1);
        for (std::size_t i = 0; i < element.properties.size(); ++i) {
            const Property& property = element.properties[i];
            for (int k = 0; k < 3; ++k) {
                if (property.name != coordinateNames[k]) continue;
                // This holds for z in the plane too: z may be absent there, but a z of integer
                // type is rejected.
                if (property.countType || !property.type->isFloat)
                    throw InputError(name + ":" + std::to_string(element.line)
                                     + ": vertex property '" + property.name + "' is "
                                     + (property.countType ? "a list" : property.type->names[0])
                                     + "; coordinates must be float or double");
                // If two properties bear the same coordinate name, both map to it and the later
                // one in the record overwrites the earlier.
                coordinateIndex[i] = k;
                found[k] = true;
            }
        }
        // In the plane z may be missing and then stays 0; when present, it is read and checked
        // like x and y.
        for (int k = 0; k < 3; ++k)
            if (!found[k] && (k < 2 || dimension == 3))
                throw InputError(name + ":" + std::to_string(element.line)
                                 + ": the vertex element has no property '" + coordinateNames[k]
                                 + "'");
        PointCloud cloud;
        // The division below cannot be by zero: x and y were found, and each takes at least 4
        // bytes. With a list property the total is not known in advance, and a truncated file
        // shows up while reading.
        std::uint64_t recordSize;
        if (reader.IsBinary() && FixedRecordSize(element, recordSize)
            && element.count > reader.RemainingBytes() / recordSize)
            throw InputError(reader.Where() + "the file is truncated: "
                             + std::to_string(element.count) + " vertices of "
                             + std::to_string(recordSize) + " bytes announced, "
                             + std::to_string(reader.RemainingBytes()) + " bytes left");
        // Each vertex needs at least a byte, or a token and a separator.
        const std::uint64_t atMost = reader.RemainingBytes() / (reader.IsBinary() ? 1 : 2);
        // Capping the count keeps a false header from forcing a huge allocation: with 100 bytes of
        // ASCII left, 10^18 announced vertices reserve room for 50.
        cloud.coordinates.reserve(3 * static_cast<std::size_t>(std::min(element.count, atMost)));
        std::string token;
        for (std::uint64_t v = 0; v < element.count; ++v) {
            const std::string record = RecordName(element, v);
            double coordinates[3] = {0.0, 0.0, 0.0};
            for (std::size_t i = 0; i < element.properties.size(); ++i) {
                const Property& property = element.properties[i];
                if (property.countType) {
                    SkipList(reader, property, record);
                    continue;
                }
                const std::string where = reader.Where();
                const double value = reader.Read(*property.type, record, token);
                const int k = coordinateIndex[i];
                // Other properties are read only to move past them, so they may hold NaN or
                // infinity.
                if (k < 0) continue;
                if (!std::isfinite(value))
                    throw InputError(where + record + ": coordinate " + property.name + " = "
                                     + token + kNotClassified);
                coordinates[k] = value;
            }
            cloud.coordinates.insert(cloud.coordinates.end(), coordinates, coordinates + 3);
        }
        return cloud;
    }
    throw InputError(name + ": the PLY file has no element 'vertex'");
}

// The first line must be exactly "ply", so text that merely begins with these letters is not taken
// for PLY. Contents shorter than the pattern simply compare unequal.
bool StartsWithPlyLine(const std::string& contents)
{
    return contents.compare(0, 4, "ply\n") == 0 || contents.compare(0, 5, "ply\r\n") == 0;
}

// The inverse of the loop in ReadBinary, and likewise independent of the host's byte order: 0x0201
// with 2 bytes appends 01 02.
void AppendLittleEndian(std::string& out, std::uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

} // namespace

// Unlike a line of an XYZ file, the text must have exactly `dimension` fields, so a third
// coordinate in the plane is an error. Empty text, or text starting with '#', counts 0 fields and
// fails the same test.
std::array<double, 3> ParsePoint(const std::string& name, const std::string& text,
                                 int dimension)
{
    std::array<double, 3> point = {0.0, 0.0, 0.0};
    const int fields =
        ParseXyzFields(name + " '" + text + "': ", text.c_str(), text.c_str() + text.size(),
                       point.data());
    if (fields != dimension)
        throw InputError(name + " '" + text + "': expected " + std::to_string(dimension)
                         + " coordinates separated by commas, found " + std::to_string(fields));
    return point;
}

// Only the contents decide, not the file name. A PLY file whose first line is not exactly "ply"
// goes to the XYZ reader and normally fails there on a field that is not a number.
PointCloud ParsePointFile(const std::string& name, const std::string& contents, int dimension)
{
    return StartsWithPlyLine(contents) ? ParsePly(name, contents, dimension)
                                       : ParseXyz(name, contents, dimension);
}

PointCloud ReadPointFile(const std::string& path, int dimension)
{
    // Binary mode keeps the bytes as stored; translating line ends would damage binary PLY data
    // and shift the offsets in messages.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InputError(path + ": cannot open the file: " + std::strerror(errno));
    std::ostringstream contents;
    // For an empty file this inserts nothing and sets failbit on `contents`. The string stays
    // empty and gives an empty cloud.
    contents << file.rdbuf();
    if (file.bad()) throw InputError(path + ": cannot read the file");
    return ParsePointFile(path, contents.str(), dimension);
}

// labels[i] belongs to point i, so labels must hold at least points.Size() entries.
void WriteLabelledPly(std::ostream& out, const PointCloud& points,
                      const std::vector<signed char>& labels)
{
    // The properties declared here fix the layout of the records written below; the two must
    // change together.
    std::string data = "ply\nformat binary_little_endian 1.0\n"
                       "comment label: the sign of the predicate, -1, 0 or +1\n"
                       "element vertex "
                       + std::to_string(points.Size())
                       + "\nproperty double x\nproperty double y\nproperty double z\n"
                         "property char label\nend_header\n";
    // A record takes 25 bytes: three doubles of 8 and one char.
    data.reserve(data.size() + points.Size() * 25);
    for (std::size_t i = 0; i < points.Size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            std::uint64_t bits;
            // The bits are copied unchanged, so reading the file back gives exactly the same
            // doubles.
            std::memcpy(&bits, &points.coordinates[3 * i + k], sizeof bits);
            AppendLittleEndian(data, bits, 8);
        }
        data.push_back(static_cast<char>(labels[i]));
    }
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

} // namespace qorcld_tool
