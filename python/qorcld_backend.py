"""The build backend of the qorcld package (PEP 517): CMake builds the extension module and
the shared library, and the wheel carries both, the library beside the module, which finds
it through a run-time path relative to itself ($ORIGIN).

It needs only Python's standard library, CMake 3.20 or later, a C++17 compiler, Python's
headers and pybind11's CMake package (Debian: cmake, g++, python3-dev, pybind11-dev), all
found on the machine: it builds offline, with build isolation or without. The extension is
built for the interpreter that runs the backend.

Config setting (pip install --config-settings=build-dir=..., python3 -m build -C build-dir=...):
    build-dir   keep the CMake build there, and reuse it next time, instead of building in a
                temporary directory. CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (the
                number of processors by default).
"""

import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# What a build from an sdist needs: the library, the package, and the top-level build.
SDIST_PATHS = ["pyproject.toml", "CMakeLists.txt", "LICENSE", "cmake", "QORCloudExactPredicates",
               "python"]

# The keys of [project] this backend writes into the metadata; any other is refused rather
# than silently dropped.
PROJECT_KEYS = {"name", "dynamic", "description", "readme", "license", "license-files",
                "requires-python", "dependencies", "classifiers"}


def _read_toml(path: Path) -> dict:
    try:
        import tomllib
    except ModuleNotFoundError:  # before Python 3.11
        try:
            import tomli as tomllib
        except ModuleNotFoundError:
            raise RuntimeError("the qorcld build backend reads pyproject.toml with tomllib "
                               "(Python 3.11 or later) or tomli (Debian: python3-tomli)")
    with open(path, "rb") as file:
        return tomllib.load(file)


def _project() -> dict:
    project = _read_toml(ROOT / "pyproject.toml")["project"]
    unknown = set(project) - PROJECT_KEYS
    if unknown:
        raise RuntimeError(f"pyproject.toml: [project] keys the qorcld backend does not write: "
                           f"{', '.join(sorted(unknown))}")
    return project


def _version() -> str:
    """The project version, from project(QORCloudExactPredicates VERSION x.y.z ...)."""
    text = (ROOT / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*QORCloudExactPredicates\s+VERSION\s+([0-9]+(?:\.[0-9]+)*)",
                      text)
    if not match:
        raise RuntimeError("CMakeLists.txt: no project(QORCloudExactPredicates VERSION ...)")
    return match.group(1)


def _metadata(project: dict, version: str) -> str:
    """Core metadata, version 2.1, with the README as the long description."""
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {version}",
        f"Summary: {project['description']}",
        f"License: {project['license']}",
        f"Requires-Python: {project['requires-python']}",
    ]
    lines += [f"Classifier: {c}" for c in project.get("classifiers", [])]
    lines += [f"Requires-Dist: {d}" for d in project.get("dependencies", [])]
    lines += [f"License-File: {name}" for name in _license_files(project)]
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + (ROOT / project["readme"]).read_text()


def _license_files(project: dict):
    return [name for name in project.get("license-files", []) if (ROOT / name).is_file()]


def _tag() -> str:
    """The wheel's tag for the running interpreter, e.g. cp311-cp311-linux_x86_64."""
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    parts = (sysconfig.get_config_var("SOABI") or "").split("-")
    if sys.implementation.name == "cpython":
        interpreter = f"cp{version}"
        abi = f"cp{parts[1]}" if len(parts) > 1 else interpreter
    else:
        interpreter = f"{sys.implementation.name}{version}"
        abi = "_".join(parts[:2]) if len(parts) > 1 else "none"
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    return f"{interpreter}-{abi}-{platform}"


def _run(command) -> None:
    print("+", " ".join(str(part) for part in command), file=sys.stderr, flush=True)
    subprocess.run([str(part) for part in command], check=True)


def _cmake() -> str:
    cmake = shutil.which("cmake")
    if not cmake:
        raise RuntimeError("building qorcld needs CMake 3.20 or later (Debian: cmake)")
    return cmake


