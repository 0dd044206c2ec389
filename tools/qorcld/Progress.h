// classify's account of its run on standard error: a progress bar while it
// works, and the summary line at the end.
#ifndef QORCLD_TOOL_PROGRESS_H
#define QORCLD_TOOL_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace qorcld_tool {

using Clock = std::chrono::steady_clock;

class Progress
{
public:
    enum class Mode {
        Never,
        AfterASecond, // on a terminal, for runs of more than a second
        Always,       // from the start, terminal or not
    };

    // `inputSize` 0: unknown (a pipe), the bar counts points only. On a
    // terminal the bar is redrawn in place; elsewhere each state is a line.
    Progress(std::ostream& err, Mode mode, bool terminal, std::uint64_t inputSize,
             Clock::time_point start);

    void Update(std::uint64_t points, std::uint64_t bytesRead);
    // The final state, when a bar was drawn or Mode::Always.
    void Finish(std::uint64_t points, std::uint64_t bytesRead);
    // Ends a bar drawn in place, so that a message starts on a line of its own.
    void Interrupt();

private:
    void Draw(std::uint64_t points, std::uint64_t bytesRead);

    std::ostream& _Err;
    Mode _Mode;
    bool _Terminal;
    std::uint64_t _InputSize;
    Clock::time_point _Start, _LastDrawn;
    bool _Drawn = false;
    std::size_t _Width = 0; // of the line drawn last, on a terminal
};

// "3 points: 1 negative, 1 zero, 1 positive; 0.012 s, 250 points/s", the
// counts of the labels -1, 0 and 1 named by `names`.
std::string Summary(const std::uint64_t counts[3], const char* const names[3], double seconds);

} // namespace qorcld_tool

#endif
