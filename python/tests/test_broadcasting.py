"""Shapes broadcast by NumPy's rules and rows walked a block at a time, in any layout: every
element of a result equal, bit for bit, to the call on that element's single points; and
the failures found in a block named by the point's place in its own argument."""

import numpy as np
import pytest

import exact_reference
import qorcld
from exact_reference import PREDICATES, bits


def one_by_one(function, arguments):
    """The call on each element's single points, in a loop: the reference."""
    arrays = np.broadcast_arrays(*[np.asarray(a, dtype=np.float64) for a in arguments])
    shape = arrays[0].shape[:-1]
    values = [function(*[a[index] for a in arrays]) for index in np.ndindex(shape)]
    return np.array(values).reshape(shape)


def near_degenerate(name, count):
    """Fixed points, and `count` points on and an ulp off their line, plane, circle or sphere."""
    predicate = next(p for p in PREDICATES if p.name == name)
    families = dict(exact_reference.configurations(predicate, seed=11))
    fixed, on = families["on the locus"]
    off = families["an ulp off the locus"][1]
    many = np.concatenate([on, off] * (count // (2 * len(on)) + 1))[:count]
    return fixed, many


# Name, predicate, and the arguments made from its fixed points and 60 query points.
CASES = [
    ("(1, 3) against (n, 3)", "orient3d",
     lambda f, q: [f[0][None, :], f[1], f[2], q]),
    ("(m, 1, 3) against (1, n, 3)", "orient3d",
     lambda f, q: [q[:6, None, :], f[1], f[2], q[None, :10]]),
    ("(n, 1, 3) against (k, 3)", "incircle",
     lambda f, q: [f[0], q[:5, None, :], f[2], q[:12]]),
    ("grid of points, last", "insphere",
     lambda f, q: f + [q.reshape(6, 10, 3)]),
    ("grid, every other column, last", "insphere",
     lambda f, q: f + [np.tile(q.reshape(6, 10, 3), (1, 2, 1))[:, ::2]]),
    ("Fortran-ordered grid, first", "orient3d",
     lambda f, q: [np.asfortranarray(q.reshape(3, 20, 3))] + f),
    ("float32 grid against (1, 1, 3)", "orient3d",
     lambda f, q: [f[0][None, None, :].astype(np.float32), f[1], f[2],
                   q.reshape(5, 12, 3).astype(np.float32)]),
    ("rows reversed, in every argument", "orient2d",
     lambda f, q: [q[::-1], q[::2].repeat(2, axis=0), q]),
    ("broadcast views, zero strides", "insphere",
     lambda f, q: [np.broadcast_to(p, q.shape) for p in f] + [q]),
    ("no rows", "orient3d", lambda f, q: f + [q[:0]]),
    ("no rows against (1, 3)", "orient3d", lambda f, q: [f[0][None, :]] + f[1:] + [q[:0]]),
    # NumPy gives an array without points zero strides, as if it were one point.
    ("new array without points, first", "orient3d", lambda f, q: [np.zeros((0, 3))] + f),
    ("(2, 0, 3) against (1, 3)", "insphere",
     lambda f, q: [f[0][None, :]] + f[1:] + [np.zeros((2, 0, 3))]),
    ("single points in (1, 1, 3)", "orient3d",
     lambda f, q: [f[0][None, None, :]] + f[1:] + [q[0]]),
]


@pytest.mark.parametrize("name, arguments", [(c[1], c[2]) for c in CASES],
                         ids=[c[0] for c in CASES])
def test_broadcast_shapes_give_the_single_calls(name, arguments):
    fixed, queries = near_degenerate(name, 60)
    given = arguments(fixed, queries)
    function = getattr(qorcld, name)
    expected = one_by_one(function, given)
    result = function(*given)
    assert result.shape == expected.shape and result.dtype == np.float64
    np.testing.assert_array_equal(bits(result), bits(expected))
    signs = getattr(qorcld, name + "_sign")(*given)
    assert signs.shape == expected.shape and signs.dtype == np.int8
    np.testing.assert_array_equal(signs, np.sign(expected).astype(np.int8))


# Name, and arguments of orient3d over many more rows than one block holds.
LONG_CASES = [
    ("batch, C order", lambda f, q: f + [q]),
    ("batch, rows reversed", lambda f, q: f + [q[::-1]]),
    ("batch, float32", lambda f, q: f + [q.astype(np.float32)]),
    ("row by row, Fortran order", lambda f, q: [np.asfortranarray(q)] + f),
    ("row by row, two arrays", lambda f, q: [q, q[::-1]] + f[1:]),
    ("grid, outer axes walked", lambda f, q: f + [q.reshape(50, 100, 3)[:, ::3]]),
]


@pytest.mark.parametrize("arguments", [c[1] for c in LONG_CASES], ids=[c[0] for c in LONG_CASES])
def test_many_blocks_give_the_single_calls(arguments):
    fixed, queries = near_degenerate("orient3d", 5000)
    given = arguments(fixed, queries)
    np.testing.assert_array_equal(
        bits(qorcld.orient3d(*given)), bits(one_by_one(qorcld.orient3d, given)))


# Name, how to place a NaN in the arguments of orient3d(a, b, c, d) with d an array of
# 5000 points (a grid of 50 by 100 where named), and what the ValueError says.
NAN_CASES = [
    ("second block, batch", lambda a: a[3].__setitem__((3000, 1), np.nan), "'d'", "at point 3000"),
    ("second block, row by row",
     lambda a: (a.__setitem__(0, a[0] + np.zeros((5000, 1))), a[0].__setitem__((2048, 0), np.inf)),
     "'a'", "at point 2048"),
    ("the first row wins", lambda a: (a.__setitem__(0, a[0] + np.zeros((5000, 1))),
                                      a[0].__setitem__((10, 0), np.nan),
                                      a[3].__setitem__((7, 2), np.nan)), "'d'", "at point 7"),
    ("at equal rows the first argument", lambda a: (a.__setitem__(1, a[3].copy()),
                                                     a[1].__setitem__((9, 0), np.nan),
                                                     a[3].__setitem__((9, 2), np.nan)),
     "'b'", "at point 9"),
    ("in a grid", lambda a: (a.__setitem__(3, a[3].reshape(50, 100, 3)),
                             a[3].__setitem__((40, 7, 0), np.nan)), "'d'", "at point (40, 7)"),
    ("in a broadcast argument", lambda a: (a.__setitem__(3, a[3].reshape(50, 100, 3)),
                                           a.__setitem__(0, np.tile(a[0], (1, 100, 1))),
                                           a[0].__setitem__((0, 70, 0), np.nan)),
     "'a'", "at point (0, 70)"),
]


@pytest.mark.parametrize("place, name, where", [c[1:] for c in NAN_CASES],
                         ids=[c[0] for c in NAN_CASES])
def test_a_non_finite_point_is_named_where_it_lies(place, name, where):
    fixed, queries = near_degenerate("orient3d", 5000)
    arguments = [p.copy() for p in fixed] + [queries.copy()]
    place(arguments)
    with pytest.raises(ValueError) as raised:
        qorcld.orient3d(*arguments)
    assert f"argument {name} has an infinite or NaN coordinate {where}" in str(raised.value)


def test_an_overflowing_point_has_its_exact_sign_where_it_lies():
    huge = np.array([[1e300, 0.0], [0.0, 1e300], [-1e300, -1e300]])
    grid = np.zeros((3, 4, 2))
    grid[2, 1] = huge[2]
    expected = np.array([[exact_reference.orient2d(huge[0], huge[1], p) for p in row]
                         for row in grid])
    assert expected[2, 1] == 1 and np.isnan(qorcld.orient2d(huge[0], huge[1], grid)[2, 1])
    np.testing.assert_array_equal(qorcld.orient2d_sign(huge[0], huge[1], grid), expected)
