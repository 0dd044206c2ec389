// Where classify's labels go: one a line, or a PLY of the input's elements and
// properties as they were with a label property on the vertices.
#ifndef QORCLD_TOOL_LABEL_WRITERS_H
#define QORCLD_TOOL_LABEL_WRITERS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "Files.h"
#include "PlyFormat.h"
#include "PointReader.h"

namespace qorcld_tool {

class StringSink : public ByteSink
{
public:
    void Write(const char* data, std::size_t size) override { text.append(data, size); }
    std::string text;
};

// Each label as a line: "-1", "0" or "1".
void WriteLabelLines(ByteSink& sink, const signed char* labels, std::size_t count);

// Blocks read with ReadOptions::keepRecords in `encoding`, each record
// followed by its label.
class LabelledPlyWriter
{
public:
    // Writes the header: `input`'s, in `encoding`, with a `char` property
    // `labelName` on the vertices and `comment`. With `countLater` (XYZ
    // input) the vertex count is a field to overwrite once known.
    LabelledPlyWriter(ByteSink& sink, const PlyHeader& input, PlyEncoding encoding,
                      const std::string& labelName, const std::string& comment, bool countLater);

    void Write(const PointBlock& block, const signed char* labels);

    // Where the vertex count field starts, and its text for `count` vertices,
    // as wide as the field. Only with countLater.
    std::uint64_t CountOffset() const { return _CountOffset; }
    static std::string CountField(std::uint64_t count);

private:
    ByteSink& _Sink;
    PlyEncoding _Encoding;
    std::uint64_t _CountOffset = 0;
    std::string _Scratch;
};

} // namespace qorcld_tool

#endif
