// Whether the tool's standard error is a terminal, the one platform query of
// the tool.
#ifndef QORCLD_TOOL_TERMINAL_H
#define QORCLD_TOOL_TERMINAL_H

namespace qorcld_tool {

bool StandardErrorIsTerminal();

} // namespace qorcld_tool

#endif
