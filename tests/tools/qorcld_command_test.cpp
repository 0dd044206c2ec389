// The qorcld executable as a user runs it: its output for single cases, the
// classification of small files that the tests write (standard input among
// them), the PLY it writes, its conventions, and its exit status and message
// on bad input and on files that cannot be read or written.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExactDeterminant.h"
#include "PointReader.h"
#include "QORCldExactPredicates.h"
#include "QORCldVersion.h"

namespace {

struct ToolRun {
    int status; // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// The tool's output and messages are text, whose lines end in CR LF on
// Windows: read them in text mode, and a binary file in binary mode.
std::string Slurp(const std::string& path, std::ios::openmode mode = std::ios::in)
{
    std::ifstream file(path, mode);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "qorcld_" + name;
}

std::string WriteFile(const std::string& name, const std::string& contents)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

#if defined(_WIN32)
// On Windows every program of the build sits beside the DLL, the tool beside
// this test; the build machine's path to it would name nothing for a test
// that runs under Wine. std::system gives the command's exit status itself.
std::string ToolPath()
{
    char path[MAX_PATH];
    const std::string test(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return test.substr(0, test.find_last_of("\\/") + 1) + "qorcld.exe";
}

int ExitStatus(int raw)
{
    return raw;
}
#else
std::string ToolPath()
{
    return QORCLD_TOOL_PATH;
}

int ExitStatus(int raw)
{
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

ToolRun RunTool(const std::string& arguments)
{
    const std::string out = TempPath("stdout"), err = TempPath("stderr");
    const std::string command = ToolPath() + " " + arguments + " >" + out + " 2>" + err;
    return {ExitStatus(std::system(command.c_str())), Slurp(out), Slurp(err)};
}

void ExpectRun(const std::string& arguments, int status, const std::string& out,
               const std::string& err)
{
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
}

bool Exists(const std::string& path)
{
    return static_cast<bool>(std::ifstream(path));
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(QorcldCommand, SingleCasesPrintSignValueExactValueAndStage)
{
    const struct {
        const char* arguments;
        const char* output;
    } rows[] = {
        // The plain formula gives 0.0 here.
        {"orient2d 0x1.0000000000002p-1,0.5 12,12 24,24",
         "a = (0.50000000000000022, 0.5)\n"
         "b = (12, 12)\n"
         "c = (24, 24)\n"
         "sign:  -1 (a, b, c run clockwise)\n"
         "value: -0x1.8p-49 (-2.6645352591003757e-15)\n"
         "exact: -3 * 2^-50 (= -2.6645352591003757e-15)\n"
         "stage: C (first-order correction for the differences' roundoff)\n"},
        // Clockwise a, b, c: the negative sign means inside.
        {"incircle 1,0 -1,0 0,1 0,0",
         "a = (1, 0)\nb = (-1, 0)\nc = (0, 1)\nd = (0, 0)\n"
         "sign:  -1 (d lies inside the circle through a, b, c)\n"
         "value: -0x1p+1 (-2)\n"
         "exact: -2 (= -2)\n"
         "stage: A (plain floating point, within its error bound)\n"},
        {"orient3d 0,0,0 1,0,0 0,1,0 0,0,-1",
         "a = (0, 0, 0)\nb = (1, 0, 0)\nc = (0, 1, 0)\nd = (0, 0, -1)\n"
         "sign:  1 (d lies below the plane through a, b, c (above: where a, b, c appear "
         "counterclockwise))\n"
         "value: 0x1p+0 (1)\n"
         "exact: 1 (= 1)\n"
         "stage: A (plain floating point, within its error bound)\n"},
        // On the sphere x^2 + y^2 + z^2 = 2^120 + 1; every difference rounds.
        {"insphere 0x1p60,1,0 1,0x1p60,0 0,1,0x1p60 -0x1p60,0,1 1,0,-0x1p60",
         "a = (1.152921504606847e+18, 1, 0)\nb = (1, 1.152921504606847e+18, 0)\n"
         "c = (0, 1, 1.152921504606847e+18)\nd = (-1.152921504606847e+18, 0, 1)\n"
         "e = (1, 0, -1.152921504606847e+18)\n"
         "sign:  0 (e lies on the sphere through a, b, c, d)\n"
         "value: 0x0p+0 (0)\n"
         "exact: 0 (= 0)\n"
         "stage: D (exact evaluation)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        ExpectRun(row.arguments, 0, row.output, "");
    }
}

TEST(QorcldCommand, ClassifiesAFileOneSignPerLine)
{
    // Nearly on the line y = x through (12, 12) and (24, 24): the plain
    // formula calls the first point collinear.
    const std::string file = WriteFile("line.xyz",
                                       "# x y z\n0x1.0000000000002p-1 0.5 0\n"
                                       "0.5 0x1.0000000000002p-1 7\n36 36 0\n");
    const ToolRun run = RunTool("classify --line 12,12 24,24 " + file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "-1\n1\n0\n");
    EXPECT_NE(run.err.find("3 points: 1 negative, 1 zero, 1 positive; "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(" points/s\n"), std::string::npos) << run.err;
}

TEST(QorcldCommand, WritesALabelledPly)
{
    const std::string file = WriteFile("sphere.xyz", "0 0 0\n10 10 10\n1 1 1\n");
    const std::string output = TempPath("labelled.ply");
    const ToolRun run =
        RunTool("classify --sphere 1,0,0 0,0,0 0,1,0 0,0,1 " + file + " -o " + output);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string written = Slurp(output, std::ios::in | std::ios::binary);
    qorcld_tool::ReadOptions options;
    const qorcld_tool::PointCloud cloud = qorcld_tool::ParsePointFile(output, written, options);
    EXPECT_EQ(cloud.coordinates, (std::vector<double>{0, 0, 0, 10, 10, 10, 1, 1, 1}));
    // Each record of 25 bytes ends with its label: on the sphere, outside, on it.
    EXPECT_EQ(written[written.size() - 51], 0);
    EXPECT_EQ(written[written.size() - 26], -1);
    EXPECT_EQ(written[written.size() - 1], 0);
}

TEST(QorcldCommand, BadInputGetsAMessageAndStatusOne)
{
    const std::string truncated =
        WriteFile("truncated.ply",
                  "ply\nformat binary_little_endian 1.0\nelement vertex 2\n"
                  "property float x\nproperty float y\nproperty float z\n"
                  "end_header\n0123456789");
    const std::string text = WriteFile("text.xyz", "1 2 3\n4 5 six\n");
    const std::string nan = WriteFile("nan.xyz", "1 2 3\n4 nan 6\n");
    // In the temporary directory: on Windows "/name" would read as an option.
    const std::string missing = TempPath("missing.xyz");
    std::remove(missing.c_str());
    const struct {
        const char* name;
        std::string arguments;
        std::string message;
    } rows[] = {
        {"missing file", "classify --plane 0,0,0 1,0,0 0,1,0 " + missing,
         "qorcld: " + missing + ": cannot open the file: No such file or directory\n"},
        {"non-numeric field", "classify --plane 0,0,0 1,0,0 0,1,0 " + text,
         "qorcld: " + text + ":2: field 3 'six' is not a number\n"},
        {"NaN coordinate", "classify --plane 0,0,0 1,0,0 0,1,0 " + nan,
         "qorcld: " + nan
             + ":2: coordinate 'nan' is not finite; points with NaN or infinite "
               "coordinates are not classified\n"},
        {"truncated binary PLY", "classify --circle 0,0 1,0 0,1 " + truncated,
         "qorcld: " + truncated
             + ": byte 115: the file ends inside vertex 0 of 2: a record "
               "takes 12 bytes, 10 are left\n"},
        {"infinite coordinate argument", "orient2d 0,0 inf,0 1,1",
         "qorcld: point b 'inf,0': coordinate 'inf' is not finite; points with NaN or infinite "
         "coordinates are not classified\n"},
        {"point of the wrong dimension", "orient3d 0,0,0 1,0,0 0,1 0,0,1",
         "qorcld: point c '0,1': expected 3 coordinates separated by commas, found 2\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectRun(row.arguments, 1, "", row.message);
    }
    // Argument mistakes end the same way, with the parser's message.
    for (const char* arguments : {"", "orient2d 0,0 1,1", "classify points.xyz",
                                  "classify --line 0,0 1,1 --circle 0,0 1,0 0,1 points.xyz"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err, "");
    }
    EXPECT_EQ(RunTool("--help").status, 0);
}

// Products beyond the range of double: the double-returning call's sign is
// not the exact one, and the tool says so; the sign it prints is exact.
TEST(QorcldCommand, SignOutsideTheGuaranteeGetsStatusTwo)
{
    const ToolRun run = RunTool("orient2d 1e300,1e300 1.1e300,1e300 0,0");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.out, "sign:  -1 (a, b, c run clockwise)\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "(about -1.0000000000000001e+599)")) << run.out;
    EXPECT_TRUE(
        Contains(run.err, "outside the range where the double-returning predicate is exact"))
        << run.err;
    // Products that underflow: the plain determinant is 0, the sign exact.
    const ToolRun tiny = RunTool("orient2d 0x1p-600,0 0,0 0,0x1p-600");
    EXPECT_EQ(tiny.status, 2);
    EXPECT_TRUE(Contains(tiny.out,
                         "sign:  -1 (a, b, c run clockwise)\nvalue: 0x0p+0 (0)\n"
                         "exact: -1 * 2^-1200 (about -5.8077137562175032e-362)\n"))
        << tiny.out;
}

// With --indices a single case prints the perturbed sign too: nonzero
// unless two indices are equal, negated when two points are exchanged with
// their indices, its meaning taken from the perturbed orientation.
TEST(QorcldCommand, SingleCasesBreakTiesByTheIndices)
{
    const struct {
        const char* name;
        const char* arguments;
        const char* sign;      // the line of the exact sign
        const char* perturbed; // the line of the perturbed one
    } rows[] = {
        {"collinear", "orient2d 0,0 1,1 2,2 --indices 0,1,2", "sign:  0 (a, b, c are collinear)\n",
         "perturbed: -1 (indices 0, 1, 2: a, b, c run clockwise)\n"},
        {"collinear, a and b exchanged", "orient2d 1,1 0,0 2,2 --indices 1,0,2",
         "sign:  0 (a, b, c are collinear)\n",
         "perturbed: 1 (indices 1, 0, 2: a, b, c run counterclockwise)\n"},
        {"collinear, two equal indices", "orient2d 0,0 1,1 2,2 --indices 0,0,2",
         "sign:  0 (a, b, c are collinear)\n",
         "perturbed: 0 (indices 0, 0, 2: a, b, c are collinear)\n"},
        {"not collinear: the exact sign", "orient2d 0,0 1,1 3,2 --indices 0,0,2",
         "sign:  -1 (a, b, c run clockwise)\n",
         "perturbed: -1 (indices 0, 0, 2: a, b, c run clockwise)\n"},
        {"coplanar", "orient3d 0,0,0 1,0,0 0,1,0 1,1,0 --indices 3,2,1,0",
         "sign:  0 (a, b, c, d are coplanar)\n",
         "perturbed: -1 (indices 3, 2, 1, 0: d lies above the plane through a, b, c (above: where "
         "a, b, c "
         "appear counterclockwise))\n"},
        {"cocircular", "incircle 1,0 0,1 -1,0 0,-1 --indices 0,1,2,3",
         "sign:  0 (d lies on the circle through a, b, c)\n",
         "perturbed: 1 (indices 0, 1, 2, 3: d lies inside the circle through a, b, c)\n"},
        {"cocircular, other indices", "incircle 1,0 0,1 -1,0 0,-1 --indices 3,2,1,0",
         "sign:  0 (d lies on the circle through a, b, c)\n",
         "perturbed: -1 (indices 3, 2, 1, 0: d lies outside the circle through a, b, c)\n"},
        // Grid points of the unit sphere.
        {"cospherical", "insphere 1,0,0 0,1,0 0,0,1 -1,0,0 0,-1,0 --indices 0,1,2,3,4",
         "sign:  0 (e lies on the sphere through a, b, c, d)\n",
         "perturbed: 1 (indices 0, 1, 2, 3, 4: e lies inside the sphere through a, b, c, d)\n"},
        {"cospherical, a and b exchanged",
         "insphere 0,1,0 1,0,0 0,0,1 -1,0,0 0,-1,0 --indices 1,0,2,3,4",
         "sign:  0 (e lies on the sphere through a, b, c, d)\n",
         "perturbed: -1 (indices 1, 0, 2, 3, 4: e lies inside the sphere through a, b, c, d)\n"},
        // Four cocircular points: no sphere, until they are perturbed.
        {"a flat sphere", "insphere 0,0,0 1,0,0 0,1,0 1,1,0 0,0,1 --indices 0,1,2,3,4",
         "sign:  0 (a, b, c, d are coplanar: no sphere passes through them)\n",
         "perturbed: -1 (indices 0, 1, 2, 3, 4: e lies inside the sphere through a, b, c, d)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, std::string(row.sign) + row.perturbed + "value: "))
            << run.out;
    }
}

// The library's perturbed signs, for the expectations: the single calls.
int Perturbed(qorcld_tool::Predicate predicate, const double* const* p, const std::size_t* i)
{
    const QORCldExactPredicates predicates;
    switch (predicate) {
    case qorcld_tool::Predicate::Orient2D:
        return predicates.Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
    case qorcld_tool::Predicate::Orient3D:
        return predicates.Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    case qorcld_tool::Predicate::InCircle:
        return predicates.InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    case qorcld_tool::Predicate::InSphere:
        return predicates.InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                            i[4]);
    }
    return 0;
}

std::string HexText(const std::array<double, 3>& point, int dimension, char separator)
{
    std::string text;
    for (int k = 0; k < dimension; ++k) {
        char number[40];
        std::snprintf(number, sizeof number, "%a", point[k]);
        text += (k ? std::string(1, separator) : std::string()) + number;
    }
    return text;
}

// A shape and the points of a file, with the labels expected from the exact
// determinants (GMP) or the library's single perturbed calls.
struct ShapeCase {
    const char* name;
    qorcld_tool::Predicate predicate;
    const char* option;
    std::vector<std::array<double, 3>> shape;
    std::vector<std::array<double, 3>> points;
};

// The labels classify must write: the sign (perturbed with `indices`, the
// file's points numbered from `firstIndex`), times the orientation of the
// shape's points for a circle or a sphere.
std::string ExpectedLabels(const ShapeCase& row, const std::vector<std::size_t>& indices,
                           std::size_t firstIndex)
{
    using qorcld_tool::Predicate;
    const bool inTest =
        row.predicate == Predicate::InCircle || row.predicate == Predicate::InSphere;
    const double* p[5];
    for (std::size_t i = 0; i < row.shape.size(); ++i) p[i] = row.shape[i].data();
    const int orientation = inTest
        ? sgn(qorcld_tool::ExactDeterminant(
            row.predicate == Predicate::InCircle ? Predicate::Orient2D : Predicate::Orient3D, p))
        : 1;
    std::string labels;
    for (std::size_t i = 0; i < row.points.size(); ++i) {
        p[row.shape.size()] = row.points[i].data();
        std::vector<std::size_t> all = indices;
        all.push_back(firstIndex + i);
        const int sign = indices.empty() ? sgn(qorcld_tool::ExactDeterminant(row.predicate, p))
                                         : Perturbed(row.predicate, p, all.data());
        labels += std::to_string(sign * orientation) + "\n";
    }
    return labels;
}

std::string ClassifyArguments(const ShapeCase& row, const std::string& file)
{
    const int dimension =
        row.option == std::string("--line") || row.option == std::string("--circle") ? 2 : 3;
    std::string arguments = std::string("classify ") + row.option;
    for (const std::array<double, 3>& point : row.shape)
        arguments += " " + HexText(point, dimension, ',');
    return arguments + " " + file;
}

std::string XyzText(const ShapeCase& row)
{
    std::string text;
    for (const std::array<double, 3>& point : row.points) text += HexText(point, 3, ' ') + "\n";
    return text;
}

// Every finite point's label is exact: products and differences that
// underflow or overflow in double, subnormal coordinates, coordinates next
// to DBL_MAX. The double-returning forms get many of these wrong.
TEST(QorcldCommand, ClassifiesEveryFinitePointExactly)
{
    using qorcld_tool::Predicate;
    const double tiny = 0x1p-600, huge = 1e200, max = 0x1.fffffffffffffp1023, sub = 0x1p-1074;
    const ShapeCase rows[] = {
        {"a line of tiny coordinates",
         Predicate::Orient2D,
         "--line",
         {{tiny, 0, 0}, {0, 0, 0}},
         {{0, tiny, 0}, {0, -tiny, 0}, {2 * tiny, 0, 0}, {sub, sub, 0}, {-sub, 0, 0}}},
        {"a line across the whole range",
         Predicate::Orient2D,
         "--line",
         {{-max, -max, 0}, {max, max, 0}},
         {{0, 0, 0}, {sub, 0, 0}, {0, sub, 0}, {max, -max, 0}, {-max, max, 0}}},
        {"a plane whose differences overflow",
         Predicate::Orient3D,
         "--plane",
         {{max, 0, 0}, {-max, 0, 0}, {0, max, 0}},
         {{0, 0, sub}, {0, 0, -sub}, {max, max, 0}, {-max, -max, -sub}, {1, 2, 0}}},
        {"a circle of subnormal points",
         Predicate::InCircle,
         "--circle",
         {{4 * sub, 0, 0}, {0, 4 * sub, 0}, {-4 * sub, 0, 0}},
         {{0, -4 * sub, 0}, {0, -5 * sub, 0}, {sub, sub, 0}, {3 * sub, 3 * sub, 0}}},
        {"a sphere of huge coordinates",
         Predicate::InSphere,
         "--sphere",
         {{huge, 0, 0}, {0, huge, 0}, {0, 0, huge}, {0, 0, 0}},
         {{huge / 10, huge / 10, huge / 10},
          {huge, huge, 0},
          {huge, 0, huge},
          {-huge, 0, 0},
          {0, 0, 0}}},
    };
    for (const ShapeCase& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = WriteFile("full-range.xyz", XyzText(row));
        const ToolRun run = RunTool(ClassifyArguments(row, file));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, ExpectedLabels(row, {}, 0));
    }
}

// With --indices the file's points are numbered from --first-index (0 by
// default) and their labels are the perturbed signs: 0 only for a point of
// the shape that has one of the shape's indices.
TEST(QorcldCommand, ClassifyBreaksTiesByTheIndices)
{
    using qorcld_tool::Predicate;
    // The points of {-1, 0, 1}^3 (of {-5 .. 5}^2): six on the unit sphere,
    // twelve on the circle of radius 5; the shape's points are among them.
    ShapeCase sphere{"grid points on a sphere",
                     Predicate::InSphere,
                     "--sphere",
                     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
                     {}};
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                sphere.points.push_back({double(x), double(y), double(z)});
    ShapeCase circle{"grid points on a circle",
                     Predicate::InCircle,
                     "--circle",
                     {{3, 4, 0}, {-5, 0, 0}, {0, -5, 0}},
                     {}};
    for (int x = -5; x <= 5; ++x)
        for (int y = -5; y <= 5; ++y) circle.points.push_back({double(x), double(y), 0});
    ShapeCase line{
        "grid points on a line", Predicate::Orient2D, "--line", {{-1, -1, 0}, {1, 1, 0}}, {}};
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) line.points.push_back({double(x), double(y), 0});
    // The shape's points where the file has them: (1, 0, 0) is point 22 of
    // the sphere's grid, (0, 1, 0) point 16, (0, 0, 1) point 14, (-1, 0, 0)
    // point 4; (3, 4) is point 97 of the circle's, (-5, 0) point 5, (0, -5)
    // point 55; (-1, -1) is point 6 of the line's, (1, 1) point 18.
    const struct {
        const ShapeCase* shape;
        std::vector<std::size_t> indices;
        std::size_t firstIndex;
        std::size_t zeros; // labels 0
    } rows[] = {
        {&sphere, {22, 16, 14, 4}, 0, 4}, {&sphere, {22, 16, 14, 4}, 100, 0},
        {&sphere, {16, 22, 14, 4}, 0, 4}, {&circle, {97, 5, 55}, 0, 3},
        {&circle, {1, 2, 3}, 0, 0},       {&line, {6, 18}, 0, 2},
        {&line, {18, 6}, 0, 2},           {&line, {6, 18}, SIZE_MAX - 24, 0},
    };
    for (const auto& row : rows) {
        const ShapeCase& shape = *row.shape;
        SCOPED_TRACE(std::string(shape.name) + ", first index " + std::to_string(row.firstIndex));
        std::string indices, zero;
        for (const std::size_t index : row.indices)
            indices += (indices.empty() ? "" : ",") + std::to_string(index);
        const std::string file = WriteFile("perturbed.xyz", XyzText(shape));
        // On four threads the circle's 121 points are labelled in two parts,
        // the second numbered from its own position.
        const ToolRun run = RunTool(ClassifyArguments(shape, file) + " --threads 4 --indices "
                                    + indices + " --first-index " + std::to_string(row.firstIndex));
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string expected = ExpectedLabels(shape, row.indices, row.firstIndex);
        EXPECT_EQ(run.out, expected);
        std::istringstream lines(expected);
        std::size_t zeros = 0;
        for (std::string label; std::getline(lines, label);) zeros += label == "0";
        EXPECT_EQ(zeros, row.zeros);
    }
}

// A labelled PLY says that the labels' ties were broken, and by which indices.
TEST(QorcldCommand, PlyOutputNamesTheIndices)
{
    const std::string file = WriteFile("indexed-ply.xyz", "0 0\n1 0\n2 0\n");
    const std::string output = TempPath("indexed.ply");
    const ToolRun run = RunTool("classify --line 0,0 1,0 --indices 0,1 --first-index 0 " + file
                                + " -o " + output + " --format ascii");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = Slurp(output, std::ios::in | std::ios::binary);
    EXPECT_TRUE(
        Contains(written,
                 "comment label: +1 left of the line from a to b, -1 right of it, 0 on it, ties "
                 "broken by the points' indices (qorcld classify --line 0,0 1,0 --indices 0,1 "
                 "--first-index 0)\n"))
        << written;
    // The first two points are the line's own: 0; the third is perturbed.
    EXPECT_TRUE(Contains(written, "end_header\n0 0 0 0\n1 0 0 0\n2 0 0 ")) << written;
}

// Indices that classify cannot honour: two of the shape's points with one
// index, and points numbered beyond SIZE_MAX.
TEST(QorcldCommand, ClassifyRefusesIndicesItCannotHonour)
{
    const std::string file = WriteFile("indexed.xyz", "0 0\n1 1\n2 2\n");
    ExpectRun("classify --line 0,0 1,0 --indices 3,3 " + file, 1, "",
              "qorcld: --indices gives two points of --line the same index, 3\n");
    ExpectRun("classify --line 0,0 1,0 --indices 0,1 --first-index " + std::to_string(SIZE_MAX - 1)
                  + " " + file,
              1, "",
              "qorcld: --first-index " + std::to_string(SIZE_MAX - 1)
                  + " numbers point 2 of the input (counted "
                    "from 0) beyond the largest index, "
                  + std::to_string(SIZE_MAX) + "\n");
}

struct ConventionCase {
    const char* name;
    std::string arguments;
    int status;
    std::string out;
    std::string errPart; // what standard error must contain
};

TEST(QorcldCommand, Conventions)
{
    const std::string xyz = WriteFile("conventions.xyz",
                                      "\xef\xbb\xbf# after a byte-order mark\n"
                                      "30 40 # a comment after the fields\n"
                                      "-.5,-1\n");
    const std::string ply = WriteFile("conventions.ply",
                                      "ply\nformat binary_little_endian 1.0\n"
                                      "element vertex 1\nproperty double x\n"
                                      "property double y\nend_header\n"
                                          + std::string(8, '\0') + std::string(7, '\0') + "\x40");
    const std::string one = WriteFile("one.xyz", "1 2\n");
    const std::string version = std::to_string(QORCLD_VERSION_MAJOR) + "."
        + std::to_string(QORCLD_VERSION_MINOR) + "." + std::to_string(QORCLD_VERSION_PATCH);
    const std::string missingDirectory = TempPath("no-such-directory") + "/labels.txt";
    const ConventionCase rows[] = {
        {"standard input, XYZ", "classify --line 0,0 1,0 - <" + xyz, 0, "1\n-1\n", "2 points: "},
        {"standard input, binary PLY", "classify --line 0,0 1,0 - <" + ply, 0, "1\n", "1 point: "},
        {"negative coordinates", "classify --line -1,-0.5 -.5,-.5 -- " + one, 0, "1\n",
         "1 point: 0 negative"},
        {"a single case of negative coordinates", "orient2d -.5,0 -inf,0 0,1", 1, "",
         "point b '-inf,0': coordinate '-inf' is not finite"},
        {"unknown command", "classfy --line 0,0 1,1 " + xyz, 1, "",
         "qorcld: unknown command 'classfy': the commands are orient2d, orient3d, incircle, "
         "insphere, classify and doctor (qorcld --help)\n"},
        {"unknown option", "classify --line 0,0 1,1 --frobnicate " + xyz, 1, "",
         "qorcld: unknown option '--frobnicate' of classify (qorcld classify --help)\n"},
        {"version", "--version", 0,
         "qorcld " + version + "\nQORCloudExactPredicates " + version + " (linked into qorcld)\n",
         ""},
        {"quiet", "classify --line 0,0 1,0 --quiet " + one, 0, "1\n", ""},
        {"the system's reason", "classify --line 0,0 1,0 " + one + " -o " + missingDirectory, 1, "",
         "qorcld: " + missingDirectory + ": cannot create the file: No such file or directory\n"},
        {"a directory", "classify --line 0,0 1,0 " + ::testing::TempDir(), 1, "",
         "is a directory, not a file of points"},
        {"progress on a pipe when asked", "classify --line 0,0 1,0 --progress " + one, 0, "1\n",
         "100% of "},
    };
    for (const ConventionCase& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        if (row.errPart.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_TRUE(Contains(run.err, row.errPart)) << run.err;
        }
    }
}

// A shape through which no line, plane, circle or sphere passes classifies
// nothing.
TEST(QorcldCommand, DegenerateShapesAreRejected)
{
    const std::string file = WriteFile("degenerate.xyz", "1 2 3\n");
    const struct {
        const char* shape;
        const char* message;
    } rows[] = {
        {"--line 1,2 1,2", "qorcld: the points of --line coincide: they define no line\n"},
        {"--line 0,0 -0,0", "qorcld: the points of --line coincide: they define no line\n"},
        {"--circle 0,0 1,1 0x1p60,0x1p60",
         "qorcld: the points of --circle are collinear: they define no circle\n"},
        {"--plane 0,0,0 1,2,3 -2,-4,-6",
         "qorcld: the points of --plane are collinear: they define no plane\n"},
        {"--sphere 0,0,0 1,0,0 0,1,0 0x1p60,3,0",
         "qorcld: the points of --sphere are coplanar: they define no sphere\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        ExpectRun(std::string("classify ") + row.shape + " " + file, 1, "", row.message);
    }
}

// Inside is +1 and outside -1 whatever the orientation of the given points;
// --raw-sign gives the predicate's sign, which turns with it.
TEST(QorcldCommand, CircleAndSphereLabelsMeanInside)
{
    const std::string plane = WriteFile("inside.xyz", "0.25 0.25\n3 3\n1 0\n");
    const std::string space = WriteFile("inside3.xyz", "0.25 0.25 0.25\n3 3 3\n1 0 0\n");
    const struct {
        const char* shape;
        const char* out;
    } rows[] = {
        {"--circle 1,0 0,1 -1,0", "1\n-1\n0\n"},
        {"--circle 1,0 -1,0 0,1", "1\n-1\n0\n"},
        {"--circle 1,0 -1,0 0,1 --raw-sign", "-1\n1\n0\n"},
        {"--circle 1,0 0,1 -1,0 --raw-sign", "1\n-1\n0\n"},
        {"--sphere 1,0,0 0,1,0 0,0,1 -1,0,0", "1\n-1\n0\n"},
        {"--sphere 0,1,0 1,0,0 0,0,1 -1,0,0", "1\n-1\n0\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        const std::string shape = row.shape;
        const ToolRun run =
            RunTool("classify " + shape + " " + (Contains(shape, "sphere") ? space : plane));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, row.out);
        if (!Contains(shape, "raw")) {
            EXPECT_TRUE(Contains(run.err, "1 outside, 1 on, 1 inside")) << run.err;
        }
    }
}

// -o FILE.ply keeps the input's elements, properties and comments, in its
// encoding or --format's, and adds the label; classified again, the file
// gets a second label.
TEST(QorcldCommand, PlyOutputKeepsTheInputsElements)
{
    const std::string header =
        "comment scanned by hand\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nproperty float nx\nproperty uchar red\n"
        "element face 1\nproperty list uchar int vertex_indices\n";
    const std::string input =
        WriteFile("scan.ply",
                  "ply\nformat ascii 1.0\n" + header
                      + "end_header\n"
                        "0 0 -1 0.5 255\n1 0 1 -0.25 0\n0 1 0 1e-10 7\n3 0 1 2\n");
    const std::string labelled = TempPath("scan-labelled.PLY"),
                      binary = TempPath("scan-binary.ply"), twice = TempPath("scan-twice.ply");
    const std::string plane = "--plane 0,0,0 1,0,0 0,1,0";
    ASSERT_EQ(RunTool("classify " + plane + " " + input + " -o " + labelled).status, 0);
    const std::string comment =
        "comment label: +1 below the plane through a, b, c (above: where a, b, c appear "
        "counterclockwise), -1 above it, 0 on it (qorcld classify "
        + plane + ")\n";
    EXPECT_EQ(Slurp(labelled, std::ios::in | std::ios::binary),
              "ply\nformat ascii 1.0\ncomment scanned by hand\nelement vertex 3\nproperty float x\n"
              "property float y\nproperty float z\nproperty float nx\nproperty uchar red\nproperty "
              "char label\n"
              "element face 1\nproperty list uchar int vertex_indices\n"
                  + comment
                  + "end_header\n"
                    "0 0 -1 0.5 255 1\n1 0 1 -0.25 0 -1\n0 1 0 1e-10 7 0\n3 0 1 2\n");

    ASSERT_EQ(
        RunTool("classify " + plane + " " + input + " -o " + binary + " --format binary").status,
        0);
    const ToolRun again = RunTool("classify --line 0,0 0,1 " + binary + " -o " + twice
                                  + " --format ascii --label-name side");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(
        Slurp(twice, std::ios::in | std::ios::binary),
        "end_header\n0 0 -1 0.5 255 1 0\n1 0 1 -0.25 0 -1 -1\n0 1 0 1e-10 7 0 0\n3 0 1 2\n"));
    // The input as output would be destroyed before it is read.
    const std::string before = Slurp(binary, std::ios::in | std::ios::binary);
    ExpectRun("classify " + plane + " " + binary + " -o " + binary, 1, "",
              "qorcld: " + binary + ": is the input file: write the labels to another\n");
    EXPECT_EQ(Slurp(binary, std::ios::in | std::ios::binary), before);
    const ToolRun clash = RunTool("classify " + plane + " " + binary + " -o " + twice);
    EXPECT_EQ(clash.status, 1);
    EXPECT_TRUE(Contains(clash.err, "already has a property 'label'")) << clash.err;
}

// A run that fails part way leaves no output file behind, and says why.
TEST(QorcldCommand, FailuresLeaveNoPartialOutput)
{
    std::string contents;
    for (int i = 0; i < 200000; ++i) contents += "1 2 3\n";
    const std::string file = WriteFile("bad-late.xyz", contents + "4 5 six\n");
    const std::string output = TempPath("bad-late.txt");
    ExpectRun("classify --plane 0,0,0 1,0,0 0,1,0 " + file + " -o " + output, 1, "",
              "qorcld: " + file + ":200001: field 3 'six' is not a number\n");
    EXPECT_FALSE(Exists(output));

    const std::string xyz = WriteFile("to-pipe.xyz", "1 2 3\n");
    const ToolRun pipe =
        RunTool("classify --plane 0,0,0 1,0,0 0,1,0 " + xyz + " --format binary -o -");
    EXPECT_EQ(pipe.status, 1);
    EXPECT_TRUE(Contains(pipe.err, "a PLY of XYZ points needs a file to write to")) << pipe.err;

    const std::string extra =
        WriteFile("extra.ply",
                  "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                  "property float y\nend_header\n1 2\n3 4\n");
    ExpectRun("classify --line 0,0 1,0 " + extra, 1, "",
              "qorcld: " + extra
                  + ":8: data after the 1 vertex the header announces (--ignore-extra-data "
                    "reads the file without it)\n");
    const ToolRun ignored = RunTool("classify --line 0,0 1,0 --ignore-extra-data " + extra);
    EXPECT_EQ(ignored.status, 0);
    EXPECT_EQ(ignored.out, "1\n");
    EXPECT_TRUE(Contains(ignored.err,
                         "qorcld: warning: " + extra
                             + ": 1 line of data after the 1 vertex the "
                               "header announces ignored\n"))
        << ignored.err;
}

#if defined(__linux__)
// Reading /proc/self/mem at offset 0 fails with EIO: the error, not a
// classification of nothing.
TEST(QorcldCommand, ReadErrorsCarryTheSystemsReason)
{
    ExpectRun("classify --line 0,0 1,0 /proc/self/mem", 1, "",
              "qorcld: /proc/self/mem: cannot read the file at byte 0: Input/output error\n");
}
#endif

// Coordinates whose difference overflows: the exact determinant is still
// formed, exactly, and the command ends normally.
TEST(QorcldCommand, DifferencesThatOverflow)
{
    const ToolRun collinear = RunTool("orient2d 1e308,0 0,0 -1e308,0");
    EXPECT_EQ(collinear.status, 0) << collinear.err;
    EXPECT_TRUE(Contains(collinear.out, "exact: 0 (= 0)\n")) << collinear.out;
    // The sign form is exact there too; the double value is not finite, and
    // no stage decided it.
    EXPECT_TRUE(Contains(collinear.out, "sign:  0 (a, b, c are collinear)\n")) << collinear.out;
    EXPECT_TRUE(Contains(collinear.out, "stage: none (an intermediate value overflowed)\n"))
        << collinear.out;
    const ToolRun turning = RunTool("orient2d 1e308,1e308 -1e308,1e308 1e308,-1e308");
    EXPECT_EQ(turning.status, 2);
    EXPECT_TRUE(Contains(turning.out, "sign:  1 (a, b, c run counterclockwise)\n")) << turning.out;
    EXPECT_TRUE(Contains(turning.out, "exact: 4")) << turning.out;
}

TEST(QorcldCommand, DoctorFindsThisMachineSound)
{
    const ToolRun run = RunTool("doctor");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "batch path:")) << run.out;
    EXPECT_TRUE(Contains(run.out, "every sign exact")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\nsound\n")) << run.out;
}

} // namespace
