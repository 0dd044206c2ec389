// The qorcld tool's point files: XYZ and PLY in every accepted form, read
// whole and a few bytes at a time; bad input of every kind ending in an
// InputError that says where, never a crash; records kept in either encoding
// as they were, and labelled files that read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Files.h"
#include "LabelWriters.h"
#include "PointReader.h"

using namespace qorcld_tool;

namespace {

// Emits the lowest `bytes` bytes of `bits`, low byte first, whatever the byte order of the machine
// running the test. `bytes` must be at most 8, since a shift of 64 or more is undefined. Negative
// integers go in as their two's complement pattern: LittleEndian(0xfff9, 2) gives the bytes f9 ff,
// the 16-bit value -7.
std::string LittleEndian(std::uint64_t bits, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    return out;
}

// Copies the bit pattern instead of converting the value, so NaN, negative zero and subnormals
// reach the file as they are. memcpy is the well-defined way to do this; a pointer cast would
// break the aliasing rules.
std::string Double(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return LittleEndian(bits, 8);
}

// The 4-byte counterpart of Double. A double argument would be rounded to binary32 at the call, so
// the callers pass float values and the stored bits are the ones they wrote.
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
    // The face element comes first, so the reader must walk over a record of variable length
    // before it reaches a vertex. The CRLF line ends check that the data is taken to start right
    // after the last line feed and not one byte off.
    std::string header = "ply\r\nformat binary_little_endian 1.0\r\ncomment made by a test\r\n"
                         "element face 1\r\nproperty list uchar int vertex_indices\r\n"
                         "element vertex 2\r\nproperty float x\r\nproperty uchar red\r\n"
                         "property double y\r\nproperty float z\r\nend_header\r\n";
    // One list record of 13 bytes: a uchar length of 3, then three 4-byte ints, the last of them
    // -1.
    std::string face =
        LittleEndian(3, 1) + LittleEndian(0, 4) + LittleEndian(1, 4) + LittleEndian(0xffffffff, 4);
    // Each vertex takes 4 + 1 + 8 + 4 = 17 bytes, so y starts at offset 5, not aligned for a
    // double. The value -0x1p-1000 is far below the float range and would come back as zero if y
    // ever passed through a float.
    std::string vertices = Float(0.5f) + LittleEndian(200, 1) + Double(0.1) + Float(-2.0f)
        + Float(1e30f) + LittleEndian(0, 1) + Double(-0x1p-1000) + Float(3.0f);
    // The vertices end the string, so every proper prefix lacks some vertex data.
    // EveryTruncationOfABinaryFileIsAnError depends on that order.
    return header + face + vertices;
}

// Sets the dimension alone and leaves the other options at their defaults. Under these defaults,
// data after the last element is an error, as the rows of RejectsBadInputSayingWhere show.
ReadOptions Options(int dimension)
{
    ReadOptions options;
    options.dimension = dimension;
    return options;
}

// The input read whole, and handed out a byte, 7 bytes and 64 bytes at a
// time: every way must read the same points.
PointCloud ReadEveryWay(const std::string& contents, const ReadOptions& options)
{
    // This reading is the reference for the loop below. An InputError thrown here is not caught,
    // so it fails the calling test.
    const PointCloud whole = ParsePointFile("in", contents, options);
    // One byte at a time splits each number, line end and header word across reads. Seven does not
    // divide the 4- and 8-byte values, so the cuts fall at shifting places inside them. 64 lets a
    // piece hold several short lines.
    for (const std::size_t piece : {1, 7, 64}) {
        SCOPED_TRACE(piece);
        const PointCloud pieces = ParsePointFile("in", contents, options, piece);
        // Coordinates, kept records and record ends are compared, but not warnings. A test that
        // looks at warnings sees those of the whole reading, because that is the cloud returned.
        EXPECT_EQ(pieces.coordinates, whole.coordinates);
        EXPECT_EQ(pieces.records, whole.records);
        EXPECT_EQ(pieces.recordEnds, whole.recordEnds);
    }
    return whole;
}

// One accepted input with the points it must give. The coordinates lie flat, three to a point even
// in dimension 2, where a missing z is listed as 0.
struct GoodCase {
    const char* name;
    std::string contents;
    int dimension;
    std::vector<double> coordinates;
};

