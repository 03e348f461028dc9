// Building, copying, multiplying, inverting and measuring 4x4 matrices.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/geom/Matrix3DMath.h"

namespace lumio {

namespace {

// Four floats in one vector register. Element operations on them are the scalar float operations
// lane by lane (no fused multiply-add), so the vector forms round exactly as the scalar steps do.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

}  // namespace

void matrix3DSetDiagonal(Matrix3DRef m, float v) {
    std::fill(m.begin(), m.end(), 0.0f);
    m[0] = m[5] = m[10] = m[15] = v;
}

void matrix3DCopy(Matrix3DRef out, ConstMatrix3DRef in) { std::copy(in.begin(), in.end(), out.begin()); }

void matrix3DFromDoubles(Matrix3DRef out, std::span<const double, 16> in) {
    for (std::size_t i = 0; i < 16; ++i) out[i] = static_cast<float>(in[i]);
}

void matrix3DFromMATRIX(Matrix3DRef out, const MATRIX& m, float zScale) {
    if (m.form != MATRIX::kFixedForm && m.form != MATRIX::kFloatForm) return;
    const MATRIX::FloatLinear linear = m.linearAsFloat();
    const Matrix3DValues values{linear.a, linear.b, 0.0f, 0.0f,  //
                                linear.c, linear.d, 0.0f, 0.0f,  //
                                0.0f,     0.0f,     zScale, 0.0f,
                                static_cast<float>(m.tx), static_cast<float>(m.ty), 0.0f, 1.0f};
    matrix3DCopy(out, values);
}

void matrix3DMultiply(Matrix3DRef out, ConstMatrix3DRef a, ConstMatrix3DRef b) {
    // Each output row is a row of a spread over the rows of b, four columns at once; lane by lane
    // the sum runs left to right as in the scalar formula. All of b is read before out is written,
    // so out may be a or b.
    Lanes rowsOfB[4];
    std::memcpy(rowsOfB, b.data(), sizeof rowsOfB);
    Lanes product[4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
        product[r] = a[4 * r] * rowsOfB[0] + a[4 * r + 1] * rowsOfB[1] + a[4 * r + 2] * rowsOfB[2] +
                     a[4 * r + 3] * rowsOfB[3];
    }
    std::memcpy(out.data(), product, sizeof product);
}

void matrix3DSetOrAppend(Matrix3DRef m, bool set, ConstMatrix3DRef v) {
    if (set) {
        matrix3DCopy(m, v);
    } else {
        matrix3DMultiply(m, m, v);
    }
}

void matrix3DTranspose(Matrix3DRef m) {
    for (int r = 0; r < 4; ++r) {
        for (int k = r + 1; k < 4; ++k) std::swap(m[4 * r + k], m[4 * k + r]);
    }
}

namespace {

// Lane J of a register in every lane.
template <int J>
[[gnu::always_inline]] inline Lanes spread(Lanes v) {
    return __builtin_shufflevector(v, v, J, J, J, J);
}

// Lane J of four registers in one: the elimination moves values between registers so (a register
// built from single floats goes through memory and waits there).
template <int J>
[[gnu::always_inline]] inline Lanes laneOfEach(Lanes a, Lanes b, Lanes c, Lanes d) {
    return __builtin_shufflevector(__builtin_shufflevector(a, b, J, J + 4, J, J + 4),
                                   __builtin_shufflevector(c, d, J, J + 4, J, J + 4), 0, 1, 4, 5);
}

// One work row of the inversion: four floats of the matrix and four of the identity, each half in
// one vector register.
struct WorkRow {
    Lanes left;
    Lanes right;
};

// Magnitudes, by clearing the sign bits.
[[gnu::always_inline]] inline Lanes magnitudes(Lanes v) {
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & (LaneMask{} + INT32_MAX));
}

// Both halves of a where the mask is set, of b elsewhere; the masks here are the same in every lane.
[[gnu::always_inline]] inline WorkRow select(LaneMask mask, const WorkRow& a, const WorkRow& b) {
    return {mask ? a.left : b.left, mask ? a.right : b.right};
}

// Swaps the two rows when the lower one's entry in column J is larger in magnitude; equal values
// never swap. Lane J of both magnitudes is spread to every lane before the comparison, so that the
// swap mask is the comparison's own (a mask moved between lanes would be tested again before a
// select) and the swap a select without a branch or a trip through the integer registers.
template <int J>
[[gnu::always_inline]] inline void bringUpLarger(WorkRow& upper, WorkRow& lower) {
    const LaneMask swap = spread<J>(magnitudes(lower.left)) > spread<J>(magnitudes(upper.left));
    const WorkRow u = upper, l = lower;
    upper = select(swap, l, u);
    lower = select(swap, u, l);
}

// Reduces a row below the pivot row by factor (its entry / pivot) times the pivot row. Left entries
// of columns up to J change too; they are never read again. Right terms whose pivot-row entry is
// 0.0 are skipped.
[[gnu::always_inline]] inline void reduceBelow(WorkRow& row, const WorkRow& pivotRow, Lanes factor) {
    row.left -= factor * pivotRow.left;
    const LaneMask nonZero = pivotRow.right != Lanes{};
    row.right = nonZero ? row.right - factor * pivotRow.right : row.right;
}

// One column of the forward elimination: the pivot brought up from the bottom, then the rows below
// it reduced, their factors (entry / pivot) taken in one vector division. False when the pivot is
// exactly zero.
template <int J>
[[gnu::always_inline]] inline bool eliminateColumn(WorkRow (&rows)[4]) {
    if constexpr (J < 3) bringUpLarger<J>(rows[2], rows[3]);
    if constexpr (J < 2) bringUpLarger<J>(rows[1], rows[2]);
    if constexpr (J < 1) bringUpLarger<J>(rows[0], rows[1]);
    const float pivot = rows[J].left[J];
    if (pivot == 0.0f) return false;
    if constexpr (J < 3) {
        // Lane i holds row J + 1 + i's entry (lanes past the last row repeat it and go unused).
        const Lanes entries = laneOfEach<J>(rows[J + 1].left, rows[std::min(J + 2, 3)].left, rows[3].left, rows[3].left);
        const Lanes factors = entries / pivot;
        reduceBelow(rows[J + 1], rows[J], spread<0>(factors));
        if constexpr (J + 2 < 4) reduceBelow(rows[J + 2], rows[J], spread<1>(factors));
        if constexpr (J + 3 < 4) reduceBelow(rows[J + 3], rows[J], spread<2>(factors));
    }
    return true;
}

// Whether every entry of the first three rows is finite: x - x is 0 for those alone. (One sum
// gathers them: a sum of zeros is zero, and an infinity or NaN anywhere makes it NaN.)
[[gnu::always_inline]] inline bool areFinite(const WorkRow (&rows)[3]) {
    const Lanes zeros = (rows[0].left - rows[0].left) + (rows[0].right - rows[0].right) +
                        (rows[1].left - rows[1].left) + (rows[1].right - rows[1].right) +
                        (rows[2].left - rows[2].left) + (rows[2].right - rows[2].right);
    const LaneMask finite = zeros == Lanes{};
    const LaneMask pair = finite & __builtin_shufflevector(finite, finite, 2, 3, 0, 1);
    return (pair & __builtin_shufflevector(pair, pair, 1, 0, 3, 2))[0] != 0;
}

// Column 0 of the affine elimination over the work rows 0 to 2, whose entries in that column are
// m's first row. The pivot is the one bringUpLarger's swaps bring up (row 2 against row 1, then the
// larger against row 0) and each factor is the same division, entry / pivot, but the comparisons and
// the divisions by each of the three candidate pivots run side by side: the masks then pick the pivot
// row and its quotients, every row is reduced by the pivot row (the pivot row's own result is
// dropped), and the reduced rows are put in the order the swaps leave them.
[[gnu::always_inline]] inline bool eliminateAffineColumn0(WorkRow (&rows)[3], Lanes entries) {
    const Lanes size = magnitudes(entries);
    const LaneMask twoOverOne = spread<2>(size) > spread<1>(size);
    // The larger of rows 1 and 2 (row 2 only when strictly larger) against row 0.
    const LaneMask pivotBelowRow0 = (twoOverOne ? spread<2>(size) : spread<1>(size)) > spread<0>(size);
    const Lanes byRow0 = entries / spread<0>(entries);
    const Lanes byRow1 = entries / spread<1>(entries);
    const Lanes byRow2 = entries / spread<2>(entries);
    const Lanes factors = pivotBelowRow0 ? (twoOverOne ? byRow2 : byRow1) : byRow0;
    const WorkRow pivotRow = select(pivotBelowRow0, select(twoOverOne, rows[2], rows[1]), rows[0]);
    if (pivotRow.left[0] == 0.0f) return false;
    WorkRow reduced[3] = {rows[0], rows[1], rows[2]};
    reduceBelow(reduced[0], pivotRow, spread<0>(factors));
    reduceBelow(reduced[1], pivotRow, spread<1>(factors));
    reduceBelow(reduced[2], pivotRow, spread<2>(factors));
    rows[0] = pivotRow;
    rows[1] = select(pivotBelowRow0, reduced[0], select(twoOverOne, reduced[2], reduced[1]));
    rows[2] = select(twoOverOne, reduced[1], reduced[2]);
    return true;
}

// Column 1 of the affine elimination, over the work rows 1 and 2: the pivot and factor of
// eliminateColumn, with the division for either pivot made while the comparison picks one.
[[gnu::always_inline]] inline bool eliminateAffineColumn1(WorkRow (&rows)[3]) {
    const Lanes entries = laneOfEach<1>(rows[1].left, rows[2].left, rows[1].left, rows[2].left);
    // Lane 0: row 2's factor when row 1 is the pivot; lane 1: row 1's when row 2 is.
    const Lanes quotients = __builtin_shufflevector(entries, entries, 1, 0, 1, 0) / entries;
    const Lanes size = magnitudes(entries);
    const LaneMask swap = spread<1>(size) > spread<0>(size);
    const WorkRow pivotRow = select(swap, rows[2], rows[1]);
    if (pivotRow.left[1] == 0.0f) return false;
    WorkRow other = select(swap, rows[1], rows[2]);
    reduceBelow(other, pivotRow, swap ? spread<1>(quotients) : spread<0>(quotients));
    rows[1] = pivotRow;
    rows[2] = other;
    return true;
}

// Turns four rows of four into four columns.
[[gnu::always_inline]] inline void transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d) {
    const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Lanes ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Lanes cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Work row i is column i of m followed by row i of the identity.
[[gnu::always_inline]] inline void loadWorkRows(ConstMatrix3DRef m, WorkRow (&rows)[4]) {
    for (int i = 0; i < 4; ++i) std::memcpy(&rows[i].left, m.data() + 4 * i, sizeof(Lanes));
    rows[0].right = Lanes{1.0f, 0.0f, 0.0f, 0.0f};
    rows[1].right = Lanes{0.0f, 1.0f, 0.0f, 0.0f};
    rows[2].right = Lanes{0.0f, 0.0f, 1.0f, 0.0f};
    rows[3].right = Lanes{0.0f, 0.0f, 0.0f, 1.0f};
    transpose(rows[0].left, rows[1].left, rows[2].left, rows[3].left);
}

// The first three columns of the forward elimination for an affine matrix, whose last work row is
// zero but for its last entry: that row is never the larger of two, and reducing it by a zero factor
// times finite pivot rows leaves it as it was (+0 stays +0, its last entry and its identity row
// stay), so the rows above are eliminated alone. False, with rows untouched, when a pivot is zero or
// a pivot row is not finite: there the full elimination decides.
[[gnu::always_inline]] inline bool eliminateAffineColumns(ConstMatrix3DRef m, WorkRow (&rows)[4]) {
    WorkRow loaded[4];
    loadWorkRows(m, loaded);
    WorkRow upper[3] = {loaded[0], loaded[1], loaded[2]};
    Lanes firstRowOfM;
    std::memcpy(&firstRowOfM, m.data(), sizeof firstRowOfM);
    if (!eliminateAffineColumn0(upper, firstRowOfM) || !eliminateAffineColumn1(upper) || upper[2].left[2] == 0.0f) {
        return false;
    }
    if (!areFinite(upper)) return false;
    rows[0] = upper[0];
    rows[1] = upper[1];
    rows[2] = upper[2];
    rows[3] = loaded[3];
    return true;
}

// One step of the back substitution: the pivot row times the reciprocal of its pivot, then its
// column removed from the rows above. The pivots stay where elimination left them; each reciprocal is
// its own division, so that the steps after the last pivot's elimination need not wait for all four.
template <int J>
[[gnu::always_inline]] inline void substituteBack(WorkRow (&rows)[4]) {
    const Lanes reciprocal = 1.0f / spread<J>(rows[J].left);
    rows[J].right *= reciprocal;
    if constexpr (J > 0) rows[0].right -= rows[J].right * spread<J>(rows[0].left);
    if constexpr (J > 1) rows[1].right -= rows[J].right * spread<J>(rows[1].left);
    if constexpr (J > 2) rows[2].right -= rows[J].right * spread<J>(rows[2].left);
}

// The last pivot, the back substitution and the right halves written back to m as columns; false
// (m unchanged) when the last pivot is zero.
[[gnu::always_inline]] inline bool substituteBackInto(Matrix3DRef m, WorkRow (&rows)[4]) {
    if (!eliminateColumn<3>(rows)) return false;
    substituteBack<3>(rows);
    substituteBack<2>(rows);
    substituteBack<1>(rows);
    substituteBack<0>(rows);
    transpose(rows[0].right, rows[1].right, rows[2].right, rows[3].right);
    for (int i = 0; i < 4; ++i) std::memcpy(m.data() + 4 * i, &rows[i].right, sizeof(Lanes));
    return true;
}

// The elimination over all four work rows, for the matrices the affine one leaves. Compiled once,
// out of line, so that the affine path keeps the registers to itself.
[[gnu::noinline]] bool invertByFullElimination(Matrix3DRef m) {
    WorkRow rows[4];
    loadWorkRows(m, rows);
    if (!eliminateColumn<0>(rows) || !eliminateColumn<1>(rows) || !eliminateColumn<2>(rows)) return false;
    return substituteBackInto(m, rows);
}

}  // namespace

