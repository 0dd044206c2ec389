#!/usr/bin/env python3
"""Classify a point cloud of any size against a plane and a sphere, exactly, on Dask, and
check every sign against an answer known by construction.

The cloud is a dask.array split into blocks; each block is generated from its block index
when a worker computes it (map_blocks), so nothing is stored and any number of points fits.
Every point is an integer lattice point:

- plane: a + s(b - a) + t(c - a) + k n, with n = (b - a) x (c - a); orient3d(a, b, c, p)
  is -k |n|^2, so its sign is -sign(k). Planted: k = 0 (exact zeros, 2%) and k = +-1 (a
  lattice step off the plane, 2%), which the plain double formula often gets wrong; the
  rest lie well off the plane.
- sphere: centre o, radius R = 509 * 521 * 523. Lattice points on it come from integer
  quaternions q of norm R (products of one of norm 509, 521 and 523): q (1, 0, 0) q* has
  length |q|^2 = R. Planted: points on the sphere (exact zeros, 1%) and points one lattice
  step off it (1%); the rest fill the box around it. The sign of insphere(a, b, c, d, p),
  for a, b, c, d on the sphere and positively oriented, is the sign of R^2 - |p - o|^2,
  computed here in exact integer arithmetic.

The script counts, for each: the points whose exact sign differs from the known answer
(must be 0), the exact zeros against those planted (must be equal), and the points the
plain double formula, evaluated in NumPy on the same blocks, gets wrong. It exits with
status 1 if a check fails.

On this machine (a LocalCluster: worker processes on 127.0.0.1):
    python3 examples/python/dask_classify.py --points 1e8 --workers 2
On any Dask deployment, for example `dask scheduler` on one machine and
`dask worker tcp://HOST:8786` on each of the others, every one with the qorcld package
installed (pip install ., or the wheel):
    python3 examples/python/dask_classify.py --points 1e10 --scheduler tcp://HOST:8786
"""

import argparse
import sys
import time

import dask
import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import qorcld

SEED = 20240613

# The plane: a, b = a + u, c = a + v, normal n = u x v, and the lattice coefficients'
# ranges: s and t, and k for points well off the plane (decided by the first stage).
PLANE_A = np.array([7, -11, 5])
PLANE_U = np.array([1031, -517, 263])
PLANE_V = np.array([-389, 1123, 706])
PLANE_N = np.cross(PLANE_U, PLANE_V)
PLANE_POINTS = [(PLANE_A + w).astype(np.float64) for w in (0, PLANE_U, PLANE_V)]
IN_PLANE = 2**23
OFF_PLANE = (2**8, 2**11)

# The sphere: primes whose product is the radius, the centre, and four points on the sphere,
# positively oriented (orient3d = 2 R^3 > 0).
PRIMES = (509, 521, 523)
RADIUS = PRIMES[0] * PRIMES[1] * PRIMES[2]
CENTRE = np.array([7, -11, 5])
SPHERE_POINTS = [(CENTRE + RADIUS * np.array(w)).astype(np.float64)
                 for w in ([1, 0, 0], [0, 1, 0], [0, 0, 1], [-1, 0, 0])]

# Dask starts its worker processes with MALLOC_TRIM_THRESHOLD_=65536, so that they give freed
# memory back to the system at once: every large NumPy temporary of a block then costs fresh
# pages, which doubles this script's time. The workers it starts itself keep freed memory for
# the next block instead.
WORKER_ALLOCATOR = {"distributed.nanny.pre-spawn-environ.MALLOC_TRIM_THRESHOLD_": 2**28,
                    "distributed.nanny.pre-spawn-environ.MALLOC_MMAP_THRESHOLD_": 2**25}

# Kinds of points, with their shares: planted zeros, lattice steps off, and the rest.
ON, STEP, OTHER = 0, 1, 2
PLANE_SHARES = (0.02, 0.02)
SPHERE_SHARES = (0.01, 0.01)