TEST(PointFile, ReadsEveryAcceptedForm)
{
    // Dimension 2 still keeps a z that is present: "1 2" and "3 4 5" give 1 2 0 and 3 4 5. In XYZ
    // text, fields past the third are passed over, so "7 8 , 9 10 11" gives 7 8 9. An element with
    // no properties, such as "element empty 3", takes up no data lines. Literals are split after
    // "\xbf" where a digit follows, because a hexadecimal escape takes in every hexadecimal digit
    // after it.
    const GoodCase rows[] = {
        {"xyz with blanks, commas, comments and CRLF",
         "# x y z\n1 2 3\r\n\n  4,5,6  \n7\t8 , 9 10 11\n",
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"xyz exactly with hexadecimal floats",
         "0x1.0000000000001p-1 -0x1p-1074 0x1p+1023\n",
         3,
         {0x1.0000000000001p-1, -0x1p-1074, 0x1p+1023}},
        {"xyz with two fields in the plane", "1 2\n3 4 5\n", 2, {1, 2, 0, 3, 4, 5}},
        {"xyz without a final line end", "1 2 3", 3, {1, 2, 3}},
        {"empty xyz", "", 3, {}},
        {"ascii ply with other elements and properties",
         "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\n"
         "property double z\nproperty list uchar int extra\nproperty uchar red\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
         "1 2 3 2 7 8 255\n0.1 -0.5 1e-300 0 0\n3 0 1 2\n",
         3,
         {1, 2, 3, 0.1, -0.5, 1e-300}},
        {"ascii ply without z in the plane",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "end_header\n1.5 2.5\n",
         2,
         {1.5, 2.5, 0}},
        {"binary ply of float and double coordinates",
         BinaryPly(),
         3,
         {0.5, 0.1, -2.0, static_cast<double>(1e30f), -0x1p-1000, 3.0}},
        {"xyz with comments after the fields",
         "30 40 # a comment\n1,2#3\n",
         2,
         {30, 40, 0, 1, 2, 0}},
        {"xyz of negative numbers and signs", "-.5 +1e-3 -0x1p-3\n", 3, {-0.5, 1e-3, -0.125}},
        {"xyz after a byte-order mark",
         "\xef\xbb\xbf"
         "1 2 3\n",
         3,
         {1, 2, 3}},
        {"xyz with a comma between blanks", "1 , 2 ,3\n", 3, {1, 2, 3}},
        {"xyz of digits that round",
         "0.1000000000000000055511151231257827021181583404541015625 0 0\n",
         3,
         {0.1, 0, 0}},
        // The last line, longer than all before it, moves onto them in the buffer.
        {"ascii ply without a final line end",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty double x\nproperty double y\n"
         "property double z\nend_header\n1."
             + std::string(200, '0') + " 2 3",
         3,
         {1, 2, 3}},
        {"ply after a byte-order mark",
         "\xef\xbb\xbf"
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty double x\nproperty double y\n"
         "property double z\nend_header\n1 2 3\n",
         3,
         {1, 2, 3}},
        {"ascii ply: float coordinates rounded to binary32, blank lines between records",
         "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
         "property float z\nelement empty 3\nend_header\n0.1 0.2 1e-50\n\n  \n-0 0x1p-149 "
         "3.4028235e38\n",
         3,
         {0.1f, 0.2f, 0, -0.0, 0x1p-149f, 3.4028235e38f}},
    };
    for (const GoodCase& row : rows) {
        SCOPED_TRACE(row.name);
        // The doubles are compared exactly, without tolerance, so a result one unit off in the
        // last place fails. Under this comparison -0.0 equals 0.0.
        EXPECT_EQ(ReadEveryWay(row.contents, Options(row.dimension)).coordinates, row.coordinates);
    }
}

// One rejected input. Each row is read in dimension 3, so a row that leaves out z tests just that.
struct BadCase {
    const char* name;
    std::string contents;
    std::string message; // what the InputError says, in full
};

std::string PlyHeader(const std::string& body)
{
    return "ply\nformat binary_little_endian 1.0\n" + body + "end_header\n";
}

