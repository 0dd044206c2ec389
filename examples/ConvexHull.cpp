// A convex hull by Andrew's monotone chain over points that lie within a few
// units in the last place of the line y = x. With the plain orientation
// formula the hull leaves points outside and bends inward; with the
// library's Orient2D it is exactly the convex hull. GMP checks both.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "ExactCheck.h"
#include "QORCldExactPredicates.h"

namespace {

double PlainOrient2D(const Point& a, const Point& b, const Point& c)
{
    return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
}

double LibraryOrient2D(const Point& a, const Point& b, const Point& c)
{
    static const QORCldExactPredicates predicates;
    return predicates.Orient2D(&a.x, &b.x, &c.x);
}

// Points x = 0.5 + 23.5 t for random t, each with a distinct x, and y = x
// moved by up to 4 units in the last place.
std::vector<Point> NearlyCollinearPoints(int count)
{
    std::mt19937_64 random(20240601);
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
        const double t = static_cast<double>(random() >> 11) * 0x1p-53;
        const double x = 0.5 + 23.5 * t;
        double y = x;
        for (int ulps = static_cast<int>(random() % 9) - 4; ulps != 0; ulps += ulps < 0 ? 1 : -1)
            y = std::nextafter(y, ulps < 0 ? -1.0 : 100.0);
        points.push_back({x, y});
    }
    std::sort(points.begin(), points.end(), [](const Point& p, const Point& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const Point& p, const Point& q) { return p.x == q.x; }),
                 points.end());
    return points;
}

// The lower and the upper chain, each from left to right, of points sorted
// by x; a chain keeps only strict left turns (lower) or right turns (upper).
struct Hull {
    std::vector<Point> lower, upper;
};

template <typename Orient2D>
Hull MonotoneChain(const std::vector<Point>& sorted, Orient2D orient2d)
{
    Hull hull;
    for (const Point& p : sorted) {
        while (hull.lower.size() >= 2
               && orient2d(hull.lower[hull.lower.size() - 2], hull.lower.back(), p) <= 0)
            hull.lower.pop_back();
        hull.lower.push_back(p);
        while (hull.upper.size() >= 2
               && orient2d(hull.upper[hull.upper.size() - 2], hull.upper.back(), p) >= 0)
            hull.upper.pop_back();
        hull.upper.push_back(p);
    }
    return hull;
}

struct HullCheck {
    long notStrictlyConvex; // chain vertices that do not turn strictly the right way
    long outside;           // points below the lower chain or above the upper one
};

// Every x is distinct, so each point other than the two ends lies above one
// segment of each chain, found by its x.
HullCheck CheckExactly(const Hull& hull, const std::vector<Point>& points)
{
    HullCheck check{0, 0};
    for (std::size_t k = 1; k + 1 < hull.lower.size(); ++k)
        if (ExactOrient2D(hull.lower[k - 1], hull.lower[k], hull.lower[k + 1]) <= 0)
            ++check.notStrictlyConvex;
    for (std::size_t k = 1; k + 1 < hull.upper.size(); ++k)
        if (ExactOrient2D(hull.upper[k - 1], hull.upper[k], hull.upper[k + 1]) >= 0)
            ++check.notStrictlyConvex;
    const auto segmentUnder = [](const std::vector<Point>& chain, const Point& p) {
        const auto after = std::upper_bound(chain.begin(), chain.end(), p.x,
                                            [](double x, const Point& q) { return x < q.x; });
        return std::min<std::size_t>(std::max<std::ptrdiff_t>(after - chain.begin(), 1),
                                     chain.size() - 1);
    };
    for (const Point& p : points) {
        const std::size_t l = segmentUnder(hull.lower, p), u = segmentUnder(hull.upper, p);
        if (ExactOrient2D(hull.lower[l - 1], hull.lower[l], p) < 0
            || ExactOrient2D(hull.upper[u - 1], hull.upper[u], p) > 0)
            ++check.outside;
    }
    return check;
}

void Report(const char* name, const Hull& hull, const HullCheck& check)
{
    std::printf("%-24s %5zu vertices, %5ld not strictly convex, %6ld points outside\n", name,
                hull.lower.size() + hull.upper.size() - 2, check.notStrictlyConvex, check.outside);
}

} // namespace

int main()
{
    const std::vector<Point> points = NearlyCollinearPoints(100000);
    std::printf("Convex hull of %zu points within 4 units in the last place of y = x, "
                "0.5 <= x <= 24,\nchecked in exact rational arithmetic:\n",
                points.size());
    const Hull plain = MonotoneChain(points, PlainOrient2D);
    const Hull exact = MonotoneChain(points, LibraryOrient2D);
    const HullCheck plainCheck = CheckExactly(plain, points);
    const HullCheck exactCheck = CheckExactly(exact, points);
    Report("plain orientation:", plain, plainCheck);
    Report("QORCldExactPredicates:", exact, exactCheck);
    const bool right = exactCheck.notStrictlyConvex == 0 && exactCheck.outside == 0;
    std::printf("%s\n",
                right ? "The library's hull is exactly the convex hull."
                      : "WRONG: the library's hull fails the exact check.");
    return right ? 0 : 1;
}
