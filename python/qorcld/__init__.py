# The qorcld package: the compiled predicates, under their public names, and the version.
from ._qorcld import (
    __doc__,
    __version__,
    incircle,
    incircle_perturbed,
    incircle_sign,
    insphere,
    insphere_perturbed,
    insphere_sign,
    orient2d,
    orient2d_perturbed,
    orient2d_sign,
    orient3d,
    orient3d_perturbed,
    orient3d_sign,
    version_info,
)

__all__ = [
    "incircle",
    "incircle_perturbed",
    "incircle_sign",
    "insphere",
    "insphere_perturbed",
    "insphere_sign",
    "orient2d",
    "orient2d_perturbed",
    "orient2d_sign",
    "orient3d",
    "orient3d_perturbed",
    "orient3d_sign",
]
