// The qorcld tool's point files: XYZ and PLY in every accepted form, and bad
// input of every kind ending in an InputError that says where, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "PointFile.h"

using namespace qorcld_tool;

namespace {

// Shifts the value instead of copying its memory, so the low byte comes first whatever the byte
// order of the machine: LittleEndian(200, 1) is the single byte 0xc8, LittleEndian(1, 4) is 01 00
// 00 00. bytes must not exceed 8, as a shift by 64 or more is undefined. Zero bytes are kept,
// because they are pushed one by one and not read as a terminated string.
std::string LittleEndian(std::uint64_t bits, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    return out;
}

// Takes the bit pattern through memcpy, which is defined behaviour where a pointer cast would
// break the aliasing rules, and so carries NaN, subnormals and the sign of zero into the file
// unchanged.
std::string Double(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return LittleEndian(bits, 8);
}

std::string Float(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return LittleEndian(bits, 4);
}

// A binary PLY with a face element (a list) before two vertices of float x,
// an unused uchar, double y and float z.
std::string BinaryPly()
{
    // The header lines end in CR LF while the data after end_header is raw bytes, so the data
    // begins right after that line's LF. Nothing may be added between the two.
    std::string header = "ply\r\nformat binary_little_endian 1.0\r\ncomment made by a test\r\n"
                         "element face 1\r\nproperty list uchar int vertex_indices\r\n"
                         "element vertex 2\r\nproperty float x\r\nproperty uchar red\r\n"
                         "property double y\r\nproperty float z\r\nend_header\r\n";
    // A list record is its count and then its items: 3 as one byte and three 4-byte integers, 13
    // bytes. The vertices can only be found by stepping over it according to that count.
    std::string face = LittleEndian(3, 1) + LittleEndian(0, 4) + LittleEndian(1, 4)
                       + LittleEndian(0xffffffff, 4);
    // Each vertex takes 4 + 1 + 8 + 4 = 17 bytes, which leaves y at the unaligned offset 5. The
    // value -0x1p-1000 is below the range of float, so y survives only if it is read as a double.
    std::string vertices = Float(0.5f) + LittleEndian(200, 1) + Double(0.1) + Float(-2.0f)
                           + Float(1e30f) + LittleEndian(0, 1) + Double(-0x1p-1000)
                           + Float(3.0f);
    return header + face + vertices;
}

// One accepted input and what it must parse to. The coordinates are flat, three to a point even
// when dimension is 2: a missing z becomes 0, while a z that is present is kept, so "1 2" and "3 4
// 5" give 1, 2, 0, 3, 4, 5.
struct GoodCase {
    const char* name;
    std::string contents;
    int dimension;
    std::vector<double> coordinates;
};

TEST(PointFile, ReadsEveryAcceptedForm)
{
    const GoodCase rows[] = {
        {"xyz with blanks, commas, comments and CRLF",
         "# x y z\n1 2 3\r\n\n  4,5,6  \n7\t8 , 9 10 11\n", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"xyz exactly with hexadecimal floats", "0x1.0000000000001p-1 -0x1p-1074 0x1p+1023\n", 3,
         {0x1.0000000000001p-1, -0x1p-1074, 0x1p+1023}},
        {"xyz with two fields in the plane", "1 2\n3 4 5\n", 2, {1, 2, 0, 3, 4, 5}},
        {"xyz without a final line end", "1 2 3", 3, {1, 2, 3}},
        {"empty xyz", "", 3, {}},
        {"ascii ply with other elements and properties",
         "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\n"
         "property double z\nproperty list uchar int extra\nproperty uchar red\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
         "1 2 3 2 7 8 255\n0.1 -0.5 1e-300 0 0\n3 0 1 2\n",
         3, {1, 2, 3, 0.1, -0.5, 1e-300}},
        {"ascii ply without z in the plane",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "end_header\n1.5 2.5\n",
         2, {1.5, 2.5, 0}},
        {"binary ply of float and double coordinates", BinaryPly(), 3,
         {0.5, 0.1, -2.0, static_cast<double>(1e30f), -0x1p-1000, 3.0}},
    };
    for (const GoodCase& row : rows) {
        SCOPED_TRACE(row.name);
        const PointCloud cloud = ParsePointFile("in", row.contents, row.dimension);
        // Compares the doubles exactly, without a tolerance, since parsing has to give the nearest
        // double. That is why the binary row expects 1e30f widened to double, which differs from
        // 1e30.
        EXPECT_EQ(cloud.coordinates, row.coordinates);
    }
}

struct BadCase {
    const char* name;
    std::string contents;
    const char* message; // what the InputError says, in full
};

std::string PlyHeader(const std::string& body)
{
    return "ply\nformat binary_little_endian 1.0\n" + body + "end_header\n";
}

// One vertex of three doubles, a record of 24 bytes. Its text is 71 bytes long and the byte
// offsets in the expected messages count it: 36 for the first two header lines, 71 here and 11 for
// end_header put the data at byte 118.
const std::string kDoubleVertex =
    "element vertex 1\nproperty double x\nproperty double y\nproperty double z\n";

// Text errors are located by line and binary ones by byte offset. With data at byte 118, a NaN in
// y, the second double, is reported at 118 + 8 = 126.
TEST(PointFile, RejectsBadInputSayingWhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The absurd counts are chosen so that count times record size exceeds 64 bits, as with
    // 9223372036854775807 vertices of 24 bytes. The parser has to report them as truncation,
    // without relying on the wrapped product or allocating for the announced count.
    const BadCase rows[] = {
        {"non-numeric field", "1 2 3\n4 five 6\n", "in:2: field 2 'five' is not a number"},
        {"trailing characters", "1 2 3x\n", "in:1: field 3 '3x' is not a number"},
        {"too few coordinates", "1 2 3\n\n4 5\n", "in:3: expected 3 coordinates, found 2"},
        {"NaN", "1 nan 3\n",
         "in:1: coordinate 'nan' is not finite; points with NaN or infinite coordinates are "
         "not classified"},
        {"overflow to infinity", "1e999 0 0\n",
         "in:1: coordinate '1e999' is not finite; points with NaN or infinite coordinates are "
         "not classified"},
        {"no end of header", "ply\nformat ascii 1.0\nelement vertex 1\n",
         "in:4: the PLY header ends without \"end_header\""},
        {"big-endian", "ply\nformat binary_big_endian 1.0\nend_header\n",
         "in:2: binary big-endian PLY is not supported: convert the file to "
         "binary_little_endian or ascii"},
        {"no format", "ply\nend_header\n", "in:2: the PLY header has no \"format\" line"},
        {"integer coordinates",
         PlyHeader("element vertex 1\nproperty int x\nproperty int y\nproperty int z\n"),
         "in:3: vertex property 'x' is int; coordinates must be float or double"},
        {"no z in space", PlyHeader("element vertex 1\nproperty float x\nproperty float y\n"),
         "in:3: the vertex element has no property 'z'"},
        {"no vertex element", PlyHeader("element face 0\nproperty uchar a\n"),
         "in: the PLY file has no element 'vertex'"},
        {"count beyond 64 bits", PlyHeader("element vertex 99999999999999999999\n"),
         "in:3: element count '99999999999999999999' is not a non-negative integer of at "
         "most 64 bits"},
        {"negative count", PlyHeader("element vertex -1\n"),
         "in:3: element count '-1' is not a non-negative integer of at most 64 bits"},
        {"absurd vertex count", PlyHeader("element vertex 9223372036854775807\nproperty double "
                                          "x\nproperty double y\nproperty double z\n"),
         "in: byte 136: the file is truncated: 9223372036854775807 vertices of 24 bytes "
         "announced, 0 bytes left"},
        {"absurd count of another element",
         PlyHeader("element face 18446744073709551615\nproperty uint a\n" + kDoubleVertex),
         "in: byte 168: the file ends inside element 'face': 18446744073709551615 records of "
         "4 bytes announced, 0 bytes left"},
        {"absurd list length",
         PlyHeader("element face 1\nproperty list uint uchar a\n" + kDoubleVertex)
             + LittleEndian(0xffffffff, 4),
         "in: byte 164: the file ends inside face 0 of 1: a list of 4294967295 items "
         "announced, 0 bytes left"},
        {"truncated vertex", PlyHeader(kDoubleVertex) + Double(1) + Double(2),
         "in: byte 118: the file is truncated: 1 vertices of 24 bytes announced, 16 bytes "
         "left"},
        {"NaN in binary", PlyHeader(kDoubleVertex) + Double(1) + Double(nan) + Double(3),
         "in: byte 126: vertex 0 of 1: coordinate y = nan is not finite; points with NaN or "
         "infinite coordinates are not classified"},
        {"text in ascii ply",
         "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2 three\n",
         "in:8: vertex 0 of 1: 'three' is not a number"},
        {"ascii ply ends early", "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2\n",
         "in:9: the file ends before vertex 0 of 1"},
    };
    for (const BadCase& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParsePointFile("in", row.contents, 3);
            // Reached only when parsing returned normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// Every prefix of a good binary file is a truncated file: each must end in an
// InputError (or, cut exactly after the vertices, read whole), never a crash.
TEST(PointFile, EveryTruncationOfABinaryFileIsAnError)
{
    const std::string whole = BinaryPly();
    // Stops one byte short of the whole file. The vertices come last, so even the longest prefix
    // lacks a byte of the final z.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            const PointCloud cloud = ParsePointFile("in", whole.substr(0, length), 3);
            // A prefix that stops before the header's first line end is read
            // as XYZ text, and fails there too unless it is empty.
            EXPECT_EQ(length, 0u);
            // An empty input is a valid XYZ file without points, the one prefix that may be
            // accepted.
            EXPECT_EQ(cloud.Size(), 0u);
        } catch (const InputError&) {
        }
    }
}

// Goes through ReadPointFile, as the file has to be opened; the other tests here parse strings in
// memory. The message names the path and the system's reason, with no line or byte, because
// nothing was read.
TEST(PointFile, MissingFile)
{
    try {
        ReadPointFile("/nonexistent/points.xyz", 3);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "/nonexistent/points.xyz: cannot open the file: No such file "
                                   "or directory");
    }
}