const std::string kDoubleVertex =
    "element vertex 1\nproperty double x\nproperty double y\nproperty double z\n";

// Checks the full text of each message, position included. Text input is located by line, counted
// from 1 with blank lines included, and binary data by byte offset, counted from 0.
TEST(PointFile, RejectsBadInputSayingWhere)
{
    // Serves the row with NaN in binary data. There y is the second double, so its error names
    // byte 118 + 8 = 126, the coordinate itself and not the start of the record.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Byte offsets follow from the header sizes. A record cut short is reported at its start: byte
    // 118 with 16 of 24 bytes left. A list longer than the data is reported after its length
    // field: the header takes 160 bytes, so byte 164. A negative list length is reported at the
    // length itself, 24 bytes of vertex past the header. The huge counts must end in these errors
    // too, so a count cannot be trusted as a size to allocate before the data is seen.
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
        {"absurd vertex count",
         PlyHeader("element vertex 9223372036854775807\nproperty double "
                   "x\nproperty double y\nproperty double z\n"),
         "in: byte 136: the file ends inside vertex 0 of 9223372036854775807: a record takes 24 "
         "bytes, 0 are left"},
        {"absurd count of another element",
         PlyHeader("element face 18446744073709551615\nproperty uint a\n" + kDoubleVertex),
         "in: byte 168: the file ends inside face 0 of 18446744073709551615: a record takes 4 "
         "bytes, 0 are left"},
        {"absurd list length",
         PlyHeader("element face 1\nproperty list uint uchar a\n" + kDoubleVertex)
             + LittleEndian(0xffffffff, 4),
         "in: byte 164: the file ends inside face 0 of 1: a list of 4294967295 items "
         "announced, 0 bytes left"},
        {"truncated vertex", PlyHeader(kDoubleVertex) + Double(1) + Double(2),
         "in: byte 118: the file ends inside vertex 0 of 1: a record takes 24 bytes, 16 are left"},
        {"NaN in binary", PlyHeader(kDoubleVertex) + Double(1) + Double(nan) + Double(3),
         "in: byte 126: vertex 0 of 1: coordinate y = nan is not finite; points with NaN or "
         "infinite coordinates are not classified"},
        {"text in ascii ply", "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2 three\n",
         "in:8: vertex 0 of 1: property 'z': 'three' is not a number"},
        {"ascii ply ends early", "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n",
         "in:8: the file ends before vertex 0 of 1"},
        // Faults that went unseen before.
        {"empty field between commas", "1,,2\n", "in:1: field 2 is empty"},
        {"comma at the end", "1 2 3\n1,2,\n", "in:2: field 3 is empty"},
        {"comma at the start", ",1,2\n", "in:1: field 1 is empty"},
        {"binary data as xyz", "LASF\x01\x02 0 0\n",
         "in:1: field 1 'LASF\\x01\\x02' is not a number"},
        {"gzip", "\x1f\x8b\x08\x00rest",
         "in: byte 0: the file is compressed with gzip: decompress it first, or pipe it in (gzip "
         "-dc FILE | qorcld classify ... -)"},
        {"zstd", "\x28\xb5\x2f\xfdrest",
         "in: byte 0: the file is compressed with zstd: decompress it first, or pipe it in (zstd "
         "-dc FILE | qorcld classify ... -)"},
        {"xz after a byte-order mark",
         "\xef\xbb\xbf\xfd"
         "7zXZ\x00rest",
         "in: byte 0: the file is compressed with xz: decompress it first, or pipe it in (xz -dc "
         "FILE | qorcld classify ... -)"},
        {"xz",
         "\xfd"
         "7zXZ\x00rest",
         "in: byte 0: the file is compressed with xz: decompress it first, or pipe it in (xz -dc "
         "FILE | qorcld classify ... -)"},
        {"utf-16",
         "\xff\xfe"
         "1\x00",
         "in: byte 0: the file is UTF-16 text: convert it to UTF-8 or ASCII"},
        {"ascii ply line with a value too many",
         "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2 3 4\n",
         "in:8: vertex 0 of 1: extra value '4' after the record's last property"},
        {"ascii ply line with a value too few",
         "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\n"
         "property double z\nend_header\n1 2\n3 4 5\n",
         "in:8: vertex 0 of 2: the line ends before property 'z'"},
        {"ascii ply list shorter than its length",
         "ply\nformat ascii 1.0\n" + kDoubleVertex
             + "element face 1\nproperty list uchar int i\n"
               "end_header\n1 2 3\n3 0 0\n",
         "in:11: face 0 of 1: the line ends inside list 'i'"},
        {"ascii ply float beyond binary32",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n1e300 0 0\n",
         "in:8: vertex 0 of 1: property 'x': '1e300' lies outside the range of float"},
        {"ascii ply uchar beyond its range",
         "ply\nformat ascii 1.0\n" + kDoubleVertex + "property uchar red\nend_header\n1 2 3 256\n",
         "in:9: vertex 0 of 1: property 'red': '256' lies outside the range of uchar"},
        {"ascii ply fraction for an integer",
         "ply\nformat ascii 1.0\n" + kDoubleVertex + "property int n\nend_header\n1 2 3 1.5\n",
         "in:9: vertex 0 of 1: property 'n': '1.5' is not an integer"},
        {"ascii ply negative list length",
         "ply\nformat ascii 1.0\n" + kDoubleVertex
             + "element face 1\nproperty list char int i\n"
               "end_header\n1 2 3\n-1\n",
         "in:11: face 0 of 1: list 'i' has a negative length, -1"},
        {"binary negative list length",
         PlyHeader(kDoubleVertex + "element face 1\nproperty list char int i\n") + Double(1)
             + Double(2) + Double(3) + LittleEndian(0xff, 1),
         "in: byte "
             + std::to_string(
                 PlyHeader(kDoubleVertex + "element face 1\nproperty list char int i\n").size()
                 + 24)
             + ": face 0 of 1: list 'i' has a negative length, -1"},
        {"ascii ply with more lines than vertices",
         "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2 3\n4 5 6\n",
         "in:9: data after the 1 vertex the header announces (--ignore-extra-data reads the file "
         "without it)"},
        {"binary ply with more bytes than vertices",
         PlyHeader(kDoubleVertex) + Double(1) + Double(2) + Double(3) + Double(4),
         "in: byte 142: data after the 1 vertex the header announces (--ignore-extra-data reads "
         "the "
         "file without it)"},
        {"binary ply with data after its faces",
         PlyHeader(kDoubleVertex + "element face 1\nproperty list uchar int i\n") + Double(1)
             + Double(2) + Double(3) + LittleEndian(0, 1) + "x",
         "in: byte "
             + std::to_string(
                 PlyHeader(kDoubleVertex + "element face 1\nproperty list uchar int i\n").size()
                 + 25)
             + ": data after the 1 record of element 'face' the header announces "
               "(--ignore-extra-data reads "
               "the file without it)"},
        {"second vertex element", PlyHeader(kDoubleVertex + kDoubleVertex),
         "in:7: a second element 'vertex'"},
        {"coordinate twice", PlyHeader(kDoubleVertex + "property float x\n"),
         "in:3: the vertex element has two properties 'x'"},
    };
    // SIZE_MAX exceeds the size of any input here, so it hands the text over in one piece. The
    // message, with its line or byte, must be the same however the input is cut. The braces around
    // 1 and 7 give the list one element type, which the range-based loop needs in order to deduce
    // it.
    for (const BadCase& row : rows)
        for (const std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(row.name + std::string(", pieces of ") + std::to_string(piece));
            try {
                ParsePointFile("in", row.contents, Options(3), piece);
                // Reached only when nothing was thrown. It records the failure and lets the
                // remaining rows run.
                ADD_FAILURE() << "no error";
            } catch (const InputError& error) {
                // One side is a std::string, so this compares the characters and not the pointers.
                // The match is on the whole text, so rewording a message in the reader means
                // changing its row here.
                EXPECT_EQ(error.what(), row.message);
            }
        }
}

