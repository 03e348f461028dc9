#pragma once

#include <algorithm>
#include <array>

#include "api/geom/Matrix3DOwner.h"

namespace lumio::testing {

// A display object's side of a Matrix3D link: its 3D matrix (in twips), whether it still has one,
// and the change notifications it received.
class FakeMatrix3DOwner final : public Matrix3DOwner {
public:
    Matrix3DValues* ownerMatrix3D() override { return has3D ? &matrix : nullptr; }
    void ownerMatrix3DChanged() override { ++changes; }

    Matrix3DValues matrix{};
    bool has3D = true;
    int changes = 0;
};

// Raw data with a translation of (10, 20, 30) pixels, and raw data with two equal rows.
inline constexpr std::array<double, 16> kTranslatedRawData = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1};
inline constexpr std::array<double, 16> kSingularRawData = {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1};

// A matrix's values as an array, for comparisons.
inline Matrix3DValues copyOfValues(ConstMatrix3DRef values) {
    Matrix3DValues copy;
    std::copy(values.begin(), values.end(), copy.begin());
    return copy;
}

}  // namespace lumio::testing
