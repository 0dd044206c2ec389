// An incremental 2D convex hull written for points in general position (no
// three collinear), run on scan lines of integer points, some reported twice:
// with the perturbed orientation it builds the hull of the perturbed points,
// whose outline is exactly the convex hull; with the exact unperturbed
// orientation the same code starts from three collinear points and leaves
// points outside. GMP checks both.
#include <cstdio>
#include <vector>

#include "ExactCheck.h"
#include "QORCldExactPredicates.h"

namespace {

const QORCldExactPredicates kPredicates;

// Orientation signs of points a, b, c of the input (their positions are the
// perturbation's indices): > 0 when they run counterclockwise.
struct PerturbedOrient2D {
    static constexpr bool kPerturbed = true;
    static int Sign(const std::vector<Point>& p, int a, int b, int c)
    {
        return kPredicates.Orient2DPerturbed(&p[a].x, &p[b].x, &p[c].x, a, b, c);
    }
};

struct UnperturbedOrient2D {
    static constexpr bool kPerturbed = false;
    static int Sign(const std::vector<Point>& p, int a, int b, int c)
    {
        const double side = kPredicates.Orient2D(&p[a].x, &p[b].x, &p[c].x);
        return (side > 0) - (side < 0);
    }
};

// The hull's vertices counterclockwise, by inserting the points in order: a
// point that sees no edge is inside; otherwise the edges it sees form one
// chain, whose inner vertices it replaces. `brokenChains` counts the points
// whose visible edges did not form one chain (never in general position).
template <typename Orient2D>
std::vector<int> IncrementalHull(const std::vector<Point>& p, long& brokenChains)
{
    std::vector<int> hull = {0, 1, 2};
    if (Orient2D::Sign(p, 0, 1, 2) < 0) std::swap(hull[1], hull[2]);
    brokenChains = 0;
    for (int q = 3; q < static_cast<int>(p.size()); ++q) {
        const std::size_t n = hull.size();
        std::vector<bool> visible(n);
        std::size_t seen = 0;
        for (std::size_t i = 0; i < n; ++i) {
            visible[i] = Orient2D::Sign(p, hull[i], hull[(i + 1) % n], q) < 0;
            seen += visible[i];
        }
        if (seen == 0) continue;
        if (seen == n) {
            ++brokenChains;
            continue;
        }
        // The chain's first edge follows an edge q does not see.
        std::size_t first = 0;
        while (!(visible[first] && !visible[(first + n - 1) % n])) ++first;
        std::size_t length = 0;
        while (visible[(first + length) % n]) ++length;
        brokenChains += length != seen;
        // Keep the chain's ends hull[first] and hull[first + length]; q
        // replaces the vertices between them.
        std::vector<int> next;
        for (std::size_t k = 0; k + length - 1 < n; ++k)
            next.push_back(hull[(first + length + k) % n]);
        next.push_back(q);
        hull = next;
    }
    return hull;
}

struct HullCheck {
    long outside = 0;          // points beyond an edge, exactly
    long notConvex = 0;        // vertices turning clockwise, exactly
    long perturbedOutside = 0; // points not strictly inside under the perturbation
    long perturbedNotConvex = 0;
};

HullCheck CheckExactly(const std::vector<int>& hull, const std::vector<Point>& p)
{
    HullCheck check;
    const std::size_t n = hull.size();
    std::vector<bool> vertex(p.size(), false);
    for (int v : hull) vertex[v] = true;
    for (std::size_t i = 0; i < n; ++i) {
        const int a = hull[i], b = hull[(i + 1) % n], c = hull[(i + 2) % n];
        check.notConvex += ExactOrient2D(p[a], p[b], p[c]) < 0;
        check.perturbedNotConvex +=
            ExactOrient2DPerturbed({&p[a], &p[b], &p[c]},
                                   {std::size_t(a), std::size_t(b), std::size_t(c)})
            < 0;
        for (int q = 0; q < static_cast<int>(p.size()); ++q) {
            check.outside += ExactOrient2D(p[a], p[b], p[q]) < 0;
            if (vertex[q]) continue;
            check.perturbedOutside +=
                ExactOrient2DPerturbed({&p[a], &p[b], &p[q]},
                                       {std::size_t(a), std::size_t(b), std::size_t(q)})
                < 0;
        }
    }
    return check;
}

template <typename Orient2D>
bool Run(const char* name, const std::vector<Point>& points)
{
    long brokenChains = 0;
    const std::vector<int> hull = IncrementalHull<Orient2D>(points, brokenChains);
    const HullCheck check = CheckExactly(hull, points);
    std::printf("%-24s %3zu vertices, %4ld points outside, %ld vertices not convex, %ld visible "
                "chains broken\n",
                name, hull.size(), check.outside, check.notConvex, brokenChains);
    if (Orient2D::kPerturbed)
        std::printf("%-24s under the perturbation: %ld points not strictly inside, %ld vertices "
                    "not strictly convex\n",
                    "", check.perturbedOutside, check.perturbedNotConvex);
    const bool perturbedRight = check.perturbedOutside == 0 && check.perturbedNotConvex == 0;
    return check.outside == 0 && check.notConvex == 0 && brokenChains == 0
        && (!Orient2D::kPerturbed || perturbedRight);
}

} // namespace

int main()
{
    // 16 scan lines of 40 points, every seventh point reported twice.
    std::vector<Point> points;
    for (int line = 0; line < 16; ++line)
        for (int x = 0; x < 40; ++x) {
            points.push_back({0.25 * x, 0.5 * line});
            if (points.size() % 7 == 0) points.push_back(points.back());
        }
    std::printf("Convex hull of %zu points on 16 scan lines, some reported twice, checked in "
                "exact rational\narithmetic:\n",
                points.size());
    Run<UnperturbedOrient2D>("exact orientation:", points);
    const bool right = Run<PerturbedOrient2D>("perturbed orientation:", points);
    std::printf("%s\n",
                right ? "The perturbed hull's outline is exactly the convex hull."
                      : "WRONG: the perturbed hull fails the exact check.");
    return right ? 0 : 1;
}