// Also compiled for processors with SSE4.1, whose blend instruction makes each select of rows one
// step instead of three, and with AVX2, whose three-operand forms need no copies between registers;
// the pick is made at load time. Neither target has fused multiply-adds, so every clone rounds
// alike. Not under the thread sanitizer: the pick runs before the sanitizer's run time is set up.
#if defined(__SANITIZE_THREAD__)
#define LUMIO_INVERT_CLONES
#else
#define LUMIO_INVERT_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#endif

// Gauss-Jordan elimination with partial pivoting. Solving for the work rows inverts the transpose,
// and writing their right halves back as columns makes m the inverse of itself.
LUMIO_INVERT_CLONES
bool matrix3DInvert(Matrix3DRef m) {
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f) {
        WorkRow rows[4];
        if (eliminateAffineColumns(m, rows)) return substituteBackInto(m, rows);
    }
    return invertByFullElimination(m);
}

namespace {

// The 3x3 determinant of the rows r0, r1, r2 and columns c0, c1, c2 of m, expanded along its third
// column.
float minor3(ConstMatrix3DRef m, const int rows[3], const int cols[3]) {
    auto at = [&](int r, int c) { return m[4 * rows[r] + cols[c]]; };
    const float d0 = at(1, 0) * at(2, 1) - at(2, 0) * at(1, 1);
    const float d1 = at(0, 0) * at(2, 1) - at(2, 0) * at(0, 1);
    const float d2 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    return at(0, 2) * d0 - at(1, 2) * d1 + at(2, 2) * d2;
}

// The rows or columns other than the given one, in order.
void others(int skip, int out[3]) {
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != skip) out[n++] = i;
    }
}

}  // namespace

