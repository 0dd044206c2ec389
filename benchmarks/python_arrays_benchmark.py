#!/usr/bin/env python3
"""Points per second of the qorcld array forms against the plain determinant vectorised in
NumPy on the same array: one fixed line, plane, circle or sphere against many points (the
batch form), the same with the array first (one call per point), the batch forms of the
_sign and _perturbed functions (the points' indices an array), and the plain float64
formula in NumPy, which gets nearly degenerate signs wrong.

Run with the qorcld package on PYTHONPATH, pinned to one core for steady figures:
    PYTHONPATH=build/release/python taskset -c 3 /usr/bin/python3 \
        benchmarks/python_arrays_benchmark.py [--points N] [--repeats R]
"""

import argparse
import time

import numpy as np

import qorcld


def minor(p, q):
    return p[..., 0] * q[..., 1] - p[..., 1] * q[..., 0]


def det3(p, q, r):
    return (p[..., 2] * minor(q, r) + q[..., 2] * minor(r, p)) + r[..., 2] * minor(p, q)


def lift(p):
    return np.sum(p * p, axis=-1)


def plain_orient2d(a, b, c):
    return minor(a - c, b - c)


def plain_orient3d(a, b, c, d):
    return det3(a - d, b - d, c - d)


def plain_incircle(a, b, c, d):
    ad, bd, cd = a - d, b - d, c - d
    return (lift(ad) * minor(bd, cd) + lift(bd) * minor(cd, ad)) + lift(cd) * minor(ad, bd)


def plain_insphere(a, b, c, d, e):
    ae, be, ce, de = a - e, b - e, c - e, d - e
    return (lift(de) * det3(ae, be, ce) - lift(ce) * det3(ae, be, de)) + (
        lift(be) * det3(ae, ce, de) - lift(ae) * det3(be, ce, de)
    )


PLAIN = {
    "orient2d": plain_orient2d,
    "orient3d": plain_orient3d,
    "incircle": plain_incircle,
    "insphere": plain_insphere,
}
SHAPES = {"orient2d": (2, 3), "orient3d": (3, 4), "incircle": (2, 4), "insphere": (3, 5)}


def inputs(name: str, count: int, rng: np.random.Generator, degenerate: bool):
    """Fixed points and `count` query points: uniform in the unit box, or rounded onto
    the fixed points' line, plane, circle or sphere."""
    dimension, arity = SHAPES[name]
    fixed = [rng.uniform(-1, 1, dimension) for _ in range(arity - 1)]
    if not degenerate:
        return fixed, rng.uniform(-1, 1, (count, dimension))
    if name.startswith("orient"):
        weights = rng.uniform(-1, 2, (count, arity - 2))
        many = fixed[0] + sum(weights[:, [k]] * (fixed[k + 1] - fixed[0]) for k in range(arity - 2))
        return fixed, many
    directions = rng.normal(size=(arity - 1 + count, dimension))
    points = 0.25 + directions / np.linalg.norm(directions, axis=1, keepdims=True)
    return list(points[: arity - 1]), points[arity - 1 :]


def best_rate(function, count: int, repeats: int) -> float:
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - start)
    return count / best


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=5)
    arguments = parser.parse_args()
    rng = np.random.default_rng(1)

    print(f"{'predicate':<10}{'input':<17}{'batch':>12}{'array first':>14}{'_sign batch':>14}"
          f"{'_perturbed':>14}{'NumPy plain':>14}{'plain wrong':>13}"
          "   (million points per second)")
    for name, plain in PLAIN.items():
        exact = getattr(qorcld, name)
        sign = getattr(qorcld, name + "_sign")
        perturbed = getattr(qorcld, name + "_perturbed")
        for degenerate in (False, True):
            # The exact path of nearly degenerate in-sphere tests is slow: fewer points.
            count = arguments.points // (20 if degenerate and name == "insphere" else 1)
            fixed, many = inputs(name, count, rng, degenerate)
            indices = list(range(len(fixed))) + [np.arange(len(fixed), len(fixed) + count)]
            rates = [
                best_rate(lambda: exact(*fixed, many), count, arguments.repeats),
                best_rate(lambda: exact(many, *fixed), count, arguments.repeats),
                best_rate(lambda: sign(*fixed, many), count, arguments.repeats),
                best_rate(lambda: perturbed(*fixed, many, indices), count, arguments.repeats),
                best_rate(lambda: plain(*fixed, many), count, arguments.repeats),
            ]
            wrong = np.sum(np.sign(plain(*fixed, many)) != np.sign(exact(*fixed, many)))
            label = "nearly degenerate" if degenerate else "random"
            print(f"{name:<10}{label:<17}" + "".join(f"{r / 1e6:>12.1f}  " for r in rates)
                  + f"{wrong / count:>11.1%}")


if __name__ == "__main__":
    main()
