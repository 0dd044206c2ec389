"""Ctrl-C during a long call: SIGINT, sent while the call computes without the GIL, raises
KeyboardInterrupt within a fraction of a second, and leaves the thread as it was."""

import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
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


# Sends SIGINT to the process argv[1] after argv[2] seconds, from a process of its own as
# Ctrl-C comes from the terminal (a Python thread in the process under test would need
# the GIL, which a busy machine may not hand it while the call takes it back between
# blocks), and prints when, on the monotonic clock the two processes share.
INTERRUPTER = """
import os, signal, sys, time
time.sleep(float(sys.argv[2]))
sent = time.monotonic()
os.kill(int(sys.argv[1]), signal.SIGINT)
print(sent)
"""


@pytest.mark.parametrize("call", [c for _, c in LONG_CALLS], ids=[n for n, _ in LONG_CALLS])
def test_sigint_interrupts_a_long_call(call, request, capsys):
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    direction = libm.fegetround()
    # Python raises KeyboardInterrupt unless SIGINT was ignored when it started, as it is in
    # a job a shell starts in the background; a user at a terminal has the default handler.
    handler = signal.signal(signal.SIGINT, signal.default_int_handler)
    interrupter = subprocess.Popen([sys.executable, "-c", INTERRUPTER, str(os.getpid()), "0.3"],
                                   stdout=subprocess.PIPE, text=True)
    started = time.monotonic()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
        raised = time.monotonic()
    finally:
        sent = interrupter.communicate()[0]
        signal.signal(signal.SIGINT, handler)
    latency = raised - float(sent)
    with capsys.disabled():
        print(f"\n{request.node.name}: KeyboardInterrupt {latency * 1e3:.1f} ms after SIGINT,"
              f" {raised - started:.2f} s into the call")
    assert latency < LATENCY_LIMIT
    assert libm.fegetround() == direction
    assert qorcld.insphere_sign(*FIXED, POINTS[:5]).shape == (5,)
