// The rows of a predicate call from Python: the shapes of its arguments (points, and indices
// for the perturbed forms) broadcast against each other by NumPy's rules, walked in C order a
// block of rows at a time.
#ifndef QORCLD_PYTHON_ROW_WALK_H
#define QORCLD_PYTHON_ROW_WALK_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "WalkedArgument.h"

namespace qorcld_python {

// The most points a predicate takes.
constexpr std::size_t kMaxArity = 5;
// The most arguments a call walks: the points and their indices.
constexpr std::size_t kMaxWalked = 2 * kMaxArity;

// Rows per block: a block's converted points (24 KB per argument of 3-D points) and results
// stay in the caches between reading and computing, and a block takes at most a few
// milliseconds even where every row needs exact arithmetic.
constexpr std::size_t kBlockRows = 1024;

class RowWalk
{
public:
    // Throws ValueError naming two arguments whose shapes do not broadcast.
    RowWalk(const std::string& function, const std::vector<const WalkedArgument*>& arguments);

    // The broadcast shape, the result's: () when every argument is a single point.
    const std::vector<py::ssize_t>& Shape() const { return _Shape; }
    // Whether argument k gives the same point on every row (and can be read once).
    bool IsFixed(std::size_t k) const;

    // Rows start to start + count - 1 of the result, at most kBlockRows of them, along one
    // axis: argument k's point on row start + i is at firsts[k] + i * strides[k].
    struct Block {
        std::size_t start;
        std::size_t count;
        std::array<const char*, kMaxWalked> firsts;
        std::array<std::ptrdiff_t, kMaxWalked> strides;
    };

    // Calls visit(block) for every block in order while it returns true; returns whether it
    // visited them all.
    template <class Visit>
    bool ForEachBlock(Visit&& visit) const;

    // Where argument k's point of row `row` lies in the argument's own shape (a PointText).
    std::string PointOf(std::size_t k, std::size_t row) const;

private:
    // Argument k's step in bytes along broadcast axis `axis`: 0 where it is broadcast.
    std::ptrdiff_t StepOf(std::size_t k, std::size_t axis) const;

    const std::vector<const WalkedArgument*>& _Arguments;
    std::vector<py::ssize_t> _Shape;
    std::size_t _Count = 1;
    // The axes walked, outermost first: those of the broadcast shape longer than 1, adjacent
    // ones merged where every argument steps through them evenly. Their lengths, and each
    // argument's step in bytes along each (0 where it is broadcast).
    std::vector<std::size_t> _Lengths;
    std::array<std::vector<std::ptrdiff_t>, kMaxWalked> _Steps;
};

template <class Visit>
bool RowWalk::ForEachBlock(Visit&& visit) const
{
    if (_Count == 0) return true;
    const std::size_t arity = _Arguments.size();
    Block block{0, 1, {}, {}};
    std::array<const char*, kMaxWalked> rowStarts{};
    for (std::size_t k = 0; k < arity; ++k) rowStarts[k] = _Arguments[k]->Data();
    if (_Lengths.empty()) {
        block.firsts = rowStarts;
        return visit(block);
    }
    const std::size_t inner = _Lengths.size() - 1;
    for (std::size_t k = 0; k < arity; ++k) block.strides[k] = _Steps[k][inner];
    std::vector<std::size_t> index(inner, 0); // along the outer axes
    for (std::size_t row = 0;; row += _Lengths[inner]) {
        for (std::size_t start = 0; start < _Lengths[inner]; start += kBlockRows) {
            block.start = row + start;
            block.count = std::min(kBlockRows, _Lengths[inner] - start);
            for (std::size_t k = 0; k < arity; ++k)
                block.firsts[k] =
                    rowStarts[k] + static_cast<std::ptrdiff_t>(start) * block.strides[k];
            if (!visit(block)) return false;
        }
        // The next row along the outer axes, as an odometer turns.
        std::size_t axis = inner;
        for (;;) {
            if (axis == 0) return true;
            --axis;
            const auto steps = static_cast<std::ptrdiff_t>(index[axis]);
            if (++index[axis] < _Lengths[axis]) {
                for (std::size_t k = 0; k < arity; ++k) rowStarts[k] += _Steps[k][axis];
                break;
            }
            index[axis] = 0;
            for (std::size_t k = 0; k < arity; ++k) rowStarts[k] -= steps * _Steps[k][axis];
        }
    }
}

} // namespace qorcld_python

#endif
