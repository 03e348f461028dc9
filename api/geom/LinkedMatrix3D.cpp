/*
 * Keeps a matrix whose translation is in pixels and, while linked, exchanges it with an owner's
 * matrix, whose translation is in twips.
 */
#include "api/geom/LinkedMatrix3D.h"

namespace lumio {

namespace {

constexpr int kTranslation = 12;

}  // namespace

LinkedMatrix3D::LinkedMatrix3D() { matrix3DSetDiagonal(values_, 1.0f); }

void LinkedMatrix3D::changed() {
    if (owner_ == nullptr) return;
    Matrix3DValues* target = owner_->ownerMatrix3D();
    // A write to an owner without a matrix ends the link, whereas pull() leaves it in place.
    if (target == nullptr) {
        owner_ = nullptr;
        return;
    }
    *target = values_;
    for (int k = kTranslation; k < kTranslation + 3; ++k) (*target)[k] *= kPixelsToTwips;
    owner_->ownerMatrix3DChanged();
}

void LinkedMatrix3D::pull() {
    if (owner_ == nullptr) return;
    const Matrix3DValues* source = owner_->ownerMatrix3D();
    if (source == nullptr) return;
    values_ = *source;
    for (int k = kTranslation; k < kTranslation + 3; ++k) values_[k] *= kTwipsToPixels;
}

void LinkedMatrix3D::unlink() {
    // Must come before owner_ is cleared, as pull() does nothing without an owner.
    pull();
    owner_ = nullptr;
}

bool LinkedMatrix3D::assignRawData(std::span<const double, 16> raw) {
    const Matrix3DValues previous = values_;
    matrix3DFromDoubles(values_, raw);
    // An unlinked matrix may be singular; a linked one keeps its previous values.
    if (owner_ != nullptr && matrix3DDeterminant(values_, DeterminantFormula::Current) == 0.0f) {
        values_ = previous;
        return false;
    }
    changed();
    return true;
}

}  // namespace lumio