def _build(build_dir: Path, staging: Path) -> None:
    """Configures and builds the package alone, and installs it into staging/qorcld."""
    cmake = _cmake()
    _run([cmake, "-S", ROOT, "-B", build_dir,
          "-DCMAKE_BUILD_TYPE=Release",
          f"-DPython3_EXECUTABLE={sys.executable}",
          "-DQORCLD_BUILD_PYTHON=ON", "-DQORCLD_PYTHON_BUNDLE_LIBRARY=ON",
          "-DQORCLD_PYTHON_INSTALL_DIR=.",
          "-DQORCLD_BUILD_TESTS=OFF", "-DQORCLD_BUILD_BENCHMARKS=OFF",
          "-DQORCLD_BUILD_DEMO=OFF", "-DQORCLD_BUILD_EXAMPLES=OFF",
          "-DQORCLD_BUILD_TOOLS=OFF", "-DQORCLD_BUILD_DOCS=OFF"])
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
    _run([cmake, "--build", build_dir, "--target", "qorcld_python", "--parallel", jobs])
    _run([cmake, "--install", build_dir, "--prefix", staging, "--component", "python"])


def _zip_info(name: str, mode: int) -> zipfile.ZipInfo:
    # Reproducible: the time of SOURCE_DATE_EPOCH, or the earliest a zip file holds.
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", 315532800))
    info = zipfile.ZipInfo(name, time.gmtime(max(epoch, 315532800))[:6])
    info.external_attr = (mode & 0o777 | 0o100000) << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def _write_wheel(path: Path, files: dict, dist_info: str) -> None:
    """A wheel of `files` (archive name: (bytes, mode)), its RECORD written last."""
    record = []
    with zipfile.ZipFile(path, "w") as wheel:
        for name in sorted(files, key=lambda n: (n.startswith(dist_info), n)):
            data, mode = files[name]
            wheel.writestr(_zip_info(name, mode), data)
            digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=")
            record.append(f"{name},sha256={digest.decode()},{len(data)}")
        record.append(f"{dist_info}/RECORD,,")
        wheel.writestr(_zip_info(f"{dist_info}/RECORD", 0o644), "\n".join(record) + "\n")


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    project = _project()
    version = _version()
    tag = _tag()
    name = project["name"]
    dist_info = f"{name}-{version}.dist-info"
    kept = (config_settings or {}).get("build-dir")
    with tempfile.TemporaryDirectory(prefix="qorcld-wheel-") as scratch:
        build_dir = Path(kept).resolve() if kept else Path(scratch) / "build"
        staging = Path(scratch) / "staging"
        _build(build_dir, staging)
        files = {}
        for path in sorted((staging / "qorcld").rglob("*")):
            if path.is_file() and "__pycache__" not in path.parts:
                files[path.relative_to(staging).as_posix()] = (path.read_bytes(),
                                                               path.stat().st_mode)
    files[f"{dist_info}/METADATA"] = (_metadata(project, version).encode(), 0o644)
    files[f"{dist_info}/WHEEL"] = ((f"Wheel-Version: 1.0\nGenerator: qorcld_backend\n"
                                    f"Root-Is-Purelib: false\nTag: {tag}\n").encode(), 0o644)
    for license_file in _license_files(project):
        files[f"{dist_info}/{license_file}"] = ((ROOT / license_file).read_bytes(), 0o644)
    wheel_name = f"{name}-{version}-{tag}.whl"
    _write_wheel(Path(wheel_directory) / wheel_name, files, dist_info)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    project = _project()
    version = _version()
    base = f"{project['name']}-{version}"

    def tracked(info: tarfile.TarInfo):
        if "__pycache__" in info.name or info.name.endswith(".pyc"):
            return None
        info.uid = info.gid = 0
        info.uname = info.gname = ""
        info.mtime = int(os.environ.get("SOURCE_DATE_EPOCH", 0))
        return info

    name = f"{base}.tar.gz"
    with tarfile.open(Path(sdist_directory) / name, "w:gz", format=tarfile.PAX_FORMAT) as sdist:
        for path in SDIST_PATHS:
            if (ROOT / path).exists():
                sdist.add(ROOT / path, arcname=f"{base}/{path}", filter=tracked)
        metadata = _metadata(project, version).encode()
        info = tracked(tarfile.TarInfo(f"{base}/PKG-INFO"))
        info.size = len(metadata)
        info.mode = 0o644
        sdist.addfile(info, io.BytesIO(metadata))
    return name
