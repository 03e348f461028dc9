#!/usr/bin/env python3
"""Runs the command given (a program printing numeric.ls's lines) and recomputes every line with
numpy: the reciprocal square root bit trick in float32, which must match bit for bit, and the matrix
operations, which must match within 1e-12 relative (of the largest magnitude involved)."""
import subprocess
import sys

import numpy as np

TOLERANCE = 1e-12


def fast_inv_sqrt(a):
    """Past the largest float the cast gives infinity, and a negative value's bits wrap the
    subtraction, as 32-bit integers do."""
    with np.errstate(over="ignore"):
        i = np.array([a], dtype=np.float32).view(np.int32)[0]
        y = float(np.array([np.int32(0x5F3759DF) - (i >> 1)], dtype=np.int32).view(np.float32)[0])
    return y * ((y * ((a * -0.5) * y)) + 1.5)


def affine(e):
    a, b, c, d, tx, ty = e
    return np.array([[a, b, tx], [c, d, ty], [0.0, 0.0, 1.0]])


def entries(m):
    return [m[0, 0], m[0, 1], m[1, 0], m[1, 1], m[0, 2], m[1, 2]]


def close(label, got, want, failures):
    got, want = np.asarray(got, dtype=float), np.asarray(want, dtype=float)
    scale = max(1.0, float(np.max(np.abs(want))))
    if got.shape != want.shape or np.max(np.abs(got - want)) > TOLERANCE * scale:
        failures.append(f"{label}: got {got.tolist()} want {want.tolist()}")


def check_orthogonalised(label, m, got, mean_length, failures):
    """The columns of `got` are orthogonal, of unit length (or both the mean column length), keep the
    determinant's sign and the bisector of the normalised input columns; the translation stays."""
    lin = np.array([[m[0], m[1]], [m[2], m[3]]])
    out = np.array([[got[0], got[1]], [got[2], got[3]]])
    lengths = np.linalg.norm(lin, axis=0)
    target = lengths.mean() if mean_length else 1.0
    close(label + " gram", out.T @ out, np.eye(2) * target * target, failures)
    unit = lin / lengths
    bisector = unit[:, 0] + unit[:, 1]
    out_bisector = out[:, 0] / target + out[:, 1] / target
    close(label + " bisector", out_bisector / np.linalg.norm(out_bisector), bisector / np.linalg.norm(bisector), failures)
    if np.sign(np.linalg.det(out)) != np.sign(np.linalg.det(lin)):
        failures.append(label + ": determinant changed sign")
    close(label + " translation", got[4:], m[4:], failures)


def main():
    output = subprocess.run(sys.argv[1:], check=True, capture_output=True, text=True).stdout
    failures = []
    counts = {}
    for number, line in enumerate(output.splitlines(), 1):
        kind, _, rest = line.partition(" ")
        counts[kind] = counts.get(kind, 0) + 1
        fields = [[float(v) for v in part.split()] for part in rest.split("|")]
        label = f"line {number} {kind}"
        if kind == "isqrt":
            a, got = fields[0]
            want = fast_inv_sqrt(a)
            # A printed NaN carries no bits: any NaN matches a NaN.
            same_nan = np.isnan(got) and np.isnan(want)
            if not same_nan and np.float64(got).view(np.int64) != np.float64(want).view(np.int64):
                failures.append(f"{label}: fastInvSqrt({a!r}) = {got!r}, numpy {want!r}")
        elif kind == "mat23":
            m, n, p, concat, inverse, transpose, moved, back, ortho, equi = fields
            M, N = affine(m), affine(n)
            close(label + " concat", entries(N @ M), concat, failures)
            close(label + " inverse", entries(np.linalg.inv(M)), inverse, failures)
            lin = M[:2, :2].T
            close(label + " transpose", entries(np.block([[lin, (-lin @ M[:2, 2])[:, None]], [np.array([[0, 0, 1.0]])]])),
                  transpose, failures)
            point = np.array([p[0], p[1], 1.0])
            close(label + " transform", list((M @ point)[:2]) + list(M[:2, :2] @ point[:2]), moved, failures)
            close(label + " inverseTransform", (np.linalg.inv(M) @ point)[:2], back, failures)
            check_orthogonalised(label + " orthogonalise", m, ortho, False, failures)
            check_orthogonalised(label + " equiorthogonalise", m, equi, True, failures)
        elif kind == "matrix":
            m, display, from_display = fields
            # A display matrix maps (x, y) to (a x + c y + tx, b x + d y + ty).
            D = np.array([[display[0], display[2], display[4]], [display[1], display[3], display[5]], [0, 0, 1.0]])
            close(label + " toMatrix", D, affine(m), failures)
            close(label + " fromMatrix", from_display, [1.5, 3.25, -2, 4, 5, 6], failures)
        elif kind == "matmn":
            (rows, inner, cols), left, right, product, transposed = fields
            L = np.array(left).reshape(int(rows), int(inner))
            R = np.array(right).reshape(int(inner), int(cols))
            close(label + " mul", (L @ R).ravel(), product, failures)
            close(label + " transpose", L.T.ravel(), transposed, failures)
        else:
            failures.append(f"{label}: unexpected line {line!r}")
    # 100,000 seeded values, the 27 edges of the float range, 4 values at each of 279 powers of two,
    # 2,000 seeded negatives, 2,000 seeded subnormals, negative zero and NaN.
    expected = {"isqrt": 105145, "mat23": 200, "matrix": 200, "matmn": 50}
    if counts != expected:
        failures.append(f"line counts {counts}, expected {expected}")
    for failure in failures[:20]:
        print(failure)
    print(f"{len(failures)} failures over {sum(counts.values())} lines")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
