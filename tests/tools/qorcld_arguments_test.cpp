// The qorcld command line: what each form asks for, and the message that
// names every mistake (an unknown command or option, a missing or extra
// argument); negative numbers and paths starting with '/' are arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Arguments.h"

using namespace qorcld_tool;

namespace {

using Action = Invocation::Action;
using Words = std::vector<std::string>;

// Ends the messages for a missing command, an unknown command and an unknown option given in a
// command's place. The rows compare messages in full, so a command added to the parser's list, or
// a reordering of it, must be repeated here. It is a std::string so that a literal can be joined
// to it with +.
const std::string kCommands =
    "the commands are orient2d, orient3d, incircle, insphere, classify and doctor (qorcld --help)";

// One command line and what the parser must make of it. The action decides which of the later
// fields are compared: message for a mistake, points for a single case, points and input for
// classify. A field that its row's action does not use is left empty and is not checked.
struct ArgumentCase {
    const char* name;
    // The words after the program's name, already split, so no shell quoting is involved.
    Words arguments;
    Action action;
    std::string message; // a mistake's, in full
    Words points;        // of a single case, or classify's shape
    std::string input;   // classify's
};

// The rows are parsed within the test's own process and nothing is classified, so names such as
// 'p' or 'a.xyz' matter only as text.
TEST(QorcldArguments, WhatEachFormAsksFor)
{
    // Ends each classify mistake in the table; the other commands' rows spell out a hint with
    // their own name.
    const std::string hint = " (qorcld classify --help)";
    // A shape option takes its points by count. In "two files", --line takes 0,0 and 1,1, a.xyz
    // becomes the input, and b.xyz is the one too many. A word such as -.5,0 passes as a point and
    // a lone - as the input, while -x is an option unless -- comes before it. In "an option
    // twice", -o a and --output=b count as the same option, and the message uses the long name.
    const ArgumentCase rows[] = {
        {"help", {"--help"}, Action::Help, "", {}, ""},
        {"a command's help", {"classify", "-h"}, Action::Help, "", {}, ""},
        {"version", {"--version"}, Action::Version, "", {}, ""},
        {"doctor", {"doctor"}, Action::Doctor, "", {}, ""},
        {"no command", {}, Action::Mistake, "a command is needed: " + kCommands, {}, ""},
        {"unknown command",
         {"classfy"},
         Action::Mistake,
         "unknown command 'classfy': " + kCommands,
         {},
         ""},
        {"unknown option",
         {"--frobnicate"},
         Action::Mistake,
         "unknown option '--frobnicate': " + kCommands,
         {},
         ""},
        {"negative coordinates",
         {"orient2d", "-.5,0", "-1e3,-inf", "-0x1p3,NaN"},
         Action::SingleCase,
         "",
         {"-.5,0", "-1e3,-inf", "-0x1p3,NaN"},
         ""},
        {"anything after --",
         {"orient2d", "--", "-x", "1,1", "2,2"},
         Action::SingleCase,
         "",
         {"-x", "1,1", "2,2"},
         ""},
        {"too few points",
         {"orient2d", "1,1"},
         Action::Mistake,
         "orient2d takes 3 points, A B C, not 1 (qorcld orient2d --help)",
         {},
         ""},
        {"an option of no single case",
         {"insphere", "--frobnicate", "0,1,2,3,4"},
         Action::Mistake,
         "unknown option '--frobnicate' of insphere (qorcld insphere --help)",
         {},
         ""},
        {"standard input, negative shape points",
         {"classify", "--line", "-1,-1", "-.5,0", "-"},
         Action::Classify,
         "",
         {"-1,-1", "-.5,0"},
         "-"},
        {"a path that starts with '/'",
         {"classify", "/data/points.xyz", "--sphere", "0,0,0", "1,0,0", "0,1,0", "0,0,1"},
         Action::Classify,
         "",
         {"0,0,0", "1,0,0", "0,1,0", "0,0,1"},
         "/data/points.xyz"},
        {"no shape",
         {"classify", "points.xyz"},
         Action::Mistake,
         "classify needs a shape: --line A B, --circle A B C, --plane A B C or --sphere A B C D"
             + hint,
         {},
         ""},
        {"two shapes",
         {"classify", "--line", "0,0", "1,1", "--plane", "0,0,0", "1,0,0", "0,1,0", "p"},
         Action::Mistake,
         "give only one of --line, --circle, --plane and --sphere" + hint,
         {},
         ""},
        {"a shape short of points",
         {"classify", "--circle", "0,0", "1,1"},
         Action::Mistake,
         "--circle takes 3 points, A B C, each an argument of its own" + hint,
         {},
         ""},
        {"no file",
         {"classify", "--line", "0,0", "1,1"},
         Action::Mistake,
         "classify needs the file to read ('-' for standard input)" + hint,
         {},
         ""},
        {"two files",
         {"classify", "--line", "0,0", "1,1", "a.xyz", "b.xyz"},
         Action::Mistake,
         "classify reads one file: 'b.xyz' is one too many" + hint,
         {},
         ""},
        {"an option twice",
         {"classify", "--line", "0,0", "1,1", "-o", "a", "--output=b", "p"},
         Action::Mistake,
         "--output is given twice" + hint,
         {},
         ""},
        {"an unknown format",
         {"classify", "--line", "0,0", "1,1", "--format", "xml", "p"},
         Action::Mistake,
         "--format is ascii or binary, not 'xml'" + hint,
         {},
         ""},
        {"no thread",
         {"classify", "--line", "0,0", "1,1", "--threads", "0", "p"},
         Action::Mistake,
         "--threads takes a count from 1 to 64, not '0'" + hint,
         {},
         ""},
        {"a flag with a value",
         {"classify", "--line", "0,0", "1,1", "--quiet=yes", "p"},
         Action::Mistake,
         "--quiet takes no value" + hint,
         {},
         ""},
        {"progress and quiet",
         {"classify", "--line", "0,0", "1,1", "--progress", "-q", "p"},
         Action::Mistake,
         "give only one of --progress and --quiet" + hint,
         {},
         ""},
        {"a label name with a blank",
         {"classify", "--line", "0,0", "1,1", "--label-name", "a b", "p"},
         Action::Mistake,
         "--label-name needs a name without blanks" + hint,
         {},
         ""},
        {"an unknown option of classify",
         {"classify", "--line", "0,0", "1,1", "-x", "p"},
         Action::Mistake,
         "unknown option '-x' of classify" + hint,
         {},
         ""},
        {"doctor with an argument",
         {"doctor", "now"},
         Action::Mistake,
         "doctor takes no arguments (qorcld doctor --help)",
         {},
         ""},
    };
    // The checks in this loop are EXPECTs, so a row that fails does not keep the later rows from
    // running.
    for (const ArgumentCase& row : rows) {
        SCOPED_TRACE(row.name);
        const Invocation invocation = ParseArguments(row.arguments);
        // Compared for every row. For help, version and doctor it is the only check, so the
        // command whose help was asked for is not verified.
        EXPECT_EQ(invocation.action, row.action);
        // The branches go by the expected action, not the parsed one: a mistake row that parses as
        // something else still has its text compared, and the failure shows both.
        if (row.action == Action::Mistake) {
            EXPECT_EQ(invocation.text, row.message);
        }
        if (row.action == Action::SingleCase) {
            EXPECT_EQ(invocation.points, row.points);
        }
        if (row.action == Action::Classify) {
            // The shape holds its points in the order given, without the option's name or the
            // file, even where the file comes first, as in the --sphere row.
            EXPECT_EQ(invocation.classify.shape, row.points);
            EXPECT_EQ(invocation.classify.input, row.input);
        }
    }
}

// The perturbed forms' indices: one per point of a single case, one per
// point of classify's shape, each a whole number up to SIZE_MAX.
TEST(QorcldArguments, Indices)
{
    // Taken from SIZE_MAX so that the expected messages follow the platform's size_t. With 64 bits
    // it is 18446744073709551615, and the row "beyond SIZE_MAX" uses the next number, the smallest
    // that no longer fits.
    const std::string largest = std::to_string(SIZE_MAX);
    const std::string single = " (qorcld orient2d --help)", classify = " (qorcld classify --help)";
    // Each row adds the option's whole value in quotes, not just the bad field: for 0,-1,2 the
    // message ends in not '0,-1,2' and the hint.
    const std::string numbers =
        "--indices takes whole numbers from 0 to " + largest + " separated by commas, not ";
    // An empty message marks a command line that must be accepted; the indices and firstIndex of a
    // row with a message are placeholders that are not read.
    const struct {
        const char* name;
        Words arguments;
        std::vector<std::size_t> indices; // when the command line is sound
        // Compared for classify only; 0 is also what is expected when --first-index is not given.
        std::size_t firstIndex;
        std::string message; // otherwise
    } rows[] = {
        {"a single case",
         {"orient2d", "0,0", "--indices", "2,0,1", "1,1", "2,2"},
         {2, 0, 1},
         0,
         ""},
        {"a single case, after '='",
         {"orient2d", "--indices=0,1," + largest, "0,0", "1,1", "2,2"},
         {0, 1, SIZE_MAX},
         0,
         ""},
        {"the shape's",
         {"classify", "--sphere", "0,0,0", "1,0,0", "0,1,0", "0,0,1", "--indices", "7,6,5,4", "p"},
         {7, 6, 5, 4},
         0,
         ""},
        {"the shape's, with the first point's",
         {"classify", "--line", "0,0", "1,1", "--first-index=10", "--indices", "0,1", "p"},
         {0, 1},
         10,
         ""},
        {"too few",
         {"orient2d", "0,0", "1,1", "2,2", "--indices", "0,1"},
         {},
         0,
         "--indices takes 3 indices, one per point, not 2" + single},
        {"too many for the shape",
         {"classify", "--line", "0,0", "1,1", "--indices", "0,1,2", "p"},
         {},
         0,
         "--indices takes 2 indices, one per point of --line, not 3" + classify},
        {"negative",
         {"orient2d", "0,0", "1,1", "2,2", "--indices", "0,-1,2"},
         {},
         0,
         numbers + "'0,-1,2'" + single},
        {"an empty field",
         {"orient2d", "0,0", "1,1", "2,2", "--indices", "0,,2"},
         {},
         0,
         numbers + "'0,,2'" + single},
        {"beyond SIZE_MAX",
         {"orient2d", "0,0", "1,1", "2,2", "--indices", "0,1,18446744073709551616"},
         {},
         0,
         numbers + "'0,1,18446744073709551616'" + single},
        {"no value",
         {"orient2d", "0,0", "1,1", "2,2", "--indices"},
         {},
         0,
         "--indices needs I,J,K" + single},
        {"twice",
         {"orient2d", "0,0", "1,1", "2,2", "--indices", "0,1,2", "--indices", "0,1,2"},
         {},
         0,
         "--indices is given twice" + single},
        {"a first index without indices",
         {"classify", "--line", "0,0", "1,1", "--first-index", "3", "p"},
         {},
         0,
         "--first-index numbers the points for --indices, which is not given" + classify},
        {"a first index that is no index",
         {"classify", "--line", "0,0", "1,1", "--indices", "0,1", "--first-index", "1e3", "p"},
         {},
         0,
         "--first-index takes a whole number from 0 to " + largest + ", not '1e3'" + classify},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Invocation invocation = ParseArguments(row.arguments);
        if (!row.message.empty()) {
            EXPECT_EQ(invocation.action, Action::Mistake);
            EXPECT_EQ(invocation.text, row.message);
        } else if (invocation.action == Action::SingleCase) {
            // The indices keep the order given, 2,0,1 in the first row, since each belongs to the
            // point at the same position.
            EXPECT_EQ(invocation.indices, row.indices);
            // Both sound single cases use these three points, with --indices between them or
            // before them, so neither the option nor its value may end up among the points. The
            // parentheses keep the macro from splitting the braced list at its commas.
            EXPECT_EQ(invocation.points, (Words{"0,0", "1,1", "2,2"}));
        } else {
            // An ASSERT, because the classify fields mean nothing for another action; the text
            // printed with it gives the parser's message if there was one.
            ASSERT_EQ(invocation.action, Action::Classify) << invocation.text;
            EXPECT_EQ(invocation.classify.indices, row.indices);
            EXPECT_EQ(invocation.classify.firstIndex, row.firstIndex);
        }
    }
}

// Checks that options written in both styles, with the value as the next word or after '=', reach
// their own fields when given together.
TEST(QorcldArguments, ClassifyOptions)
{
    // The words side and 3 must be taken as the values of --label-name and --threads, which leaves
    // in.ply as the only word that can be the input.
    const Invocation invocation =
        ParseArguments({"classify", "--plane", "0,0,0", "1,0,0", "0,1,0", "-o", "out.ply",
                        "--format=ascii", "--label-name", "side", "--raw-sign",
                        "--ignore-extra-data", "--progress", "--threads", "3", "in.ply"});
    ASSERT_EQ(invocation.action, Action::Classify) << invocation.text;
    const ClassifyOptions& options = invocation.classify;
    // The plane's three points and one point of the file make the four that Orient3D takes.
    EXPECT_EQ(options.predicate, Predicate::Orient3D);
    EXPECT_EQ(options.output, "out.ply");
    EXPECT_EQ(options.format, PlyEncoding::Ascii);
    EXPECT_EQ(options.labelName, "side");
    // quiet must stay false, since the parser refuses it together with --progress. The four flags
    // share one expectation, so a failure does not tell which of them is wrong.
    EXPECT_TRUE(options.rawSign && options.ignoreExtraData && options.progress && !options.quiet);
    EXPECT_EQ(options.threads, 3u);
    EXPECT_EQ(options.input, "in.ply");
}

} // namespace
