// A small incremental Delaunay triangulation (insertion and Lawson's edge
// flips) of a grid whose points are moved by a unit or two in the last
// place, so that every grid square is nearly cocircular. With the plain
// formulas the result is not Delaunay, or the flips never end; with the
// library's predicates every edge passes the exact in-circle check.
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "ExactCheck.h"
#include "QORCldExactPredicates.h"

namespace {

struct PlainPredicates {
    static double Orient2D(const Point& a, const Point& b, const Point& c)
    {
        return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    }
    static double InCircle(const Point& a, const Point& b, const Point& c, const Point& d)
    {
        const double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
        const double cdx = c.x - d.x, cdy = c.y - d.y;
        return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy)
            + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy)
            + (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    }
};

struct LibraryPredicates {
    static double Orient2D(const Point& a, const Point& b, const Point& c)
    {
        return QORCldExactPredicates().Orient2D(&a.x, &b.x, &c.x);
    }
    static double InCircle(const Point& a, const Point& b, const Point& c, const Point& d)
    {
        return QORCldExactPredicates().InCircle(&a.x, &b.x, &c.x, &d.x);
    }
};

// Triangle t has counterclockwise vertices v[0..2]; n[k] is the triangle
// across the edge opposite v[k], or -1 on the outer boundary.
struct Triangle {
    int v[3];
    int n[3];
};

template <typename Predicates>
class Triangulation
{
public:
    // Starts with a triangle around every point; points must lie inside it.
    explicit Triangulation(std::vector<Point> points) : _Points(std::move(points))
    {
        const int first = static_cast<int>(_Points.size());
        _Points.push_back({-100, -100});
        _Points.push_back({100, -100});
        _Points.push_back({0, 100});
        _Triangles.push_back({{first, first + 1, first + 2}, {-1, -1, -1}});
    }

    // Inserts every point; false when a point could not be located or the
    // flips did not end within a generous limit.
    bool InsertAll()
    {
        const int count = static_cast<int>(_Points.size()) - 3;
        for (int p = 0; p < count; ++p)
            if (!Insert(p)) return false;
        return true;
    }

    const std::vector<Triangle>& Triangles() const { return _Triangles; }
    const std::vector<Point>& Points() const { return _Points; }
    bool FlipsEnded() const { return _Flips <= FlipLimit(); }

private:
    bool Insert(int p)
    {
        const Point& point = _Points[p];
        for (int t = 0; t < static_cast<int>(_Triangles.size()); ++t) {
            const Triangle tri = _Triangles[t];
            double side[3];
            for (int k = 0; k < 3; ++k)
                side[k] = Predicates::Orient2D(_Points[tri.v[(k + 1) % 3]],
                                               _Points[tri.v[(k + 2) % 3]], point);
            if (side[0] < 0 || side[1] < 0 || side[2] < 0) continue;
            for (int k = 0; k < 3; ++k)
                if (side[k] == 0) return SplitEdge(t, k, p);
            SplitTriangle(t, p);
            return true;
        }
        return false;
    }

    // The index of triangle t's neighbour pointer that points to `from`.
    int Across(int t, int from) const
    {
        for (int k = 0; k < 3; ++k)
            if (_Triangles[t].n[k] == from) return k;
        return -1;
    }

    void Relink(int t, int from, int to)
    {
        if (t >= 0) _Triangles[t].n[Across(t, from)] = to;
    }

    // p inside t: t becomes three triangles around p.
    void SplitTriangle(int t, int p)
    {
        const Triangle old = _Triangles[t];
        const int t1 = static_cast<int>(_Triangles.size()), t2 = t1 + 1;
        const int a = old.v[0], b = old.v[1], c = old.v[2];
        _Triangles[t] = {{p, b, c}, {old.n[0], t1, t2}};
        _Triangles.push_back({{a, p, c}, {t, old.n[1], t2}});
        _Triangles.push_back({{a, b, p}, {t, t1, old.n[2]}});
        Relink(old.n[1], t, t1);
        Relink(old.n[2], t, t2);
        std::vector<int> pending = {t, t1, t2};
        Legalize(pending, p);
    }

    // p on the edge of t opposite its vertex k: the triangles on both sides
    // of that edge become two each.
    bool SplitEdge(int t, int k, int p)
    {
        const Triangle old = _Triangles[t];
        const int a = old.v[k], b = old.v[(k + 1) % 3], c = old.v[(k + 2) % 3];
        const int u = old.n[k]; // across the edge b-c
        const int t1 = static_cast<int>(_Triangles.size());
        _Triangles[t] = {{a, b, p}, {-1, t1, old.n[(k + 2) % 3]}};
        _Triangles.push_back({{a, p, c}, {-1, old.n[(k + 1) % 3], t}});
        Relink(old.n[(k + 1) % 3], t, t1);
        std::vector<int> pending = {t, t1};
        if (u >= 0) {
            const int j = Across(u, t);
            const Triangle other = _Triangles[u];
            const int d = other.v[j]; // other = (d, c, b)
            const int t2 = static_cast<int>(_Triangles.size());
            _Triangles[u] = {{d, c, p}, {t1, t2, other.n[(j + 2) % 3]}};
            _Triangles.push_back({{d, p, b}, {t, other.n[(j + 1) % 3], u}});
            Relink(other.n[(j + 1) % 3], u, t2);
            _Triangles[t].n[0] = t2;
            _Triangles[t1].n[0] = u;
            pending.push_back(u);
            pending.push_back(t2);
        }
        Legalize(pending, p);
        return true;
    }

