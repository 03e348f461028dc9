#pragma once

#include <cstdint>

namespace ios {

// Aspect ratios of the stage's orientation rules.
inline constexpr int32_t kAspectRatioPortrait = 1;
inline constexpr int32_t kAspectRatioLandscape = 2;
inline constexpr int32_t kAspectRatioAny = 3;

// A link of the responder chain (views, then their view controllers). Orientation and full-screen
// questions go up the chain to the responder that answers them (the standalone view controller
// overrides them); the top of the chain answers the defaults and ignores the setters.
class CTResponder {
public:
    explicit CTResponder(CTResponder* next = nullptr) : next_(next) {}
    virtual ~CTResponder() = default;
    CTResponder(const CTResponder&) = delete;
    CTResponder& operator=(const CTResponder&) = delete;

    [[nodiscard]] CTResponder* nextResponder() const { return next_; }
    void setNextResponder(CTResponder* next) { next_ = next; }

    [[nodiscard]] virtual int64_t orientation() const { return next_ != nullptr ? next_->orientation() : 0; }
    [[nodiscard]] virtual int64_t pendingOrientation() const { return next_ != nullptr ? next_->pendingOrientation() : 0; }
    virtual void setOrientation(int64_t orientation) {
        if (next_ != nullptr) next_->setOrientation(orientation);
    }
    [[nodiscard]] virtual bool autoOrients() const { return next_ != nullptr && next_->autoOrients(); }
    virtual void setAutoOrients(bool autoOrients) {
        if (next_ != nullptr) next_->setAutoOrients(autoOrients);
    }
    [[nodiscard]] virtual int32_t aspectRatio() const { return next_ != nullptr ? next_->aspectRatio() : kAspectRatioAny; }
    virtual void setAspectRatio(int32_t aspectRatio) {
        if (next_ != nullptr) next_->setAspectRatio(aspectRatio);
    }
    [[nodiscard]] virtual bool isReorienting() const { return next_ != nullptr && next_->isReorienting(); }
    [[nodiscard]] virtual bool isFullScreen() const { return next_ != nullptr && next_->isFullScreen(); }
    virtual void setFullScreen(bool fullScreen) {
        if (next_ != nullptr) next_->setFullScreen(fullScreen);
    }

private:
    CTResponder* next_;
};

}  // namespace ios
