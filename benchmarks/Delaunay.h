// A small incremental Delaunay triangulation (Bowyer-Watson) in the plane and
// in space, templated on the predicates so that two runs on the same points
// differ only in the predicate calls. An application-level benchmark, not a
// library: points are inserted along a spatial order, duplicates skipped.
//
// The hull is closed by an infinite vertex. A finite simplex is in conflict
// with p when p lies strictly inside its circle or sphere; a simplex with the
// infinite vertex when p lies strictly beyond its hull facet, or on the
// facet's line or plane and strictly inside the circle or sphere of the
// finite simplex across the facet. Strict conflicts keep the cavity
// star-shaped from p on cocircular and cospherical input.
//
// Predicates provides static Orient2D and InCircle (Dimension 2) or Orient3D
// and InSphere (Dimension 3), with the library's signs.
#ifndef QORCLD_BENCHMARK_DELAUNAY_H
#define QORCLD_BENCHMARK_DELAUNAY_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace delaunay {

using Index = std::uint32_t;

// Positions of the points along a Morton curve of their coordinate ranks, so
// that consecutive insertions are close and the walks short. Ranks rather than
// values: some point sets hold a tiny grid beside far points.
template <int Dimension>
std::vector<Index> SpatialOrder(const std::vector<double>& coordinates)
{
    const std::size_t count = coordinates.size() / Dimension;
    constexpr int kBits = 64 / Dimension;
    std::vector<std::uint64_t> rank(coordinates.size());
    for (int k = 0; k < Dimension; ++k) {
        std::vector<double> values;
        for (std::size_t i = 0; i < count; ++i) values.push_back(coordinates[i * Dimension + k]);
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        const double scale = static_cast<double>((std::uint64_t(1) << kBits) - 1)
            / static_cast<double>(std::max<std::size_t>(values.size() - 1, 1));
        for (std::size_t i = 0; i < count; ++i) {
            const auto position =
                std::lower_bound(values.begin(), values.end(), coordinates[i * Dimension + k]);
            rank[i * Dimension + k] =
                static_cast<std::uint64_t>(static_cast<double>(position - values.begin()) * scale);
        }
    }
    std::vector<std::pair<std::uint64_t, Index>> keyed(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t key = 0;
        for (int bit = kBits - 1; bit >= 0; --bit)
            for (int k = 0; k < Dimension; ++k)
                key = (key << 1) | ((rank[i * Dimension + k] >> bit) & 1);
        keyed[i] = {key, static_cast<Index>(i)};
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<Index> order;
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
}

template <int Dimension, typename Predicates>
class Triangulation
{
public:
    // coordinates: Dimension values per point.
    explicit Triangulation(const std::vector<double>& coordinates)
        : _Points(coordinates.data()), _Infinite(static_cast<Index>(coordinates.size() / Dimension))
    {
        const std::vector<Index> order = SpatialOrder<Dimension>(coordinates);
        std::vector<bool> used(order.size(), false);
        Start(order, used);
        for (std::size_t k = 0; k < order.size(); ++k)
            if (!used[k]) Insert(order[k]);
    }

    std::size_t FiniteSimplices() const
    {
        std::size_t finite = 0;
        for (std::size_t s = 0; s < _Simplices.size(); ++s)
            if (!_Dead[s] && InfinitePosition(_Simplices[s]) < 0) ++finite;
        return finite;
    }

private:
    static constexpr int kVertices = Dimension + 1;
    static constexpr Index kNone = UINT32_MAX;

    // Finite simplices are positively oriented. n[i] is the neighbour across
    // the facet opposite v[i].
    struct Simplex {
        Index v[kVertices];
        Index n[kVertices];
    };

    const double* Point(Index v) const { return _Points + Dimension * std::size_t(v); }

    bool Equal(Index u, Index v) const
    {
        return std::equal(Point(u), Point(u) + Dimension, Point(v));
    }

    int InfinitePosition(const Simplex& s) const
    {
        for (int i = 0; i < kVertices; ++i)
            if (s.v[i] == _Infinite) return i;
        return -1;
    }

    // The orientation of the points w (finite).
    static auto Orient(const double* const* w)
    {
        if constexpr (Dimension == 2)
            return Predicates::Orient2D(w[0], w[1], w[2]);
        else
            return Predicates::Orient3D(w[0], w[1], w[2], w[3]);
    }

    // The orientation of s with v[i] replaced by p: negative when p lies
    // strictly beyond the facet opposite v[i], positive when on v[i]'s side.
    auto Side(const Simplex& s, int i, const double* p) const
    {
        const double* w[kVertices];
        for (int k = 0; k < kVertices; ++k) w[k] = k == i ? p : Point(s.v[k]);
        return Orient(w);
    }

    // p strictly inside the circle or sphere of the finite simplex s.
    bool InBall(const Simplex& s, const double* p) const
    {
        if constexpr (Dimension == 2)
            return Predicates::InCircle(Point(s.v[0]), Point(s.v[1]), Point(s.v[2]), p) > 0;
        else
            return Predicates::InSphere(Point(s.v[0]), Point(s.v[1]), Point(s.v[2]), Point(s.v[3]),
                                        p)
                > 0;
    }

    bool InConflict(Index t, const double* p) const
    {
        const Simplex& s = _Simplices[t];
        const int infinite = InfinitePosition(s);
        if (infinite < 0) return InBall(s, p);
        const auto side = Side(s, infinite, p);
        if (side != 0) return side > 0;
        return InBall(_Simplices[s.n[infinite]], p);
    }

    Index NewSimplex(const Simplex& s)
    {
        if (!_Free.empty()) {
            const Index slot = _Free.back();
            _Free.pop_back();
            _Simplices[slot] = s;
            _Dead[slot] = false;
            return slot;
        }
        _Simplices.push_back(s);
        _Dead.push_back(false);
        _Mark.push_back(0);
        return static_cast<Index>(_Simplices.size() - 1);
    }

    // The first simplex: the first point, the next one apart from it, and the
    // next ones that span the space with them; then one infinite simplex per
    // facet. Marks the points used.
    void Start(const std::vector<Index>& order, std::vector<bool>& used)
    {
        std::size_t chosen[kVertices] = {0, 1};
        while (Equal(order[0], order[chosen[1]])) ++chosen[1];
        const auto spans = [&] {
            const double* w[kVertices];
            for (int k = 0; k < kVertices; ++k) w[k] = Point(order[chosen[k]]);
            return Orient(w) != 0;
        };
        if constexpr (Dimension == 2) {
            for (chosen[2] = chosen[1] + 1; !spans(); ++chosen[2]) {
            }
        } else {
            for (chosen[2] = chosen[1] + 1;; ++chosen[2]) {
                for (chosen[3] = chosen[2] + 1; chosen[3] < order.size() && !spans(); ++chosen[3]) {
                }
                if (chosen[3] < order.size()) break;
            }
        }
        Simplex first;
        for (int k = 0; k < kVertices; ++k) {
            used[chosen[k]] = true;
            first.v[k] = order[chosen[k]];
            first.n[k] = kNone;
        }
        if (Side(first, 0, Point(first.v[0])) < 0) std::swap(first.v[0], first.v[1]);
        _Hint = NewSimplex(first);
        _Created.clear();
        for (int i = 0; i < kVertices; ++i) {
            // The infinite vertex lies beyond the facet: exchanging two other
            // vertices keeps the simplex positively oriented.
            Simplex s = _Simplices[_Hint];
            s.v[i] = _Infinite;
            std::swap(s.v[(i + 1) % kVertices], s.v[(i + 2) % kVertices]);
            s.n[i] = _Hint;
            const Index created = NewSimplex(s);
            _Simplices[_Hint].n[i] = created;
            _Created.emplace_back(created, i);
        }
        Link();
    }

    // A simplex whose closure holds p, or an infinite one beyond whose hull
    // facet p lies: a walk through facets that p lies strictly beyond, each
    // step trying the facets from a varying first one so that it cannot cycle.
    Index Locate(const double* p)
    {
        Index t = _Hint, previous = kNone;
        for (;;) {
            const Simplex& s = _Simplices[t];
            if (InfinitePosition(s) >= 0) return t;
            _Random = _Random * 1103515245u + 12345u;
            const int start = static_cast<int>((_Random >> 16) % kVertices);
            Index next = kNone;
            for (int k = 0; k < kVertices && next == kNone; ++k) {
                const int i = (start + k) % kVertices;
                if (s.n[i] != previous && Side(s, i, p) < 0) next = s.n[i];
            }
            if (next == kNone) return t;
            previous = t;
            t = next;
        }
    }

    // The simplices in conflict with p, grown from `first` through facets,
    // and the facets (simplex, opposite vertex) that bound them.
    void Cavity(Index first, const double* p)
    {
        _Stamp += 2; // _Stamp: in the cavity; _Stamp + 1: tested, not in it
        _Cavity.assign(1, first);
        _Boundary.clear();
        _Mark[first] = _Stamp;
        for (std::size_t k = 0; k < _Cavity.size(); ++k) {
            const Index c = _Cavity[k];
            for (int i = 0; i < kVertices; ++i) {
                const Index neighbour = _Simplices[c].n[i];
                if (_Mark[neighbour] == _Stamp) continue;
                if (_Mark[neighbour] != _Stamp + 1 && InConflict(neighbour, p)) {
                    _Mark[neighbour] = _Stamp;
                    _Cavity.push_back(neighbour);
                } else {
                    _Mark[neighbour] = _Stamp + 1;
                    _Boundary.emplace_back(c, i);
                }
            }
        }
    }

    // Replaces the cavity by the simplices that join each boundary facet to
    // vertex v: the cavity simplex with its vertex across the facet replaced.
    // p lies strictly on that vertex's side, so the orientation is kept. The
    // cavity's slots are freed only once every new simplex is made from them.
    void FillCavity(Index v)
    {
        _Created.clear();
        for (const auto& [c, i] : _Boundary) {
            Simplex s = _Simplices[c];
            s.v[i] = v;
            const Index created = NewSimplex(s);
            for (Index& back : _Simplices[s.n[i]].n)
                if (back == c) back = created;
            _Created.emplace_back(created, i);
        }
        for (const Index c : _Cavity) {
            _Dead[c] = true;
            _Free.push_back(c);
        }
        Link();
    }

    // Links the new simplices to each other: two that share a ridge (the
    // vertices other than the new vertex and one more) are neighbours across
    // the facets that hold it. Each ridge is shared by exactly two.
    void Link()
    {
        std::size_t size = std::max<std::size_t>(_Ridges.size(), 64);
        while (size < 4 * Dimension * _Created.size()) size *= 2;
        if (_Ridges.size() < size) _Ridges.assign(size, {kNoKey, 0, 0});
        const std::size_t mask = _Ridges.size() - 1;
        for (const auto& [s, i] : _Created) {
            for (int j = 0; j < kVertices; ++j) {
                if (j == i) continue;
                std::uint64_t key = 0;
                for (int k = 0; k < kVertices; ++k)
                    if (k != i && k != j) key = key << 32 | _Simplices[s].v[k];
                if constexpr (Dimension == 3) { // one key for either order
                    const std::uint64_t low = key & 0xFFFFFFFFu, high = key >> 32;
                    if (low < high) key = low << 32 | high;
                }
                std::size_t slot = (key * 0x9E3779B97F4A7C15ull) >> 32 & mask;
                while (_Ridges[slot].key != kNoKey && _Ridges[slot].key != key)
                    slot = (slot + 1) & mask;
                RidgeEntry& entry = _Ridges[slot];
                if (entry.key == key) {
                    _Simplices[s].n[j] = entry.simplex;
                    _Simplices[entry.simplex].n[entry.facet] = s;
                } else {
                    entry = {key, s, j};
                    _UsedRidges.push_back(slot);
                }
            }
        }
        for (const std::size_t slot : _UsedRidges) _Ridges[slot].key = kNoKey;
        _UsedRidges.clear();
    }

    void Insert(Index v)
    {
        const double* p = Point(v);
        const Index t = Locate(p);
        for (const Index u : _Simplices[t].v)
            if (u != _Infinite && Equal(u, v)) return;
        Cavity(t, p);
        FillCavity(v);
        // Walks start from a finite simplex: the new one across the hull facet
        // when the first new simplex is infinite.
        _Hint = _Created.front().first;
        const int infinite = InfinitePosition(_Simplices[_Hint]);
        if (infinite >= 0) _Hint = _Simplices[_Hint].n[infinite];
    }

    struct RidgeEntry {
        std::uint64_t key;
        Index simplex;
        int facet;
    };
    static constexpr std::uint64_t kNoKey = UINT64_MAX;

    const double* _Points;
    Index _Infinite; // the point count
    std::vector<Simplex> _Simplices;
    std::vector<char> _Dead;
    std::vector<std::uint32_t> _Mark;
    std::vector<Index> _Free;
    std::vector<Index> _Cavity;
    std::vector<std::pair<Index, int>> _Boundary; // (cavity simplex, vertex across the facet)
    std::vector<std::pair<Index, int>> _Created;  // (new simplex, position of the new vertex)
    std::vector<RidgeEntry> _Ridges;              // open addressing, a power of two in size
    std::vector<std::size_t> _UsedRidges;
    std::uint32_t _Stamp = 0;
    std::uint32_t _Random = 12345u;
    Index _Hint = kNone;
};

} // namespace delaunay

#endif
