#include "player/vm/LegacyFieldImages.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/drawing/GraphicsCalls.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/ChildList.h"
#include "display/list/NodeDrawing.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerVm.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "api/display/ClipLoadWatch.h"
#include "api/text/EditTextEngine.h"
#include "player/vm/PlayerLegacyRuntime.h"

namespace lumio {

namespace {

// The highest depth an image takes among the field's children.
constexpr int32_t kHighestImageDepth = 0x7EFFFFFC;

// The name of the clip that masks the image at the depth.
std::string maskName(int32_t depth) { return "clipper-o-Depth" + std::to_string(depth); }

// A closed rectangle from (0, 0) to (width, height) pixels, in the styles set before it.
void drawClosedRectangle(GraphicsCommandList& list, double width, double height) {
    (void)graphicsMoveTo(list, 0, 0);
    (void)graphicsLineTo(list, width, 0);
    (void)graphicsLineTo(list, width, height);
    (void)graphicsLineTo(list, 0, height);
    (void)graphicsLineTo(list, 0, 0);
}

// A clip property read as whole pixels.
int32_t wholePixels(double pixels) { return classic::imagePixels(saturatingTruncate(pixels)); }

}  // namespace

// Tells the field's images of the content that arrived in an image's clip, while they are there.
class LegacyFieldImages::ClipLoad final : public ClipLoadObserver {
public:
    explicit ClipLoad(std::weak_ptr<LegacyFieldImages*> images) : images_(std::move(images)) {}
    void clipLoadStarted(SObject*) override {}
    void clipLoadProgress(SObject*, int64_t, int64_t) override {}
    void clipLoadCompleted(SObject*, int32_t) override {}
    void clipLoadInitialized(SObject* clip) override {
        const std::shared_ptr<LegacyFieldImages*> images = images_.lock();
        if (images != nullptr && clip != nullptr) (*images)->imageArrived(*clip);
    }
    // A failed or refused load leaves the empty clip: the image shows nothing.
    void clipLoadFailed(SObject*, bool, int32_t) override {}

private:
    std::weak_ptr<LegacyFieldImages*> images_;
};

LegacyFieldImages::LegacyFieldImages(SObject& field, EditTextEngine& engine, CorePlayer& player)
    : field_(field), engine_(engine), player_(player), self_(std::make_shared<LegacyFieldImages*>(this)) {}

LegacyFieldImages::~LegacyFieldImages() = default;

std::optional<int32_t> LegacyFieldImages::freeImageDepth() const {
    // Children are in depth order.
    int32_t depth = 1;
    for (const SObject* child = field_.firstChild(); child != nullptr && child->depth <= depth;
         child = child->nextSibling()) {
        if (child->depth == depth) ++depth;
    }
    return depth <= kHighestImageDepth ? std::optional<int32_t>(depth) : std::nullopt;
}

SObject* LegacyFieldImages::imageNode(const classic::ImageTag& image) const {
    for (SObject* child = field_.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child == image.displayObject) return child;
    }
    return nullptr;
}

double LegacyFieldImages::clipNumber(SObject& node, const char* name) {
    LegacyRuntime& runtime = LegacyPlayerState::of(player_).runtime();
    return runtime.getClipNumber(node, runtime.builtinPropertyIndex(runtime.internName(name)));
}

void LegacyFieldImages::setClipNumber(SObject& node, const char* name, double value) {
    LegacyRuntime& runtime = LegacyPlayerState::of(player_).runtime();
    runtime.setClipNumber(node, runtime.builtinPropertyIndex(runtime.internName(name)), value);
}

void LegacyFieldImages::attachImage(classic::ImageTag& image) {
    SObject* parent = field_.parent();
    ScriptThread* owner = parent != nullptr ? nodeTimeline(*parent) : nullptr;
    const CharacterRecord* fieldCharacter = field_.character();
    ScriptPlayer* movie = fieldCharacter != nullptr ? fieldCharacter->movie : nullptr;
    const std::optional<int32_t> depth = freeImageDepth();
    if (owner == nullptr || movie == nullptr || !depth) return;
    // An exported clip of the field's movie, or the empty clip the source loads into.
    const CharacterRecord* character =
        image.loadByUrl ? emptyClipCharacter(*movie) : exportedCharacter(*movie, image.src.c_str());
    if (character == nullptr ||
        (character->kind != CharacterKind::Sprite && character->kind != CharacterKind::LoadedMovieRoot)) {
        return;
    }
    PlacementRecord record;
    record.character = {character, static_cast<int32_t>(character->kind), false};
    record.depth = *depth;
    record.timeline = owner;
    record.set(PlaceFlag::HasCharacter);
    // Without an id the clip takes the name the placement gives it.
    if (image.id) {
        record.name = *image.id;
        record.set(PlaceFlag::HasName);
    }
    SObject* node = owner->placeForScript(field_, record);
    if (node == nullptr) return;
    if (!image.id) image.id = node->name;
    if (image.loadByUrl) {
        // The source is loaded as the field's movie; a refused load leaves the empty clip, unmasked
        // (the mask comes with the content).
        auto* runtime = dynamic_cast<PlayerLegacyRuntime*>(&LegacyPlayerState::of(player_).runtime());
        PlayerVm* vm = player_.vm();
        const SecurityContext* context = vm != nullptr ? vm->movieSecurityContext(*movie) : nullptr;
        if (runtime != nullptr && context != nullptr) {
            SObject* shown = runtime->loadIntoClip(node, image.src, context, std::make_unique<ClipLoad>(self_));
            if (shown != nullptr) node = shown;
        }
    } else if (image.width == 0 || image.height == 0) {
        // A linked clip without a given size keeps its own; a given one is scaled to it.
        image.width = wholePixels(clipNumber(*node, "_width"));
        image.height = wholePixels(clipNumber(*node, "_height"));
    } else {
        setClipNumber(*node, "_width", image.width);
        setClipNumber(*node, "_height", image.height);
    }
    image.displayObject = node;
    if (!image.loadByUrl) maskImage(*node, *depth);
}

