"""What the predicates accept: every memory layout, float32 and integers, read exactly; and
what they refuse, with a TypeError or ValueError that names the argument and the point."""

from fractions import Fraction

import numpy as np
import pytest

import exact_reference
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
    view = np.frombuffer(buffer, dtype=points.dtype, offset=1, count=points.size)
    view = view.reshape(points.shape)
    view[...] = points
    return view


def spread_coordinates(points: np.ndarray) -> np.ndarray:
    wide = np.full((len(points), 2 * points.shape[1]), np.nan, dtype=points.dtype)
    wide[:, ::2] = points
    return wide[:, ::2]


# Name, and how to lay the same coordinate values out in memory.
LAYOUTS = [
    ("C order", lambda p: np.ascontiguousarray(p)),
    ("Fortran order", np.asfortranarray),
    ("every other row", lambda p: np.repeat(p, 2, axis=0)[::2]),
    ("rows reversed twice", lambda p: p[::-1].copy()[::-1]),
    ("columns of a wider array",
     lambda p: np.hstack([p, np.full((len(p), 1), np.nan, dtype=p.dtype)])[:, :-1]),
    ("coordinates 16 bytes apart", spread_coordinates),
    ("big-endian", lambda p: p.astype(p.dtype.newbyteorder(">"))),
    ("unaligned", unaligned),
    ("list of lists", lambda p: p.tolist()),
]


# More points than the predicates read in one block: the layouts' rows also cross blocks.
MANY_NEAR_DEGENERATE = np.tile(NEAR_DEGENERATE, (40, 1))


