// The command-line parser: one table of commands, one of classify's shapes,
// and each option read where its command is parsed.
#include "Arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "Messages.h"
#include "NumberText.h"

namespace qorcld_tool {
namespace {

// The texts serve the help and the error messages only. The command word and the number of points
// that the parser enforces come from Info(predicate), so the letters in points and indices have to
// be kept equal to that count by hand.
struct SingleCommand {
    Predicate predicate;
    const char* points;  // "A B C"
    const char* indices; // "I,J,K"
    const char* help;
};

// ParseArguments searches this table, so a row is enough to make a command of a predicate. The
// command lists in GeneralHelp and in ParseArguments are written out separately and need the same
// change.
const SingleCommand kSingleCommands[] = {
    {Predicate::Orient2D, "A B C", "I,J,K", "Orientation of a, b, c in the plane (points x,y)."},
    {Predicate::Orient3D, "A B C D", "I,J,K,L",
     "Side of d against the plane through a, b, c (points x,y,z)."},
    {Predicate::InCircle, "A B C D", "I,J,K,L",
     "Side of d against the circle through a, b, c (points x,y)."},
    {Predicate::InSphere, "A B C D E", "I,J,K,L,M",
     "Side of e against the sphere through a, b, c, d (points x,y,z)."},
};

// points names one point fewer than the predicate takes, because the last one comes from the file:
// --line has A B where orient2d has A B C.
struct ShapeOption {
    const char* name;
    Predicate predicate;
    const char* points;
};

// The names are compared whole with the part of an argument before '='. The messages of
// ParseClassify that list the shapes are separate texts.
const ShapeOption kShapes[] = {
    {"--line", Predicate::Orient2D, "A B"},
    {"--circle", Predicate::InCircle, "A B C"},
    {"--plane", Predicate::Orient3D, "A B C"},
    {"--sphere", Predicate::InSphere, "A B C D"},
};

// An index as the perturbed forms take it: decimal digits, at most SIZE_MAX.
bool ReadIndex(const std::string& text, std::size_t& index)
{
    const char* const end = text.data() + text.size();
    // For an unsigned type from_chars accepts no sign and no leading blank, and it reports a value
    // above SIZE_MAX as an error instead of wrapping.
    const std::from_chars_result read = std::from_chars(text.data(), end, index);
    // Both tests are needed: "12x" converts without an error but stops at the x, while an empty
    // text stops at the end but is an error.
    return read.ec == std::errc() && read.ptr == end;
}

// `count` indices separated by commas into `indices`, or the mistake; `per`
// says whose they are ("point", "point of --line").
std::optional<std::string> ReadIndices(const std::string& text, std::size_t count,
                                       const std::string& per, std::vector<std::size_t>& indices)
{
    std::size_t start = 0;
    for (;;) {
        // Without a further comma find returns npos, which min turns into the end of the text. For
        // "3,7" the pieces end at 1 and at 3.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::size_t index = 0;
        // An empty piece is a mistake too. In "1," the second round starts at the text's end,
        // where substr still allows an empty piece, and ReadIndex refuses it.
        if (!ReadIndex(text.substr(start, comma - start), index))
            return "--indices takes whole numbers from 0 to " + std::to_string(SIZE_MAX)
                + " separated by commas, not " + Quoted(text);
        // The indices are appended, so the caller's vector must be empty at the start. After a
        // mistake it may hold some of them, which does no harm because both callers then drop
        // their Invocation.
        indices.push_back(index);
        // The end is recognised by the comma's position, not by start, so that a trailing comma
        // still gets its round and is refused.
        if (comma == text.size()) break;
        start = comma + 1;
    }
    if (indices.size() != count)
        return "--indices takes " + std::to_string(count) + " indices, one per " + per + ", not "
            + std::to_string(indices.size());
    return std::nullopt;
}

// The value of the option at arguments[i]: after its '=', or else the next
// argument, which i then moves to. False when there is none.
bool OptionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& value)
{
    // The first '=' splits the argument, so the value itself may contain more of them, and
    // "--output=" gives an empty value and not a missing one. A value taken from the next argument
    // is not inspected: it may start with '-', as in "-o -".
    const std::size_t equals = arguments[i].find('=');
    if (equals != std::string::npos)
        value = arguments[i].substr(equals + 1);
    else if (i + 1 < arguments.size())
        value = arguments[++i];
    else
        return false;
    return true;
}

// Shared by the general, single-case and classify helps. It ends in a newline, so the "\n" that
// those add after it makes a blank line before the exit status.
const char* const kPoints =
    "A point is x,y in the plane or x,y,z in space. Coordinates are decimal or C99 hexadecimal\n"
    "numbers (0x1p-52), read to the nearest double; an argument such as -.5,0 is a point, not\n"
    "an option.\n";

const char* const kExitStatus =
    "Exit status: 0 on success; 1 on bad input, a file that cannot be read or written, or a\n"
    "failed check; 2 when a single case's double-returning value has another sign than the\n"
    "exact one (its coordinates lie outside the range where that value's sign is exact; the\n"
    "sign printed is exact). Every label of classify is exact.\n";

std::string GeneralHelp()
{
    // The literals are joined by the compiler into one; the std::string around them is what lets +
    // append the shared texts, since two character pointers cannot be added.
    return std::string(
               "qorcld: exact geometric predicates from the command line.\n\n"
               "Usage:\n"
               "  qorcld orient2d A B C        orientation of a, b, c in the plane\n"
               "  qorcld orient3d A B C D      side of d against the plane through a, b, c\n"
               "  qorcld incircle A B C D      side of d against the circle through a, b, c\n"
               "  qorcld insphere A B C D E    side of e against the sphere through a, b, c, d\n"
               "      [--indices I,J,...]      also the sign with ties broken by the points' "
               "indices\n"
               "  qorcld classify SHAPE FILE   every point of FILE against a fixed line, circle,\n"
               "                               plane or sphere\n"
               "  qorcld doctor                what the predicates run with here, and a self-test\n"
               "  qorcld COMMAND --help        a command's own help\n"
               "  qorcld --version\n\n")
        + kPoints + "\n" + kExitStatus;
}

std::string SingleHelp(const SingleCommand& command)
{
    // For orient2d the first line becomes "Usage: qorcld orient2d A B C [--indices I,J,K]", built
    // from the same row that ParseSingleCase uses for its messages.
    return std::string("Usage: qorcld ") + Info(command.predicate).command + " " + command.points
        + " [--indices " + command.indices + "]\n\n" + command.help
        + "\nPrints the points as read, the exact sign and what it means, the value the\n"
          "double-returning predicate returns, the exact determinant and the stage that\n"
          "decided that value.\n\n"
          "Options:\n"
          "  --indices "
        + command.indices
        + "\n"
          "                      the points' indices (whole numbers, one per point): also print\n"
          "                      the sign with ties broken by a symbolic perturbation of the\n"
          "                      points that depends on their indices; it is 0 only when two\n"
          "                      indices are equal\n\n"
        + kPoints + "\n" + kExitStatus;
}

std::string ClassifyHelp()
{
    // The defaults named in this text are not set by ParseClassify, which stores only what was
    // given. A changed default or a new option has to be written here by hand as well.
    return std::string(
               "Usage: qorcld classify SHAPE [OPTIONS] FILE\n\n"
               "Labels every point of FILE ('-' for standard input) against a fixed shape, the\n"
               "predicate's last point taken from the file. FILE is XYZ text (a point a line,\n"
               "fields separated by blanks or commas, '#' comments) or PLY, ASCII or binary\n"
               "little-endian, with float or double vertex coordinates.\n\n"
               "SHAPE, exactly one of:\n"
               "  --line A B          orient2d(A, B, point): +1 left of the line from A to B, -1 "
               "right\n"
               "  --plane A B C       orient3d(A, B, C, point): +1 below the plane, -1 above "
               "(above:\n"
               "                      where A, B, C appear counterclockwise)\n"
               "  --circle A B C      +1 inside the circle through A, B, C, -1 outside\n"
               "  --sphere A B C D    +1 inside the sphere through A, B, C, D, -1 outside\n"
               "Every label is exact for every finite point, and 0 on the shape unless --indices\n"
               "breaks the ties.\n\n"
               "Options:\n"
               "  -o, --output FILE   where the labels go (default '-', standard output): one a\n"
               "                      line, or a PLY when FILE ends in .ply: the input's elements\n"
               "                      and properties with a label on each vertex\n"
               "  --format ascii|binary\n"
               "                      write a PLY in this encoding (default: the input's; binary\n"
               "                      for XYZ input)\n"
               "  --label-name NAME   the PLY property of the labels (default: label)\n"
               "  --raw-sign          circle and sphere: the predicate's sign, whose meaning "
               "turns\n"
               "                      with the orientation of the given points\n"
               "  --indices I,J[,K[,L]]\n"
               "                      the indices of the shape's points: ties broken by a "
               "symbolic\n"
               "                      perturbation of the points that depends on their indices, "
               "so\n"
               "                      that a point gets 0 only when it has one of these indices "
               "and\n"
               "                      lies on the shape\n"
               "  --first-index N     with --indices, the index of the file's first point "
               "(default\n"
               "                      0); the others follow in the file's order\n"
               "  --ignore-extra-data data after the last element a PLY header announces: a\n"
               "                      warning, not an error\n"
               "  --progress          a progress bar even when standard error is no terminal\n"
               "  --threads N         threads that parse XYZ text (default: the processor's, at\n"
               "                      most 4)\n"
               "  -q, --quiet         no progress bar, warning or summary\n\n")
        + kPoints + "\n" + kExitStatus;
}

std::string DoctorHelp()
{
    return "Usage: qorcld doctor\n\n"
           "Prints the library's version, the batch path this processor runs, the rounding\n"
           "direction, whether flush-to-zero or denormals-are-zero are set, and runs a self-test\n"
           "of hard cases against exact determinants. Exit status 0 when all is sound, 1 "
           "otherwise.\n";
}

// Compares without regard to case, but folds only text, so word must be given in lower case. It
// tests a prefix: "-inf,1" matches "inf" at 1, and so would any longer word that begins this way.
// The cast is needed because tolower is undefined for negative char values.
bool StartsWithWord(const std::string& text, std::size_t at, const char* word)
{
    for (std::size_t i = 0; word[i]; ++i)
        if (at + i >= text.size()
            || std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// "-5", "-.5,0", "-inf,1" and "-nan" are coordinates: every other argument
// that starts with '-' (but "-" alone, standard input) is an option.
bool IsOption(const std::string& argument)
{
    // The length test keeps "-" and an empty argument out of the options and makes argument[1]
    // valid to read.
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    // "--" counts as an option here, so both parsers have to look for it before they reject
    // unknown options. A new short option cannot begin with a digit, a dot, "inf" or "nan", or it
    // would be read as a coordinate.
    return !(std::isdigit(static_cast<unsigned char>(next)) || next == '.'
             || StartsWithWord(argument, 1, "inf") || StartsWithWord(argument, 1, "nan"));
}

// Only the text is set. The action stays at the default that Invocation declares, whereas every
// other outcome assigns its own, so that default has to remain the one that stands for a mistake.
Invocation Mistake(const std::string& text)
{
    Invocation invocation;
    invocation.text = text;
    return invocation;
}

// Starts from a fresh Invocation, so whatever was parsed before the help option is dropped.
Invocation Help(const std::string& text)
{
    Invocation invocation;
    invocation.action = Invocation::Action::Help;
    invocation.text = text;
    return invocation;
}

bool IsHelp(const std::string& argument)
{
    return argument == "-h" || argument == "--help";
}

// Sorts the arguments after the command into points and options in one pass, then checks the
// number of points. The points stay text here: their coordinates are not read, so a malformed
// number is not noticed at this stage.
Invocation ParseSingleCase(const SingleCommand& command, const std::vector<std::string>& arguments)
{
    const PredicateInfo& info = Info(command.predicate);
    const std::string hint = std::string(" (qorcld ") + info.command + " --help)";
    Invocation invocation;
    bool options = true, indices = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Without '=' find returns npos and the name is the whole argument. Only --indices is
        // compared by this name, so "--help=x" ends as an unknown option.
        const std::string name = argument.substr(0, argument.find('='));
        // This test must come before the one for unknown options, as IsOption is true for "--".
        // Afterwards options is false and everything left is a point, whatever it starts with.
        if (options && argument == "--")
            options = false;
        else if (options && IsHelp(argument))
            return Help(SingleHelp(command));
        else if (options && name == "--indices") {
            // A second list is refused rather than allowed to win; ReadIndices would also append
            // it to the first.
            if (indices) return Mistake("--indices is given twice" + hint);
            indices = true;
            std::string text;
            // This may move i to the value's argument, which the loop then steps over. argument
            // still refers to the option itself.
            if (!OptionValue(arguments, i, text))
                return Mistake(std::string("--indices needs ") + command.indices + hint);
            // The list can be checked at once because the command already fixes the number of
            // points, unlike in ParseClassify, where the shape may come later.
            if (const std::optional<std::string> mistake = ReadIndices(
                    text, static_cast<std::size_t>(info.pointCount), "point", invocation.indices))
                return Mistake(*mistake + hint);
        } else if (options && IsOption(argument))
            return Mistake("unknown option " + Quoted(argument) + " of " + info.command + hint);
        else
            invocation.points.push_back(argument);
    }
    // Counted after the loop, so that options may stand before, between or after the points.
    if (invocation.points.size() != static_cast<std::size_t>(info.pointCount))
        return Mistake(std::string(info.command) + " takes " + std::to_string(info.pointCount)
                       + " points, " + command.points + ", not "
                       + std::to_string(invocation.points.size()) + hint);
    invocation.action = Invocation::Action::SingleCase;
    invocation.predicate = command.predicate;
    return invocation;
}

// The loop stores what each option says and reports mistakes that one option shows by itself. What
// depends on several arguments is checked after it, so shape, options and file may come in any
// order.
Invocation ParseClassify(const std::vector<std::string>& arguments)
{
    const std::string hint = " (qorcld classify --help)";
    Invocation invocation;
    ClassifyOptions& classify = invocation.classify;
    // Points into kShapes once a shape is given; null until then, which also serves as the test
    // for a second shape.
    const ShapeOption* shape = nullptr;
    // files collects every argument that is no option and no option's value, so that a surplus one
    // can be named later. given holds the options seen, under their long names.
    std::vector<std::string> files, given;
    std::optional<std::string> indices; // as given, read once the shape is known
    bool firstIndex = false;
    bool options = true;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Shape points never reach this test, since the shape's branch consumes them. A loose
        // argument such as "-5" is therefore taken as a file name.
        if (!options || !IsOption(argument)) {
            files.push_back(argument);
            continue;
        }
        // Has to stand before the lookup of names, where "--" would be an unknown option.
        if (argument == "--") {
            options = false;
            continue;
        }
        if (IsHelp(argument)) return Help(ClassifyHelp());
        // "--name=value" or "--name value" for the options that take a value.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool inlineValue = equals != std::string::npos;
        // i is captured by reference: when the value is the next argument, the loop's own position
        // advances past it.
        const auto value = [&](std::string& into) { return OptionValue(arguments, i, into); };
        // Short and long spellings share one name, so "-o a --output b" is caught as given twice.
        const std::string canonical = name == "-o" ? "--output" : name == "-q" ? "--quiet" : name;
        // Shapes are checked here too: repeating --line gives this message, while --line followed
        // by --circle gets the one about a single shape.
        for (const std::string& seen : given)
            if (seen == canonical) return Mistake(canonical + " is given twice" + hint);
        given.push_back(canonical);

        const ShapeOption* shapeOption = nullptr;
        for (const ShapeOption& candidate : kShapes)
            if (name == candidate.name) shapeOption = &candidate;
        if (shapeOption) {
            if (shape)
                return Mistake("give only one of --line, --circle, --plane and --sphere" + hint);
            shape = shapeOption;
            // One less than the predicate's points, the last being each point of the file: 2 for
            // --line, 4 for --sphere.
            const std::size_t count =
                static_cast<std::size_t>(Info(shape->predicate).pointCount - 1);
            // i + count is the position of the last point and must exist. For "classify --line A"
            // that is 1 + 2 = 3 with 3 arguments, so a point is missing. A value after '=' is
            // refused because it could hold only one of the points.
            if (inlineValue || i + count >= arguments.size())
                return Mistake(std::string(shape->name) + " takes " + std::to_string(count)
                               + " points, " + shape->points + ", each an argument of its own"
                               + hint);
            // Copies the arguments from i + 1 to i + count as they stand. IsOption is not asked,
            // so an option written among them would be taken as a point.
            classify.shape.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  arguments.begin() + static_cast<std::ptrdiff_t>(i + count) + 1);
            // Leaves i on the last point; the loop's increment then moves to the argument after
            // it.
            i += count;
        } else if (canonical == "--output") {
            if (!value(classify.output)) return Mistake("--output needs a file name" + hint);
        } else if (canonical == "--format") {
            std::string format;
            if (!value(format)) return Mistake("--format needs ascii or binary" + hint);
            if (format == "ascii")
                classify.format = PlyEncoding::Ascii;
            else if (format == "binary" || format == "binary_little_endian")
                classify.format = PlyEncoding::BinaryLittleEndian;
            else
                return Mistake("--format is ascii or binary, not " + Quoted(format) + hint);
        } else if (canonical == "--label-name") {
            if (!value(classify.labelName)) return Mistake("--label-name needs a name" + hint);
            // The name becomes a word in the PLY header, whose fields are separated by blanks, so
            // an empty name or one with a blank or control character would break the property's
            // line.
            bool word = !classify.labelName.empty();
            for (const char c : classify.labelName)
                word = word && std::isgraph(static_cast<unsigned char>(c));
            if (!word) return Mistake("--label-name needs a name without blanks" + hint);
        } else if (canonical == "--indices") {
            // emplace makes an empty string for the value to be written into. The text is only
            // kept for now, because the number of indices depends on a shape that may follow.
            if (!value(indices.emplace()))
                return Mistake("--indices needs the shape's indices, I,J[,K[,L]]" + hint);
        } else if (canonical == "--first-index") {
            std::string index;
            // When there is no value, ReadIndex is not called and index stays empty, so the
            // message leaves out the ", not ..." part.
            if (!value(index) || !ReadIndex(index, classify.firstIndex))
                return Mistake("--first-index takes a whole number from 0 to "
                               + std::to_string(SIZE_MAX)
                               + (index.empty() ? std::string() : ", not " + Quoted(index)) + hint);
            // Whether the option was given needs a flag of its own, since 0 is a valid index and
            // would not show it.
            firstIndex = true;
        } else if (canonical == "--threads") {
            std::string count;
            if (!value(count)) return Mistake("--threads needs a count" + hint);
            // Read as a signed number, so that "-1" is rejected by the range test below like 0 or
            // 65.
            std::int64_t threads = 0;
            const NumberRead read = ReadInteger(count.data(), count.data() + count.size(), threads);
            // The end must be reached, or "4x" would pass as 4. After the range test the cast to
            // unsigned cannot change the value.
            if (read.status != NumberStatus::Ok || read.end != count.data() + count.size()
                || threads < 1 || threads > 64)
                return Mistake("--threads takes a count from 1 to 64, not " + Quoted(count) + hint);
            classify.threads = static_cast<unsigned>(threads);
        } else if (canonical == "--raw-sign" || canonical == "--ignore-extra-data"
                   || canonical == "--progress" || canonical == "--quiet") {
            if (inlineValue) return Mistake(canonical + " takes no value" + hint);
            // The last alternative is taken for any name not listed before it. A flag added to the
            // condition above must also be added to this chain, or it would set quiet.
            bool& flag = canonical == "--raw-sign"   ? classify.rawSign
                : canonical == "--ignore-extra-data" ? classify.ignoreExtraData
                : canonical == "--progress"          ? classify.progress
                                                     : classify.quiet;
            flag = true;
        } else {
            return Mistake("unknown option " + Quoted(argument) + " of classify" + hint);
        }
    }
    if (!shape)
        return Mistake(
            "classify needs a shape: --line A B, --circle A B C, --plane A B C or --sphere "
            "A B C D"
            + hint);
    if (files.empty())
        return Mistake("classify needs the file to read ('-' for standard input)" + hint);
    // A point too many after the shape also arrives here as a file: the shape takes its exact
    // count and leaves the rest.
    if (files.size() > 1)
        return Mistake("classify reads one file: " + Quoted(files[1]) + " is one too many" + hint);
    if (classify.progress && classify.quiet)
        return Mistake("give only one of --progress and --quiet" + hint);
    // Now that the shape is known its point count can be checked: --circle needs three indices, as
    // in "0,1,2".
    if (indices) {
        const std::size_t count = static_cast<std::size_t>(Info(shape->predicate).pointCount - 1);
        if (const std::optional<std::string> mistake = ReadIndices(
                *indices, count, std::string("point of ") + shape->name, classify.indices))
            return Mistake(*mistake + hint);
    } else if (firstIndex) {
        // Without --indices no ties are broken by index, so a first index would have no effect; it
        // is refused instead of being ignored.
        return Mistake("--first-index numbers the points for --indices, which is not given" + hint);
    }
    classify.predicate = shape->predicate;
    classify.input = files[0];
    // Set at the end, once nothing can fail any more, so an Invocation marked as Classify has one
    // shape with its points and one input.
    invocation.action = Invocation::Action::Classify;
    return invocation;
}

} // namespace

