// The PLY format as the tool reads and writes it: the header, and single
// values in either encoding (ASCII text, binary little-endian).
#ifndef QORCLD_TOOL_PLY_FORMAT_H
#define QORCLD_TOOL_PLY_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteStream.h"

namespace qorcld_tool {

enum class PlyEncoding { Ascii, BinaryLittleEndian };

enum class ScalarType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// The name the header gives the type ("float"), and its size in bytes.
const char* TypeName(ScalarType type);
int TypeSize(ScalarType type);
inline bool IsFloat(ScalarType type)
{
    return type == ScalarType::Float32 || type == ScalarType::Float64;
}

struct PlyProperty {
    std::string name;
    ScalarType type; // of the value, or of a list's items
    bool isList;
    ScalarType countType; // of a list's length
};

struct PlyElement {
    std::string name;
    std::uint64_t count;
    std::vector<PlyProperty> properties;
    std::uint64_t line; // of its header line
};

struct PlyHeader {
    PlyEncoding encoding = PlyEncoding::BinaryLittleEndian;
    std::vector<PlyElement> elements;
    // Every line between the format line and "end_header" as written
    // (comments, obj_info, elements, properties), to copy into an output.
    std::vector<std::string> lines;
};

// Whether the buffered input starts with the line "ply".
bool StartsWithPlyLine(ByteStream& stream);

// Reads the header, "ply" to "end_header", leaving the stream at the first
// byte of the data. `name` starts every message.
PlyHeader ReadPlyHeader(ByteStream& stream, const std::string& name);

// The header of `header`'s data in `encoding`, with a `char` property
// `labelName` after the last property of the element named "vertex" and
// `comment` as its last comment line. With `countWidth` > 0 the vertex count
// is left-aligned in a field of that many characters, to be rewritten in
// place once known; VertexCountOffset gives its place.
std::string FormatPlyHeader(const PlyHeader& header, PlyEncoding encoding,
                            const std::string& labelName, const std::string& comment,
                            int countWidth = 0);
std::size_t VertexCountOffset(const std::string& formattedHeader);

// One value of any type: integers exactly, floats as doubles (a float
// property's value is a float converted exactly).
union Scalar {
    std::int64_t integer;
    double real;
};

// Decodes the little-endian value of `type` at `bytes`.
Scalar DecodeBinary(ScalarType type, const char* bytes);
// Appends the value in the encoding: its little-endian bytes, or its
// shortest text.
void AppendBinary(std::string& out, ScalarType type, Scalar value);
void AppendText(std::string& out, ScalarType type, Scalar value);

enum class TextValueStatus { Ok, NotANumber, OutOfRange };
// Reads the text [begin, end) as a value of `type`: an integer within the
// type's range, or a decimal or hexadecimal number rounded to nearest in the
// type's precision (binary32 for float, as the binary encoding would hold it).
// A float beyond the type's finite range is out of range; "inf" and "nan" are
// values.
TextValueStatus ParseTextValue(ScalarType type, const char* begin, const char* end, Scalar& value);

} // namespace qorcld_tool

#endif
