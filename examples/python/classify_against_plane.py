#!/usr/bin/env python3
"""Classify a million points of a cloud against a plane, exactly, and show where the
plain determinant (numpy.linalg.det, or the formula written out in NumPy) gets the
side wrong.

The cloud is a surveyed ground plane sampled in metre coordinates, each point rounded to
float64, so most points lie within a rounding error of the plane, plus some points a
centimetre above or below it. The exact answer for a rounded point is seldom "on the
plane"; the plain determinant answers from its own roundoff.

Run with the qorcld package installed or on PYTHONPATH (see python/README.md):
    python3 examples/python/classify_against_plane.py [--points N]
"""

import argparse
import time
from fractions import Fraction

import numpy as np

import qorcld

# Three surveyed points of the ground, counterclockwise seen from above: orient3d is
# positive below the plane through them, negative above.
A = np.array([1024.25, 2048.5, 50.125])
B = np.array([1124.75, 2050.0, 50.625])
C = np.array([1030.5, 2150.25, 51.375])
NAMES = {1: "below", 0: "on", -1: "above"}


def make_cloud(count: int, rng: np.random.Generator) -> np.ndarray:
    s, t = rng.random((2, count, 1))
    cloud = A + s * (B - A) + t * (C - A)  # rounded onto the plane
    lifted = rng.random(count) < 0.1
    cloud[lifted, 2] += rng.choice([-0.01, 0.01], size=lifted.sum())
    return cloud


def plain_formula(a, b, c, d) -> np.ndarray:
    """The determinant with rows a-d, b-d, c-d, evaluated in float64 as written."""
    ad, bd, cd = a - d, b - d, c - d
    return (
        ad[:, 2] * (bd[:, 0] * cd[:, 1] - bd[:, 1] * cd[:, 0])
        + bd[:, 2] * (cd[:, 0] * ad[:, 1] - cd[:, 1] * ad[:, 0])
        + cd[:, 2] * (ad[:, 0] * bd[:, 1] - ad[:, 1] * bd[:, 0])
    )


def exact_side(d) -> int:
    """The same determinant in rational arithmetic, for checking a few points by hand."""
    rows = [[Fraction(float(x)) - Fraction(float(y)) for x, y in zip(p, d)] for p in (A, B, C)]
    (p, q, r), (s, t, u), (v, w, x) = rows
    det = p * (t * x - u * w) - q * (s * x - u * v) + r * (s * w - t * v)
    return (det > 0) - (det < 0)


def timed(function, *arguments):
    start = time.perf_counter()
    result = function(*arguments)
    return result, time.perf_counter() - start


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=1_000_000)
    count = parser.parse_args().points
    cloud = make_cloud(count, np.random.default_rng(2024))

    exact, exact_seconds = timed(qorcld.orient3d_sign, A, B, C, cloud)
    plain, plain_seconds = timed(lambda: np.sign(plain_formula(A, B, C, cloud)).astype(np.int8))
    matrices = np.stack([A - cloud, B - cloud, C - cloud], axis=1)
    det, det_seconds = timed(lambda: np.sign(np.linalg.det(matrices)).astype(np.int8))

    print(f"{count:,} points against the plane through A, B, C")
    print("exact sides:", ", ".join(f"{NAMES[s]} {np.sum(exact == s):,}" for s in (-1, 0, 1)))
    print()
    print(f"{'method':<22}{'wrong sides':>14}{'wrongly on':>14}{'seconds':>10}")
    for name, signs, seconds in [
        ("qorcld.orient3d_sign", exact, exact_seconds),
        ("plain formula", plain, plain_seconds),
        ("numpy.linalg.det", det, det_seconds),
    ]:
        wrong = signs != exact
        wrongly_on = wrong & (signs == 0)
        print(f"{name:<22}{wrong.sum():>14,}{wrongly_on.sum():>14,}{seconds:>10.3f}")

    print("\nPoints each plain method gets wrong, checked in rational arithmetic:")
    for name, signs in [("formula", plain), ("det", det)]:
        for i in np.flatnonzero(signs != exact)[:2]:
            point = ", ".join(repr(float(x)) for x in cloud[i])
            assert exact_side(cloud[i]) == exact[i]
            print(f"  ({point}): exact {NAMES[exact[i]]}, {name} {NAMES[signs[i]]}")

if __name__ == "__main__":
    main()
