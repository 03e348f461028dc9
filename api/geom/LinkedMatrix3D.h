#pragma once

#include <span>

#include "base/geom/Matrix3DMath.h"
#include "api/geom/Matrix3DOwner.h"

namespace lumio {

// The state of a script Matrix3D: its 16 values (translation in pixels) and the display object it
// is linked to, if any. While linked, every change is pushed into the owner's 3D matrix, the
// translation converted to twips; when the owner has lost its 3D data, a push drops the link instead.
class LinkedMatrix3D {
public:
    static constexpr float kPixelsToTwips = 20.0f;
    static constexpr float kTwipsToPixels = 0.05f;

    // The identity, unlinked.
    LinkedMatrix3D();

    [[nodiscard]] Matrix3DRef values() { return values_; }
    [[nodiscard]] ConstMatrix3DRef values() const { return values_; }
    [[nodiscard]] Matrix3DOwner* owner() const { return owner_; }

    // Call after every change made through the script object.
    void changed();
    // Takes the owner's current values; nothing without an owner or when it has no 3D data.
    void pull();
    // Replaces the link (no values move).
    void link(Matrix3DOwner* owner) { owner_ = owner; }
    // Pulls the owner's current values, then drops the link.
    void unlink();

    // The rawData setter: takes the values; a linked matrix whose new values have a determinant
    // (current formula) of exactly 0 puts the previous values back and answers false, so that the
    // caller can raise the error. An unlinked matrix takes any values.
    [[nodiscard]] bool assignRawData(std::span<const double, 16> raw);

private:
    Matrix3DValues values_{};
    Matrix3DOwner* owner_ = nullptr;
};

}  // namespace lumio