float matrix3DDeterminant(ConstMatrix3DRef m, DeterminantFormula formula) {
    static constexpr int kUpper[3] = {0, 1, 2};
    if (formula == DeterminantFormula::Earlier) {
        // Along the fourth column: every non-zero entry times its signed minor.
        float det = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const float entry = m[4 * i + 3];
            if (entry == 0.0f) continue;
            int rows[3];
            others(i, rows);
            const float term = entry * minor3(m, rows, kUpper);
            det += (i % 2 == 0) ? -term : term;
        }
        return det;
    }
    // An affine matrix has only m[15] in the projective column.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f) return minor3(m, kUpper, kUpper) * m[15];
    // Full cofactor expansion along the first row.
    static constexpr int kLower[3] = {1, 2, 3};
    float det = 0.0f;
    for (int k = 0; k < 4; ++k) {
        int cols[3];
        others(k, cols);
        const float term = m[k] * minor3(m, kLower, cols);
        det += (k % 2 == 0) ? term : -term;
    }
    return det;
}

void matrix3DRotationAboutAxis(Matrix3DRef m, int axis, bool set, double radians) {
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    Matrix3DValues r;
    switch (axis) {
    case kAxisX: r = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}; break;
    case kAxisY: r = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}; break;
    case kAxisZ: r = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; break;
    default: return;
    }
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DPrependRotation(Matrix3DRef m, int axis, double radians) {
    Matrix3DValues r;
    matrix3DSetDiagonal(r, 1.0f);
    matrix3DRotationAboutAxis(r, axis, true, radians);
    matrix3DMultiply(m, r, m);
}

