// The pieces of the tool's messages.
#include "Messages.h"

#include <cstdio>

namespace qorcld_tool {

// Turns raw bytes and counts into words for messages; a backslash is written \x5c, so an escape in
// the result cannot be confused with the same characters in the input.
std::string Quoted(const char* begin, const char* end)
{
    constexpr std::ptrdiff_t kShown = 40;
    std::string text = "'";
    for (const char* p = begin; p < end && p - begin < kShown; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            text += static_cast<char>(c);
        } else {
            // \xNN takes four characters and the terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    text += end - begin > kShown ? "'..." : "'";
    return text;
}

std::string Count(unsigned long long count, const char* singular, const char* plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

} // namespace qorcld_tool