// Every prefix of a good binary file is a truncated file: each must end in an
// InputError (or, cut exactly after the vertices, read whole), never a crash.
TEST(PointFile, EveryTruncationOfABinaryFileIsAnError)
{
    // After the header come 13 bytes of face and 34 of vertices, so the cuts fall in the header,
    // in the list and in both vertices.
    const std::string whole = BinaryPly();
    // The bound leaves out the full length, which is the one good file and is covered by
    // ReadsEveryAcceptedForm.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            // The catch below is empty on purpose: the message depends on where the cut falls, and
            // here it matters only that an InputError comes. Another type of exception is not
            // caught and fails the test.
            const PointCloud cloud = ParsePointFile("in", whole.substr(0, length), Options(3));
            // A prefix that stops before the header's first line end is read
            // as XYZ text, and fails there too unless it is empty.
            EXPECT_EQ(length, 0u);
            // An empty input counts as an XYZ file without points, so length 0 must succeed and
            // give an empty cloud.
            EXPECT_EQ(cloud.Size(), 0u);
        } catch (const InputError&) {
        }
    }
}

// The first message ends in the operating system's own text for a missing file, so it relies on
// the wording of a POSIX system in English. The path is repeated exactly as it was given.
TEST(PointFile, FilesThatCannotBeRead)
{
    const std::string directory = ::testing::TempDir();
    const struct {
        std::string path;
        std::string message;
    } rows[] = {
        {"/nonexistent/points.xyz",
         "/nonexistent/points.xyz: cannot open the file: No such file or directory"},
        {directory, directory + ": is a directory, not a file of points"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        try {
            // Constructing the object is the whole test: both faults must be found on opening,
            // before any read is asked for.
            InputFile file(row.path);
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

// Data after the last element, let pass: a warning that names how much.
TEST(PointFile, ExtraDataIgnoredOnRequest)
{
    // The two rows are also in RejectsBadInputSayingWhere in similar form; this one option turns
    // their error into a warning.
    ReadOptions options = Options(3);
    options.ignoreExtraData = true;
    // ASCII data is counted in lines and blank ones do not count: "4 5 6", an empty line and "7 8
    // 9" make 2. Binary data is counted in bytes and need not fill a record: one double and "abc"
    // make 8 + 3 = 11.
    const struct {
        const char* name;
        std::string contents;
        const char* warning;
    } rows[] = {
        {"ascii", "ply\nformat ascii 1.0\n" + kDoubleVertex + "end_header\n1 2 3\n4 5 6\n\n7 8 9\n",
         "in: 2 lines of data after the 1 vertex the header announces ignored"},
        {"binary", PlyHeader(kDoubleVertex) + Double(1) + Double(2) + Double(3) + Double(4) + "abc",
         "in: 11 bytes of data after the 1 vertex the header announces ignored"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PointCloud cloud = ReadEveryWay(row.contents, options);
        EXPECT_EQ(cloud.coordinates, (std::vector<double>{1, 2, 3}));
        // Comparing the whole vector also checks that there is exactly one warning, not one for
        // each extra line.
        EXPECT_EQ(cloud.warnings, std::vector<std::string>{row.warning});
    }
}

// The same points in both encodings read the same: a float property of an
// ASCII PLY is rounded once to binary32, as the binary encoding stores it.
TEST(PointFile, AsciiFloatsReadAsTheBinaryEncodingStoresThem)
{
    // Rounded to double first, 1 + 2^-24 + 10^-40 would be the tie 1 + 2^-24,
    // which goes to 1; it lies above that tie, so it rounds up.
    const std::string ascii = "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                              "property float y\nproperty float z\nend_header\n"
                              "1.0000000596046447753906250000000000000001 0.1 -1e-46\n";
    // The second value is 0.1f, which widened to double differs from 0.1, so an ASCII reader that
    // kept the double would not match. The third, -1e-46, is less than half the smallest float
    // subnormal, 2^-149, and so rounds to negative zero.
    const std::string binary = "ply\nformat binary_little_endian 1.0\nelement vertex 1\n"
                               "property float x\nproperty float y\nproperty float z\nend_header\n"
        + Float(1 + 0x1p-23f) + Float(0.1f) + Float(-0.0f);
    const PointCloud fromAscii = ReadEveryWay(ascii, Options(3));
    // Both sides are doubles widened from float, which is exact, so equality here means that the
    // same binary32 values were read.
    EXPECT_EQ(fromAscii.coordinates, ReadEveryWay(binary, Options(3)).coordinates);
    // Checks the hard value against a constant as well, so that two readings that agree on 1 would
    // still fail. Floats just above 1 lie 2^-23 apart, which makes 1 + 2^-23 the next one up.
    EXPECT_EQ(fromAscii.coordinates[0], 1 + 0x1p-23);
}

// Kept records are the input's bytes as they were in their own encoding,
// and each value exactly in the other: read back, either gives the input.
TEST(PointFile, RecordsKeptInEitherEncoding)
{
    // Both files share these element lines, so they differ only in format and data, apart from a
    // comment. The list inside the vertex gives the records different lengths, which means their
    // ends cannot be worked out from a fixed record size.
    const std::string header = "element vertex 2\nproperty float x\nproperty uchar red\n"
                               "property double y\nproperty float z\nproperty list uchar short n\n"
                               "element face 1\nproperty list uchar int vertex_indices\n";
    const std::string ascii = "ply\nformat ascii 1.0\ncomment kept\n" + header
        + "end_header\n"
          "0.5 200 0.1 -2 2 -7 32767\n1e+30 0 -9.332636185032189e-302 3 0\n"
          "3 0 1 -2147483648\n";
    // The first vertex takes 4 + 1 + 8 + 4 + 1 + 2 + 2 = 22 bytes. The second has an empty list
    // and takes 4 + 1 + 8 + 4 + 1 = 18, ending at byte 40.
    const std::string vertices = Float(0.5f) + LittleEndian(200, 1) + Double(0.1) + Float(-2.0f)
        + LittleEndian(2, 1) + LittleEndian(0xfff9, 2) + LittleEndian(32767, 2) + Float(1e30f)
        + LittleEndian(0, 1) + Double(-0x1p-1000) + Float(3.0f) + LittleEndian(0, 1);
    // 0x80000000 is the int -2147483648, the lowest one, whose magnitude does not fit in an int.
    const std::string face =
        LittleEndian(3, 1) + LittleEndian(0, 4) + LittleEndian(1, 4) + LittleEndian(0x80000000, 4);
    ReadOptions options = Options(3);
    options.keepRecords = true;

    options.recordEncoding = PlyEncoding::BinaryLittleEndian;
    const PointCloud toBinary = ReadEveryWay(ascii, options);
    EXPECT_EQ(toBinary.records, vertices + face);
    // The ends are offsets into `records` and exist for vertices only. The 13 bytes of the face
    // follow after 40 without an entry of their own.
    EXPECT_EQ(toBinary.recordEnds, (std::vector<std::size_t>{22, 40}));

    const std::string binary =
        "ply\nformat binary_little_endian 1.0\n" + header + "end_header\n" + vertices + face;
    options.recordEncoding = PlyEncoding::Ascii;
    const PointCloud toAscii = ReadEveryWay(binary, options);
    // Vertex records are kept without a line end, so something can still be added to their line,
    // while the face line keeps its own. Numbers come out in a short form that reads back exactly:
    // the float 1e30f as 1e+30 and -0x1p-1000 as -9.332636185032189e-302.
    EXPECT_EQ(toAscii.records,
              "0.5 200 0.1 -2 2 -7 32767"
              "1e+30 0 -9.332636185032189e-302 3 0"
              "3 0 1 -2147483648\n");
    EXPECT_EQ(toAscii.coordinates, toBinary.coordinates);

    options.recordEncoding.reset(); // the input's own: its bytes unchanged
    EXPECT_EQ(ReadEveryWay(binary, options).records, vertices + face);
    // With the encoding unset, ASCII input gives ASCII records, the same text as the conversion
    // from binary gave above.
    EXPECT_EQ(ReadEveryWay(ascii, options).records,
              "0.5 200 0.1 -2 2 -7 32767"
              "1e+30 0 -9.332636185032189e-302 3 0"
              "3 0 1 -2147483648\n");
}

// A labelled PLY of XYZ points reads back: the points, then each label.
TEST(PointFile, LabelledPlyReadsBack)
{
    // The values sit at the edges of double: the smallest subnormal, negated, and the largest
    // finite number. Any loss of digits on the way out or back in would show.
    const std::string xyz = "0.1 -0x1p-1074 3\n4 5 0x1.fffffffffffffp+1023\n";
    for (const PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian}) {
        SCOPED_TRACE(encoding == PlyEncoding::Ascii ? "ascii" : "binary");
        MemorySource source(xyz);
        ReadOptions options = Options(3);
        options.keepRecords = true;
        // The reader must keep its records in the encoding the writer is set up for, since the
        // writer is handed those records in the blocks.
        options.recordEncoding = encoding;
        PointReader reader(source, "in", options);
        StringSink sink;
        // The header is available from the reader before any point is read, so the writer can be
        // built first. The number of points is not yet known then; it is filled in after
        // ReadPoints.
        LabelledPlyWriter writer(sink, reader.Header(), encoding, "label", "a test", true);
        // Connects reader and writer: the reader hands over each filled block through Exchange and
        // gets back an empty one to fill. The single block goes round again and again, so no
        // points pile up here.
        struct Writing : BlockSink {
            LabelledPlyWriter& writer;
            PointBlock block;
            explicit Writing(LabelledPlyWriter& w) : writer(w) {}
            PointBlock* Exchange(PointBlock* filled, bool last) override
            {
                // `filled` may be null when there is nothing to hand over yet, so it is tested
                // before use.
                if (filled) {
                    // One label for each point of a block, in order. Two are enough because the
                    // input has two points, so a larger input would need a longer array.
                    const signed char labels[2] = {-1, 1};
                    writer.Write(*filled, labels);
                    // The same block is returned for refilling, so it must be emptied after the
                    // write and before the return. Otherwise points already written would still be
                    // in it.
                    filled->Clear();
                }
                // After the last exchange no block is needed, and null is returned in its place.
                return last ? nullptr : &block;
            }
        } writing(writer);
        reader.ReadPoints(writing);
        // Writes the real count over the field in the header. It replaces just as many characters
        // as it puts in, so the data after the header keeps its place.
        sink.text.replace(writer.CountOffset(), LabelledPlyWriter::CountField(2).size(),
                          LabelledPlyWriter::CountField(2));
        const PointCloud cloud = ReadEveryWay(sink.text, Options(3));
        EXPECT_EQ(cloud.coordinates,
                  (std::vector<double>{0.1, -0x1p-1074, 3, 4, 5, 0x1.fffffffffffffp+1023}));
        if (encoding == PlyEncoding::BinaryLittleEndian) {
            // A record here is three doubles and a label, 24 + 1 = 25 bytes. The last byte of the
            // file is the second label, and the first lies 25 bytes before it, at size - 26.
            EXPECT_EQ(sink.text[sink.text.size() - 26], -1);
            EXPECT_EQ(sink.text.back(), 1);
        } else {
            // The hexadecimal input comes out as the shortest decimals that read back to the same
            // doubles: -0x1p-1074 as -5e-324. The label follows as one more field on the same
            // line.
            EXPECT_NE(sink.text.find("0.1 -5e-324 3 -1\n4 5 1.7976931348623157e+308 1\n"),
                      std::string::npos)
                << sink.text;
        }
    }
}

struct PointCase {
    const char* name;
    const char* text;
    int dimension;
    const char* message; // null when the point is good
};

// A point argument is stricter than a line of an XYZ file: its fields are separated by commas and
// their number must equal the dimension, so "1,2,3" is refused in the plane. Negative numbers are
// fine although they begin with a minus sign.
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
        {"negative", "-.5,-0x1p-3", 2, nullptr},
        {"empty field", "1,,2", 3, "point a '1,,2': field 2 is empty"},
    };
    for (const PointCase& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParsePoint("point a", row.text, row.dimension);
            // Reached only when the point was accepted, so it fails for a row that expected an
            // error.
            EXPECT_EQ(row.message, nullptr);
        } catch (const InputError& error) {
            // Stops the test when a good point was refused and prints the reader's message, since
            // there is no expected text to compare it with.
            ASSERT_NE(row.message, nullptr) << error.what();
            EXPECT_STREQ(error.what(), row.message);
        }
    }
    // The loop checks acceptance alone; the values are checked here. In the plane the third
    // coordinate is filled with 0.
    EXPECT_EQ(ParsePoint("point a", "0x1p-52,-3", 2), (std::array<double, 3>{0x1p-52, -3, 0}));
}

} // namespace