@pytest.mark.parametrize("layout", [layout for _, layout in LAYOUTS], ids=[n for n, _ in LAYOUTS])
@pytest.mark.parametrize("dtype", [np.float64, np.float32])
@pytest.mark.parametrize("dimension", [2, 3])
@pytest.mark.parametrize("points", [NEAR_DEGENERATE, MANY_NEAR_DEGENERATE], ids=["64", "2560"])
def test_every_layout_reads_the_same_coordinates(layout, dtype, dimension, points):
    function = qorcld.orient2d if dimension == 2 else qorcld.orient3d
    fixed = [A[:2], B[:2]] if dimension == 2 else [A, B, C]
    points = points[:, :dimension].astype(dtype)
    widened = points.astype(np.float64)
    expected = function(*fixed, widened)
    laid_out = layout(points)
    # Last (the batch form) and first (one call per point).
    np.testing.assert_array_equal(bits(function(*fixed, laid_out)), bits(expected))
    np.testing.assert_array_equal(
        bits(function(laid_out, *fixed)), bits(function(widened, *fixed))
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


# A sphere through lattice points that are exact doubles beyond 2^53, and two queries: one on
# it, one just outside.
SPHERE = [(2**60, 1, 0), (1, 2**60, 0), (0, 1, 2**60), (-(2**60), 0, 1)]
QUERIES = [(1, 0, -(2**60)), (2, 0, -(2**60))]

# Name, and how to give integer points: the predicates read them as the same doubles.
INTEGER_FORMS = [
    ("tuples of Python ints", lambda points: [tuple(p) for p in points]),
    ("lists of Python ints", lambda points: [list(p) for p in points]),
    ("int64 arrays", lambda points: [np.array(p, dtype=np.int64) for p in points]),
    ("big-endian int64 arrays", lambda points: [np.array(p, dtype=">i8") for p in points]),
    ("NumPy int64 scalars", lambda points: [tuple(np.int64(x) for x in p) for p in points]),
    ("object arrays of ints", lambda points: [np.array(p, dtype=object) for p in points]),
]


@pytest.mark.parametrize("form", [f for _, f in INTEGER_FORMS], ids=[n for n, _ in INTEGER_FORMS])
def test_integers_that_are_doubles_are_read_exactly(form):
    fixed = form(SPHERE)
    as_floats = [[float(x) for x in p] for p in SPHERE]
    for query in QUERIES:
        (point,) = form([query])
        assert bits(qorcld.insphere(*fixed, point)) == bits(
            qorcld.insphere(*as_floats, [float(x) for x in query]))
    queries = np.array(form(QUERIES))
    expected = qorcld.insphere(*as_floats, np.array(QUERIES, dtype=float))
    assert qorcld.insphere_sign(*fixed, queries).tolist() == [0, -1]
    np.testing.assert_array_equal(bits(qorcld.insphere(*fixed, queries)), bits(expected))


@pytest.mark.parametrize("dtype", ["i1", "i2", "i4", "i8", "u1", "u2", "u4", "u8", ">i4", ">u2"])
def test_every_integer_dtype(dtype):
    # Collinear and nearly collinear lattice points, small enough for every dtype.
    points = np.array([[0, 0], [3, 1], [6, 2], [9, 3], [1, 5], [7, 2], [12, 4], [4, 1]])
    expected = qorcld.orient2d((0.0, 0.0), (3.0, 1.0), points.astype(float))
    given = points.astype(dtype)
    np.testing.assert_array_equal(bits(qorcld.orient2d((0, 0), (3, 1), given)), bits(expected))
    np.testing.assert_array_equal(
        bits(qorcld.orient2d(given, (0, 0), (3, 1))),
        bits(qorcld.orient2d(points.astype(float), (0.0, 0.0), (3.0, 1.0))),
    )


def test_result_shapes_and_keywords():
    empty = qorcld.orient2d_sign((0.0, 0.0), (1.0, 0.0), np.zeros((0, 2)))
    assert empty.shape == (0,) and empty.dtype == np.int8
    one = qorcld.orient2d(np.array([[0.0, 0.0]]), (1.0, 0.0), (0.0, 1.0))
    assert one.shape == (1,) and one[0] == 1.0
    assert qorcld.orient2d(c=(0.0, 1.0), a=(0.0, 0.0), b=(1.0, 0.0)) == 1.0
    with pytest.raises(TypeError):
        qorcld.orient2d((0.0, 0.0), (1.0, 0.0))


def test_a_masked_array_is_refused_with_a_remedy_that_works():
    points = np.ma.masked_invalid(np.array([[0.5, 0.25], [np.nan, 1.0], [2.0, -1.0]]))
    with pytest.raises(TypeError) as raised:
        qorcld.orient2d((0.0, 0.0), (1.0, 0.0), points)
    remedy = str(raised.value).split("unmasked, ")[1].split(", or all")[0]
    unmasked = eval(remedy, {"np": np, "points": points})
    assert type(unmasked) is np.ndarray
    assert qorcld.orient2d_sign((0.0, 0.0), (1.0, 0.0), unmasked).tolist() == [1, -1]


ORIGIN, X = (0.0, 0.0), (1.0, 0.0)

# Name, positional and keyword arguments of orient2d, and what the TypeError says.
BAD_CALLS = [
    ("too many", (ORIGIN, X, X, X), {}, "orient2d() takes 3 arguments (a, b, c) but 4 were given"),
    ("too few", (ORIGIN, X), {}, "orient2d() missing argument 'c' of (a, b, c)"),
    ("unknown keyword", (ORIGIN, X), {"z": X}, "orient2d() got an unexpected keyword argument 'z'"),
    ("repeated", (ORIGIN, X), {"a": X}, "orient2d() got multiple values for argument 'a'"),
]


@pytest.mark.parametrize("positional, keywords, message", [c[1:] for c in BAD_CALLS],
                         ids=[c[0] for c in BAD_CALLS])
def test_bad_calls(positional, keywords, message):
    with pytest.raises(TypeError) as raised:
        qorcld.orient2d(*positional, **keywords)
    assert str(raised.value) == message


FIVE_POINTS = np.zeros((5, 2))

# Name, the bad third argument of orient2d((0, 0), (1, 0), c), the exception, and what
# its message must say beyond naming argument 'c'.
BAD_ARGUMENTS = [
    ("int64 above 2^53", np.array([[0, 0]] * 3 + [[0, 2**53 + 1], [0, 0]]), ValueError,
     "has the integer 9007199254740993 at point 3, which is not exactly a double"),
    ("int64 below -2^53", np.array([[0, -(2**53) - 1]] * 5), ValueError,
     "the integer -9007199254740993 at point 0"),
    ("int64 largest", np.full((5, 2), 2**63 - 1), ValueError, "the integer 9223372036854775807"),
    ("uint64 largest", np.full((5, 2), 2**64 - 1, dtype=np.uint64), ValueError,
     "the integer 18446744073709551615 at point 0"),
    ("big-endian int64", np.full((5, 2), 2**53 + 1, dtype=">i8"), ValueError,
     "the integer 9007199254740993"),
    ("Python int above 2^53", (0, 2**53 + 1), ValueError,
     "has the integer 9007199254740993, which is not exactly a double"),
    ("float beside an int above 2^53", [0.5, 2**53 + 1], ValueError, "9007199254740993"),
    ("list of points, one int above 2^53", [[0.0, 0.0]] * 4 + [[0.5, 3**40]], ValueError,
     "the integer 12157665459056928801 at point 4"),
    ("Python int beyond the doubles", (2**1024, 0), ValueError,
     "has a 309-digit integer, which is not exactly a double"),
    ("NumPy int64 scalar above 2^53", (np.int64(2**53 + 1), 0.0), ValueError,
     "9007199254740993"),
    ("bool", np.zeros(2, dtype=bool), TypeError, "bool"),
    ("Python bools", [True, False], TypeError, "bool"),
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
    ("list of a list and a number", [[0.0, 1.0], 2.0], ValueError, "inhomogeneous"),
    ("masked array", np.ma.array(np.zeros((5, 2)), mask=False), TypeError,
     "is a masked array, whose mask would be ignored"),
    ("masked point", np.ma.masked_invalid([0.0, np.nan]), TypeError, "masked array"),
    ("NaN", (0.0, float("nan")), ValueError, "infinite or NaN coordinate"),
    ("infinity at point 3", np.array([[0, 0], [0, 1], [2, 0], [np.inf, 0], [0, 0]], float),
     ValueError, "infinite or NaN coordinate at point 3"),
    ("float32 -infinity", np.array([[0, 0], [0, -np.inf], [0, 0], [0, 0], [0, 0]], np.float32),
     ValueError, "at point 1"),
    ("different number of points", np.zeros((4, 2)), ValueError,
     "argument 'c' has 4 points but argument 'a' has 5"),
    ("shapes that do not broadcast", np.zeros((5, 4, 2)), ValueError,
     "argument 'c' of shape (5, 4, 2) does not broadcast against argument 'a' of shape (5, 2)"),
    ("NaN in a list of points", [[0.0, 0.0]] * 2 + [[float("nan"), 1]] + [[0.0, 0.0]] * 2,
     ValueError, "infinite or NaN coordinate at point 2"),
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


def test_the_sign_forms_are_exact_where_the_double_overflows():
    # The double form's determinant overflows to NaN here; the sign forms stay exact.
    huge = [(1e300, 0.0), (0.0, 1e300), (-1e300, -1e300)]
    assert np.isnan(qorcld.orient2d(*huge))
    assert exact_reference.orient2d(*huge) == 1
    assert qorcld.orient2d_sign(*huge) == 1
    queries = np.array([[0.0, 0.0], huge[2], [1e300, 1e300 * (1 + 2**-52)]])
    expected = [exact_reference.orient2d(huge[0], huge[1], q) for q in queries]
    assert qorcld.orient2d_sign(huge[0], huge[1], queries).tolist() == expected
