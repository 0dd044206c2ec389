// A 3D Delaunay triangulation (Bowyer-Watson insertion) of an integer grid,
// where every point is cospherical with many others, written as if no five
// points were cospherical. With the perturbed in-sphere test beside exact
// orientations it builds the same valid triangulation whatever the order of
// insertion. With the exact unperturbed test the code must choose what a
// cospherical point means: counted as a conflict, the cavities are not
// star-shaped and the result is not a triangulation; counted as none, the
// result is valid but depends on the order of insertion. GMP checks each.
#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ExactCheck.h"
#include "QORCldExactPredicates.h"

namespace {

const QORCldExactPredicates kPredicates;

constexpr int kInfinite = -1; // the vertex at infinity of the hull's cells

// Vertices v[0..3]; n[k] is the cell across the facet opposite v[k]. A finite
// cell is positively oriented (Orient3D(v) > 0); a cell with the infinite
// vertex is ordered as if that vertex were a point beyond its finite facet.
struct Cell {
    int v[4];
    int n[4];
    bool alive;
};

// Whether e conflicts with the sphere through positively oriented a, b, c,
// d; the point numbers are the perturbation's indices.
struct PerturbedInSphere {
    static constexpr bool kPerturbed = true;
    static bool Inside(const std::vector<Point3>& p, int a, int b, int c, int d, int e)
    {
        return kPredicates.InSpherePerturbed(p[a].data(), p[b].data(), p[c].data(), p[d].data(),
                                             p[e].data(), a, b, c, d, e)
            > 0;
    }
};

struct InSphereTiesOutside {
    static constexpr bool kPerturbed = false;
    static bool Inside(const std::vector<Point3>& p, int a, int b, int c, int d, int e)
    {
        return kPredicates.InSphere(p[a].data(), p[b].data(), p[c].data(), p[d].data(), p[e].data())
            > 0;
    }
};

struct InSphereTiesInside {
    static constexpr bool kPerturbed = false;
    static bool Inside(const std::vector<Point3>& p, int a, int b, int c, int d, int e)
    {
        return kPredicates.InSphere(p[a].data(), p[b].data(), p[c].data(), p[d].data(), p[e].data())
            >= 0;
    }
};

int Orient3D(const std::vector<Point3>& p, const int (&v)[4])
{
    const double side =
        kPredicates.Orient3D(p[v[0]].data(), p[v[1]].data(), p[v[2]].data(), p[v[3]].data());
    return (side > 0) - (side < 0);
}

template <typename Conflict>
class Triangulation
{
public:
    explicit Triangulation(std::vector<Point3> points) : _Points(std::move(points)) {}

    // Inserts the points in the given order; false when a point finds no
    // cell in conflict or the cavity's boundary is not a closed surface.
    bool Build(const std::vector<int>& order)
    {
        std::vector<int> rest;
        if (!StartWithTetrahedron(order, rest)) return false;
        for (int p : rest)
            if (!Insert(p)) return false;
        return true;
    }

    const std::vector<Cell>& Cells() const { return _Cells; }
    const std::vector<Point3>& Points() const { return _Points; }

private:
    // Whether p lies inside the cell's sphere; for a hull cell, beyond its
    // finite facet, or on that facet's plane and inside the facet's circle.
    // For p on the plane of a, b, c, the sphere through a, b, c and any point
    // f off that plane meets it in the circle of a, b, c; the perturbed test
    // of p there is, up to the sign of Orient3D(a, b, c, f), the same sign
    // for every f (it comes from the lift terms of a, b, c and p alone): so
    // the finite neighbour across the facet answers for the hull cell.
    bool InConflict(int cell, int p) const
    {
        const Cell& c = _Cells[cell];
        const int* infinite = std::find(c.v, c.v + 4, kInfinite);
        if (infinite == c.v + 4)
            return Conflict::Inside(_Points, c.v[0], c.v[1], c.v[2], c.v[3], p);
        int v[4] = {c.v[0], c.v[1], c.v[2], c.v[3]};
        v[infinite - c.v] = p;
        const int side = Orient3D(_Points, v);
        const int neighbour = c.n[infinite - c.v];
        if (side != 0) return side > 0;
        const int* far = _Cells[neighbour].v;
        return std::find(far, far + 4, kInfinite) == far + 4 && InConflict(neighbour, p);
    }

