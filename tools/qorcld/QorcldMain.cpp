// qorcld: asks the library about one case, or classifies the points of a file,
// from a shell.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Commands.h"
#include "QORCldVersion.h"

using namespace qorcld_tool;

// Declares the command line, parses it and hands over to one of two functions: RunSingleCase for
// the four predicate commands, RunClassify for "classify". The commands and shapes are set up from
// two local arrays, whose entries also receive the parsed points. Parsing therefore has to come
// after all options are declared, and the arrays must stay in place until the chosen function
// returns. The status of that function becomes the exit status.
int main(int argc, char** argv)
{
    CLI::App app{"Exact geometric predicates from the command line. Coordinates are decimal or "
                 "C99 hexadecimal numbers (0x1p-52), read with strtod to the nearest double; a "
                 "point is written x,y or x,y,z."};
    app.set_version_flag("--version", std::to_string(QORCLD_VERSION_MAJOR) + "."
                                          + std::to_string(QORCLD_VERSION_MINOR) + "."
                                          + std::to_string(QORCLD_VERSION_PATCH));
    // Exactly one subcommand is required, which is why the dispatch below can take the first one
    // that was parsed.
    app.require_subcommand(1);
    app.footer("Exit status: 0 on success, 1 on bad input, 2 when the returned sign differs "
               "from the exact one (an intermediate value overflowed or underflowed).");

    struct SingleCommand {
        Predicate predicate;
        const char* help;
        std::vector<std::string> points;
        CLI::App* command;
    };
    SingleCommand singles[] = {
        {Predicate::Orient2D, "Orientation of a, b, c in the plane (points x,y).", {}, nullptr},
        {Predicate::Orient3D, "Side of d against the plane through a, b, c (points x,y,z).", {},
         nullptr},
        {Predicate::InCircle, "Side of d against the circle through a, b, c (points x,y).", {},
         nullptr},
        {Predicate::InSphere,
         "Side of e against the sphere through a, b, c, d (points x,y,z).", {}, nullptr},
    };
    // The loop must go by reference: add_option binds to single.points, and parsing later writes
    // into that very vector. A copy would be gone by then.
    for (SingleCommand& single : singles) {
        const PredicateInfo& info = Info(single.predicate);
        single.command = app.add_subcommand(info.command, std::string(single.help)
                                                              + " Prints the sign, the returned "
                                                                "value, the exact determinant and "
                                                                "the stage that decided.");
        // The fixed count matters beyond the help text, because RunSingleCase indexes pointCount
        // points without counting them again.
        single.command->add_option("points", single.points, "the points, in order")
            ->expected(info.pointCount)
            ->required();
    }

    CLI::App* classify = app.add_subcommand(
        "classify", "Classifies every point of an XYZ or PLY file (ASCII or binary "
                    "little-endian) against a fixed line, circle, plane or sphere, with the "
                    "last point of the predicate taken from the file.");
    struct Shape {
        Predicate predicate;
        const char* option;
        const char* help;
        std::vector<std::string> points;
        CLI::Option* given;
    };
    Shape shapes[] = {
        {Predicate::Orient2D, "--line", "A B: orient2d(A, B, point)", {}, nullptr},
        {Predicate::InCircle, "--circle", "A B C: incircle(A, B, C, point)", {}, nullptr},
        {Predicate::Orient3D, "--plane", "A B C: orient3d(A, B, C, point)", {}, nullptr},
        {Predicate::InSphere, "--sphere", "A B C D: insphere(A, B, C, D, point)", {}, nullptr},
    };
    CLI::Option_group* shapeGroup = classify->add_option_group("shape", "exactly one of");
    // One point fewer than the predicate takes, as the file supplies the last: --circle has 3 for
    // the 4 of incircle. Barring extra arguments leaves a file name that follows the points to the
    // "file" positional.
    for (Shape& shape : shapes)
        shape.given = shapeGroup->add_option(shape.option, shape.points, shape.help)
                          ->expected(Info(shape.predicate).pointCount - 1)
                          ->allow_extra_args(false);
    // Exactly one shape must be given; none or two is a parse error.
    shapeGroup->require_option(1);
    std::string file, output = "-";
    classify->add_option("file", file, "the points: XYZ text or PLY")->required();
    classify->add_option("-o,--output", output,
                         "where the signs go, one per line (-1, 0, 1); a name ending in .ply "
                         "gets a binary PLY with a label property (default: standard output)");

    try {
        // CLI11 also throws for --help and --version. app.exit prints the text or the error
        // message and returns 0 only for the former kind.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end with status 0, every mistake with kBadInput.
        return app.exit(error) == 0 ? 0 : kBadInput;
    }

    for (const SingleCommand& single : singles)
        if (single.command->parsed())
            return RunSingleCase(single.predicate, single.points, std::cout, std::cerr);
    // An Option converts to true when it was given on the command line.
    for (const Shape& shape : shapes)
        if (*shape.given)
            return RunClassify(shape.predicate, shape.points, file, output, std::cout, std::cerr);
    // The requirements on subcommands and shapes leave no parsed command line that gets here; the
    // return covers the remaining path.
    return kBadInput;
}
