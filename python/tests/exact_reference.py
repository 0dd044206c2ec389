"""The tests' independent reference: each predicate's determinant in exact rational
arithmetic, and point sets on and next to each predicate's degenerate positions."""

from dataclasses import dataclass
from fractions import Fraction
from typing import Callable, List, Sequence, Tuple

import numpy as np


def bits(values) -> np.ndarray:
    """The bit patterns of float64 values, for comparing results bit for bit."""
    return np.asarray(values, dtype=np.float64).view(np.uint64)


def _sign(value: Fraction) -> int:
    return (value > 0) - (value < 0)


def _exact(point: Sequence[float]) -> List[Fraction]:
    # float() first: a float32 coordinate converts to float exactly.
    return [Fraction(float(x)) for x in point]


def _det(rows: List[List[Fraction]]) -> Fraction:
    if len(rows) == 1:
        return rows[0][0]
    return sum(
        (-1) ** j * rows[0][j] * _det([row[:j] + row[j + 1 :] for row in rows[1:]])
        for j in range(len(rows))
        if rows[0][j]
    )


def _relative_to(last, points):
    base = _exact(last)
    return [[x - y for x, y in zip(_exact(p), base)] for p in points]


def orient2d(a, b, c) -> int:
    return _sign(_det(_relative_to(c, [a, b])))


def orient3d(a, b, c, d) -> int:
    return _sign(_det(_relative_to(d, [a, b, c])))


def incircle(a, b, c, d) -> int:
    rows = _relative_to(d, [a, b, c])
    return _sign(_det([row + [sum(x * x for x in row)] for row in rows]))


def insphere(a, b, c, d, e) -> int:
    rows = _relative_to(e, [a, b, c, d])
    return _sign(_det([row + [sum(x * x for x in row)] for row in rows]))


def _permutations_with_parity(n: int):
    """Every permutation of range(n), with its sign."""
    if n == 1:
        yield [0], 1
        return
    for rest, sign in _permutations_with_parity(n - 1):
        for position in range(n):
            # Inserting n - 1 at `position` moves it past n - 1 - position elements.
            yield rest[:position] + [n - 1] + rest[position:], sign * (-1) ** (n - 1 - position)


def perturbed(name: str, points, indices) -> int:
    """The perturbed predicate by brute force: the rows (x, y[, z][, lift], 1) of the points in
    argument order, each entry outside the last column moved by its own eps^(2^rank), where
    the ranks order the lifts by index, then the coordinates by index and axis; the sign of
    the lowest nonzero term of the determinant's polynomial in eps. Distinct indices only."""
    lifted = name in ("incircle", "insphere")
    rows = []
    for p in points:
        row = _exact(p)
        rows.append(row + ([sum(x * x for x in row)] if lifted else []) + [Fraction(1)])
    n, columns = len(rows), len(rows[0])
    lift_column = columns - 2 if lifted else None
    keys = sorted((0 if c == lift_column else 1, indices[r], 0 if c == lift_column else c, r, c)
                  for r in range(n) for c in range(columns - 1))
    rank = {(key[3], key[4]): k for k, key in enumerate(keys)}
    polynomial = {}
    for permutation, sign in _permutations_with_parity(n):
        # Each row's entry in the permutation's column, with or without its infinitesimal.
        terms = {0: Fraction(sign)}
        for r, c in enumerate(permutation):
            entry = rows[r][c]
            moved = {}
            for exponent, coefficient in terms.items():
                if entry:
                    moved[exponent] = moved.get(exponent, 0) + coefficient * entry
                if c != columns - 1:
                    bit = exponent | 1 << rank[(r, c)]
                    moved[bit] = moved.get(bit, 0) + coefficient
            terms = moved
        for exponent, coefficient in terms.items():
            polynomial[exponent] = polynomial.get(exponent, 0) + coefficient
    for exponent in sorted(polynomial):
        if polynomial[exponent]:
            return _sign(polynomial[exponent])
    return 0


@dataclass(frozen=True)
class Predicate:
    name: str
    dimension: int
    arity: int
    exact: Callable[..., int]


PREDICATES = [
    Predicate("orient2d", 2, 3, orient2d),
    Predicate("orient3d", 3, 4, orient3d),
    Predicate("incircle", 2, 4, incircle),
    Predicate("insphere", 3, 5, insphere),
]


# A configuration: the fixed points (a line, plane, circle or sphere) and many points to
# test against them, as an (n, dimension) float64 array.
Configuration = Tuple[List[np.ndarray], np.ndarray]


def _unit_vectors(rng: np.random.Generator, count: int, dimension: int) -> np.ndarray:
    vectors = rng.normal(size=(count, dimension))
    return vectors / np.linalg.norm(vectors, axis=1, keepdims=True)


def _on_locus(predicate: Predicate, rng: np.random.Generator, count: int, scale: float):
    """Fixed points in general position and `count` points rounded onto their line,
    plane, circle or sphere: each within an ulp or so of it, most not exactly on it."""
    d = predicate.dimension
    offset = rng.uniform(-1, 1, size=d) * scale
    if predicate.name in ("orient2d", "orient3d"):
        fixed = [offset + rng.uniform(-1, 1, size=d) * scale for _ in range(predicate.arity - 1)]
        weights = rng.uniform(-2, 3, size=(count, len(fixed) - 1))
        many = fixed[0] + sum(
            weights[:, [k]] * (fixed[k + 1] - fixed[0]) for k in range(len(fixed) - 1)
        )
        return fixed, many
    radius = rng.uniform(0.5, 1) * scale
    directions = _unit_vectors(rng, predicate.arity - 1 + count, d)
    points = offset + radius * directions
    return list(points[: predicate.arity - 1]), points[predicate.arity - 1 :]


