"""What the predicates accept: every memory layout and float32, read exactly; and what they
refuse, with a TypeError or ValueError that names the argument."""

from fractions import Fraction

import numpy as np
import pytest

import qorcld
from exact_reference import bits


RNG = np.random.default_rng(7)
A, B, C = (RNG.uniform(-1, 1, 3) for _ in range(3))
# Near-degenerate on purpose: points rounded onto the line through A and B (in the plane
# too, in their first two coordinates), and onto the plane through A, B, C.
NEAR_DEGENERATE = np.vstack([
    A + RNG.uniform(-1, 2, (32, 1)) * (B - A),
    A + RNG.uniform(-1, 2, (32, 1)) * (B - A) + RNG.uniform(-1, 2, (32, 1)) * (C - A),
])


def unaligned(points: np.ndarray) -> np.ndarray:
    buffer = np.zeros(points.nbytes + 1, dtype=np.uint8)
    view = np.frombuffer(buffer, dtype=np.float64, offset=1, count=points.size)
    view = view.reshape(points.shape)
    view[...] = points
    return view


def spread_coordinates(points: np.ndarray) -> np.ndarray:
    wide = np.full((len(points), 2 * points.shape[1]), np.nan)
    wide[:, ::2] = points
    return wide[:, ::2]


# Name, and how to lay the same coordinate values out in memory.
LAYOUTS = [
    ("C order", lambda p: np.ascontiguousarray(p)),
    ("Fortran order", np.asfortranarray),
    ("every other row", lambda p: np.repeat(p, 2, axis=0)[::2]),
    ("rows reversed twice", lambda p: p[::-1].copy()[::-1]),
    ("columns of a wider array", lambda p: np.hstack([p, np.full((len(p), 1), np.nan)])[:, :-1]),
    ("coordinates 16 bytes apart", spread_coordinates),
    ("big-endian", lambda p: p.astype(">f8")),
    ("unaligned", unaligned),
    ("list of lists", lambda p: p.tolist()),
]


@pytest.mark.parametrize("layout", [layout for _, layout in LAYOUTS], ids=[n for n, _ in LAYOUTS])
@pytest.mark.parametrize("dimension", [2, 3])
def test_every_layout_reads_the_same_coordinates(layout, dimension):
    function = qorcld.orient2d if dimension == 2 else qorcld.orient3d
    fixed = [A[:2], B[:2]] if dimension == 2 else [A, B, C]
    points = NEAR_DEGENERATE[:, :dimension].copy()
    expected = function(*fixed, points)
    laid_out = layout(points)
    # Last (the batch form) and first (one call per point).
    np.testing.assert_array_equal(bits(function(*fixed, laid_out)), bits(expected))
    np.testing.assert_array_equal(
        bits(function(laid_out, *fixed)), bits(function(points, *fixed))
    )


def test_float32_converts_exactly():
    points = NEAR_DEGENERATE.astype(np.float32)
    fixed = [p.astype(np.float32) for p in (A, B, C)]
    widened = [p.astype(np.float64) for p in fixed]
    expected = qorcld.orient3d(*widened, points.astype(np.float64))
    np.testing.assert_array_equal(bits(qorcld.orient3d(*fixed, points)), bits(expected))
    np.testing.assert_array_equal(
        bits(qorcld.orient3d(points, *fixed)),
        bits(qorcld.orient3d(points.astype(np.float64), *widened)),
    )
    as_scalars = [tuple(np.float32(x) for x in p) for p in fixed]
    assert bits(qorcld.orient3d(*as_scalars, points[0])) == bits(expected[0])


# Name, and one point (0.5, 0.25, 1.0) in a form a caller may pass.
SINGLE_POINTS = [
    ("tuple", (0.5, 0.25, 1.0)),
    ("list", [0.5, 0.25, 1.0]),
    ("NumPy float64 scalars", (np.float64(0.5), np.float64(0.25), np.float64(1.0))),
    ("mixed float and float32", [0.5, np.float32(0.25), 1.0]),
    ("1-D array", np.array([0.5, 0.25, 1.0])),
    ("strided 1-D view", np.array([0.5, 9, 0.25, 9, 1.0])[::2]),
    ("float32 array", np.array([0.5, 0.25, 1.0], dtype=np.float32)),
    ("row of a 2-D array", np.array([[0.5, 0.25, 1.0]])[0]),
]


@pytest.mark.parametrize(
    "point", [p for _, p in SINGLE_POINTS], ids=[n for n, _ in SINGLE_POINTS]
)
def test_single_point_forms(point):
    # A, B, C in general position: a misread coordinate changes the value's bits.
    reference = (0.5, 0.25, 1.0)
    assert bits(qorcld.orient3d(A, B, C, point)) == bits(qorcld.orient3d(A, B, C, reference))
    assert bits(qorcld.orient3d(point, A, B, C)) == bits(qorcld.orient3d(reference, A, B, C))