    // The first four points of `order` not in one plane, as a positive cell
    // and its four hull cells; the others, in order, into rest.
    bool StartWithTetrahedron(const std::vector<int>& order, std::vector<int>& rest)
    {
        int v[4] = {order[0], kInfinite, kInfinite, kInfinite};
        std::size_t found = 1;
        for (std::size_t i = 1; i < order.size(); ++i) {
            const int p = order[i];
            bool independent = false;
            if (found == 1) independent = _Points[p] != _Points[v[0]];
            if (found == 2) independent = !Collinear(v[0], v[1], p);
            if (found == 3) {
                const int w[4] = {v[0], v[1], v[2], p};
                independent = Orient3D(_Points, w) != 0;
            }
            if (found < 4 && independent)
                v[found++] = p;
            else
                rest.push_back(p);
        }
        if (found < 4) return false;
        if (Orient3D(_Points, v) < 0) std::swap(v[0], v[1]);
        std::vector<int> created;
        created.push_back(NewCell(v));
        for (int k = 0; k < 4; ++k) {
            // The infinite vertex on the other side of the facet opposite
            // v[k]: exchanging two other vertices keeps the orientation.
            int w[4] = {v[0], v[1], v[2], v[3]};
            w[k] = kInfinite;
            std::swap(w[(k + 1) % 4], w[(k + 2) % 4]);
            created.push_back(NewCell(w));
        }
        return LinkFacets(created);
    }

    bool Collinear(int a, int b, int c) const
    {
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double u[2] = {_Points[a][i], _Points[a][j]};
            const double v[2] = {_Points[b][i], _Points[b][j]};
            const double w[2] = {_Points[c][i], _Points[c][j]};
            if (kPredicates.Orient2D(u, v, w) != 0) return false;
        }
        return true;
    }

    int NewCell(const int (&v)[4])
    {
        _Cells.push_back({{v[0], v[1], v[2], v[3]}, {-1, -1, -1, -1}, true});
        return static_cast<int>(_Cells.size()) - 1;
    }

    // Pairs the unlinked facets of the given cells by their vertices; false
    // unless each such facet meets exactly one other.
    bool LinkFacets(const std::vector<int>& cells)
    {
        std::map<std::array<int, 3>, std::vector<std::pair<int, int>>> facets;
        for (int cell : cells)
            for (int k = 0; k < 4; ++k) {
                if (_Cells[cell].n[k] >= 0) continue;
                std::array<int, 3> key;
                for (int i = 1; i <= 3; ++i) key[i - 1] = _Cells[cell].v[(k + i) % 4];
                std::sort(key.begin(), key.end());
                facets[key].push_back({cell, k});
            }
        for (const auto& facet : facets) {
            if (facet.second.size() != 2) return false;
            const auto [c0, k0] = facet.second[0];
            const auto [c1, k1] = facet.second[1];
            _Cells[c0].n[k0] = c1;
            _Cells[c1].n[k1] = c0;
        }
        return true;
    }

    // Bowyer-Watson: the cells in conflict with p form a cavity star-shaped
    // from p; each facet of its boundary with p makes a new cell.
    bool Insert(int p)
    {
        int seed = -1;
        for (int cell = 0; cell < static_cast<int>(_Cells.size()) && seed < 0; ++cell)
            if (_Cells[cell].alive && InConflict(cell, p)) seed = cell;
        if (seed < 0) return false;
        std::vector<char> state(_Cells.size(), 0); // 1 in conflict, 2 not
        std::vector<int> cavity = {seed}, created;
        state[seed] = 1;
        for (std::size_t i = 0; i < cavity.size(); ++i) {
            const Cell c = _Cells[cavity[i]];
            for (int k = 0; k < 4; ++k) {
                const int u = c.n[k];
                if (state[u] == 0) {
                    state[u] = InConflict(u, p) ? 1 : 2;
                    if (state[u] == 1) cavity.push_back(u);
                }
                if (state[u] == 1) continue;
                int v[4] = {c.v[0], c.v[1], c.v[2], c.v[3]};
                v[k] = p; // p sees the facet from v[k]'s side: the orientation stays
                const int made = NewCell(v);
                _Cells[made].n[k] = u;
                int* back = std::find(_Cells[u].n, _Cells[u].n + 4, cavity[i]);
                if (back == _Cells[u].n + 4) return false;
                *back = made;
                created.push_back(made);
            }
        }
        for (int cell : cavity) _Cells[cell].alive = false;
        return LinkFacets(created);
    }

