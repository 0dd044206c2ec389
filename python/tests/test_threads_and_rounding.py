"""Calls from several Python threads at once, the GIL released while a call computes, and
exact signs whatever rounding direction the calling thread has."""

import ctypes
import ctypes.util
import platform
import threading
import time

import numpy as np
import pytest

import exact_reference
import qorcld
from exact_reference import PREDICATES, bits


def workload():
    """(function name, arguments) of every predicate on its near-degenerate families, in
    the batch form, the one-call-per-point form and on single points, and of its perturbed
    form in the first two."""
    calls = []
    for predicate in PREDICATES:
        for _, (fixed, many) in exact_reference.configurations(predicate, seed=99):
            for name in (predicate.name, predicate.name + "_sign"):
                calls.append((name, fixed + [many]))
                calls.append((name, [many] + fixed))
                calls.append((name, [p.tolist() for p in fixed + [many[0]]]))
            indices = list(range(predicate.arity - 1)) + [np.arange(len(many)) + 10]
            calls.append((predicate.name + "_perturbed", fixed + [many] + [indices]))
            calls.append((predicate.name + "_perturbed", [many] + fixed + [indices[::-1]]))
    return calls


def test_many_threads_at_once_give_the_single_thread_results():
    calls = workload()
    expected = [getattr(qorcld, name)(*arguments) for name, arguments in calls]
    threads = 8
    start = threading.Barrier(threads)
    mismatches = []

    def run(offset):
        start.wait()
        for step in range(len(calls)):
            i = (offset * 7 + step) % len(calls)  # each thread in its own order
            name, arguments = calls[i]
            try:
                result = getattr(qorcld, name)(*arguments)
            except Exception as error:  # an exception would end the thread unseen
                mismatches.append((offset, i, error))
                continue
            if not np.array_equal(bits(result), bits(expected[i])):
                mismatches.append((offset, i))

    workers = [threading.Thread(target=run, args=(k,)) for k in range(threads)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert mismatches == []


def test_the_gil_is_released_while_computing():
    # Nearly cospherical points take microseconds each: the call lasts some 0.1 s. This
    # thread can run during it only if the call released the GIL. Either way it may run for
    # one switch interval (5 ms) at either end of the call, so only the middle half counts.
    predicate = PREDICATES[3]
    fixed, many = exact_reference.configurations(predicate, seed=5)[0][1]
    many = np.tile(many, (60, 1))
    window = {}

    def compute():
        window["start"] = time.perf_counter()
        qorcld.insphere(*fixed, many)
        window["end"] = time.perf_counter()

    stamps = []
    worker = threading.Thread(target=compute)
    worker.start()
    while worker.is_alive():
        stamps.append(time.perf_counter())
    worker.join()
    quarter = (window["end"] - window["start"]) / 4
    middle = [t for t in stamps if window["start"] + quarter < t < window["end"] - quarter]
    assert len(middle) > 10, f"{len(middle)} steps in the middle of a {4 * quarter:.3f} s call"


# <fenv.h> directions of the platforms whose C library values are known.
FE_DIRECTIONS = {
    "x86_64": {"nearest": 0x000, "downward": 0x400, "upward": 0x800, "toward zero": 0xC00},
    "aarch64": {"nearest": 0, "upward": 0x400000, "downward": 0x800000, "toward zero": 0xC00000},
}.get(platform.machine())


@pytest.fixture(scope="module")
def near_degenerate_cases():
    cases = []
    for predicate in PREDICATES:
        for _, (fixed, many) in exact_reference.configurations(predicate, seed=3)[:3]:
            exact = np.array([predicate.exact(*fixed, p) for p in many], dtype=np.int8)
            cases.append((predicate, fixed, many, exact))
    return cases


@pytest.mark.skipif(FE_DIRECTIONS is None, reason="rounding direction values unknown here")
@pytest.mark.parametrize("direction", ["downward", "upward", "toward zero"])
def test_exact_whatever_the_callers_rounding_direction(direction, near_degenerate_cases):
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    assert libm.fesetround(FE_DIRECTIONS[direction]) == 0
    try:
        for predicate, fixed, many, exact in near_degenerate_cases:
            signs = getattr(qorcld, predicate.name + "_sign")
            np.testing.assert_array_equal(signs(*fixed, many), exact)
            # Moving the last point first: a cycle of length arity.
            moved = exact if predicate.arity % 2 else -exact
            np.testing.assert_array_equal(signs(many, *fixed), moved)
            # Points that are not degenerate keep their sign under the perturbation.
            perturbed = getattr(qorcld, predicate.name + "_perturbed")
            indices = list(range(predicate.arity - 1)) + [np.arange(len(many)) + 10]
            decided = exact != 0
            np.testing.assert_array_equal(perturbed(*fixed, many, indices)[decided],
                                          exact[decided])
            assert libm.fegetround() == FE_DIRECTIONS[direction]
    finally:
        libm.fesetround(FE_DIRECTIONS["nearest"])