def test_result_shapes_and_keywords():
    empty = qorcld.orient2d_sign((0.0, 0.0), (1.0, 0.0), np.zeros((0, 2)))
    assert empty.shape == (0,) and empty.dtype == np.int8
    one = qorcld.orient2d(np.array([[0.0, 0.0]]), (1.0, 0.0), (0.0, 1.0))
    assert one.shape == (1,) and one[0] == 1.0
    assert qorcld.orient2d(c=(0.0, 1.0), a=(0.0, 0.0), b=(1.0, 0.0)) == 1.0
    with pytest.raises(TypeError):
        qorcld.orient2d((0.0, 0.0), (1.0, 0.0))


FIVE_POINTS = np.zeros((5, 2))

# Name, the bad third argument of orient2d((0, 0), (1, 0), c), the exception, and what
# its message must say beyond naming argument 'c'.
BAD_ARGUMENTS = [
    ("int64 array", np.zeros((5, 2), dtype=np.int64), TypeError, "int64"),
    ("Python ints", [0, 1], TypeError, "int64"),
    ("bool", np.zeros(2, dtype=bool), TypeError, "bool"),
    ("complex", np.zeros(2, dtype=complex), TypeError, "complex128"),
    ("float16", np.zeros(2, dtype=np.float16), TypeError, "float16"),
    ("longdouble", np.zeros(2, dtype=np.longdouble), TypeError, "float128"),
    ("Fractions", [Fraction(1, 3), Fraction(1, 2)], TypeError, "object"),
    ("strings", ["0.5", "1.5"], TypeError, "<U3"),
    ("None", None, TypeError, "object"),
    ("object", object(), TypeError, "object"),
    ("dict", {"x": 0.0}, TypeError, "object"),
    ("three coordinates", (0.0, 0.0, 1.0), ValueError, "shape (3,)"),
    ("points of three", np.zeros((5, 3)), ValueError, "shape (5, 3)"),
    ("scalar", 1.0, ValueError, "shape ()"),
    ("empty list", [], ValueError, "shape (0,)"),
    ("3-D array", np.zeros((2, 2, 2)), ValueError, "shape (2, 2, 2)"),
    ("ragged list", [[0.0, 1.0], [2.0]], ValueError, "inhomogeneous"),
    ("NaN", (0.0, float("nan")), ValueError, "infinite or NaN coordinate"),
    ("infinity at point 3", np.array([[0, 0], [0, 1], [2, 0], [np.inf, 0], [0, 0]], float),
     ValueError, "infinite or NaN coordinate at point 3"),
    ("float32 -infinity", np.array([[0, 0], [0, -np.inf], [0, 0], [0, 0], [0, 0]], np.float32),
     ValueError, "at point 1"),
    ("different number of points", np.zeros((4, 2)), ValueError,
     "argument 'c' has 4 points but argument 'a' has 5"),
]


@pytest.mark.parametrize(
    "bad, error, message", [case[1:] for case in BAD_ARGUMENTS], ids=[c[0] for c in BAD_ARGUMENTS]
)
@pytest.mark.parametrize("sign", [False, True], ids=["value", "sign"])
def test_bad_arguments_are_named(bad, error, message, sign):
    function = qorcld.orient2d_sign if sign else qorcld.orient2d
    with pytest.raises(error) as raised:
        function(FIVE_POINTS, (1.0, 0.0), bad)
    text = str(raised.value)
    assert text.startswith(("orient2d_sign" if sign else "orient2d") + "(): ")
    assert "argument 'c'" in text and message in text


def test_non_finite_in_every_argument_of_every_predicate():
    for name, dimension, arity in [("orient2d", 2, 3), ("orient3d", 3, 4),
                                   ("incircle", 2, 4), ("insphere", 3, 5)]:
        for position in range(arity):
            arguments = [np.arange(dimension, dtype=float) + k for k in range(arity)]
            arguments[position] = np.zeros((3, dimension))
            arguments[position][2, -1] = np.nan
            with pytest.raises(ValueError, match=f"argument '{'abcde'[position]}'.*at point 2"):
                getattr(qorcld, name)(*arguments)


def test_an_overflowed_determinant_has_no_sign():
    huge = [(1e300, 0.0), (0.0, 1e300), (-1e300, -1e300)]
    assert np.isnan(qorcld.orient2d(*huge))
    with pytest.raises(OverflowError, match="orient2d_sign"):
        qorcld.orient2d_sign(*huge)
    with pytest.raises(OverflowError, match="at point 1"):
        qorcld.orient2d_sign(huge[0], huge[1], np.array([[0.0, 0.0], huge[2]]))