    std::vector<Point3> _Points;
    std::vector<Cell> _Cells;
};

// ---------------------------------------------------------------------------
// The exact check, in rational arithmetic.

struct TriangulationCheck {
    long cells = 0;            // finite cells
    long notPositive = 0;      // flat or inverted finite cells
    long badLinks = 0;         // neighbours that do not share the facet both ways
    long notEmpty = 0;         // facets whose far vertex lies inside the cell's sphere
    long outsideHull = 0;      // points beyond a hull facet
    long missingPoints = 0;    // points that are no cell's vertex
    bool volumeIsHull = false; // the cells' volumes sum to the hull's
    std::vector<std::array<int, 4>> tetrahedra; // each sorted, all sorted
};

// The empty-sphere check is under the perturbation when `perturbed`, else
// that of any Delaunay triangulation: no point strictly inside a sphere.
TriangulationCheck CheckExactly(const std::vector<Cell>& cells, const std::vector<Point3>& p,
                                const mpq_class& hullVolume, bool perturbed)
{
    TriangulationCheck check;
    std::vector<bool> used(p.size(), false);
    mpq_class volume = 0;
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        const Cell& c = cells[index];
        if (!c.alive) continue;
        for (int k = 0; k < 4; ++k) {
            if (c.v[k] != kInfinite) used[c.v[k]] = true;
            const Cell& u = cells[c.n[k]];
            const int back = static_cast<int>(std::find(u.n, u.n + 4, index) - u.n);
            bool shared = u.alive && back < 4;
            for (int i = 0; i < 4 && shared; ++i)
                shared = i == k || std::find(u.v, u.v + 4, c.v[i]) != u.v + 4;
            check.badLinks += !shared;
        }
        const int* infinite = std::find(c.v, c.v + 4, kInfinite);
        if (infinite != c.v + 4) {
            // A hull facet: no point strictly on the side of the infinite vertex.
            for (std::size_t q = 0; q < p.size(); ++q) {
                Point3 corners[4];
                for (int i = 0; i < 4; ++i) corners[i] = c.v[i] == kInfinite ? p[q] : p[c.v[i]];
                check.outsideHull +=
                    ExactOrient3D(corners[0], corners[1], corners[2], corners[3]) > 0;
            }
            continue;
        }
        ++check.cells;
        std::array<int, 4> sorted = {c.v[0], c.v[1], c.v[2], c.v[3]};
        std::sort(sorted.begin(), sorted.end());
        check.tetrahedra.push_back(sorted);
        const mpq_class six = Orient3DDeterminant(p[c.v[0]], p[c.v[1]], p[c.v[2]], p[c.v[3]]);
        volume += six;
        if (sgn(six) <= 0) {
            ++check.notPositive;
            continue; // its sphere means nothing
        }
        // Across each facet shared with a finite cell, that cell's fourth
        // vertex q must not lie inside. Every facet so (locally Delaunay), in a
        // triangulation of the hull, makes every sphere empty of every point:
        // the Delaunay lemma, which holds under a generic perturbation alike.
        for (int k = 0; k < 4; ++k) {
            const Cell& u = cells[c.n[k]];
            int q = kInfinite;
            for (int i = 0; i < 4; ++i)
                if (std::find(c.v, c.v + 4, u.v[i]) == c.v + 4) q = u.v[i];
            if (q == kInfinite) continue;
            const std::vector<const Point3*> five = {&p[c.v[0]], &p[c.v[1]], &p[c.v[2]], &p[c.v[3]],
                                                     &p[q]};
            const std::vector<std::size_t> indices = {std::size_t(c.v[0]), std::size_t(c.v[1]),
                                                      std::size_t(c.v[2]), std::size_t(c.v[3]),
                                                      std::size_t(q)};
            const int side = perturbed
                ? ExactInSpherePerturbed(five, indices)
                : ExactInSphere(*five[0], *five[1], *five[2], *five[3], *five[4]);
            check.notEmpty += side > 0;
        }
    }
    for (bool u : used) check.missingPoints += !u;
    check.volumeIsHull = volume == 6 * hullVolume;
    std::sort(check.tetrahedra.begin(), check.tetrahedra.end());
    return check;
}

