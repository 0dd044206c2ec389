// Point files for `qorcld classify`: ASCII XYZ and PLY (ASCII or binary
// little-endian) in, one sign per point or a labelled PLY out.
#ifndef QORCLD_TOOL_POINT_FILE_H
#define QORCLD_TOOL_POINT_FILE_H

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorcld_tool {

// Bad input: the message names the file and the line (text) or byte offset
// (binary data) where reading stopped.
class InputError : public std::runtime_error
{
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// x, y, z of each point, consecutive: point i starts at coordinates[3 * i].
struct PointCloud {
    std::vector<double> coordinates;
    std::size_t Size() const { return coordinates.size() / 3; }
};

// Reads `contents`, named `name` in messages. A file that starts with the
// line "ply" is a PLY file: its "vertex" element must have properties x, y
// and z of type float or double; every other property and element is
// skipped. Otherwise it is an XYZ file: one point per line, fields separated
// by blanks or commas, the first `dimension` fields the coordinates (z is 0
// when dimension is 2 and the line has two fields), further numeric fields
// ignored; empty lines and lines starting with '#' are skipped.
// Numbers are read with strtod: decimal or hexadecimal, rounded to nearest.
// Throws InputError on anything else, including NaN or infinite coordinates,
// truncated data and counts that the data cannot hold.
PointCloud ParsePointFile(const std::string& name, const std::string& contents, int dimension);

// One point given as "x,y" or "x,y,z" (dimension coordinates, read as the
// fields of an XYZ line; z is 0 in the plane). `name` ("point a") starts
// every message.
std::array<double, 3> ParsePoint(const std::string& name, const std::string& text,
                                 int dimension);

// ParsePointFile on the contents of the file at `path`.
PointCloud ReadPointFile(const std::string& path, int dimension);

// A binary little-endian PLY of the points with a `char` property "label"
// holding each label.
void WriteLabelledPly(std::ostream& out, const PointCloud& points,
                      const std::vector<signed char>& labels);

} // namespace qorcld_tool

#endif
