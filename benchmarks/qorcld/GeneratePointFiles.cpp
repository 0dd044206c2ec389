// Writes the point files of the classify benchmark: COUNT points uniform in
// the unit cube as a binary PLY of double coordinates, as XYZ text of their
// shortest decimals, and as XYZ text of millimetres in a 100 m cube.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

bool WriteAll(const std::string& path, const std::string& header,
              void (*write)(std::FILE*, std::mt19937_64&, unsigned long long),
              unsigned long long count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fputs(header.c_str(), file);
    std::mt19937_64 random(20240101); // the same points in every file
    write(file, random, count);
    return std::fclose(file) == 0;
}

double Unit(std::mt19937_64& random)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

void Binary(std::FILE* file, std::mt19937_64& random, unsigned long long count)
{
    for (unsigned long long i = 0; i < count; ++i) {
        const double point[3] = {Unit(random), Unit(random), Unit(random)};
        std::fwrite(point, sizeof point, 1, file); // little-endian on the machines this runs on
    }
}

// With perUnit > 0, each coordinate is a whole number of 1 / perUnit.
void Text(std::FILE* file, double scale, double perUnit, std::mt19937_64& random,
          unsigned long long count)
{
    for (unsigned long long i = 0; i < count; ++i) {
        char line[96];
        char* out = line;
        for (int k = 0; k < 3; ++k) {
            double x = Unit(random) * scale;
            // k / perUnit is the double nearest to that decimal: its shortest text.
            if (perUnit > 0) x = std::floor(x * perUnit) / perUnit;
            out = std::to_chars(out, line + sizeof line, x).ptr;
            *out++ = k < 2 ? ' ' : '\n';
        }
        std::fwrite(line, 1, static_cast<std::size_t>(out - line), file);
    }
}

void ShortestDecimals(std::FILE* file, std::mt19937_64& random, unsigned long long count)
{
    Text(file, 1.0, 0.0, random, count);
}

void Millimetres(std::FILE* file, std::mt19937_64& random, unsigned long long count)
{
    Text(file, 100.0, 1000.0, random, count);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COUNT DIRECTORY\n", argv[0]);
        return 1;
    }
    const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
    const std::string directory = argv[2];
    const std::string plyHeader = "ply\nformat binary_little_endian 1.0\nelement vertex "
        + std::to_string(count)
        + "\nproperty double x\nproperty double y\nproperty double z\nend_header\n";
    const bool written = WriteAll(directory + "/points.ply", plyHeader, Binary, count)
        && WriteAll(directory + "/points.xyz", "", ShortestDecimals, count)
        && WriteAll(directory + "/millimetres.xyz", "", Millimetres, count);
    if (!written) std::perror(directory.c_str());
    return written ? 0 : 1;
}
