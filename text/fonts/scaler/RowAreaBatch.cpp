#include "text/fonts/scaler/RowAreaBatch.h"

#include <algorithm>

#include "text/fonts/scaler/FloatLanes.h"

namespace lumio::fonts {

namespace {

// A row whose edge crosses three pixel columns or more (rare: a shallow edge of a large glyph):
// a first and a last part, full steps between. The same operations as the lanes' for the first
// and last parts.
void addWideRow(float* cells, float x, float xNext, float d) {
    const float left = std::max(std::min(x, xNext), 0.0f);
    const float right = std::max(x, xNext);
    const int32_t leftIndex = static_cast<int32_t>(left);
    const auto leftFloor = static_cast<float>(leftIndex);
    const int32_t rightWhole = static_cast<int32_t>(right);
    const float rightCeil = static_cast<float>(rightWhole) + static_cast<float>(static_cast<float>(rightWhole) < right);
    const int32_t rightIndex = static_cast<int32_t>(rightCeil);
    const float inverse = 1.0f / (right - left);
    const float leftFraction = left - leftFloor;
    const float firstArea = 0.5f * inverse * (1.0f - leftFraction) * (1.0f - leftFraction);
    const float rightFraction = right - rightCeil + 1.0f;
    const float lastArea = 0.5f * inverse * rightFraction * rightFraction;
    cells[leftIndex] += d * firstArea;
    const float secondArea = inverse * (1.5f - leftFraction);
    cells[leftIndex + 1] += d * (secondArea - firstArea);
    for (int32_t column = leftIndex + 2; column < rightIndex - 1; ++column) cells[column] += d * inverse;
    const float beforeLast = secondArea + static_cast<float>(rightIndex - leftIndex - 3) * inverse;
    cells[rightIndex - 1] += d * (1.0f - beforeLast - lastArea);
    cells[rightIndex] += d * lastArea;
}

}  // namespace

void RowAreaBatch::flush() {
    // Lanes past the last row compute on zeros and are not added.
    for (int32_t i = count_; i < kCapacity && (i & 3) != 0; ++i) x_[i] = xNext_[i] = d_[i] = 0.0f;
    const FloatLanes zero = broadcast(0.0f), one = broadcast(1.0f), half = broadcast(0.5f);
    for (int32_t i = 0; i < count_; i += 4) {
        const FloatLanes x = *reinterpret_cast<const FloatLanes*>(x_ + i);
        const FloatLanes xNext = *reinterpret_cast<const FloatLanes*>(xNext_ + i);
        const FloatLanes d = *reinterpret_cast<const FloatLanes*>(d_ + i);
        // The edge's span in the row, left clamped to the bitmap: left = max(min(x, xNext), 0),
        // right = max(x, xNext), each choice made as the scalar one is (the second operand when
        // it is the smaller or larger, else the first).
        const FloatLanes lower = xNext < x ? xNext : x;
        const FloatLanes left = lower < zero ? zero : lower;
        const FloatLanes right = x < xNext ? xNext : x;
        // left is at least 0, where truncation is the floor; right is above -1, where the ceiling
        // follows from the truncation.
        const IntLanes leftIndex = __builtin_convertvector(left, IntLanes);
        const FloatLanes leftFloor = __builtin_convertvector(leftIndex, FloatLanes);
        const FloatLanes rightWhole = __builtin_convertvector(__builtin_convertvector(right, IntLanes), FloatLanes);
        const FloatLanes rightCeil = rightWhole + reinterpret_cast<FloatLanes>((rightWhole < right) & reinterpret_cast<IntLanes>(one));
        const IntLanes rightIndex = __builtin_convertvector(rightCeil, IntLanes);
        // Across two columns: a first and a last part and the rest between.
        const FloatLanes inverse = one / (right - left);
        const FloatLanes leftFraction = left - leftFloor;
        const FloatLanes firstArea = half * inverse * (one - leftFraction) * (one - leftFraction);
        const FloatLanes rightFraction = right - rightCeil + one;
        const FloatLanes lastArea = half * inverse * rightFraction * rightFraction;
        // Inside one column (the ceiling of right at most leftFloor + 1): the part left of the
        // edge's mean x stays in it and the rest goes to the next; the third cell receives 0,
        // which leaves its sum as it was.
        const FloatLanes mean = half * (x + xNext) - leftFloor;
        const IntLanes oneColumn = rightIndex <= leftIndex + 1;
        const FloatLanes first = oneColumn ? d - d * mean : d * firstArea;
        const FloatLanes second = oneColumn ? d * mean : d * (one - firstArea - lastArea);
        const FloatLanes third = oneColumn ? zero : d * lastArea;
        const IntLanes wide = rightIndex > leftIndex + 2;
        const int32_t lanes = std::min<int32_t>(4, count_ - i);
        for (int32_t lane = 0; lane < lanes; ++lane) {
            float* row = cells_ + firstCell_[i + lane];
            if (wide[lane]) {
                addWideRow(row, x[lane], xNext[lane], d[lane]);
                continue;
            }
            float* cells = row + leftIndex[lane];
            cells[0] += first[lane];
            cells[1] += second[lane];
            cells[2] += third[lane];
        }
    }
    count_ = 0;
}

}  // namespace lumio::fonts
