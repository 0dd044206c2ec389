"""The package as Python tools see it: its version, the functions' signatures, help() and
docstrings, the stubs, and pickling (which Dask and multiprocessing use to send a function)."""

import ast
import inspect
import pickle
import pydoc
import re
from pathlib import Path

import pytest

import qorcld
from exact_reference import PREDICATES

SOURCE = Path(__file__).resolve().parents[2]
FUNCTIONS = [(p, p.name + suffix) for p in PREDICATES for suffix in ("", "_sign", "_perturbed")]
IDS = [name for _, name in FUNCTIONS]


def test_the_version_is_the_projects():
    project = re.search(r"project\(\s*QORCloudExactPredicates\s+VERSION\s+([0-9.]+)",
                        (SOURCE / "CMakeLists.txt").read_text()).group(1)
    assert qorcld.__version__ == project
    assert qorcld.version_info == tuple(int(part) for part in project.split("."))


@pytest.mark.parametrize("predicate, name", FUNCTIONS, ids=IDS)
def test_signature_and_help(predicate, name):
    function = getattr(qorcld, name)
    points = list("abcde"[: predicate.arity])
    names = points + (["indices"] if name.endswith("_perturbed") else [])
    assert list(inspect.signature(function).parameters) == names
    d = predicate.dimension
    text = pydoc.render_doc(function, renderer=pydoc.plaintext)
    assert f"{name}({', '.join(names)})" in text
    assert f"{', '.join(points)} : array_like, shape ({d},) or (..., {d})" in text
    if name.endswith("_perturbed"):
        assert "indices : sequence of int" in text
    assert "PyCapsule" not in text and "method of" not in text
    assert function.__module__ == "qorcld"


@pytest.mark.parametrize("predicate, name", FUNCTIONS, ids=IDS)
def test_functions_pickle_by_name(predicate, name):
    function = getattr(qorcld, name)
    assert pickle.loads(pickle.dumps(function)) is function


def test_the_stubs_match_the_module():
    stubs = ast.parse((Path(qorcld.__file__).with_suffix(".pyi")).read_text())
    declared = {}
    for node in stubs.body:
        if isinstance(node, ast.FunctionDef):
            declared.setdefault(node.name, set()).add(tuple(a.arg for a in node.args.args))
    assert sorted(declared) == sorted(qorcld.__all__)
    for name in qorcld.__all__:
        parameters = tuple(inspect.signature(getattr(qorcld, name)).parameters)
        assert declared[name] == {parameters}, name
