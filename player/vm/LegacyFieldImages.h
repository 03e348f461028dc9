#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "text/classic/FieldImages.h"

namespace lumio {

class CorePlayer;
class EditTextEngine;
class SObject;

// The display objects of the inline images of a legacy movie's field, which has no TextField object
// of the newer scripts to make them: a clip the field's movie exports under the image's source, or an
// empty clip that the source is loaded into as the field's movie (its sandbox checks the URL, which is
// relative to it). Each is placed under the field's node at the lowest free depth, named by the
// image's id, and masked by a clip beside the field ("clipper-o-Depth" and the image's depth, at that
// depth + 10000 in the field's parent) to the field's text area; a loaded image is masked when its
// content arrives. A loaded image without a given size lays the text out again around it when it
// arrives and tells the field's clip "onChanged"; one with a size is scaled to it. The masks go with
// their images, with the field and with its engine.
class LegacyFieldImages final : public classic::FieldImageHost {
public:
    LegacyFieldImages(SObject& field, EditTextEngine& engine, CorePlayer& player);
    ~LegacyFieldImages() override;
    LegacyFieldImages(const LegacyFieldImages&) = delete;
    LegacyFieldImages& operator=(const LegacyFieldImages&) = delete;

    void attachImage(classic::ImageTag& image) override;
    void placeImage(const classic::ImageTag& image, double x, double y) override;
    void detachImage(const classic::ImageTag& image) override;
    // Removes every image still under the field and every mask made for one: the field leaves the
    // display list (its images went with it) or its engine is replaced.
    void removeAll();

    // The first depth of the images' masks past their images' depths.
    static constexpr int32_t kMaskDepthOffset = 10000;

private:
    class ClipLoad;

    // The lowest depth no child of the field takes, from 1; none past the highest an image may take.
    [[nodiscard]] std::optional<int32_t> freeImageDepth() const;
    // The image's node while it is a child of the field, else null.
    [[nodiscard]] SObject* imageNode(const classic::ImageTag& image) const;
    // Makes the clip that masks node (an image at the depth) to the field's text area, in place of
    // one made for that depth before.
    void maskImage(SObject& node, int32_t depth);
    // Removes the mask made for the image at the depth, if it is still beside the field.
    void removeMask(int32_t depth);
    // The content loaded into node arrived.
    void imageArrived(SObject& node);
    // A property of a clip as the legacy runtime reads and writes it ("_x", "_width", ...).
    [[nodiscard]] double clipNumber(SObject& node, const char* name);
    void setClipNumber(SObject& node, const char* name, double value);

    // The field's node owns the engine that owns this host, so both outlive it.
    SObject& field_;
    EditTextEngine& engine_;
    CorePlayer& player_;
    // The loads under way hear whether this host is still there.
    std::shared_ptr<LegacyFieldImages*> self_;
    // The depths of the images whose masks were made; the masks are found by depth and name, for the
    // images may be gone.
    std::vector<int32_t> maskedDepths_;
};

}  // namespace lumio
