// Integer points of circles and spheres: exactly cocircular and cospherical
// inputs for the in-circle and in-sphere tests, before any scaling or shift.
#ifndef QORCLD_TEST_LATTICE_POINTS_H
#define QORCLD_TEST_LATTICE_POINTS_H

#include <array>
#include <cmath>
#include <vector>

namespace lattice {

using Point2 = std::array<long long, 2>;
using Point3 = std::array<long long, 3>;

// The exact integer square root of n, or -1 when n is not a square.
inline long long SquareRoot(long long n)
{
    if (n < 0) return -1;
    const long long root = std::llround(std::sqrt(static_cast<double>(n)));
    return root * root == n ? root : -1;
}

// Every (x, y) with x^2 + y^2 = squaredRadius.
inline std::vector<Point2> Circle(long long squaredRadius)
{
    std::vector<Point2> points;
    const long long bound = std::llround(std::floor(std::sqrt(static_cast<double>(squaredRadius))));
    for (long long x = -bound; x <= bound; ++x) {
        const long long y = SquareRoot(squaredRadius - x * x);
        if (y < 0) continue;
        points.push_back({x, y});
        if (y != 0) points.push_back({x, -y});
    }
    return points;
}

// Every (x, y, z) with x^2 + y^2 + z^2 = r^2.
inline std::vector<Point3> Sphere(long long r)
{
    std::vector<Point3> points;
    for (long long x = -r; x <= r; ++x)
        for (long long y = -r; y <= r; ++y) {
            const long long z = SquareRoot(r * r - x * x - y * y);
            if (z < 0) continue;
            points.push_back({x, y, z});
            if (z != 0) points.push_back({x, y, -z});
        }
    return points;
}

} // namespace lattice

#endif
