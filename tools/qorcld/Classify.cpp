// `qorcld classify`: one fixed line, circle, plane or sphere against every
// point of an input. One thread reads the input in blocks while this one,
// with helpers, labels each block through the library's batch sign forms and
// writes it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BlockQueue.h"
#include "Commands.h"
#include "Files.h"
#include "LabelWriters.h"
#include "PointReader.h"
#include "Progress.h"
#include "Terminal.h"
#include "WorkerPool.h"

namespace qorcld_tool {
namespace {

// Enough for the reader to run ahead while a block is classified and written.
constexpr std::size_t kBlocksInFlight = 4;

struct ShapeInfo {
    const char* option;
    const char* degenerate; // why the points define no shape
    const char* meaning;    // of the labels, for the PLY comment
};

const ShapeInfo& Shape(Predicate predicate)
{
    static const ShapeInfo table[] = {
        {"--line", "coincide: they define no line",
         "+1 left of the line from a to b, -1 right of it, 0 on it"},
        {"--plane", "are collinear: they define no plane",
         "+1 below the plane through a, b, c (above: where a, b, c appear counterclockwise), "
         "-1 above it, 0 on it"},
        {"--circle", "are collinear: they define no circle",
         "+1 inside the circle through a, b, c, -1 outside it, 0 on it"},
        {"--sphere", "are coplanar: they define no sphere",
         "+1 inside the sphere through a, b, c, d, -1 outside it, 0 on it"},
    };
    return table[static_cast<int>(predicate)];
}

// The fixed points and how a point's label follows from the predicate's
// sign: the sign itself, or for a circle or sphere the sign times the
// orientation of the fixed points, so that +1 is inside whatever their order.
// The signs are the batch sign forms', exact for every finite point, or with
// indices the perturbed forms', point i of the input having index
// firstIndex + i.
class FixedShape
{
public:
    // Throws InputError when a point is bad or the points define no shape.
    explicit FixedShape(const ClassifyOptions& options)
        : _Predicate(options.predicate), _Indices(options.indices), _FirstIndex(options.firstIndex)
    {
        const int dimension = Info(_Predicate).dimension;
        for (std::size_t i = 0; i < options.shape.size(); ++i) {
            _Points[i] = ParsePoint(std::string("point ") + static_cast<char>('a' + i),
                                    options.shape[i], dimension);
            _Fixed[i] = _Points[i].data();
        }
        const double* const* p = _Fixed;
        int orientation = 1;
        bool degenerate = false;
        switch (_Predicate) {
        case Predicate::Orient2D:
            degenerate = p[0][0] == p[1][0] && p[0][1] == p[1][1];
            break;
        case Predicate::Orient3D: {
            // Collinear exactly when the three projections onto the
            // coordinate planes are.
            degenerate = true;
            for (int k = 0; k < 3; ++k) {
                std::array<double, 2> projected[3];
                for (int i = 0; i < 3; ++i) projected[i] = {p[i][k], p[i][(k + 1) % 3]};
                const double* q[3] = {projected[0].data(), projected[1].data(),
                                      projected[2].data()};
                degenerate = degenerate && Sign(Predicate::Orient2D, q) == 0;
            }
            break;
        }
        // A nonzero orientation is also the perturbed one: the perturbation
        // is infinitesimal.
        case Predicate::InCircle:
            orientation = Sign(Predicate::Orient2D, p);
            break;
        case Predicate::InSphere:
            orientation = Sign(Predicate::Orient3D, p);
            break;
        }
        if (degenerate || orientation == 0)
            throw InputError(std::string("the points of ") + Shape(_Predicate).option + " "
                             + Shape(_Predicate).degenerate);
        // Distinct points with one index would leave every point of the
        // shape at 0, perturbed or not.
        for (std::size_t i = 0; i < _Indices.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (_Indices[i] == _Indices[j])
                    throw InputError(std::string("--indices gives two points of ")
                                     + Shape(_Predicate).option + " the same index, "
                                     + std::to_string(_Indices[i]));
        _InsideOutside = (_Predicate == Predicate::InCircle || _Predicate == Predicate::InSphere)
            && !options.rawSign;
        _Factor = _InsideOutside ? orientation : 1;
    }

    // The labels of `count` points of stride 3, the first of them at
    // `position` in the input: one batch call for the signs. Throws
    // InputError when a point's index would pass SIZE_MAX.
    void Label(const double* points, std::size_t count, std::uint64_t position,
               signed char* labels) const
    {
        if (_Indices.empty()) {
            BatchSigns(_Predicate, _Fixed, points, count, labels);
        } else {
            // Point i of the block has index _FirstIndex + position + i.
            if (count > 0 && position + (count - 1) > SIZE_MAX - _FirstIndex)
                throw InputError("--first-index " + std::to_string(_FirstIndex) + " numbers point "
                                 + std::to_string(SIZE_MAX - _FirstIndex + 1)
                                 + " of the input (counted from 0) beyond the largest index, "
                                 + std::to_string(SIZE_MAX));
            BatchPerturbedSigns(_Predicate, _Fixed, _Indices.data(), points,
                                _FirstIndex + static_cast<std::size_t>(position), count, labels);
        }
        if (_Factor < 0)
            for (std::size_t i = 0; i < count; ++i)
                labels[i] = static_cast<signed char>(-labels[i]);
    }

    const char* const* LabelNames() const
    {
        static const char* const insideOutside[3] = {"outside", "on", "inside"};
        static const char* const signs[3] = {"negative", "zero", "positive"};
        return _InsideOutside ? insideOutside : signs;
    }

    std::string Comment(const ClassifyOptions& options) const
    {
        std::string command = std::string("qorcld classify ") + Shape(_Predicate).option;
        for (const std::string& argument : options.shape) command += " " + argument;
        if (!_Indices.empty()) {
            command += " --indices ";
            for (std::size_t i = 0; i < _Indices.size(); ++i)
                command += (i ? "," : "") + std::to_string(_Indices[i]);
            command += " --first-index " + std::to_string(_FirstIndex);
        }
        return options.labelName + ": "
            + (_InsideOutside || _Predicate == Predicate::Orient2D
                       || _Predicate == Predicate::Orient3D
                   ? Shape(_Predicate).meaning
                   : "the sign of the predicate")
            + (_Indices.empty() ? "" : ", ties broken by the points' indices") + " (" + command
            + ")";
    }

private:
    Predicate _Predicate;
    std::array<std::array<double, 3>, 4> _Points{};
    const double* _Fixed[4] = {};
    std::vector<std::size_t> _Indices; // of the fixed points; empty: no perturbation
    std::size_t _FirstIndex;
    bool _InsideOutside = false;
    int _Factor = 1;
};

bool EndsWithPly(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ply";
}

// Runs the reader on a thread of its own; on destruction stops it at its
// next block and waits for it.
class ReadingThread
{
public:
    ReadingThread(PointReader& reader, BlockQueue& queue)
        : _Queue(queue), _Thread([&reader, &queue] {
              try {
                  reader.ReadPoints(queue);
              } catch (const BlockQueue::Stopped&) {
              } catch (...) {
                  queue.Fail(std::current_exception());
              }
          })
    {
    }
    ~ReadingThread()
    {
        _Queue.Stop();
        _Thread.join();
    }
    ReadingThread(const ReadingThread&) = delete;
    ReadingThread& operator=(const ReadingThread&) = delete;

private:
    BlockQueue& _Queue;
    std::thread _Thread;
};

unsigned Threads(const ClassifyOptions& options)
{
    return options.threads > 0 ? options.threads
                               : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

ReadOptions ReadingFor(const ClassifyOptions& options, bool ply)
{
    ReadOptions reading;
    reading.dimension = Info(options.predicate).dimension;
    reading.threads = Threads(options);
    reading.ignoreExtraData = options.ignoreExtraData;
    reading.keepRecords = ply;
    reading.recordEncoding = options.format;
    return reading;
}

// Refuses a label property that the vertices have already.
void CheckLabelIsNew(const PointReader& reader, const std::string& inputName,
                     const std::string& labelName)
{
    for (const PlyElement& element : reader.Header().elements)
        for (const PlyProperty& property : element.properties)
            if (element.name == "vertex" && property.name == labelName)
                throw InputError(inputName + ": the vertex element already has a property '"
                                 + labelName + "': name the new one with --label-name");
}

Progress::Mode ProgressMode(const ClassifyOptions& options, bool terminal)
{
    if (options.quiet) return Progress::Mode::Never;
    if (options.progress) return Progress::Mode::Always;
    return terminal ? Progress::Mode::AfterASecond : Progress::Mode::Never;
}

} // namespace

int RunClassify(const ClassifyOptions& options, std::ostream& err)
{
    const Clock::time_point start = Clock::now();
    std::unique_ptr<OutputFile> output;
    std::optional<Progress> progress;
    try {
        const FixedShape shape(options);
        InputFile input(options.input);
        if (input.IsAlso(options.output))
            throw OutputError(options.output + ": is the input file: write the labels to another");
        const bool ply = options.format.has_value() || EndsWithPly(options.output);
        PointReader reader(input, input.Name(), ReadingFor(options, ply));
        if (ply) CheckLabelIsNew(reader, input.Name(), options.labelName);

        output = std::make_unique<OutputFile>(options.output);
        const bool countLater = ply && !reader.IsPly();
        if (countLater && !output->IsRegularFile())
            throw OutputError(output->Name()
                              + ": a PLY of XYZ points needs a file to write to, "
                                "since its vertex count is written last");
        std::optional<LabelledPlyWriter> plyWriter;
        if (ply)
            plyWriter.emplace(*output, reader.Header(), reader.RecordEncoding(), options.labelName,
                              shape.Comment(options), countLater);

        const bool terminal = StandardErrorIsTerminal();
        progress.emplace(err, ProgressMode(options, terminal), terminal, input.Size(), start);
        std::uint64_t counts[3] = {0, 0, 0}, points = 0, bytesRead = 0;
        BlockQueue queue(kBlocksInFlight);
        {
            const ReadingThread reading(reader, queue);
            WorkerPool labelling(Threads(options));
            std::vector<signed char> labels(PointBlock::kCapacity);
            while (PointBlock* block = queue.Next()) {
                // Each thread labels a part of the block, the parts' bounds
                // whole groups of the batch forms' lanes.
                const std::size_t part =
                    ((block->count + labelling.Size() - 1) / labelling.Size() + 63) / 64 * 64;
                labelling.Run([&](unsigned i) {
                    const std::size_t begin = std::min(block->count, i * part);
                    const std::size_t count = std::min(block->count - begin, part);
                    shape.Label(block->coordinates.data() + 3 * begin, count, points + begin,
                                labels.data() + begin);
                });
                for (std::size_t i = 0; i < block->count; ++i) ++counts[labels[i] + 1];
                if (plyWriter)
                    plyWriter->Write(*block, labels.data());
                else
                    WriteLabelLines(*output, labels.data(), block->count);
                points += block->count;
                bytesRead = block->inputOffset;
                queue.Recycle(block);
                progress->Update(points, bytesRead);
            }
        }
        if (const std::exception_ptr error = queue.Error()) std::rethrow_exception(error);
        if (countLater)
            output->Overwrite(plyWriter->CountOffset(), LabelledPlyWriter::CountField(points));
        output->Close();

        progress->Finish(points, bytesRead);
        if (!options.quiet) {
            for (const std::string& warning : reader.Warnings())
                err << "qorcld: warning: " << warning << "\n";
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            err << Summary(counts, shape.LabelNames(), seconds) << "\n";
        }
        return 0;
    } catch (const std::exception& error) {
        // Input errors, output errors, and the allocator's: nothing partial
        // stays behind under the output's name.
        if (output) output->Discard();
        if (progress) progress->Interrupt();
        err << "qorcld: " << error.what() << "\n";
        return kBadInput;
    }
}

} // namespace qorcld_tool
