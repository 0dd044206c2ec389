# The qorcld package: the compiled predicates, under their public names.
from ._qorcld import (
    __doc__,
    incircle,
    incircle_sign,
    insphere,
    insphere_sign,
    orient2d,
    orient2d_sign,
    orient3d,
    orient3d_sign,
)
