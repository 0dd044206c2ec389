// qorcld: asks the library about one case, or classifies the points of a file,
// from a shell.
#include <iostream>

#include "Arguments.h"

using namespace qorcld_tool;

// Turns the arguments after the program name into an Invocation and runs the action it holds. The
// value returned by a command becomes the exit status, and help and version text go to standard
// output with 0. A Mistake leaves the switch, so its text reaches standard error with kBadInput.
int main(int argc, char** argv)
{
    const Invocation invocation = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (invocation.action) {
    case Invocation::Action::Help:
        std::cout << invocation.text;
        return 0;
    case Invocation::Action::Version:
        std::cout << VersionText();
        return 0;
    case Invocation::Action::SingleCase:
        return RunSingleCase(invocation.predicate, invocation.points, invocation.indices, std::cout,
                             std::cerr);
    case Invocation::Action::Classify:
        return RunClassify(invocation.classify, std::cerr);
    case Invocation::Action::Doctor:
        return RunDoctor(std::cout);
    case Invocation::Action::Mistake:
        break;
    }
    std::cerr << "qorcld: " << invocation.text << "\n";
    return kBadInput;
}