bool Passed(const TriangulationCheck& c)
{
    return c.notPositive == 0 && c.badLinks == 0 && c.notEmpty == 0 && c.outsideHull == 0
        && c.missingPoints == 0 && c.volumeIsHull;
}

// Builds the triangulation in two orders of insertion; true when both pass
// the check and give the same tetrahedra.
template <typename Conflict>
bool Run(const char* name, const std::vector<Point3>& points, const std::vector<int> (&orders)[2],
         const mpq_class& hullVolume)
{
    std::printf("%s\n", name);
    TriangulationCheck checks[2];
    bool passed = true;
    for (int o = 0; o < 2; ++o) {
        Triangulation<Conflict> triangulation(points);
        const bool built = triangulation.Build(orders[o]);
        const TriangulationCheck& c = checks[o] =
            CheckExactly(triangulation.Cells(), points, hullVolume, Conflict::kPerturbed);
        std::printf("  order %d: %s, %ld tetrahedra, %ld flat or inverted, %ld vertices "
                    "inside a neighbour's sphere,\n           %ld bad links, %ld points beyond the "
                    "hull, %ld missing, volume %s\n",
                    o + 1, built ? "every point inserted" : "insertion failed", c.cells,
                    c.notPositive, c.notEmpty, c.badLinks, c.outsideHull, c.missingPoints,
                    c.volumeIsHull ? "that of the hull" : "not that of the hull");
        passed = passed && built && Passed(c);
    }
    std::vector<std::array<int, 4>> different;
    std::set_symmetric_difference(checks[0].tetrahedra.begin(), checks[0].tetrahedra.end(),
                                  checks[1].tetrahedra.begin(), checks[1].tetrahedra.end(),
                                  std::back_inserter(different));
    std::printf(
        "  the two orders give %s\n",
        different.empty()
            ? "the same tetrahedra"
            : (std::to_string(different.size()) + " tetrahedra that only one of them has").c_str());
    return passed && different.empty();
}

} // namespace

int main()
{
    constexpr int side = 5; // side^3 points with integer coordinates 0 .. side - 1
    std::vector<Point3> points;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            for (int k = 0; k < side; ++k) points.push_back({double(i), double(j), double(k)});
    std::vector<int> orders[2];
    for (int o = 0; o < 2; ++o) {
        for (int i = 0; i < static_cast<int>(points.size()); ++i) orders[o].push_back(i);
        std::shuffle(orders[o].begin(), orders[o].end(), std::mt19937_64(19 + o));
    }
    const mpq_class hullVolume = (side - 1) * (side - 1) * (side - 1);

    std::printf("3D Delaunay triangulation of the %d x %d x %d integer grid in two orders of "
                "insertion, checked\nin exact rational arithmetic:\n",
                side, side, side);
    Run<InSphereTiesInside>("exact in-sphere, cospherical points in conflict:", points, orders,
                            hullVolume);
    Run<InSphereTiesOutside>("exact in-sphere, cospherical points not in conflict:", points, orders,
                             hullVolume);
    const bool right = Run<PerturbedInSphere>(
        "perturbed in-sphere (the empty-sphere check under the same perturbation):", points, orders,
        hullVolume);
    std::printf("%s\n",
                right ? "The perturbed in-sphere test gives one valid Delaunay "
                        "triangulation, whatever the order."
                      : "WRONG: the perturbed triangulation fails the exact check.");
    return right ? 0 : 1;
}