def quaternions_of_norm(p: int) -> np.ndarray:
    """Every integer quaternion (w, x, y, z) with w^2 + x^2 + y^2 + z^2 = p."""
    g = np.arange(-int(p**0.5) - 1, int(p**0.5) + 2)
    w, x, y = (a.ravel() for a in np.meshgrid(g, g, g, indexing="ij"))
    rest = p - w * w - x * x - y * y
    z = np.sqrt(np.maximum(rest, 0)).round().astype(np.int64)
    exact = (rest >= 0) & (z * z == rest)
    q = np.stack([w[exact], x[exact], y[exact], z[exact]], axis=1)
    return np.concatenate([q, q[q[:, 3] > 0] * [1, 1, 1, -1]])


QUATERNIONS = [quaternions_of_norm(p) for p in PRIMES]


def hamilton(q, r):
    (w1, x1, y1, z1), (w2, x2, y2, z2) = q.T, r.T
    return np.stack([w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2,
                     w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
                     w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2,
                     w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2], axis=1)


def kinds(rng, count, shares):
    """ON, STEP or OTHER for each of `count` points."""
    u = rng.random(count)
    return np.where(u < shares[0], ON, np.where(u < shares[0] + shares[1], STEP, OTHER))


def signs(rng, count):
    return rng.integers(0, 2, count) * 2 - 1


def plane_ks(block: int, count: int) -> np.ndarray:
    """Each point's multiple of the normal: 0, +-1, or well off the plane."""
    rng = np.random.default_rng([SEED, 1, block])
    kind = kinds(rng, count, PLANE_SHARES)
    far = np.where(kind == STEP, 1, rng.integers(*OFF_PLANE, count))
    return np.where(kind == ON, 0, signs(rng, count) * far)


def plane_cloud(block: int, count: int) -> np.ndarray:
    # In float64, exactly: every term and every partial sum is an integer below 2^36.
    rng = np.random.default_rng([SEED, 2, block])
    s, t = rng.integers(-IN_PLANE, IN_PLANE, (2, count, 1)).astype(np.float64)
    k = plane_ks(block, count)[:, None].astype(np.float64)
    return PLANE_A + s * PLANE_U + t * PLANE_V + k * PLANE_N


def plane_answers(block: int, count: int) -> np.ndarray:
    return -np.sign(plane_ks(block, count)).astype(np.int8)


def sphere_kinds(block: int, count: int) -> np.ndarray:
    return kinds(np.random.default_rng([SEED, 3, block]), count, SPHERE_SHARES)


def sphere_cloud(block: int, count: int) -> np.ndarray:
    kind = sphere_kinds(block, count)
    rng = np.random.default_rng([SEED, 4, block])
    offsets = rng.integers(-2 * RADIUS, 2 * RADIUS, (count, 3))
    near = np.flatnonzero(kind != OTHER)
    q = QUATERNIONS[0][rng.integers(0, len(QUATERNIONS[0]), len(near))]
    for table in QUATERNIONS[1:]:
        q = hamilton(q, table[rng.integers(0, len(table), len(near))])
    w, x, y, z = q.T
    on_sphere = np.stack([w * w + x * x - y * y - z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)],
                         axis=1)
    steps = np.zeros_like(on_sphere)
    steps[np.arange(len(near)), rng.integers(0, 3, len(near))] = signs(rng, len(near))
    offsets[near] = on_sphere + np.where((kind[near] == STEP)[:, None], steps, 0)
    return (CENTRE + offsets).astype(np.float64)


def sphere_answers(cloud: np.ndarray) -> np.ndarray:
    """sign(R^2 - |p - o|^2), in int64: |p - o| < 2^30, so the sum of squares is exact."""
    offsets = cloud.astype(np.int64) - CENTRE
    return np.sign(RADIUS**2 - (offsets * offsets).sum(axis=1)).astype(np.int8)


def minor(p, q):
    return p[..., 0] * q[..., 1] - p[..., 1] * q[..., 0]


def det3(p, q, r):
    return (p[..., 2] * minor(q, r) + q[..., 2] * minor(r, p)) + r[..., 2] * minor(p, q)


def plain_orient3d_sign(cloud: np.ndarray) -> np.ndarray:
    a, b, c = PLANE_POINTS
    return np.sign(det3(a - cloud, b - cloud, c - cloud)).astype(np.int8)