    // Lawson's flips: each pending triangle has p as a vertex; the edge
    // opposite p is flipped while p lies inside the circle of the triangle
    // across it.
    void Legalize(std::vector<int>& pending, int p)
    {
        while (!pending.empty()) {
            if (++_Flips > FlipLimit()) return;
            const int t = pending.back();
            pending.pop_back();
            const int k = VertexIndex(t, p);
            const int u = _Triangles[t].n[k];
            if (u < 0) continue;
            const int j = Across(u, t);
            // t = (p, b, c) and u = (d, c, b) share the edge b-c.
            const Triangle tri = _Triangles[t], other = _Triangles[u];
            const int b = tri.v[(k + 1) % 3], c = tri.v[(k + 2) % 3], d = other.v[j];
            if (Predicates::InCircle(_Points[p], _Points[b], _Points[c], _Points[d]) <= 0) continue;
            // Flip b-c to p-d: t = (p, b, d), u = (p, d, c). The neighbours
            // across p-b and c-p stay with p's side, those across b-d and
            // d-c with d's.
            const int acrossPB = tri.n[(k + 2) % 3], acrossCP = tri.n[(k + 1) % 3];
            const int acrossBD = other.n[(j + 1) % 3], acrossDC = other.n[(j + 2) % 3];
            _Triangles[t] = {{p, b, d}, {acrossBD, u, acrossPB}};
            _Triangles[u] = {{p, d, c}, {acrossDC, acrossCP, t}};
            Relink(acrossBD, u, t);
            Relink(acrossCP, t, u);
            pending.push_back(t);
            pending.push_back(u);
        }
    }

    long FlipLimit() const { return 100 * static_cast<long>(_Points.size()); }

    int VertexIndex(int t, int p) const
    {
        for (int k = 0; k < 3; ++k)
            if (_Triangles[t].v[k] == p) return k;
        return -1;
    }

    std::vector<Point> _Points;
    std::vector<Triangle> _Triangles;
    long _Flips = 0;
};

struct DelaunayCheck {
    long notCounterclockwise; // triangles whose vertices do not turn left exactly
    long notDelaunay;         // edges whose far vertex lies inside the circle
};

DelaunayCheck CheckExactly(const std::vector<Triangle>& triangles, const std::vector<Point>& p)
{
    DelaunayCheck check{0, 0};
    for (int t = 0; t < static_cast<int>(triangles.size()); ++t) {
        const Triangle& tri = triangles[t];
        if (ExactOrient2D(p[tri.v[0]], p[tri.v[1]], p[tri.v[2]]) <= 0) ++check.notCounterclockwise;
        for (int k = 0; k < 3; ++k) {
            const int u = tri.n[k];
            if (u < t) continue; // each inner edge once
            int far = -1;
            for (int j = 0; j < 3; ++j)
                if (triangles[u].n[j] == t) far = triangles[u].v[j];
            if (far < 0 || ExactInCircle(p[tri.v[0]], p[tri.v[1]], p[tri.v[2]], p[far]) > 0)
                ++check.notDelaunay;
        }
    }
    return check;
}

// A 24 x 24 grid of spacing 1/32 at (1, 1), each coordinate moved by up to
// two units in the last place.
std::vector<Point> NudgedGrid()
{
    std::mt19937_64 random(7);
    const auto nudge = [&random](double x) {
        for (int ulps = static_cast<int>(random() % 5) - 2; ulps != 0; ulps += ulps < 0 ? 1 : -1)
            x = std::nextafter(x, ulps < 0 ? 0.0 : 10.0);
        return x;
    };
    std::vector<Point> points;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) points.push_back({nudge(1 + i / 32.0), nudge(1 + j / 32.0)});
    return points;
}

template <typename Predicates>
bool Run(const char* name, const std::vector<Point>& points)
{
    Triangulation<Predicates> triangulation(points);
    const bool inserted = triangulation.InsertAll();
    const DelaunayCheck check = CheckExactly(triangulation.Triangles(), triangulation.Points());
    // Inside a triangle, n points make 2n + 1 triangles.
    const bool complete = triangulation.Triangles().size() == 2 * points.size() + 1;
    std::printf("%-24s %s, %4zu triangles, %3ld not counterclockwise, %3ld edges not Delaunay\n",
                name,
                !inserted                         ? "a point could not be located"
                    : !triangulation.FlipsEnded() ? "the flips did not end"
                                                  : "every point inserted",
                triangulation.Triangles().size(), check.notCounterclockwise, check.notDelaunay);
    return inserted && triangulation.FlipsEnded() && complete && check.notCounterclockwise == 0
        && check.notDelaunay == 0;
}

} // namespace

int main()
{
    const std::vector<Point> points = NudgedGrid();
    std::printf("Delaunay triangulation of a %zu-point grid moved by a unit or two in the last "
                "place,\nchecked in exact rational arithmetic:\n",
                points.size());
    Run<PlainPredicates>("plain formulas:", points);
    const bool right = Run<LibraryPredicates>("QORCldExactPredicates:", points);
    std::printf("%s\n",
                right ? "The library's triangulation is exactly Delaunay."
                      : "WRONG: the library's triangulation fails the exact check.");
    return right ? 0 : 1;
}
