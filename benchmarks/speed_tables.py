"""The speed tables of README.md and docs/, rendered by scripts/speed-tables.

Each table picks benchmarks by name (BM_<Predicate>_<Implementation>_<Input>
and the like), one row per predicate and input, one column per
implementation, with ratios of columns at the end; the keywords are those of
the script's Table.
"""


def Table(name, filter, pattern, rows, columns, ratios=(), **options):
    return dict(name=name, filter=filter, pattern=pattern, rows=rows, columns=columns,
                ratios=ratios, **options)

PREDICATES = "Orient2D|Orient3D|InCircle|InSphere"

# (predicate, input, description) in the order of the tables.
INPUTS = [
    ("Orient2D", "Random", "random"),
    ("Orient2D", "RoundedOntoLine", "rounded onto the line"),
    ("Orient2D", "NearlyCollinear", "nearly collinear (the demo's grid)"),
    ("Orient2D", "StageD", "exactly collinear moved by an ulp, far points (exact stage)"),
    ("Orient2D", "CollinearGrid", "exactly collinear, integer grid"),
    ("Orient2D", "GridAtTop", "the same grid scaled to the top of the range"),
    ("Orient2D", "GridAtBottom", "the same grid scaled to the subnormals"),
    ("Orient2D", "FullSpan", "the same grid, each point scaled by up to 2^±1000"),
    ("Orient3D", "Random", "random"),
    ("Orient3D", "RoundedOntoPlane", "rounded onto the plane"),
    ("Orient3D", "NearlyCoplanar", "nearly coplanar"),
    ("Orient3D", "StageD", "exactly coplanar moved by an ulp, far points (exact stage)"),
    ("Orient3D", "CoplanarGrid", "exactly coplanar, integer grid"),
    ("Orient3D", "GridAtTop", "the same grid scaled to the top of the range"),
    ("Orient3D", "GridAtBottom", "the same grid scaled to the subnormals"),
    ("Orient3D", "FullSpan", "the same grid, each point scaled by up to 2^±1000"),
    ("InCircle", "Random", "random"),
    ("InCircle", "RoundedOntoCircle", "rounded onto the circle"),
    ("InCircle", "NearlyCocircular", "nearly cocircular"),
    ("InCircle", "StageD", "exactly cocircular moved by an ulp, far points (exact stage)"),
    ("InCircle", "CocircularGrid", "exactly cocircular, integer grid"),
    ("InCircle", "GridAtTop", "the same grid scaled to the top of the range"),
    ("InCircle", "GridAtBottom", "the same grid scaled to the subnormals"),
    ("InCircle", "FullSpan", "the same grid, each point scaled by up to 2^±1000"),
    ("InSphere", "Random", "random"),
    ("InSphere", "RoundedOntoSphere", "rounded onto the sphere"),
    ("InSphere", "NearlyCospherical", "nearly cospherical"),
    ("InSphere", "ExactPath", "exact stage, 2^60 sphere"),
    ("InSphere", "ExactPathShifted", "exact stage, full significands"),
    ("InSphere", "StageD", "axis points of a sphere moved by 2^-100 r (exact stage)"),
    ("InSphere", "CosphericalGrid", "exactly cospherical, integer grid"),
    ("InSphere", "GridAtTop", "the same grid scaled to the top of the range"),
    ("InSphere", "GridAtBottom", "the same grid scaled to the subnormals"),
    ("InSphere", "FullSpan", "the same grid, each point scaled by up to 2^±1000"),
]


def _rows(inputs):
    return [(p + "_" + i, ("`%s`" % p, text)) for p, i, text in inputs]


PREDICATE_TABLE = Table(
    "predicates", "^BM_(%s)_(Naive|Library|Sign|CGALEpick)_" % PREDICATES,
    r"BM_(?P<predicate>%s)_(?P<column>Naive|Library|Sign|CGALEpick)_(?P<input>\w+)" % PREDICATES,
    _rows(INPUTS),
    [("Naive", "Naive"), ("Library", "Double form"), ("Sign", "Sign form"), ("CGALEpick", "CGAL Epick")],
    [("Sign", "CGALEpick", "Sign / CGAL"), ("Sign", "Library", "Sign / double")])

# The front page's excerpt: random input and the hard inputs, where the forms differ most.
README_INPUTS = [("InSphere", "Random"), ("InSphere", "NearlyCospherical"), ("InSphere", "ExactPathShifted"),
                 ("InSphere", "CosphericalGrid"), ("InCircle", "NearlyCocircular"), ("InCircle", "StageD"),
                 ("Orient3D", "NearlyCoplanar"), ("Orient3D", "StageD"), ("Orient2D", "RoundedOntoLine"),
                 ("Orient2D", "FullSpan")]
README_TABLE = Table(
    "readme", PREDICATE_TABLE["filter"], PREDICATE_TABLE["pattern"],
    _rows([row for key in README_INPUTS for row in INPUTS if row[:2] == key]),
    [("Library", "Double form"), ("Sign", "Sign form"), ("CGALEpick", "CGAL Epick")],
    [("Sign", "CGALEpick", "Sign / CGAL")])

DELAUNAY_SETS = [
    ("2D", "Random100k", "plane: 100,000 uniform random points"),
    ("2D", "TinyGridFarPoints", "plane: 200 × 200 grid of spacing 2^-53, 16 far points"),
    ("2D", "Circles", "plane: integer points of a circle and points rounded onto the unit circle"),
    ("2D", "IntegerGrid300", "plane: integer grid 300 × 300"),
    ("3D", "Cube20k", "space: 20,000 points uniform in a cube"),
    ("3D", "Sphere20k", "space: 20,000 points rounded onto the unit sphere"),
    ("3D", "IntegerGrid30", "space: integer grid 30 × 30 × 30"),
]

