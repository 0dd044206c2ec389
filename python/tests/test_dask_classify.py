"""The Dask example on a LocalCluster (two worker processes of one thread each, on
127.0.0.1, no dashboard): every exact sign equal to the answer known by construction, the
exact zeros as many as planted, and the plain formula wrong on some. QORCLD_DASK_POINTS sets
the points per cloud (10^8 by default); the slow test takes 10^9."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "python" / "dask_classify.py"


def run_example(points: int, capsys) -> None:
    finished = subprocess.run(
        [sys.executable, str(EXAMPLE), "--points", str(points), "--workers", "2"],
        capture_output=True, text=True, check=False)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    lines = finished.stdout.splitlines()
    with capsys.disabled():
        print("\n" + "\n".join(lines))
    rows = {line.split()[0]: [int(n.replace(",", "")) for n in line.split()[1:]]
            for line in lines[2:4]}
    assert sorted(rows) == ["plane", "sphere"]
    for name, (mismatches, zeros, planted, plain_wrong) in rows.items():
        assert mismatches == 0, name
        assert zeros == planted > 0, name
        assert plain_wrong > 0, name


def test_dask_example(capsys):
    run_example(int(float(os.environ.get("QORCLD_DASK_POINTS", "1e8"))), capsys)


@pytest.mark.slow
def test_dask_example_on_a_billion_points(capsys):
    run_example(10**9, capsys)
