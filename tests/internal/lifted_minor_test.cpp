// The minors of the lifted matrix against GMP: every order k, every choice
// of distinct columns in every order, in the plane and in space, on points
// across the whole range of finite doubles and on exactly degenerate ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "PredicateCases.h"
#include "TestScale.h"
#include "kernel/LiftedMinor.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Generator;
using qorcld::LiftedColumn;

constexpr double kTiny = 0x1p-1074;

int LibrarySign(const std::vector<const double*>& rows, const std::vector<int>& columns,
                int dimension)
{
    std::vector<LiftedColumn> lifted;
    for (int c : columns) lifted.push_back(static_cast<LiftedColumn>(c));
    return qorcld::LiftedMinorSign(static_cast<int>(rows.size()), rows.data(), lifted.data(),
                                   dimension);
}

struct Tally {
    long calls = 0;
    long zeros = 0;
    long disagreements = 0;
};

// Every ordered choice of rows.size() distinct columns (of X, Y, Lift, One
// in the plane; all five in space) on these rows, against the oracle on the
// same columns in ascending order and the parity of each ordering.
void CheckEveryColumnChoice(const std::vector<const double*>& rows, int dimension, Tally& tally,
                            const std::string& description)
{
    const int k = static_cast<int>(rows.size());
    for (unsigned set = 1; set < 32; ++set) {
        std::vector<int> columns;
        for (int c = 0; c < 5; ++c)
            if ((set >> c & 1) != 0) columns.push_back(c);
        if (static_cast<int>(columns.size()) != k) continue;
        if (dimension == 2 && (set & 4) != 0) continue;
        const int exact = oracle::LiftedMinorSign(rows, columns, dimension);
        tally.zeros += exact == 0;
        std::vector<int> order = columns;
        do {
            int inversions = 0;
            for (int i = 0; i < k; ++i)
                for (int j = i + 1; j < k; ++j) inversions += order[i] > order[j];
            const int expected = inversions % 2 != 0 ? -exact : exact;
            const int actual = LibrarySign(rows, order, dimension);
            ++tally.calls;
            if (actual != expected && ++tally.disagreements <= 5) {
                std::string named;
                for (int c : order) named += "XYZLO"[c];
                ADD_FAILURE() << description << " columns " << named << ": sign " << actual
                              << ", exact " << expected;
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

template <std::size_t Dimension, std::size_t Count>
void CheckEveryOrder(const Case<Dimension, Count>& points, Tally& tally)
{
    const std::string description = predicate_testing::Describe(points);
    const auto copy = predicate_testing::RunTimeCopy(points);
    for (std::size_t k = 1; k <= Count && k <= 5; ++k) {
        std::vector<const double*> rows;
        for (std::size_t r = 0; r < k; ++r) rows.push_back(copy.data() + r * Dimension);
        CheckEveryColumnChoice(rows, static_cast<int>(Dimension), tally, description);
    }
}

// Exactly degenerate configurations stay so when scaled exactly; now and
// then scaled next to an end of the range, points moved or duplicated.
template <std::size_t Dimension, std::size_t Count>
void Vary(Generator& g, Case<Dimension, Count>& points)
{
    switch (g.Index(6)) {
    case 0: {
        Case<Dimension, Count> scaled = points;
        if (full_range::ScaleToEnd(scaled, g.OneIn(2))) points = scaled;
        break;
    }
    case 1:
        full_range::ScaleEachPoint(g, points);
        break;
    case 2:
        predicate_testing::Duplicate(g, points);
        break;
    case 3: {
        // Next to DBL_MAX a move may leave the finite doubles.
        Case<Dimension, Count> moved = points;
        predicate_testing::NudgeAll(g, moved, 2);
        if (full_range::AllFinite(moved)) points = moved;
        break;
    }
    default:
        break;
    }
}

template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count + 1> WithOneMore(const Case<Dimension, Count>& points,
                                       const predicate_testing::Point<Dimension>& more)
{
    Case<Dimension, Count + 1> extended;
    std::copy(points.begin(), points.end(), extended.begin());
    extended[Count] = more;
    return extended;
}

TEST(LiftedMinor, SignsAgreeWithGmp)
{
    const std::uint64_t seed = 19190;
    RecordProperty("seed", std::to_string(seed));
    Generator g(seed);
    Tally tally;
    const long cases = testscale::Cases(1500);
    for (long n = 0; n < cases; ++n) {
        switch (n % 6) {
        case 0:
            CheckEveryOrder(full_range::AnyFiniteCase<3, 5>(g), tally);
            break;
        case 1:
            CheckEveryOrder(full_range::AnyFiniteCase<2, 4>(g), tally);
            break;
        case 2: {
            // Five points of a sphere: the 5 x 5 minor and every minor with
            // the 1 and the lift of four of them are zero.
            Case<3, 5> points;
            if (!predicate_testing::CosphericalCase(g, points)) break;
            Vary(g, points);
            CheckEveryOrder(points, tally);
            break;
        }
        case 3: {
            // Four coplanar points and any other.
            Case<3, 5> points = WithOneMore(predicate_testing::CoplanarCase(g),
                                            full_range::AnyFiniteCase<3, 1>(g)[0]);
            Vary(g, points);
            CheckEveryOrder(points, tally);
            break;
        }
        case 4: {
            Case<2, 4> points = predicate_testing::CocircularCase(g);
            Vary(g, points);
            CheckEveryOrder(points, tally);
            break;
        }
        default: {
            // Three collinear points and a random one.
            Case<2, 4> points = WithOneMore(predicate_testing::CollinearCase(g),
                                            predicate_testing::RandomCase<2, 1>(g)[0]);
            Vary(g, points);
            CheckEveryOrder(points, tally);
            break;
        }
        }
    }
    std::printf("lifted minors: %ld calls, %ld exact zeros among the column sets, %ld "
                "disagreements\n",
                tally.calls, tally.zeros, tally.disagreements);
    EXPECT_EQ(tally.disagreements, 0);
    EXPECT_GT(tally.zeros, cases); // the degenerate generators produce zeros
}

// The widest integers the minors take: coordinates from 2^-1074 to next to
// 2^1024 in every row, all five columns in every order (the stack buffer is
// sized for this case; the sanitizer builds check each allocation).
TEST(LiftedMinor, WidestSpans)
{
    const double large = 0x1.fffffffffffffp1023, small = 0x1p-1074;
    const Case<3, 5> points = {{{large, -small, large},
                                {small, large, -large},
                                {-large, -large, small},
                                {large, small, 0},
                                {-small, large, -small}}};
    Tally tally;
    CheckEveryOrder(points, tally);
    EXPECT_EQ(tally.disagreements, 0);
    EXPECT_EQ(tally.calls, 325); // 5 + 20 + 60 + 120 + 120 ordered choices
}

struct MinorCase {
    const char* name;
    int dimension;
    std::vector<std::vector<double>> rows;
    std::vector<LiftedColumn> columns;
    int expected;
};

// Cases whose sign can be read off by hand.
TEST(LiftedMinor, HandCheckedCases)
{
    using C = LiftedColumn;
    const double max = DBL_MAX;
    const MinorCase cases[] = {
        {"the constant alone", 2, {{5, -7}}, {C::One}, 1},
        {"a negative coordinate", 3, {{1, 2, -3}}, {C::Z}, -1},
        {"the lift of the origin", 3, {{0, -0.0, 0}}, {C::Lift}, 0},
        {"Z of a plane point reads 0", 2, {{1, 2}}, {C::Z}, 0},
        {"a repeated column", 3, {{1, 2, 3}, {4, 5, 6}}, {C::X, C::X}, 0},
        {"a repeated row", 3, {{1, 2, 3}, {1, 2, 3}}, {C::Y, C::Lift}, 0},
        {"x y of (1, 0), (0, 1)", 2, {{1, 0}, {0, 1}}, {C::X, C::Y}, 1},
        {"y x of (1, 0), (0, 1)", 2, {{1, 0}, {0, 1}}, {C::Y, C::X}, -1},
        {"DBL_MAX: M^2 + M^2", 2, {{max, -max}, {max, max}}, {C::X, C::Y}, 1},
        {"subnormals", 2, {{kTiny, 0}, {0, kTiny}}, {C::X, C::Y}, 1},
        // x 1 of (M, 1), (-M, 1): M + M, which overflows in double.
        {"a difference that overflows", 2, {{max, 0}, {-max, 0}}, {C::X, C::One}, 1},
        // Lift 1 of (2^-1074, 0) and (DBL_MAX, 0): 2^-2148 - M^2.
        {"the smallest lift beside the largest", 2, {{kTiny, 0}, {max, 0}}, {C::Lift, C::One}, -1},
        // Expanded along the origin's row (0, 0, 0, 1): det[1 0 1; 0 1 1; -1 0 1] = 2.
        {"(1,0), (0,1), (-1,0) with the origin",
         2,
         {{1, 0}, {0, 1}, {-1, 0}, {0, 0}},
         {C::X, C::Y, C::Lift, C::One},
         1},
        {"four points of one circle",
         2,
         {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
         {C::X, C::Y, C::Lift, C::One},
         0},
        {"non-finite coordinates give 0", 2, {{INFINITY, 1}}, {C::Y}, 0},
    };
    for (const MinorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> copies[5];
        std::vector<const double*> rows;
        bool finite = true;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            for (double x : c.rows[r]) {
                volatile double runTime = x;
                copies[r].push_back(double(runTime));
                finite &= std::isfinite(x);
            }
            rows.push_back(copies[r].data());
        }
        EXPECT_EQ(qorcld::LiftedMinorSign(static_cast<int>(rows.size()), rows.data(),
                                          c.columns.data(), c.dimension),
                  c.expected);
        if (!finite) continue;
        std::vector<int> columns;
        for (LiftedColumn column : c.columns) columns.push_back(static_cast<int>(column));
        EXPECT_EQ(oracle::LiftedMinorSign(rows, columns, c.dimension), c.expected) << "the oracle";
    }
}

} // namespace