TEST(PointFile, LabelledPlyReadsBack)
{
    PointCloud cloud;
    // Two points whose values test the precision of the output: 0.1 has no exact binary form,
    // 0x1p-1074 is the smallest subnormal and 0x1.fffffffffffffp+1023 the largest finite double.
    // Writing floats or rounded decimals would change them.
    cloud.coordinates = {0.1, -0x1p-1074, 3, 4, 5, 0x1.fffffffffffffp+1023};
    std::ostringstream out;
    WriteLabelledPly(out, cloud, {-1, 1});
    const std::string written = out.str();
    EXPECT_EQ(ParsePointFile("labelled", written, 3).coordinates, cloud.coordinates);
    // A record is three doubles and a label byte, 25 bytes, so the last byte of the output is the
    // second label and the one 25 bytes before it the first.
    EXPECT_EQ(written[written.size() - 26], -1);
    EXPECT_EQ(written.back(), 1);
}

struct PointCase {
    const char* name;
    const char* text;
    int dimension;
    const char* message; // null when the point is good
};

TEST(PointFile, PointArguments)
{
    const PointCase rows[] = {
        {"plane", "0x1p-52,-3", 2, nullptr},
        {"space", "1,2,3", 3, nullptr},
        {"too few", "1,2", 3, "point a '1,2': expected 3 coordinates separated by commas, found 2"},
        {"too many", "1,2,3", 2,
         "point a '1,2,3': expected 2 coordinates separated by commas, found 3"},
        {"not a number", "1,x", 2, "point a '1,x': field 2 'x' is not a number"},
        {"infinite", "inf,0", 2,
         "point a 'inf,0': coordinate 'inf' is not finite; points with NaN or infinite "
         "coordinates are not classified"},
    };
    for (const PointCase& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParsePoint("point a", row.text, row.dimension);
            // Getting here means the point was accepted, which is right only for a row without a
            // message.
            EXPECT_EQ(row.message, nullptr);
        } catch (const InputError& error) {
            // Guards the string comparison below: a good point that is rejected stops the test
            // here and prints the unexpected message.
            ASSERT_NE(row.message, nullptr) << error.what();
            EXPECT_STREQ(error.what(), row.message);
        }
    }
    // The loop discards the parsed values, so this checks them for a point in the plane, whose
    // third coordinate is filled with 0.
    EXPECT_EQ(ParsePoint("point a", "0x1p-52,-3", 2), (std::array<double, 3>{0x1p-52, -3, 0}));
}

} // namespace
