// The command line of qorcld: its commands, their options and arguments, and
// the help texts. An argument that starts with '-' and reads as a number
// ("-.5,0", "-inf,1") is a coordinate, not an option; "--" ends the options.
#ifndef QORCLD_TOOL_ARGUMENTS_H
#define QORCLD_TOOL_ARGUMENTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "Commands.h"

namespace qorcld_tool {

struct Invocation {
    enum class Action { Help, Version, SingleCase, Classify, Doctor, Mistake };
    Action action = Action::Mistake;
    std::string text; // the help text, or what is wrong with the command line
    Predicate predicate = Predicate::Orient2D;
    std::vector<std::string> points;  // of a single case
    std::vector<std::size_t> indices; // of a single case's points, or none
    ClassifyOptions classify;
};

// `arguments` without the program's name.
Invocation ParseArguments(const std::vector<std::string>& arguments);

} // namespace qorcld_tool

#endif
