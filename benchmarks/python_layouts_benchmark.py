#!/usr/bin/env python3
"""Time of the qorcld array forms on float32, integer and non-contiguous arrays, relative to
the same points as a C-ordered float64 array: each block of rows is read (converted where it
is not float64 side by side) just before it is computed, so no layout pays for a copy of the
whole array. One fixed line, plane, circle or sphere against many points (batch), and the
array first (one call per point), on random points in the unit box.

Run with the qorcld package on PYTHONPATH, pinned to one core for steady figures; the
variants are timed in turn within each repetition and the fastest of each is kept:
    PYTHONPATH=build/release/python taskset -c 3 /usr/bin/python3 \
        benchmarks/python_layouts_benchmark.py [--points N] [--repeats R]
"""

import argparse
import time

import numpy as np

import qorcld

SHAPES = {"orient2d": (2, 3), "orient3d": (3, 4), "incircle": (2, 4), "insphere": (3, 5)}

# Name, and the points laid out another way (the same values: integer grid coordinates).
LAYOUTS = [
    ("float64 C order", lambda p: p),
    ("float32", lambda p: p.astype(np.float32)),
    ("int32", lambda p: p.astype(np.int32)),
    ("Fortran order", np.asfortranarray),
    ("float32 Fortran", lambda p: np.asfortranarray(p.astype(np.float32))),
    ("every other row", lambda p: np.repeat(p, 2, axis=0)[::2]),
    ("rows reversed", lambda p: p[::-1].copy()[::-1]),
]


def best_times(calls, repeats: int):
    best = [float("inf")] * len(calls)
    for _ in range(repeats):
        for i, call in enumerate(calls):
            start = time.perf_counter()
            call()
            best[i] = min(best[i], time.perf_counter() - start)
    return best


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=7)
    arguments = parser.parse_args()
    rng = np.random.default_rng(1)

    names = [name for name, _ in LAYOUTS]
    print(f"{'predicate':<10}{'form':<13}{'float64 ns':>11}" + "".join(f"{n:>17}" for n in names[1:]))
    for name, (dimension, arity) in SHAPES.items():
        function = getattr(qorcld, name)
        # Integers in [-2^20, 2^20): exact in float32 and int32 too, so every layout holds the
        # same values.
        points = rng.integers(-(2**20), 2**20, (arguments.points, dimension)).astype(np.float64)
        fixed = [rng.integers(-(2**20), 2**20, dimension).astype(np.float64)
                 for _ in range(arity - 1)]
        laid_out = [layout(points) for _, layout in LAYOUTS]
        for form, call in [("batch", lambda p: function(*fixed, p)),
                           ("array first", lambda p: function(p, *fixed))]:
            expected = call(points)
            for p in laid_out:
                assert np.array_equal(call(p), expected)
            times = best_times([lambda p=p: call(p) for p in laid_out], arguments.repeats)
            print(f"{name:<10}{form:<13}{times[0] / arguments.points * 1e9:>11.2f}"
                  + "".join(f"{t / times[0]:>16.2f}x" for t in times[1:]))


if __name__ == "__main__":
    main()