void matrix3DRotationAxisAngle(Matrix3DRef m, const Float4& axis, bool set, double radians) {
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    auto f = [](double v) { return static_cast<float>(v); };
    const Matrix3DValues r{f(c * (1 - x * x) + x * x), f(t * x * y + s * z), f(t * x * z - s * y), 0,
                           f(t * x * y - s * z), f(c * (1 - y * y) + y * y), f(t * y * z + s * x), 0,
                           f(t * x * z + s * y), f(t * y * z - s * x), f(c * (1 - z * z) + z * z), 0,
                           0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DFromQuaternion(Matrix3DRef m, const Float4& q, bool set) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const Matrix3DValues r{1 - 2 * (y * y + z * z), 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
                           2 * x * y - 2 * z * w, 1 - 2 * (x * x + z * z), 2 * y * z + 2 * x * w, 0,
                           2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * (x * x + y * y), 0,
                           0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DScale(Matrix3DRef m, bool set, float sx, float sy, float sz) {
    const Matrix3DValues r{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DTranslation(Matrix3DRef m, bool set, float tx, float ty, float tz) {
    const Matrix3DValues r{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
    matrix3DSetOrAppend(m, set, r);
}

float matrix3DProjection(Matrix3DRef m, bool set, float w, float h, double fov) {
    const float f = static_cast<float>(std::cos(fov / 2) / std::sin(fov / 2));
    const Matrix3DValues r{f, 0, 0, 0, 0, (w / h) * f, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    matrix3DSetOrAppend(m, set, r);
    return f * w;
}

bool matrix3DScaleIsSafe(ConstMatrix3DRef m, float sx, float sy, float sz) {
    constexpr float kSmallest = 1e-5f;
    if (std::fabs(sx) < kSmallest || std::fabs(sy) < kSmallest || std::fabs(sz) < kSmallest) return false;
    if (std::fabs(sx) > 1 && std::fabs(sy) > 1 && std::fabs(sz) > 1) return true;
    Matrix3DDecomposition parts;
    if (!matrix3DDecompose(m, parts)) return false;
    return std::fabs(parts.scale.x) >= kSmallest && std::fabs(parts.scale.y) >= kSmallest &&
           std::fabs(parts.scale.z) >= kSmallest;
}

bool matrix3DScaleRows(Matrix3DRef m, bool check, float sx, float sy, float sz) {
    if (check && !matrix3DScaleIsSafe(m, sx, sy, sz)) return false;
    const float factors[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) m[4 * r + k] *= factors[r];
    }
    return true;
}

}  // namespace lumio
