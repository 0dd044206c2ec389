// Which side of the line through (12, 12) and (24, 24) does each point of a
// tiny grid near (0.5, 0.5) lie on? The grid spacing is 2^-53, the finest
// that binary64 has there, so every answer depends on the last bits.
//
// Left: the sign of the plain double determinant. Right: the exact sign from
// the library. '+' counterclockwise (above the line), '-' clockwise (below),
// '0' on the line. The true picture is a clean diagonal split.
#include <cstdio>

#include "QORCldExactPredicates.h"

namespace {

constexpr int kGridSize = 64;

double NaiveOrient2D(const double* a, const double* b, const double* c)
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
}

char SignCharacter(double value)
{
    return value > 0 ? '+' : (value < 0 ? '-' : '0');
}

} // namespace

int main()
{
    QORCldExactPredicates predicates;
    double b[2] = {12.0, 12.0};
    double c[2] = {24.0, 24.0};
    int wrong = 0;

    std::printf("%-*s   %s\n", kGridSize, "plain double determinant", "QORCldExactPredicates::Orient2D");
    for (int j = kGridSize - 1; j >= 0; --j) {
        char naiveRow[kGridSize + 1] = {};
        char exactRow[kGridSize + 1] = {};
        for (int i = 0; i < kGridSize; ++i) {
            double a[2] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53};
            const char naive = SignCharacter(NaiveOrient2D(a, b, c));
            const char exact = SignCharacter(predicates.Orient2D(a, b, c));
            naiveRow[i] = naive;
            exactRow[i] = exact;
            if (naive != exact) ++wrong;
        }
        std::printf("%s   %s\n", naiveRow, exactRow);
    }
    std::printf("\nPoints (0.5 + i 2^-53, 0.5 + j 2^-53), 0 <= i, j < %d, against the line "
                "through (12, 12) and (24, 24).\n",
                kGridSize);
    std::printf("The plain determinant gives the wrong sign for %d of %d points.\n", wrong,
                kGridSize * kGridSize);
    return 0;
}
