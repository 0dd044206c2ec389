"""Ctrl-C during a long call: SIGINT, sent while the call computes without the GIL, raises
KeyboardInterrupt within a fraction of a second, and leaves the thread as it was."""

import ctypes
import ctypes.util
import os
import signal
import threading
import time

import numpy as np
import pytest

import exact_reference
import qorcld
from exact_reference import PREDICATES

# Nearly cospherical points, whose in-sphere tests need exact arithmetic: some 300 of them,
# repeated by a zero-stride view into seconds (the sign forms) or tens of seconds (the float
# form) of work without the memory.
FIXED, POINTS = exact_reference.configurations(PREDICATES[3], seed=8)[1][1]
MANY = np.broadcast_to(POINTS, (100_000,) + POINTS.shape)

# Name, and a call that would take seconds.
LONG_CALLS = [
    ("batch", lambda: qorcld.insphere(*FIXED, MANY)),
    ("row by row", lambda: qorcld.insphere_sign(MANY, *FIXED[1:], FIXED[0])),
    ("perturbed, row by row, indices read a block at a time",
     lambda: qorcld.insphere_perturbed(MANY, *FIXED[1:], FIXED[0],
                                       (np.arange(len(POINTS)) + 5, 1, 2, 3, 0))),
]

# Well above the measured figure (about 20 ms), for a loaded machine.
LATENCY_LIMIT = 2.0


@pytest.mark.parametrize("call", [c for _, c in LONG_CALLS], ids=[n for n, _ in LONG_CALLS])
def test_sigint_interrupts_a_long_call(call, request, capsys):
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    direction = libm.fegetround()
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, interrupt)
    timer.start()
    started = time.perf_counter()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
    finally:
        timer.cancel()
    latency = time.perf_counter() - sent[0]
    with capsys.disabled():
        print(f"\n{request.node.name}: KeyboardInterrupt {latency * 1e3:.1f} ms after SIGINT,"
              f" {time.perf_counter() - started:.2f} s into the call")
    assert latency < LATENCY_LIMIT
    assert libm.fegetround() == direction
    assert qorcld.insphere_sign(*FIXED, POINTS[:5]).shape == (5,)
