// Which side of the line through (12, 12) and (24, 24) does each point of a
// tiny grid near (0.5, 0.5) lie on? The grid spacing is 2^-53, the finest
// that binary64 has there, so every answer depends on the last bits.
//
// Prints the sign map of the plain double determinant beside that of the
// library's exact Orient2D, and draws both in orient2d-signmap.png (or the
// file named by the first argument). The true picture is a clean diagonal
// split.
#include <cstdio>
#include <string>

#include "Picture.h"
#include "QORCldExactPredicates.h"

namespace {

constexpr int kGridSize = 64;

double NaiveOrient2D(const double* a, const double* b, const double* c)
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
}

int Sign(double value)
{
    return (value > 0) - (value < 0);
}

char SignCharacter(int sign)
{
    return sign > 0 ? '+' : (sign < 0 ? '-' : '0');
}

struct SignMaps {
    int naive[kGridSize][kGridSize]; // [j][i]: row j, column i
    int exact[kGridSize][kGridSize];
    int wrong;
};

SignMaps ComputeSignMaps()
{
    const QORCldExactPredicates predicates;
    const double b[2] = {12.0, 12.0};
    const double c[2] = {24.0, 24.0};
    SignMaps maps{};
    for (int j = 0; j < kGridSize; ++j)
        for (int i = 0; i < kGridSize; ++i) {
            const double a[2] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53};
            maps.naive[j][i] = Sign(NaiveOrient2D(a, b, c));
            maps.exact[j][i] = Sign(predicates.Orient2D(a, b, c));
            if (maps.naive[j][i] != maps.exact[j][i]) ++maps.wrong;
        }
    return maps;
}

void PrintSignMaps(const SignMaps& maps)
{
    std::printf("%-*s   %s\n", kGridSize, "plain double determinant",
                "QORCldExactPredicates::Orient2D");
    for (int j = kGridSize - 1; j >= 0; --j) {
        std::string row;
        for (int i = 0; i < kGridSize; ++i) row += SignCharacter(maps.naive[j][i]);
        row += "   ";
        for (int i = 0; i < kGridSize; ++i) row += SignCharacter(maps.exact[j][i]);
        std::printf("%s\n", row.c_str());
    }
    std::printf("\nEach character is one point a = (0.5 + i 2^-53, 0.5 + j 2^-53): column i runs "
                "from 0 on the left\nto %d on the right, row j from 0 at the bottom to %d at the "
                "top. Its symbol is the sign of\nthe orientation of a, b = (12, 12), c = (24, "
                "24): '+' counterclockwise (a above the line),\n'-' clockwise (a below it), '0' "
                "collinear (a on it).\n",
                kGridSize - 1, kGridSize - 1);
    std::printf("The plain determinant gives the wrong sign for %d of %d points.\n", maps.wrong,
                kGridSize * kGridSize);
}

const Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{110, 110, 110};
const Colour kNegative{230, 120, 20}, kZero{40, 40, 40}, kPositive{30, 140, 200};

Colour SignColour(int sign)
{
    return sign > 0 ? kPositive : (sign < 0 ? kNegative : kZero);
}

// Two panels of kGridSize x kGridSize grid points, kCell pixels each, with
// titles, axis notes and a legend.
bool DrawSignMaps(const SignMaps& maps, const std::string& path)
{
    constexpr int kCell = 6, kPanel = kGridSize * kCell, kLeft = 60, kTop = 50, kGap = 60;
    constexpr int kLine = 22; // one line of text at scale 2, with its spacing
    const int bottom = kTop + kPanel;
    Picture picture(kLeft + 2 * kPanel + kGap + 30, bottom + 40 + 7 * kLine, kWhite);
    const char* titles[2] = {"plain double determinant", "exact Orient2D"};
    for (int panel = 0; panel < 2; ++panel) {
        const int left = kLeft + panel * (kPanel + kGap);
        const int(&signs)[kGridSize][kGridSize] = panel == 0 ? maps.naive : maps.exact;
        picture.DrawText(left + (kPanel - Picture::TextWidth(titles[panel], 2)) / 2, 15,
                         titles[panel], 2, kBlack);
        for (int j = 0; j < kGridSize; ++j)
            for (int i = 0; i < kGridSize; ++i)
                picture.FillRectangle(left + i * kCell, kTop + (kGridSize - 1 - j) * kCell, kCell,
                                      kCell, SignColour(signs[j][i]));
        // Axis notes: column i from 0 to 63 to the right, row j from 0 to 63 upward.
        picture.DrawText(left, bottom + 6, "0", 2, kGrey);
        picture.DrawText(left + kPanel - Picture::TextWidth("63", 2), bottom + 6, "63", 2, kGrey);
        picture.DrawText(left + kPanel / 2 - 5, bottom + 6, "i", 2, kGrey);
        picture.DrawText(left - 18, bottom - 14, "0", 2, kGrey);
        picture.DrawText(left - 30, kTop, "63", 2, kGrey);
        picture.DrawText(left - 18, kTop + kPanel / 2 - 7, "j", 2, kGrey);
    }
    const char* notes[2] = {"point (0.5 + i 2^-53, 0.5 + j 2^-53)",
                            "against the line through (12, 12) and (24, 24)"};
    int top = bottom + 34;
    for (const char* note : notes) {
        picture.DrawText(kLeft, top, note, 2, kBlack);
        top += kLine;
    }
    top += 8;
    const struct {
        int sign;
        const char* label;
    } legend[3] = {{1, "+ counterclockwise: above the line"},
                   {0, "0 collinear: on the line"},
                   {-1, "- clockwise: below the line"}};
    for (const auto& entry : legend) {
        picture.FillRectangle(kLeft, top, 14, 14, SignColour(entry.sign));
        picture.DrawText(kLeft + 22, top, entry.label, 2, kBlack);
        top += kLine;
    }
    picture.DrawText(kLeft, top + 8,
                     std::to_string(maps.wrong) + " of " + std::to_string(kGridSize * kGridSize)
                         + " plain signs are wrong",
                     2, kBlack);
    return picture.WritePng(path);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "orient2d-signmap.png";
    const SignMaps maps = ComputeSignMaps();
    PrintSignMaps(maps);
    if (!DrawSignMaps(maps, path)) return 1;
    std::printf("The same maps, drawn: %s\n", path.c_str());
    return 0;
}