def _nudged(rng: np.random.Generator, points: np.ndarray) -> np.ndarray:
    """Each coordinate moved by -1, 0 or +1 ulp."""
    steps = rng.integers(-1, 2, size=points.shape)
    return np.where(
        steps == 0, points, np.nextafter(points, np.where(steps > 0, np.inf, -np.inf))
    )


# One exactly representable degenerate configuration per predicate, its last point on
# the locus: the grid around that point, in steps of 2^-53, straddles the locus.
_GRID_CENTRES = {
    "orient2d": ([[12.0, 12.0], [24.0, 24.0]], [0.5, 0.5]),
    "orient3d": ([[1.5, 0, 0], [0, 1.5, 0], [0, 0, 1.5]], [0.5, 0.5, 0.5]),
    "incircle": ([[1.0, 0], [0, 1.0], [-1.0, 0]], [0, -0.5]),
    "insphere": ([[1.0, 0, 0], [0, 1.0, 0], [0, 0, 1.0], [-1.0, 0, 0]], [0, -0.5, 0]),
}


def _grid(predicate: Predicate) -> Configuration:
    fixed, centre = _GRID_CENTRES[predicate.name]
    fixed = [np.array(p, dtype=float) for p in fixed]
    if predicate.name in ("incircle", "insphere"):
        # The same circle or sphere, shrunk so that the grid's centre lies on it.
        fixed = [p * 0.5 for p in fixed]
    steps = np.arange(-6, 7) * 2.0**-53
    axes = np.meshgrid(*[steps] * predicate.dimension, indexing="ij")
    many = np.array(centre) + np.stack([axis.ravel() for axis in axes], axis=1)
    return fixed, many


def _duplicates(predicate: Predicate, rng: np.random.Generator) -> Configuration:
    """Query points that repeat a fixed point, among others on the locus."""
    fixed, many = _on_locus(predicate, rng, 40, 1.0)
    many[::4] = fixed[0]
    many[1::4] = fixed[-1]
    return fixed, many


def _axes_scaled(predicate: Predicate, rng: np.random.Generator) -> Configuration:
    """Points on the locus with each axis scaled differently, to 1e-30, 1e30 and 1: the
    extremes of the range within which the documentation promises exact signs (lines and
    planes stay lines and planes; circles and spheres become ellipses and ellipsoids)."""
    scales = np.array([1e-30, 1e30, 1.0][: predicate.dimension])
    fixed, many = _on_locus(predicate, rng, 100, 1.0)
    return [p * scales for p in fixed], many * scales


def configurations(predicate: Predicate, seed: int) -> List[Tuple[str, Configuration]]:
    """Named families of configurations, on and next to the degenerate positions."""
    rng = np.random.default_rng(seed)
    on_unit = _on_locus(predicate, rng, 300, 1.0)
    families = [
        ("on the locus", on_unit),
        ("an ulp off the locus", (on_unit[0], _nudged(rng, on_unit[1]))),
        ("grid of 2^-53 steps", _grid(predicate)),
        ("query repeats a fixed point", _duplicates(predicate, rng)),
        ("two fixed points equal", ([on_unit[0][0]] + on_unit[0][:-1], on_unit[1][:40])),
        ("axes at 1e-30, 1e30 and 1", _axes_scaled(predicate, rng)),
        ("at scale 1e-30", _on_locus(predicate, rng, 100, 1e-30)),
        ("at scale 1e30", _on_locus(predicate, rng, 100, 1e30)),
        (
            "random",
            (
                [rng.uniform(-1, 1, predicate.dimension) for _ in range(predicate.arity - 1)],
                rng.uniform(-1, 1, (100, predicate.dimension)),
            ),
        ),
    ]
    return families


def full_range_configurations(predicate: Predicate, seed: int) -> List[Tuple[str, Configuration]]:
    """Named families beyond the range of the float forms, within that of the _sign forms:
    every finite double."""
    rng = np.random.default_rng(seed)
    d = predicate.dimension
    fixed, many = _on_locus(predicate, rng, 100, 1.0)
    grid_fixed, grid = _grid(predicate)
    lattice = rng.integers(-3, 4, size=(predicate.arity - 1 + 100, d)).astype(np.float64)
    huge = rng.choice([-1.0, 1.0], size=(predicate.arity - 1 + 100, d)) * rng.uniform(
        1e307, 1.79e308, size=(predicate.arity - 1 + 100, d))
    mixed = rng.uniform(-2, 2, size=(predicate.arity - 1 + 100, d)) * np.ldexp(
        1.0, rng.integers(-1074, 1000, size=(predicate.arity - 1 + 100, 1)))
    split = predicate.arity - 1
    return [
        ("on the locus next to DBL_MAX", ([p * 2.0**1020 for p in fixed], many * 2.0**1020)),
        ("grid of ulps next to DBL_MAX", ([p * 2.0**1018 for p in grid_fixed], grid * 2.0**1018)),
        ("subnormal lattice", (list(lattice[:split] * 2.0**-1074), lattice[split:] * 2.0**-1074)),
        ("differences that overflow", (list(huge[:split]), huge[split:])),
        ("mixed magnitudes", (list(mixed[:split]), mixed[split:])),
    ]