void LegacyFieldImages::maskImage(SObject& node, int32_t depth) {
    SObject* parent = field_.parent();
    ScriptThread* owner = parent != nullptr ? nodeTimeline(*parent) : nullptr;
    CharacterRecord* empty = owner != nullptr ? emptyClipCharacter(owner->movie()) : nullptr;
    if (empty == nullptr) return;
    // A mask made before (for the image before its content arrived) is replaced.
    removeMask(depth);
    SObject* clipper = placeScriptNode(*owner, *empty, maskName(depth).c_str(), depth + kMaskDepthOffset);
    if (clipper == nullptr) return;
    maskedDepths_.push_back(depth);
    // The field's text area: its frame less three pixels at the bottom, where the field stands, filled
    // and outlined in white.
    const SRECT& frame = engine_.engine().frameRect();
    GraphicsCommandList& shape = clipper->ensureGraphics().commands();
    LineStyleCallArgs line;
    line.thickness = 0;
    line.color = 0xFFFFFF;
    (void)graphicsLineStyle(shape, line);
    (void)graphicsBeginFill(shape, 0xFFFFFF, 1);
    drawClosedRectangle(shape, (frame.xmax - frame.xmin) / 20.0, (frame.ymax - frame.ymin - 60) / 20.0);
    (void)graphicsEndFill(shape);
    setClipNumber(*clipper, "_x", field_.matrix.tx / 20.0);
    setClipNumber(*clipper, "_y", field_.matrix.ty / 20.0);
    (void)node.setMask(clipper);
}

void LegacyFieldImages::placeImage(const classic::ImageTag& image, double x, double y) {
    SObject* node = imageNode(image);
    if (node == nullptr) return;
    setClipNumber(*node, "_x", x);
    setClipNumber(*node, "_y", y);
}

void LegacyFieldImages::detachImage(const classic::ImageTag& image) {
    SObject* node = imageNode(image);
    if (node == nullptr) return;
    // The mask is named by the depth the image had when it was made, which a swap may have changed.
    const SObject* clipper = node->maskPartner();
    const int32_t depth = clipper != nullptr ? clipper->depth - kMaskDepthOffset : node->depth;
    (void)node->setMask(nullptr);
    (void)Placement::removePlacedObject(*node);
    removeMask(depth);
}

void LegacyFieldImages::removeMask(int32_t depth) {
    const auto made = std::find(maskedDepths_.begin(), maskedDepths_.end(), depth);
    if (made == maskedDepths_.end()) return;
    maskedDepths_.erase(made);
    // Only the clip made for the image, while it is still in the field's parent: another field there
    // names the clip of its image at the same depth alike, but that clip masks the other's image.
    SObject* parent = field_.parent();
    SObject* clipper = parent != nullptr ? ChildList::atDepth(*parent, depth + kMaskDepthOffset) : nullptr;
    const SObject* masked = clipper != nullptr ? clipper->maskPartner() : nullptr;
    if (clipper != nullptr && clipper->depth == depth + kMaskDepthOffset && clipper->name == maskName(depth) &&
        (masked == nullptr || masked->parent() == &field_)) {
        (void)Placement::removePlacedObject(*clipper);
    }
}

void LegacyFieldImages::removeAll() {
    for (const classic::ImageTag& image : engine_.engine().images()) detachImage(image);
    // The images of a field leaving the display list went with it; their masks lie beside it.
    while (!maskedDepths_.empty()) removeMask(maskedDepths_.back());
}

void LegacyFieldImages::imageArrived(SObject& node) {
    // A load overtaken by a new text, or by the image's removal, finds no image of the field.
    classic::RichEdit& field = engine_.engine();
    const auto isImage = [&](const classic::ImageTag& image) {
        return image.loadByUrl && image.displayObject == &node && imageNode(image) == &node;
    };
    if (std::none_of(field.images().begin(), field.images().end(), isImage)) return;
    const double naturalWidth = clipNumber(node, "_width");
    const double naturalHeight = clipNumber(node, "_height");
    const classic::RichEdit::ImageArrival arrival =
        field.imageLoaded(&node, wholePixels(naturalWidth), wholePixels(naturalHeight));
    if (arrival == classic::RichEdit::ImageArrival::kNotAnImage) return;
    const auto image = std::find_if(field.images().begin(), field.images().end(), isImage);
    if (image == field.images().end()) return;
    const int32_t width = image->width;
    const int32_t height = image->height;
    // The loaded clip holds a closed rectangle of the image's size (the natural size when the markup
    // gave none; a given size then scales it with the content), and the image its mask.
    drawClosedRectangle(node.ensureGraphics().commands(), width, height);
    maskImage(node, node.depth);
    if (arrival == classic::RichEdit::ImageArrival::kSized) {
        // The content shows at the size the markup gave (nothing of an empty one).
        setClipNumber(node, "_xscale", naturalWidth > 0 ? width * 100.0 / naturalWidth : 0);
        setClipNumber(node, "_yscale", naturalHeight > 0 ? height * 100.0 / naturalHeight : 0);
    } else {
        // The text moved around the image: the field's clip hears of the change.
        queueTextFieldChanged(LegacyPlayerState::of(player_).runtime(), field_);
    }
    engine_.changed();
}

}  // namespace lumio
