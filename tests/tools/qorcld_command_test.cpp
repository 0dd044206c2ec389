// The qorcld executable as a user runs it: its output for single cases, the
// classification of small files that the tests write, and its exit status
// and message on bad input.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PointFile.h"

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

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "qorcld_" + name; }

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

int ExitStatus(int raw) { return raw; }
#else
std::string ToolPath() { return QORCLD_TOOL_PATH; }

int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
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
    const std::string file = WriteFile("line.xyz", "# x y z\n0x1.0000000000002p-1 0.5 0\n"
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
    const ToolRun run = RunTool("classify --sphere 1,0,0 0,0,0 0,1,0 0,0,1 " + file + " -o " + output);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string written = Slurp(output, std::ios::in | std::ios::binary);
    const qorcld_tool::PointCloud cloud = qorcld_tool::ParsePointFile(output, written, 3);
    EXPECT_EQ(cloud.coordinates, (std::vector<double>{0, 0, 0, 10, 10, 10, 1, 1, 1}));
    // Each record of 25 bytes ends with its label: on the sphere, outside, on it.
    EXPECT_EQ(written[written.size() - 51], 0);
    EXPECT_EQ(written[written.size() - 26], -1);
    EXPECT_EQ(written[written.size() - 1], 0);
}

TEST(QorcldCommand, BadInputGetsAMessageAndStatusOne)
{
    const std::string truncated =
        WriteFile("truncated.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 2\n"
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
         "qorcld: " + nan + ":2: coordinate 'nan' is not finite; points with NaN or infinite "
                            "coordinates are not classified\n"},
        {"truncated binary PLY", "classify --circle 0,0 1,0 0,1 " + truncated,
         "qorcld: " + truncated + ": byte 115: the file is truncated: 2 vertices of 12 bytes "
                                  "announced, 10 bytes left\n"},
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

// Products beyond the range of double: the returned sign is not the exact
// one, and the tool says so.
TEST(QorcldCommand, SignOutsideTheGuaranteeGetsStatusTwo)
{
    const ToolRun run = RunTool("orient2d 1e300,1e300 1.1e300,1e300 0,0");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("(about -1.0000000000000001e+599)"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("outside the range where the sign is guaranteed"), std::string::npos);
}

} // namespace
