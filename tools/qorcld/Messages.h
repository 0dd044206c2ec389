// The tool's two failures (input that is bad or cannot be read, output that
// cannot be written) and the pieces of its messages. Each failure names the
// file and, for input, the line or byte offset where reading stopped.
#ifndef QORCLD_TOOL_MESSAGES_H
#define QORCLD_TOOL_MESSAGES_H

#include <stdexcept>
#include <string>

namespace qorcld_tool {

class InputError : public std::runtime_error
{
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

// `text` in single quotes for a message, with bytes that would not show as
// themselves written \xNN, and cut after 40 characters: a binary file read
// as text must not put raw bytes on the terminal.
std::string Quoted(const char* begin, const char* end);
inline std::string Quoted(const std::string& text)
{
    return Quoted(text.data(), text.data() + text.size());
}

// "1 point", "2 points".
std::string Count(unsigned long long count, const char* singular, const char* plural);

} // namespace qorcld_tool

#endif
