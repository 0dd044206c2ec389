// The label writers: each block's output is assembled in memory and written at
// once.
#include "LabelWriters.h"

namespace qorcld_tool {
namespace {

// Wide enough for any 64-bit count.
constexpr int kCountWidth = 20;

} // namespace

// Turns signs into output bytes for a sink, either as bare text lines or as PLY vertex records
// with the label appended. For PLY, the constructor sends the header first and each Write then
// adds one block; when the vertex count is not known yet, the header holds a fixed-width field
// that the caller later overwrites using CountOffset and CountField.
void WriteLabelLines(ByteSink& sink, const signed char* labels, std::size_t count)
{
    constexpr std::size_t kLines = 4096;
    // A line takes at most three bytes, "-1" and its newline, so 4096 lines always fit.
    char text[3 * kLines];
    for (std::size_t first = 0; first < count; first += kLines) {
        char* out = text;
        for (std::size_t i = first; i < count && i < first + kLines; ++i) {
            if (labels[i] < 0) *out++ = '-';
            *out++ = labels[i] == 0 ? '0' : '1';
            *out++ = '\n';
        }
        sink.Write(text, static_cast<std::size_t>(out - text));
    }
}

LabelledPlyWriter::LabelledPlyWriter(ByteSink& sink, const PlyHeader& input, PlyEncoding encoding,
                                     const std::string& labelName, const std::string& comment,
                                     bool countLater)
    : _Sink(sink), _Encoding(encoding)
{
    const std::string header =
        FormatPlyHeader(input, encoding, labelName, comment, countLater ? kCountWidth : 0);
    if (countLater) _CountOffset = VertexCountOffset(header);
    _Sink.Write(header.data(), header.size());
}

std::string LabelledPlyWriter::CountField(std::uint64_t count)
{
    std::string field = std::to_string(count);
    // Padded with spaces to the reserved width, so overwriting moves no later byte: 1000 becomes
    // four digits and sixteen spaces.
    field.resize(kCountWidth, ' ');
    return field;
}

void LabelledPlyWriter::Write(const PointBlock& block, const signed char* labels)
{
    _Scratch.assign(block.prefix);
    std::size_t start = 0;
    for (std::size_t i = 0; i < block.count; ++i) {
        // Records lie back to back and only their ends are stored: ends of 10 and 25 mean bytes 0
        // to 9, then 10 to 24.
        const std::size_t end = block.recordEnds[i];
        _Scratch.append(block.records, start, end - start);
        start = end;
        if (_Encoding == PlyEncoding::BinaryLittleEndian) {
            // One signed byte, matching the header's char property; in text the label also
            // supplies the newline that ends the record.
            _Scratch += static_cast<char>(labels[i]);
        } else {
            _Scratch += labels[i] < 0 ? " -1\n" : labels[i] > 0 ? " 1\n" : " 0\n";
        }
    }
    _Sink.Write(_Scratch.data(), _Scratch.size());
}

} // namespace qorcld_tool
