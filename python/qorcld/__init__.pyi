# Types of the qorcld predicates. Each takes single points (a result of float, or int for
# the _sign and _perturbed forms) or arrays of points of shape (..., 2) / (..., 3), broadcast
# against each other (an array of float64, or int8, of the broadcast shape); the _sign forms
# are exact for every finite input; the _perturbed forms take one index per point, each an int
# or an integer array broadcast with the points. The docstrings give the rules.
from typing import Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str
version_info: Tuple[int, int, int]

_Point = Sequence[float]
_Points = npt.ArrayLike
_Values = npt.NDArray[np.float64]
_Signs = npt.NDArray[np.int8]
_Indices = Union[Sequence[Union[int, npt.ArrayLike]], npt.ArrayLike]

@overload
def orient2d(a: _Point, b: _Point, c: _Point) -> float: ...
@overload
def orient2d(a: _Points, b: _Points, c: _Points) -> Union[float, _Values]: ...
@overload
def orient2d_sign(a: _Point, b: _Point, c: _Point) -> int: ...
@overload
def orient2d_sign(a: _Points, b: _Points, c: _Points) -> Union[int, _Signs]: ...
@overload
def orient3d(a: _Point, b: _Point, c: _Point, d: _Point) -> float: ...
@overload
def orient3d(a: _Points, b: _Points, c: _Points, d: _Points) -> Union[float, _Values]: ...
@overload
def orient3d_sign(a: _Point, b: _Point, c: _Point, d: _Point) -> int: ...
@overload
def orient3d_sign(a: _Points, b: _Points, c: _Points, d: _Points) -> Union[int, _Signs]: ...
@overload
def incircle(a: _Point, b: _Point, c: _Point, d: _Point) -> float: ...
@overload
def incircle(a: _Points, b: _Points, c: _Points, d: _Points) -> Union[float, _Values]: ...
@overload
def incircle_sign(a: _Point, b: _Point, c: _Point, d: _Point) -> int: ...
@overload
def incircle_sign(a: _Points, b: _Points, c: _Points, d: _Points) -> Union[int, _Signs]: ...
@overload
def insphere(a: _Point, b: _Point, c: _Point, d: _Point, e: _Point) -> float: ...
@overload
def insphere(
    a: _Points, b: _Points, c: _Points, d: _Points, e: _Points
) -> Union[float, _Values]: ...
@overload
def insphere_sign(a: _Point, b: _Point, c: _Point, d: _Point, e: _Point) -> int: ...
@overload
def insphere_sign(
    a: _Points, b: _Points, c: _Points, d: _Points, e: _Points
) -> Union[int, _Signs]: ...
@overload
def orient2d_perturbed(a: _Point, b: _Point, c: _Point, indices: Sequence[int]) -> int: ...
@overload
def orient2d_perturbed(
    a: _Points, b: _Points, c: _Points, indices: _Indices
) -> Union[int, _Signs]: ...
@overload
def orient3d_perturbed(
    a: _Point, b: _Point, c: _Point, d: _Point, indices: Sequence[int]
) -> int: ...
@overload
def orient3d_perturbed(
    a: _Points, b: _Points, c: _Points, d: _Points, indices: _Indices
) -> Union[int, _Signs]: ...
@overload
def incircle_perturbed(
    a: _Point, b: _Point, c: _Point, d: _Point, indices: Sequence[int]
) -> int: ...
@overload
def incircle_perturbed(
    a: _Points, b: _Points, c: _Points, d: _Points, indices: _Indices
) -> Union[int, _Signs]: ...
@overload
def insphere_perturbed(
    a: _Point, b: _Point, c: _Point, d: _Point, e: _Point, indices: Sequence[int]
) -> int: ...
@overload
def insphere_perturbed(
    a: _Points, b: _Points, c: _Points, d: _Points, e: _Points, indices: _Indices
) -> Union[int, _Signs]: ...