def plain_insphere_sign(cloud: np.ndarray) -> np.ndarray:
    ae, be, ce, de = (p - cloud for p in SPHERE_POINTS)
    lift = [np.sum(v * v, axis=-1) for v in (ae, be, ce, de)]
    det = (lift[3] * det3(ae, be, ce) - lift[2] * det3(ae, be, de)) + (
        lift[1] * det3(ae, ce, de) - lift[0] * det3(be, ce, de))
    return np.sign(det).astype(np.int8)


def generated(function, chunks):
    """The cloud as a dask array of (n, 3) blocks, block i being function(i, its length),
    computed where and when it is needed."""
    def block(block_id=None):
        return function(block_id[0], chunks[block_id[0]])
    return da.map_blocks(block, chunks=(chunks, (3,)), dtype=np.float64)


def counted(exact, known, planted, plain):
    """One block's mismatches, exact zeros, planted zeros and plain formula errors."""
    return np.array([[np.sum(exact != known), np.sum(exact == 0), planted,
                      np.sum(plain != known)]])


def plane_counts(cloud, block_id=None):
    known = plane_answers(block_id[0], len(cloud))
    exact = qorcld.orient3d_sign(*PLANE_POINTS, cloud)
    return counted(exact, known, np.sum(known == 0), plain_orient3d_sign(cloud))


def sphere_counts(cloud, block_id=None):
    planted = np.sum(sphere_kinds(block_id[0], len(cloud)) == ON)
    exact = qorcld.insphere_sign(*SPHERE_POINTS, cloud)
    return counted(exact, sphere_answers(cloud), planted, plain_insphere_sign(cloud))


def checks(points: int, block: int):
    """For the plane and the sphere, the dask sums of the blocks' counts. Each block is
    generated and classified in one task, so that no block travels between workers."""
    chunks = (block,) * (points // block) + ((points % block,) if points % block else ())
    per_block = (((1,) * len(chunks)), (4,))
    plane = generated(plane_cloud, chunks)
    sphere = generated(sphere_cloud, chunks)
    return {
        "plane": plane.map_blocks(plane_counts, chunks=per_block, dtype=np.int64).sum(axis=0),
        "sphere": sphere.map_blocks(sphere_counts, chunks=per_block, dtype=np.int64).sum(axis=0),
    }


def run(client, points: int, block: int):
    """The counts, the number of workers and the seconds taken."""
    workers = len(client.scheduler_info()["workers"])
    start = time.perf_counter()
    sums = checks(points, block)
    results = dict(zip(sums, da.compute(*sums.values())))
    return results, workers, time.perf_counter() - start


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=float, default=1e8, help="points in each cloud")
    parser.add_argument("--block", type=int, default=2**18, help="points per block")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler "
                                            "(default: a LocalCluster on this machine)")
    parser.add_argument("--workers", type=int, default=2,
                        help="LocalCluster worker processes, one thread each")
    arguments = parser.parse_args()
    points = int(arguments.points)

    if arguments.scheduler:
        with Client(arguments.scheduler) as client:
            results, workers, seconds = run(client, points, arguments.block)
    else:
        with dask.config.set(WORKER_ALLOCATOR):
            cluster = LocalCluster(n_workers=arguments.workers, threads_per_worker=1,
                                   processes=True, host="127.0.0.1", dashboard_address=None)
        with cluster, Client(cluster) as client:
            results, workers, seconds = run(client, points, arguments.block)

    print(f"{points:,} points against a plane and {points:,} against a sphere, in blocks of "
          f"{arguments.block:,}, on {workers} workers: {seconds:.1f} s "
          f"({2 * points / seconds / 1e6:.1f} million points per second)")
    print(f"{'':<8}{'mismatches':>12}{'exact zeros':>14}{'planted':>14}{'plain wrong':>14}")
    failed = False
    for name, (mismatches, zeros, planted, plain_wrong) in results.items():
        print(f"{name:<8}{mismatches:>12,}{zeros:>14,}{planted:>14,}{plain_wrong:>14,}")
        failed |= mismatches != 0 or zeros != planted
    if failed:
        print("FAILED: an exact sign differs from the known answer, or the zeros from those planted")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
