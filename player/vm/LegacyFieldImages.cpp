#include "player/vm/LegacyFieldImages.h"

#include <string>
#include <utility>

#include "display/drawing/GraphicsCalls.h"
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
#include "player/vm/ClipLoadWatch.h"
#include "player/vm/EditTextEngine.h"
#include "player/vm/PlayerLegacyRuntime.h"

namespace lumio {

namespace {

// The highest depth an image takes among the field's children.
constexpr int32_t kHighestImageDepth = 0x7EFFFFFC;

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
    record.name = image.id.value_or("");
    record.timeline = owner;
    record.set(PlaceFlag::HasCharacter);
    record.set(PlaceFlag::HasName);
    (void)Placement::removeObjectAtDepth(field_, *depth);
    SObject* node = owner->placeForScript(field_, record);
    if (node == nullptr) return;
    if (!image.id) image.id = node->name;
    if (image.loadByUrl) {
        // The source is loaded as the field's movie; a refused load leaves the empty clip.
        auto* runtime = dynamic_cast<PlayerLegacyRuntime*>(&LegacyPlayerState::of(player_).runtime());
        PlayerVm* vm = player_.vm();
        const SecurityContext* context = vm != nullptr ? vm->movieSecurityContext(*movie) : nullptr;
        if (runtime != nullptr && context != nullptr) {
            SObject* shown = runtime->loadIntoClip(node, image.src, context, std::make_unique<ClipLoad>(self_));
            if (shown != nullptr) node = shown;
        }
    } else if (image.width == 0 || image.height == 0) {
        // A linked clip without a given size keeps its own; a given one is scaled to it.
        image.width = classic::imagePixels(static_cast<int64_t>(clipNumber(*node, "_width")));
        image.height = classic::imagePixels(static_cast<int64_t>(clipNumber(*node, "_height")));
    } else {
        setClipNumber(*node, "_width", image.width);
        setClipNumber(*node, "_height", image.height);
    }
    image.displayObject = node;
    maskImage(*node, *depth);
}

void LegacyFieldImages::maskImage(SObject& node, int32_t depth) {
    SObject* parent = field_.parent();
    ScriptThread* owner = parent != nullptr ? nodeTimeline(*parent) : nullptr;
    CharacterRecord* empty = owner != nullptr ? emptyClipCharacter(owner->movie()) : nullptr;
    if (empty == nullptr) return;
    const std::string name = "clipper-o-Depth" + std::to_string(depth);
    SObject* clipper = placeScriptNode(*owner, *empty, name.c_str(), depth + kMaskDepthOffset);
    if (clipper == nullptr) return;
    // The field's text area: its frame less three pixels at the bottom, where the field stands.
    const SRECT& frame = engine_.engine().frameRect();
    GraphicsCommandList& shape = clipper->ensureGraphics().commands();
    (void)graphicsBeginFill(shape, 0xFFFFFF, 1);
    (void)graphicsDrawRect(shape, 0, 0, (frame.xmax - frame.xmin) / 20.0, (frame.ymax - frame.ymin - 60) / 20.0);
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
    SObject* clipper = node->maskPartner();
    (void)node->setMask(nullptr);
    (void)Placement::removePlacedObject(*node);
    if (clipper != nullptr && clipper->parent() == field_.parent()) (void)Placement::removePlacedObject(*clipper);
}

void LegacyFieldImages::imageArrived(SObject& node) {
    const double naturalWidth = clipNumber(node, "_width");
    const double naturalHeight = clipNumber(node, "_height");
    classic::RichEdit& field = engine_.engine();
    const classic::RichEdit::ImageArrival arrival =
        field.imageLoaded(&node, classic::imagePixels(static_cast<int64_t>(naturalWidth)),
                          classic::imagePixels(static_cast<int64_t>(naturalHeight)));
    if (arrival == classic::RichEdit::ImageArrival::kNotAnImage) return;
    if (arrival == classic::RichEdit::ImageArrival::kSized) {
        // The content shows at the size the markup gave (nothing of an empty one).
        for (const classic::ImageTag& image : field.images()) {
            if (image.displayObject != &node) continue;
            setClipNumber(node, "_xscale", naturalWidth > 0 ? image.width * 100.0 / naturalWidth : 0);
            setClipNumber(node, "_yscale", naturalHeight > 0 ? image.height * 100.0 / naturalHeight : 0);
        }
    } else {
        // The text moved around the image: the field's clip hears of the change.
        queueTextFieldChanged(LegacyPlayerState::of(player_).runtime(), field_);
    }
    engine_.changed();
}

}  // namespace lumio
