// `qorcld classify`: one fixed line, circle, plane or sphere against every
// point of a file, through the library's batch predicates.
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "Commands.h"
#include "PointFile.h"
#include "QORCldExactPredicates.h"
#include "Terminal.h"

namespace qorcld_tool {
namespace {

// Points per batch call, 65536. The progress bar can only move between calls. A cloud of 150000
// points takes calls of 65536, 65536 and 18928.
constexpr std::size_t kChunk = std::size_t{1} << 16;
constexpr std::size_t kProgressAbove = 1000000;

// Results of points [first, first + count) of a cloud (stride 3 doubles).
void ClassifyChunk(Predicate predicate, const std::vector<std::array<double, 3>>& shape,
                   const double* points, std::size_t count, double* results)
{
    // `shape` must hold all points of a case but the last: two for Orient2D, three for Orient3D
    // and InCircle, four for InSphere. The indexing below does not check this.
    const QORCldExactPredicates predicates;
    // The stride stays 3 for the planar predicates too, because the cloud keeps three doubles for
    // every point whatever the dimension.
    const std::size_t stride = 3;
    switch (predicate) {
    case Predicate::Orient2D:
        predicates.Orient2D(shape[0].data(), shape[1].data(), points, count, stride, results);
        break;
    case Predicate::Orient3D:
        predicates.Orient3D(shape[0].data(), shape[1].data(), shape[2].data(), points, count,
                            stride, results);
        break;
    case Predicate::InCircle:
        predicates.InCircle(shape[0].data(), shape[1].data(), shape[2].data(), points, count,
                            stride, results);
        break;
    case Predicate::InSphere:
        predicates.InSphere(shape[0].data(), shape[1].data(), shape[2].data(), shape[3].data(),
                            points, count, stride, results);
        break;
    }
}

// The carriage return redraws the bar over the previous one, and the caller ends the line after
// the last chunk. `total` must not be 0. With 655360 of 2000000 points done, 13 of 40 cells are
// filled and the text says 32%, both rounded down.
void DrawProgress(std::ostream& err, std::size_t done, std::size_t total)
{
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(kWidth * static_cast<double>(done) / total);
    err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
        << 100 * done / total << "% of " << total << " points" << std::flush;
}

} // namespace

int RunClassify(Predicate predicate, const std::vector<std::string>& shapeArguments,
                const std::string& file, const std::string& output, std::ostream& out,
                std::ostream& err)
{
    const PredicateInfo& info = Info(predicate);
    std::vector<std::array<double, 3>> shape;
    PointCloud cloud;
    try {
        // Points are named a, b, c and so on in the order given, so an error message can say which
        // argument was wrong.
        for (std::size_t i = 0; i < shapeArguments.size(); ++i)
            shape.push_back(ParsePoint(std::string("point ") + static_cast<char>('a' + i),
                                       shapeArguments[i], info.dimension));
        cloud = ReadPointFile(file, info.dimension);
    } catch (const InputError& error) {
        err << "qorcld: " << error.what() << "\n";
        return kBadInput;
    }

    const std::size_t count = cloud.Size();
    std::vector<double> results(count);
    const bool progress = count > kProgressAbove && StandardErrorIsTerminal();
    // The time covers the predicate calls and any drawing of the bar, but not reading the file or
    // writing the results.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t first = 0; first < count; first += kChunk) {
        const std::size_t chunk = std::min(kChunk, count - first);
        ClassifyChunk(predicate, shape, cloud.coordinates.data() + 3 * first, chunk,
                      results.data() + first);
        if (progress) DrawProgress(err, first + chunk, count);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) err << "\n";

    std::vector<signed char> labels(count);
    std::size_t tally[3] = {0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        // Gives -1, 0 or 1. Adding 1 then makes it the index into `tally`: negative, zero,
        // positive.
        labels[i] = static_cast<signed char>((results[i] > 0) - (results[i] < 0));
        ++tally[labels[i] + 1];
    }

    // The length is tested first because size() - 4 would wrap around for a shorter name. The
    // comparison is case-sensitive, so "x.PLY" gets plain text.
    const bool ply = output.size() >= 4 && output.compare(output.size() - 4, 4, ".ply") == 0;
    std::ofstream fileOut;
    if (output != "-") {
        // Opened only now, so bad input leaves an existing file of that name untouched. Binary
        // mode keeps each line end a single "\n" on Windows.
        fileOut.open(output, std::ios::binary);
        if (!fileOut) {
            err << "qorcld: " << output << ": cannot create the file\n";
            return kBadInput;
        }
    }
    std::ostream& destination = output == "-" ? out : fileOut;
    if (ply) {
        WriteLabelledPly(destination, cloud, labels);
    } else {
        std::string text;
        // The longest entry, "-1\n", has three characters, so the text never has to grow.
        text.reserve(3 * count);
        for (const signed char label : labels)
            text += label < 0 ? "-1\n" : label > 0 ? "1\n" : "0\n";
        destination << text;
    }
    // Buffered output may fail only when it is flushed, so the flush must come before the stream
    // is tested.
    destination.flush();
    if (!destination) {
        err << "qorcld: " << output << ": cannot write the results\n";
        return kBadInput;
    }

    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "%zu points: %zu negative, %zu zero, %zu positive; %.3f s, %.3g points/s\n",
                  count, tally[0], tally[1], tally[2], seconds,
                  seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
    // The summary goes to `err` so that results written to standard output hold nothing but
    // labels.
    err << summary;
    return 0;
}

} // namespace qorcld_tool
