// The progress bar and the summary.
#include "Progress.h"

#include <algorithm>
#include <cstdio>

#include "Messages.h"

namespace qorcld_tool {
namespace {

// Draws a run's progress on a stream and words its closing summary. Update passes each call
// through the mode and a minimum interval before Draw builds the line, while Finish skips the
// interval so the last state is shown. Draw sets _Drawn, which Finish and Interrupt read to learn
// whether there is a bar to complete or to end.
std::string Bytes(std::uint64_t bytes)
{
    char text[32];
    const double b = static_cast<double>(bytes);
    // Units are decimal, and megabytes run up to 10 GB: 2500 gives "2.5 kB", 9500000000 gives
    // "9500 MB".
    if (bytes < 1000000)
        std::snprintf(text, sizeof text, "%.1f kB", b / 1e3);
    else if (bytes < 10000000000)
        std::snprintf(text, sizeof text, "%.0f MB", b / 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f GB", b / 1e9);
    return text;
}

} // namespace

Progress::Progress(std::ostream& err, Mode mode, bool terminal, std::uint64_t inputSize,
                   Clock::time_point start)
    : _Err(err), _Mode(mode), _Terminal(terminal), _InputSize(inputSize), _Start(start),
      _LastDrawn(start)
{
}

void Progress::Update(std::uint64_t points, std::uint64_t bytesRead)
{
    if (_Mode == Mode::Never) return;
    const Clock::time_point now = Clock::now();
    if (_Mode == Mode::AfterASecond && now - _Start < std::chrono::seconds(1)) return;
    const auto interval =
        _Terminal ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
    // The first bar needs no interval behind it; only redraws wait.
    if (_Drawn && now - _LastDrawn < interval) return;
    _LastDrawn = now;
    Draw(points, bytesRead);
}

void Progress::Finish(std::uint64_t points, std::uint64_t bytesRead)
{
    if (!_Drawn && _Mode != Mode::Always) return;
    Draw(points, bytesRead);
    if (_Terminal) _Err << "\n";
    _Err << std::flush;
}

void Progress::Interrupt()
{
    if (_Drawn && _Terminal) _Err << "\n";
}

void Progress::Draw(std::uint64_t points, std::uint64_t bytesRead)
{
    std::string text;
    if (_InputSize > 0) {
        constexpr int kWidth = 40;
        // Capped at 1, since more bytes than _InputSize would make kWidth - filled negative, a
        // huge length once converted for std::string. With 50 of 200 bytes, 10 of 40 cells fill
        // and 25% is shown.
        const double done =
            std::min(1.0, static_cast<double>(bytesRead) / static_cast<double>(_InputSize));
        const int filled = static_cast<int>(kWidth * done);
        text = "[" + std::string(filled, '#') + std::string(kWidth - filled, ' ') + "] "
            + std::to_string(static_cast<int>(100 * done)) + "% of " + Bytes(_InputSize) + ", ";
    }
    text += Count(points, "point", "points");
    if (_Terminal) {
        const std::size_t width = text.size();
        // Spaces cover what a longer previous line left behind: 30 characters after 33 get 3.
        // _Width keeps the length without this padding.
        if (width < _Width) text += std::string(_Width - width, ' ');
        _Width = width;
        _Err << "\r" << text << std::flush;
    } else {
        _Err << text << "\n" << std::flush;
    }
    _Drawn = true;
}

std::string Summary(const std::uint64_t counts[3], const char* const names[3], double seconds)
{
    const std::uint64_t total = counts[0] + counts[1] + counts[2];
    char timing[64];
    // A run of zero seconds reports a rate of 0 instead of dividing by zero.
    std::snprintf(timing, sizeof timing, "; %.3f s, %.3g points/s", seconds,
                  seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
    return Count(total, "point", "points") + ": " + std::to_string(counts[0]) + " " + names[0]
        + ", " + std::to_string(counts[1]) + " " + names[1] + ", " + std::to_string(counts[2]) + " "
        + names[2] + timing;
}

} // namespace qorcld_tool
