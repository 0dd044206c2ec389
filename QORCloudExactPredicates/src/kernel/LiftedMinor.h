// Exact signs of the minors of the lifted matrix, whose rows are points
// (x, y[, z], x^2 + y^2 [+ z^2], 1): the terms a symbolic perturbation of the
// predicates expands into. Exact for every finite double; no heap.
#ifndef QORCLD_LIFTED_MINOR_H
#define QORCLD_LIFTED_MINOR_H

namespace qorcld {

// A column of a point's lifted row: a coordinate, the lift (the sum of the
// squares of the point's coordinates) or the constant 1.
enum class LiftedColumn : int { X = 0, Y = 1, Z = 2, Lift = 3, One = 4 };

// The sign (-1, 0 or +1) of det M for the k x k matrix M[r][c] = the entry
// of point rows[r] in column columns[c], 1 <= k <= 5; each point has
// `dimension` (2 or 3) coordinates, and Lift sums that many squares.
// Exact for every finite double (precondition: finite coordinates); no heap.
//
// Two equal columns give 0. A point of dimension 2 reads 0 in column Z. The
// coordinates are read as integers in units of 2^unit, unit the lowest
// exponent among the rows' nonzero coordinates: scaling the coordinate
// columns by 2^-unit and the lift column by 2^(-2 unit) multiplies the
// determinant by a positive power of two. It is then evaluated in integers
// sized by the call's span (WideDeterminantSign). Stack: about 25 KB at the
// widest spans, 19,840 bytes of it the integers' buffer
// (kLiftedMinorArenaBytes in LiftedMinor.cpp). A non-finite coordinate gives
// 0, reading nothing beyond the rows.
int LiftedMinorSign(int k, const double* const* rows, const LiftedColumn* columns, int dimension);

} // namespace qorcld

#endif
