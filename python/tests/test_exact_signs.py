"""Every predicate, in its single and array forms, against the exact rational sign on
points on and next to its degenerate positions; array results against single calls, bit
for bit."""

import numpy as np
import pytest

import exact_reference
import qorcld
from exact_reference import PREDICATES, bits


CASES = [
    (predicate, family, configuration)
    for predicate in PREDICATES
    for family, configuration in exact_reference.configurations(predicate, seed=20240613)
]


@pytest.fixture(
    scope="module",
    params=CASES, ids=[f"{predicate.name}-{family}" for predicate, family, _ in CASES]
)
def case(request):
    predicate, _, (fixed, many) = request.param
    exact = np.array([predicate.exact(*fixed, point) for point in many], dtype=np.int8)
    return predicate, fixed, many, exact


def test_fixed_query_gives_the_exact_sign(case):
    predicate, fixed, many, exact = case
    values = getattr(qorcld, predicate.name)(*fixed, many)
    signs = getattr(qorcld, predicate.name + "_sign")(*fixed, many)
    assert values.dtype == np.float64 and values.shape == (len(many),)
    assert signs.dtype == np.int8 and signs.shape == (len(many),)
    np.testing.assert_array_equal(np.sign(values).astype(np.int8), exact)
    np.testing.assert_array_equal(signs, exact)


def test_single_calls_equal_the_array_bit_for_bit(case):
    predicate, fixed, many, exact = case
    function = getattr(qorcld, predicate.name)
    fixed_lists = [[float(x) for x in point] for point in fixed]
    values = function(*fixed, many)
    singles = [function(*fixed_lists, [float(x) for x in point]) for point in many]
    assert all(isinstance(value, float) for value in singles)
    np.testing.assert_array_equal(bits(singles), bits(values))
    sign = getattr(qorcld, predicate.name + "_sign")
    assert [sign(*fixed_lists, list(point)) for point in many[:5]] == list(exact[:5])


def test_the_array_in_every_position(case):
    # Moving the last point to position k is a cycle of length arity - k: the exact sign
    # changes by its parity. Only the last position runs the batch form.
    predicate, fixed, many, exact = case
    function = getattr(qorcld, predicate.name)
    for k in range(predicate.arity):
        arguments = fixed[:k] + [many] + fixed[k:]
        parity = -1 if (predicate.arity - 1 - k) % 2 else 1
        values = function(*arguments)
        np.testing.assert_array_equal(np.sign(values).astype(np.int8), parity * exact)
        for i in range(0, len(many), 37):
            single = function(*[p[i] if p.ndim == 2 else p for p in arguments])
            assert bits(single) == bits(values[i])


def test_every_argument_an_array(case):
    predicate, fixed, many, exact = case
    function = getattr(qorcld, predicate.name)
    n = len(many)
    repeated = [np.repeat(point[None, :], n, axis=0) for point in fixed]
    broadcast = [np.broadcast_to(point, (n, predicate.dimension)) for point in fixed]
    expected = bits(function(*fixed, many))
    np.testing.assert_array_equal(bits(function(*repeated, many)), expected)
    np.testing.assert_array_equal(bits(function(*broadcast, many)), expected)
    np.testing.assert_array_equal(getattr(qorcld, predicate.name + "_sign")(*repeated, many), exact)


FULL_RANGE = [
    (predicate, family, configuration)
    for predicate in PREDICATES
    for family, configuration in exact_reference.full_range_configurations(predicate, seed=5)
]


@pytest.mark.parametrize("predicate, family, configuration", FULL_RANGE,
                         ids=[f"{p.name}-{family}" for p, family, _ in FULL_RANGE])
def test_sign_forms_are_exact_for_every_finite_input(predicate, family, configuration):
    fixed, many = configuration
    assert np.isfinite(many).all() and all(np.isfinite(p).all() for p in fixed)
    exact = np.array([predicate.exact(*fixed, point) for point in many], dtype=np.int8)
    sign = getattr(qorcld, predicate.name + "_sign")
    np.testing.assert_array_equal(sign(*fixed, many), exact)
    # Row by row, the many points first: a cycle of arity points changes the sign by its
    # parity.
    parity = -1 if (predicate.arity - 1) % 2 else 1
    np.testing.assert_array_equal(sign(many, *fixed), parity * exact)
    assert [sign(*fixed, point) for point in many[:5]] == exact[:5].tolist()


# The documented cases: name, predicate, points, expected result (exact where the value
# is exact, else only its sign).
KNOWN = [
    ("counterclockwise triangle", "orient2d", [(0, 0), (1, 0), (0, 1)], 1.0),
    ("clockwise triangle", "orient2d", [(0, 0), (0, 1), (1, 0)], -1.0),
    ("collinear", "orient2d", [(0, 0), (1, 1), (2, 2)], 0.0),
    ("plain formula gives 0", "orient2d", [(0.5 + 2**-52, 0.5), (12, 12), (24, 24)], -12 * 2**-52),
    ("below the plane", "orient3d", [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, -1)], 1.0),
    ("above the plane", "orient3d", [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)], -1.0),
    ("plain formula wrong", "orient3d",
     [(0.5 + 2**-52, 0.5, 0), (12, 12, 0), (24, 24, 0), (0.1, 0.3, 1)], "+"),
    ("inside the circle", "incircle", [(1, 0), (0, 1), (-1, 0), (0, 0)], 2.0),
    ("cocircular", "incircle", [(1, 0), (0, 1), (-1, 0), (0, -1)], 0.0),
    ("a hair outside the circle", "incircle", [(5, 0), (0, 5), (-5, 0), (1e-20, -5)], "-"),
    ("inside the sphere", "insphere",
     [(1, 0, 0), (0, 0, 0), (0, 1, 0), (0, 0, 1), (0.25, 0.25, 0.25)], 0.5625),
    ("outside the sphere", "insphere",
     [(1, 0, 0), (0, 0, 0), (0, 1, 0), (0, 0, 1), (10, 10, 10)], -270.0),
    ("on the 2^120 + 1 sphere", "insphere",
     [(2**60, 1, 0), (1, 2**60, 0), (0, 1, 2**60), (-(2**60), 0, 1), (1, 0, -(2**60))], 0.0),
    ("just outside the 2^120 + 1 sphere", "insphere",
     [(2**60, 1, 0), (1, 2**60, 0), (0, 1, 2**60), (-(2**60), 0, 1), (2, 0, -(2**60))], "-"),
]


@pytest.mark.parametrize("name, predicate, points, expected", KNOWN, ids=[k[0] for k in KNOWN])
def test_known_results(name, predicate, points, expected):
    points = [[float(x) for x in p] for p in points]
    value = getattr(qorcld, predicate)(*points)
    sign = getattr(qorcld, predicate + "_sign")(*points)
    if isinstance(expected, str):
        expected_sign = 1 if expected == "+" else -1
    else:
        assert bits(value) == bits(expected)
        expected_sign = int(np.sign(expected))
    assert np.sign(value) == expected_sign and sign == expected_sign
    assert isinstance(sign, int)
