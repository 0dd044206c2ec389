// The qorcld tool's point readers (XYZ and PLY, either encoding) on any
// bytes: read whole and a few bytes at a time they must agree, point for
// point or message for message; an accepted input written as a labelled PLY
// in either encoding must read back to the same points and records.
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "LabelWriters.h"
#include "PointReader.h"

namespace {

using namespace qorcld_tool;

constexpr const char* kLabel = "fuzzed_label";

struct Outcome {
    bool accepted;
    PointCloud cloud;
    std::string message;
};

Outcome Read(const std::string& contents, const ReadOptions& options, std::size_t piece)
{
    try {
        return {true, ParsePointFile("in", contents, options, piece), ""};
    } catch (const InputError& error) {
        return {false, {}, error.what()};
    }
}

signed char LabelOf(std::size_t i)
{
    return static_cast<signed char>(static_cast<int>(i % 3) - 1);
}

// The input as a labelled PLY in `encoding`: its header, and every block
// with the labels LabelOf; empty where no such file can hold it.
std::string Labelled(const std::string& contents, ReadOptions options, PlyEncoding encoding)
{
    options.keepRecords = true;
    options.recordEncoding = encoding;
    MemorySource source(contents);
    PointReader reader(source, "in", options);
    // NaN payloads of binary values have no ASCII form.
    if (encoding == PlyEncoding::Ascii && reader.IsPly()
        && reader.Header().encoding != PlyEncoding::Ascii)
        return "";
    for (const PlyElement& element : reader.Header().elements)
        for (const PlyProperty& property : element.properties)
            if (property.name == kLabel) return "";
    StringSink sink;
    LabelledPlyWriter writer(sink, reader.Header(), encoding, kLabel, "fuzzed", !reader.IsPly());
    struct Writing : BlockSink {
        LabelledPlyWriter& writer;
        PointBlock block;
        std::size_t points = 0;
        explicit Writing(LabelledPlyWriter& w) : writer(w) {}
        PointBlock* Exchange(PointBlock* filled, bool last) override
        {
            if (filled) {
                signed char labels[PointBlock::kCapacity];
                for (std::size_t i = 0; i < filled->count; ++i) labels[i] = LabelOf(points + i);
                writer.Write(*filled, labels);
                points += filled->count;
                filled->Clear();
            }
            return last ? nullptr : &block;
        }
    } writing(writer);
    reader.ReadPoints(writing);
    if (!reader.IsPly()) {
        const std::string count = LabelledPlyWriter::CountField(writing.points);
        sink.text.replace(writer.CountOffset(), count.size(), count);
    }
    return sink.text;
}

// The binary records of `cloud` with each vertex record followed by its label.
std::string WithLabels(const PointCloud& cloud)
{
    std::string records;
    std::size_t start = 0;
    for (std::size_t i = 0; i < cloud.recordEnds.size(); ++i) {
        records.append(cloud.records, start, cloud.recordEnds[i] - start);
        records += static_cast<char>(LabelOf(i));
        start = cloud.recordEnds[i];
    }
    return records + cloud.records.substr(start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte chooses the reading; the rest is the file.
    ReadOptions options;
    options.dimension = data[0] & 1 ? 3 : 2;
    options.ignoreExtraData = (data[0] & 2) != 0;
    options.threads = data[0] & 4 ? 2 : 1;
    const std::size_t piece = 1 + (data[0] >> 3);
    const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Outcome whole = Read(contents, options, SIZE_MAX);
    const Outcome pieces = Read(contents, options, piece);
    if (whole.accepted != pieces.accepted || whole.message != pieces.message
        || whole.cloud.coordinates != pieces.cloud.coordinates)
        fuzz::Fail("reading in pieces of " + std::to_string(piece) + " differs: '" + whole.message
                   + "' / '" + pieces.message + "'");
    if (!whole.accepted) {
        if (whole.message.compare(0, 2, "in") != 0)
            fuzz::Fail("a message without the file's name: " + whole.message);
        return 0;
    }

    // The canonical form: binary records. Written as a labelled PLY in either
    // encoding and read back, they come back with their labels.
    ReadOptions binary = options;
    binary.keepRecords = true;
    binary.recordEncoding = PlyEncoding::BinaryLittleEndian;
    const Outcome records = Read(contents, binary, SIZE_MAX);
    if (!records.accepted) fuzz::Fail("accepted only without its records: " + records.message);
    for (const PlyEncoding encoding : {PlyEncoding::Ascii, PlyEncoding::BinaryLittleEndian}) {
        const std::string written = Labelled(contents, options, encoding);
        if (written.empty()) continue;
        const Outcome back = Read(written, binary, SIZE_MAX);
        if (!back.accepted) fuzz::Fail("the labelled PLY does not read back: " + back.message);
        if (back.cloud.coordinates != whole.cloud.coordinates)
            fuzz::Fail("the labelled PLY holds other points");
        if (back.cloud.records != WithLabels(records.cloud))
            fuzz::Fail(std::string("the labelled PLY holds other records, ")
                       + (encoding == PlyEncoding::Ascii ? "ascii" : "binary"));
    }
    return 0;
}