// Expects the command at arguments[0], without the program's name before it. Mistakes and help
// texts are returned in the Invocation and not printed here, which leaves the output and the exit
// status to the caller.
Invocation ParseArguments(const std::vector<std::string>& arguments)
{
    const std::string commands = "the commands are orient2d, orient3d, incircle, insphere, "
                                 "classify and doctor (qorcld --help)";
    // Must precede the access to arguments[0].
    if (arguments.empty()) return Mistake("a command is needed: " + commands);
    const std::string& command = arguments[0];
    if (IsHelp(command) || command == "help") return Help(GeneralHelp());
    // Anything after --version is ignored, as it is after the general help.
    if (command == "--version") {
        Invocation invocation;
        invocation.action = Invocation::Action::Version;
        return invocation;
    }
    // The whole argument vector is passed on, command included, which is why the parsers start at
    // index 1.
    for (const SingleCommand& single : kSingleCommands)
        if (command == Info(single.predicate).command) return ParseSingleCase(single, arguments);
    if (command == "classify") return ParseClassify(arguments);
    if (command == "doctor") {
        // Tested before the check for surplus arguments, which would otherwise refuse "doctor
        // --help".
        if (arguments.size() > 1 && IsHelp(arguments[1])) return Help(DoctorHelp());
        if (arguments.size() > 1)
            return Mistake("doctor takes no arguments (qorcld doctor --help)");
        Invocation invocation;
        invocation.action = Invocation::Action::Doctor;
        return invocation;
    }
    // An option before the command gets a message of its own. By the rule of IsOption a word like
    // "-5" is none and is reported as an unknown command.
    if (IsOption(command)) return Mistake("unknown option " + Quoted(command) + ": " + commands);
    return Mistake("unknown command " + Quoted(command) + ": " + commands);
}

} // namespace qorcld_tool
