"""The perturbed forms against the perturbed determinant expanded in exact rational
arithmetic, on exactly degenerate points with their indices, single and in arrays (the
library's batch form, row by row, indices in index order); indices broadcast like the points;
and what the indices may not be, with the error that names them."""

import itertools

import numpy as np
import pytest

import exact_reference
import qorcld
from exact_reference import PREDICATES


def lattice(dimension, squared_radius):
    """The integer points at that squared distance from the origin."""
    bound = int(squared_radius**0.5)
    axis = range(-bound, bound + 1)
    return [p for p in itertools.product(axis, repeat=dimension)
            if sum(x * x for x in p) == squared_radius]


# Name, and the candidate points of dimension 2 and 3 from which each case draws its points:
# every determinant among them is zero or small, most of them exactly zero.
FAMILIES = [
    ("integer grid", lambda d: list(itertools.product(range(-1, 2), repeat=d))),
    ("on one line", lambda d: [tuple(1 + t * k for k in range(1, d + 1)) for t in range(-3, 4)]),
    ("on one circle or sphere", lambda d: lattice(d, 25 if d == 2 else 9)),
    ("in one plane", lambda d: [p + (0,) * (d - 2) for p in itertools.product(range(-1, 2), repeat=2)]),
    ("grid next to DBL_MAX",
     lambda d: [tuple(x * 2.0**1021 for x in p) for p in itertools.product(range(-1, 2), repeat=d)]),
]

RNG = np.random.default_rng(19)


def draw(predicate, candidates, count):
    """`count` configurations of the predicate's points drawn from the candidates (repeats
    allowed), each with distinct indices drawn from a small range, so that the same index
    recurs across configurations."""
    picks = RNG.integers(0, len(candidates), size=(count, predicate.arity))
    points = np.array(candidates, dtype=np.float64)[picks]
    indices = np.array([RNG.permutation(12)[: predicate.arity] for _ in range(count)])
    return points, indices


CASES = [(predicate, family, make) for predicate in PREDICATES for family, make in FAMILIES]


@pytest.fixture(scope="module", params=CASES,
                ids=[f"{p.name}-{family}" for p, family, _ in CASES])
def case(request):
    predicate, _, make = request.param
    points, indices = draw(predicate, make(predicate.dimension), 60)
    exact = np.array([exact_reference.perturbed(predicate.name, p, i)
                      for p, i in zip(points, indices)], dtype=np.int8)
    return predicate, points, indices, exact


def test_single_calls_give_the_perturbed_sign(case):
    predicate, points, indices, exact = case
    function = getattr(qorcld, predicate.name + "_perturbed")
    got = [function(*p.tolist(), i.tolist()) for p, i in zip(points, indices)]
    assert all(isinstance(sign, int) for sign in got)
    assert got == exact.tolist()
    assert set(exact.tolist()) <= {-1, 1}


def test_arrays_of_points_and_indices_give_the_single_calls(case):
    predicate, points, indices, exact = case
    function = getattr(qorcld, predicate.name + "_perturbed")
    # Every argument an array: row by row.
    signs = function(*points.transpose(1, 0, 2), indices.T)
    assert signs.dtype == np.int8 and signs.shape == (len(points),)
    np.testing.assert_array_equal(signs, exact)
    # One line, plane, circle or sphere with its indices against many points: the batch
    # form, the many points' indices as an array and in index order.
    fixed, fixed_indices = list(points[0, :-1]), list(indices[0, :-1])
    many = points[:, -1]
    for many_indices in (indices[:, -1] + 20, np.arange(20, 20 + len(many))):
        expected = [exact_reference.perturbed(predicate.name, fixed + [q], fixed_indices + [i])
                    for q, i in zip(many, many_indices)]
        batch = function(*fixed, many, fixed_indices + [many_indices])
        np.testing.assert_array_equal(batch, expected)
        # The same with the many points first, which the library computes row by row; the
        # cycle of the points and their indices changes the sign by its parity.
        parity = -1 if (predicate.arity - 1) % 2 else 1
        first = function(many, *fixed, [many_indices] + fixed_indices)
        np.testing.assert_array_equal(first, parity * np.array(expected))


def test_a_nonzero_determinant_gives_its_sign_whatever_the_indices(case):
    predicate, points, indices, _ = case
    function = getattr(qorcld, predicate.name + "_perturbed")
    signs = getattr(qorcld, predicate.name + "_sign")(*points.transpose(1, 0, 2))
    nonzero = signs != 0
    for same in ([0] * predicate.arity, list(range(predicate.arity))[::-1]):
        perturbed = function(*points.transpose(1, 0, 2), same)
        np.testing.assert_array_equal(perturbed[nonzero], signs[nonzero])