DELAUNAY_TABLE = Table(
    "delaunay", "^BM_Delaunay", r"BM_Delaunay(?P<dimension>2D|3D)_(?P<column>Library|Sign|CGALEpick)_(?P<set>\w+)",
    [(d + "_" + s, (text,)) for d, s, text in DELAUNAY_SETS],
    [("Library", "Double forms"), ("Sign", "Sign forms"), ("CGALEpick", "CGAL Epick")],
    [("Sign", "CGALEpick", "Sign / CGAL")], repetitions=5, min_time="0.5", row_headings=("Point set",))

BATCH_TABLE = Table(
    "batch", "^BM_Batch",
    r"BM_Batch(?P<predicate>%s)_(?P<column>Naive|Singles|Batch|SignSingles|SignBatch|CGALEpick|CGAL)_(?P<input>\w+)" % PREDICATES,
    [(p + "_" + i, ("`%s`" % p, text)) for p in PREDICATES.split("|") for i, text in (
        ("Random", "random"), ("NearlyCollinear", "nearly collinear"), ("NearlyCoplanar", "nearly coplanar"),
        ("NearlyCocircular", "nearly cocircular"), ("NearlyCospherical", "nearly cospherical"),
        ("RoundedOntoLine", "rounded onto the line"), ("RoundedOntoPlane", "rounded onto the plane"),
        ("RoundedOntoCircle", "rounded onto the circle"), ("RoundedOntoSphere", "rounded onto the sphere"))],
    [("Naive", "Naive loop"), ("Singles", "Double calls"), ("Batch", "Double batch"),
     ("SignSingles", "Sign calls"), ("SignBatch", "Sign batch"), (("CGALEpick", "CGAL"), "CGAL Epick")],
    [("SignBatch", "SignSingles", "Sign batch / calls"), ("SignBatch", ("CGALEpick", "CGAL"), "Sign batch / CGAL")],
    value="per_point")

PERTURBED_TABLE = Table(
    "perturbed", "^BM_(%s)_(Sign|Perturbed|CGALPerturbed|CGALEpick)_" % PREDICATES,
    r"BM_(?P<predicate>%s)_(?P<column>Sign|Perturbed|CGALPerturbed|CGALEpick)_(?P<input>\w+)" % PREDICATES,
    [(p + "_" + i, ("`%s`" % p, text)) for p in PREDICATES.split("|") for i, text in (
        ("Random", "random"), ("CollinearGrid", "integer grid, exact zeros"),
        ("CoplanarGrid", "integer grid, exact zeros"), ("CocircularGrid", "integer grid, exact zeros"),
        ("CosphericalGrid", "integer grid, exact zeros"), ("PlaneOfGrid", "five grid points in one plane"),
        ("OnePointFiveTimes", "one point five times"))],
    [("Sign", "Sign form"), ("Perturbed", "Perturbed form"), ("CGALPerturbed", "CGAL perturbed"),
     ("CGALEpick", "CGAL Epick")],
    [("Perturbed", "Sign", "Perturbed / sign")])

INTERVAL_TABLE = Table(
    "intervals", "^BM_(Interval|Rounding)_",
    r"BM_(?P<kind>Interval|Rounding)_(?P<operation>\w+?)_(?P<column>PlainDouble|Library|PlatformCallEachOp|CgalIntervalNt|BoostInterval|InForce)",
    [("Interval_Add", ("interval `+`",)), ("Interval_Multiply", ("interval `*`",)),
     ("Interval_Divide", ("interval `/`",)), ("Rounding_SetNearestMode", ("`SetNearestMode`, direction in force",))],
    [("PlainDouble", "Plain double"), (("Library", "InForce"), "Library"),
     ("PlatformCallEachOp", "Platform call"),
     ("CgalIntervalNt", "CGAL Interval_nt"), ("BoostInterval", "Boost.Interval")],
    row_headings=("Operation",))

NUMBERS_TABLE = Table(
    "numbers", "^BM_(Ring|Field)", r"BM_(?P<work>(Ring|Field)[A-Za-z0-9]+?)(?P<column>_Gmp)?(/(?P<size>\d+))?",
    [("RingSum_%d" % n, ("exact sum of %d doubles" % n,)) for n in (2, 4, 6, 8)]
    + [("RingProduct_%d" % n, ("product of two numbers of %d components" % n,)) for n in (2, 3, 4)]
    + [("RingDeterminant3", ("exact 3 × 3 determinant of doubles",)),
       ("FieldCompare", ("comparison of two quotients",)), ("FieldSum", ("sum of two quotients",)),
       ("FieldProduct", ("product of two quotients",))],
    [("", "Library"), ("_Gmp", "GMP `mpq_class`")], [("", "_Gmp", "Library / GMP")],
    repetitions=15, min_time="0.1", row_headings=("Work",))

README_DELAUNAY_TABLE = dict(DELAUNAY_TABLE, name="readme-delaunay",
                             rows=[row for row in DELAUNAY_TABLE["rows"] if row[0].startswith("3D")])

TABLES = [PREDICATE_TABLE, README_TABLE, DELAUNAY_TABLE, README_DELAUNAY_TABLE, BATCH_TABLE, PERTURBED_TABLE, INTERVAL_TABLE, NUMBERS_TABLE]
