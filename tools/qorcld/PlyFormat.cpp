// PLY headers and values. Every count in a header is checked to fit 64 bits;
// nothing is allocated from a count.
#include "PlyFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "Messages.h"
#include "NumberText.h"

namespace qorcld_tool {
namespace {

// Turns PLY header text into element and property descriptions and back, and converts single
// values between bytes, text and the Scalar union. ReadPlyHeader keeps both the parsed elements
// and the raw lines; FormatPlyHeader works from the raw lines alone, so comments and elements come
// out in their old order. The type table supplies names, sizes and integer ranges to the rest. The
// type passed with a Scalar decides which member is live: `real` for the two float types,
// `integer` for the others.
struct TypeInfo {
    const char* names[2];
    int size;
    std::int64_t min, max; // integer types
};

// Indexed by ScalarType, so the rows must keep the order of its enumerators. names[0] is the
// spelling TypeName returns. The float rows have no range because ParseTextValue compares min and
// max for integer types only.
const TypeInfo kTypes[] = {
    {{"char", "int8"}, 1, -128, 127},
    {{"uchar", "uint8"}, 1, 0, 255},
    {{"short", "int16"}, 2, -32768, 32767},
    {{"ushort", "uint16"}, 2, 0, 65535},
    {{"int", "int32"}, 4, -2147483648LL, 2147483647},
    {{"uint", "uint32"}, 4, 0, 4294967295LL},
    {{"float", "float32"}, 4, 0, 0},
    {{"double", "float64"}, 8, 0, 0},
};

const TypeInfo& Info(ScalarType type)
{
    return kTypes[static_cast<int>(type)];
}

// The row's index becomes the type; on an unknown name `type` is left untouched.
bool FindType(const std::string& name, ScalarType& type)
{
    // The bound is the number of rows in kTypes and has to grow with it.
    for (int i = 0; i < 8; ++i)
        if (name == kTypes[i].names[0] || name == kTypes[i].names[1]) {
            type = static_cast<ScalarType>(i);
            return true;
        }
    return false;
}

std::vector<std::string> SplitWords(const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    return result;
}

// Starts at the last byte, the most significant: the bytes 34 12 give 0x12, then 0x1200 | 0x34 =
// 0x1234. The unsigned cast keeps a byte of 0x80 or more from sign-extending over the bits already
// gathered.
std::uint64_t LittleEndianBits(const char* bytes, int size)
{
    std::uint64_t bits = 0;
    for (int i = size - 1; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    return bits;
}

} // namespace

const char* TypeName(ScalarType type)
{
    return Info(type).names[0];
}

int TypeSize(ScalarType type)
{
    return Info(type).size;
}

bool StartsWithPlyLine(ByteStream& stream)
{
    // Five bytes cover the longer of the two spellings; a shorter input is caught by the length
    // tests below.
    stream.Ensure(5);
    const std::size_t available = stream.Available();
    const char* data = stream.Data();
    return (available >= 4 && std::memcmp(data, "ply\n", 4) == 0)
        || (available >= 5 && std::memcmp(data, "ply\r\n", 5) == 0);
}

PlyHeader ReadPlyHeader(ByteStream& stream, const std::string& name)
{
    PlyHeader header;
    bool formatSeen = false;
    const std::uint64_t start = stream.Offset();
    Line line;
    for (bool first = true;; first = false) {
        const bool read = stream.NextLine(line, name);
        // When the input ends, the place named is the line after the last one read.
        const std::string where =
            name + ":" + std::to_string(stream.LineNumber() + (read ? 0 : 1)) + ": ";
        if (!read) throw InputError(where + "the PLY header ends without \"end_header\"");
        // Bounds the memory that `lines` and `elements` can take, as both grow with the header's
        // text.
        if (stream.Offset() - start > ByteStream::kCapacity)
            throw InputError(where + "the PLY header is longer than "
                             + std::to_string(ByteStream::kCapacity) + " bytes");
        if (first) continue; // "ply", checked by the caller
        const std::string text(line.begin, line.end);
        const std::vector<std::string> words = SplitWords(text);
        if (words.empty()) continue;
        const std::string& keyword = words[0];
        if (keyword == "comment" || keyword == "obj_info") {
            header.lines.push_back(text);
        } else if (keyword == "end_header") {
            // Tested here and not on the second line, so comments may stand before the format
            // line.
            if (!formatSeen) throw InputError(where + "the PLY header has no \"format\" line");
            return header;
        } else if (keyword == "format") {
            if (words.size() != 3 || words[2] != "1.0")
                throw InputError(where
                                 + "expected \"format ascii 1.0\" or \"format "
                                   "binary_little_endian 1.0\"");
            if (words[1] == "ascii")
                header.encoding = PlyEncoding::Ascii;
            else if (words[1] == "binary_little_endian")
                header.encoding = PlyEncoding::BinaryLittleEndian;
            else if (words[1] == "binary_big_endian")
                throw InputError(where
                                 + "binary big-endian PLY is not supported: convert the "
                                   "file to binary_little_endian or ascii");
            else
                throw InputError(where + "unknown PLY format " + Quoted(words[1]));
            formatSeen = true;
        } else if (keyword == "element") {
            if (words.size() != 3) throw InputError(where + "expected \"element NAME COUNT\"");
            const std::string& count = words[2];
            // strtoull sets errno only on failure, so an old ERANGE has to be cleared first.
            errno = 0;
            char* end = nullptr;
            const unsigned long long value = std::strtoull(count.c_str(), &end, 10);
            // strtoull would accept "-1" and wrap it to 2^64 - 1, hence the test for a leading
            // digit. The end pointer rejects "12x", and ERANGE rejects 2^64 and above.
            if (count[0] < '0' || count[0] > '9' || *end != '\0' || errno == ERANGE)
                throw InputError(where + "element count " + Quoted(count)
                                 + " is not a non-negative integer of at most 64 bits");
            // The line number lets checks made after the header has been read still name this
            // line.
            header.elements.push_back({words[1], value, {}, stream.LineNumber()});
            header.lines.push_back(text);
        } else if (keyword == "property") {
            if (header.elements.empty())
                throw InputError(where + "a property before the first element");
            // countType has meaning only when isList is set; for a plain property UInt8 is a
            // filler.
            PlyProperty property{"", ScalarType::Float64, false, ScalarType::UInt8};
            bool known;
            // "property list x" has three words, so it takes the next branch and fails there,
            // because "list" is no type name.
            if (words.size() == 5 && words[1] == "list") {
                property.isList = true;
                property.name = words[4];
                known = FindType(words[3], property.type);
                if (!FindType(words[2], property.countType) || IsFloat(property.countType))
                    throw InputError(where + "list count type " + Quoted(words[2])
                                     + " is not an integer type");
            } else if (words.size() == 3) {
                property.name = words[2];
                known = FindType(words[1], property.type);
            } else {
                throw InputError(where
                                 + "expected \"property TYPE NAME\" or \"property list "
                                   "COUNT_TYPE ITEM_TYPE NAME\"");
            }
            if (!known) throw InputError(where + "unknown property type in " + Quoted(text));
            header.elements.back().properties.push_back(property);
            header.lines.push_back(text);
        } else {
            throw InputError(where + "unknown PLY header line " + Quoted(text));
        }
    }
}

// The label belongs after the vertex element's last property, and that place shows only at the
// next "element" line or at the end of the lines. With the lines "element vertex 3", "property
// float x", "element face 1", the label line goes in just before the face element.
std::string FormatPlyHeader(const PlyHeader& header, PlyEncoding encoding,
                            const std::string& labelName, const std::string& comment,
                            int countWidth)
{
    std::string text = encoding == PlyEncoding::Ascii ? "ply\nformat ascii 1.0\n"
                                                      : "ply\nformat binary_little_endian 1.0\n";
    const std::string labelLine = "property char " + labelName + "\n";
    bool inVertex = false;
    for (const std::string& line : header.lines) {
        const std::vector<std::string> words = SplitWords(line);
        // words[0] needs a line with at least one word; ReadPlyHeader stores no blank lines.
        if (words[0] == "element") {
            if (inVertex) text += labelLine;
            inVertex = words[1] == "vertex";
            if (inVertex && countWidth > 0) {
                std::string count = words[2];
                // The count is padded but never cut: "12" in a width of 5 becomes "12" and three
                // spaces, while a count longer than the field keeps all its digits.
                count.resize(
                    std::max<std::size_t>(count.size(), static_cast<std::size_t>(countWidth)), ' ');
                // Rebuilt with single spaces, because VertexCountOffset searches for exactly this
                // text before the count.
                text += "element vertex " + count + "\n";
                continue;
            }
        }
        text += line + "\n";
    }
    if (inVertex) text += labelLine;
    // A line break inside the comment would start a new header line, so each becomes a space.
    std::string commentLine = comment;
    for (char& c : commentLine)
        if (c == '\n' || c == '\r') c = ' ';
    return text + "comment " + commentLine + "\nend_header\n";
}

// Gives the offset of the count's first digit. The header must contain the key, as one with a
// vertex element does when FormatPlyHeader wrote it with countWidth > 0. The newline in the key
// keeps "comment element vertex 5" from matching.
std::size_t VertexCountOffset(const std::string& formattedHeader)
{
    const char* const key = "\nelement vertex ";
    return formattedHeader.find(key) + std::strlen(key);
}

Scalar DecodeBinary(ScalarType type, const char* bytes)
{
    const int size = TypeSize(type);
    const std::uint64_t bits = LittleEndianBits(bytes, size);
    Scalar value;
    switch (type) {
    case ScalarType::Float32: {
        // Narrowed by value before the copy, so the float gets the low 32 bits whatever the
        // machine's byte order.
        const std::uint32_t bits32 = static_cast<std::uint32_t>(bits);
        float single;
        std::memcpy(&single, &bits32, sizeof single);
        value.real = single;
        break;
    }
    case ScalarType::Float64:
        std::memcpy(&value.real, &bits, sizeof value.real);
        break;
    case ScalarType::Int8:
    case ScalarType::Int16:
    case ScalarType::Int32: {
        // Sign-extend from the type's width.
        const std::uint64_t signBit = std::uint64_t{1} << (8 * size - 1);
        // For the Int8 byte 0xff, 0xff ^ 0x80 = 0x7f, and subtracting 0x80 wraps to all ones,
        // which is -1; 0x05 gives 0x85 - 0x80 = 5.
        value.integer = static_cast<std::int64_t>((bits ^ signBit) - signBit);
        break;
    }
    default:
        // The unsigned types have at most 32 bits, so the value fits the signed 64-bit member
        // unchanged.
        value.integer = static_cast<std::int64_t>(bits);
        break;
    }
    return value;
}

void AppendBinary(std::string& out, ScalarType type, Scalar value)
{
    std::uint64_t bits;
    if (type == ScalarType::Float32) {
        const float single = static_cast<float>(value.real); // exact: the value is a float
        std::uint32_t bits32;
        std::memcpy(&bits32, &single, sizeof bits32);
        bits = bits32;
    } else if (type == ScalarType::Float64) {
        std::memcpy(&bits, &value.real, sizeof bits);
    } else {
        bits = static_cast<std::uint64_t>(value.integer);
    }
    // Only the type's low bytes go out, least significant first: -2 as Int16 becomes fe ff.
    for (int i = 0; i < TypeSize(type); ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

void AppendText(std::string& out, ScalarType type, Scalar value)
{
    char text[32];
    // A Float32 must be written as a float: 0.1f widened to double would come out as
    // 0.10000000149011612 instead of 0.1.
    const char* end = type == ScalarType::Float32
        ? WriteShortest(text, static_cast<float>(value.real))
        : type == ScalarType::Float64 ? WriteShortest(text, value.real)
                                      : WriteInteger(text, value.integer);
    out.append(text, static_cast<std::size_t>(end - text));
}

TextValueStatus ParseTextValue(ScalarType type, const char* begin, const char* end, Scalar& value)
{
    NumberRead read;
    if (type == ScalarType::Float32) {
        float single;
        read = ReadFloat(begin, end, single);
        value.real = single;
    } else if (type == ScalarType::Float64) {
        read = ReadDouble(begin, end, value.real);
    } else {
        read = ReadInteger(begin, end, value.integer);
        // ReadInteger checks 64 bits only, so 300 for a uchar is caught here. The status comes
        // first because `value.integer` is not set when the read failed.
        if (read.status == NumberStatus::Ok
            && (value.integer < Info(type).min || value.integer > Info(type).max))
            read.status = NumberStatus::Overflow;
    }
    // The number must fill the whole text. This test precedes the range test, so "1e999x" is
    // reported as no number and not as out of range.
    if (read.status == NumberStatus::NotANumber || read.end != end)
        return TextValueStatus::NotANumber;
    return read.status == NumberStatus::Overflow ? TextValueStatus::OutOfRange
                                                 : TextValueStatus::Ok;
}

} // namespace qorcld_tool