def test_indices_broadcast_like_points():
    # A grid of (m, n) in-circle tests: circle points along one axis, indices along the other.
    points = np.array(lattice(2, 25), dtype=np.float64)
    circle, circle_indices = list(points[:3]), [0, 1, 2]
    queries = points[3:9][:, None, :]                      # (6, 1, 2)
    query_indices = np.arange(3, 8)[None, :]               # (1, 5)
    signs = qorcld.incircle_perturbed(*circle, queries, circle_indices + [query_indices])
    assert signs.shape == (6, 5)
    for m, n in np.ndindex(signs.shape):
        assert signs[m, n] == exact_reference.perturbed(
            "incircle", circle + [queries[m, 0]], circle_indices + [int(query_indices[0, n])])
    # One index array of shape (3, n) for the points of three arguments, and a (1, n) array.
    many = points[:5]
    stacked = qorcld.orient2d_perturbed(many[::-1], many, points[5], np.array([[9] * 5, [8] * 5, [7] * 5]))
    assert stacked.tolist() == [qorcld.orient2d_perturbed(a, b, points[5], (9, 8, 7))
                                for a, b in zip(many[::-1], many)]
    # An index broadcast without its point: row i gives the fixed point c index i.
    varying = qorcld.orient2d_perturbed(points[0], points[0], points[1], (5, 5, np.arange(4)))
    assert varying.shape == (4,)


# Name, the bad indices of orient2d_perturbed(a, b, c, indices) with c an array of 5 points,
# the exception, and what its message must say.
FIVE = np.zeros((5, 2))
BAD_INDICES = [
    ("negative int", (0, -1, 2), ValueError, "argument 'indices[1]' has the negative index -1;"),
    ("negative in an array", (0, 1, np.array([2, 3, -4, 5, 6])), ValueError,
     "argument 'indices[2]' has the negative index -4 at point 2"),
    ("negative big-endian int16", (0, 1, np.array([2, 3, 4, -5, 6], dtype=">i2")), ValueError,
     "the negative index -5 at point 3"),
    ("beyond size_t", (0, 2**64, 2), ValueError,
     "argument 'indices[1]' has the integer 18446744073709551616, beyond the largest index"),
    ("beyond size_t in a list", (0, 1, [0, 1, 2, 3, 2**70]), ValueError,
     "the integer 1180591620717411303424 at point 4, beyond the largest index"),
    ("two indices for three points", (0, 1), ValueError,
     "argument 'indices' must give one index per point, 3 (of a, b, c), not 2"),
    ("array of the wrong first axis", np.zeros((5, 3), dtype=int), ValueError,
     "along the first axis of an array, not an array of shape (5, 3)"),
    ("a single int", 7, ValueError, "not an array of shape ()"),
    ("fewer indices than points", (0, 1, np.arange(4)), ValueError,
     "argument 'indices[2]' has 4 indices but argument 'c' has 5 points"),
    ("shapes that do not broadcast", (0, 1, np.zeros((5, 2), dtype=int)), ValueError,
     "argument 'indices[2]' of shape (5, 2) does not broadcast against argument 'c' of shape (5, 2)"),
    ("float", (0, 1.0, 2), TypeError, "argument 'indices[1]' must hold integers, not float64"),
    ("float array", (0, 1, np.arange(5.0)), TypeError, "must hold integers, not float64"),
    ("bool", (0, True, 2), TypeError, "must hold integers, not bool"),
    ("None", (0, None, 2), TypeError, "argument 'indices[1]'"),
    ("strings", (0, "1", 2), TypeError, "must hold integers, not <U1"),
    ("masked array", (0, 1, np.ma.array(np.arange(5), mask=False)), TypeError,
     "argument 'indices[2]' is a masked array, whose mask would be ignored"),
]


@pytest.mark.parametrize("bad, error, message", [c[1:] for c in BAD_INDICES],
                         ids=[c[0] for c in BAD_INDICES])
def test_bad_indices_are_named(bad, error, message):
    with pytest.raises(error) as raised:
        qorcld.orient2d_perturbed((0.0, 0.0), (1.0, 0.0), FIVE, bad)
    text = str(raised.value)
    assert text.startswith("orient2d_perturbed(): ") and message in text, text


def test_index_forms_that_are_accepted():
    points = np.array(lattice(2, 25), dtype=np.float64)[:6]
    expected = qorcld.orient2d_perturbed(points[0], points[1], points, (0, 1, np.arange(6)))
    # NumPy integer scalars, every integer dtype, lists, ranges, non-contiguous views.
    for third in (np.arange(6, dtype=np.uint8), np.arange(6, dtype=">i8"), list(range(6)),
                  range(6), np.arange(12)[::2] // 2, np.arange(6, dtype=np.uint64)):
        signs = qorcld.orient2d_perturbed(points[0], points[1], points,
                                          (np.int32(0), np.uint64(1), third))
        np.testing.assert_array_equal(signs, expected)
    assert qorcld.orient2d_perturbed(points[0], points[1], points[2], np.array([0, 1, 2])) == \
        qorcld.orient2d_perturbed(points[0], points[1], points[2], [0, 1, 2])
    empty = qorcld.orient2d_perturbed(points[0], points[1], np.zeros((0, 2)), (0, 1, []))
    assert empty.shape == (0,) and empty.dtype == np.int8
    largest = 2**64 - 1
    assert qorcld.orient2d_perturbed(points[0], points[1], points[2], (largest, 0, 1)) in (-1, 1)


def test_non_finite_coordinates_are_refused_as_by_the_other_forms():
    points = np.zeros((3, 2))
    points[1, 0] = np.inf
    with pytest.raises(ValueError, match="argument 'c' has an infinite or NaN coordinate at point 1"):
        qorcld.orient2d_perturbed((0.0, 0.0), (1.0, 0.0), points, (0, 1, np.arange(3)))
