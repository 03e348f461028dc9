// The display objects of a text field's inline images: made from a linkage class or loaded by a
// Loader, kept at the head of the field's children, moved where the field's layout places them.
#include <string>
#include <utility>

#include "display/drawing/GraphicsCalls.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "net/security/SandboxTypes.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/NodeMovie.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/GraphicsObject.h"
#include "api/display/LoadPermission.h"
#include "api/display/LoaderObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/SpriteObject.h"
#include "api/text/TextFieldObject.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/TryFrame.h"

namespace vexcore {

namespace {

// The area (pixels) an image of the field shows in: the field's frame less three pixels at the bottom.
std::pair<double, double> imageClipArea(const lumio::classic::RichEdit& field) {
    const lumio::SRECT& frame = field.frameRect();
    return {(frame.xmax - frame.xmin) / 20.0, (frame.ymax - frame.ymin - 60) / 20.0};
}

}  // namespace

DisplayObjectObject* TextFieldObject::imageChild(const lumio::classic::ImageTag& image) const {
    const lumio::SObject* field = node();
    if (field == nullptr || image.displayObject == nullptr) return nullptr;
    for (const lumio::SObject* child = field->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child == image.displayObject) return DisplayObjectObject::ofNode(child);
    }
    return nullptr;
}

DisplayObjectObject* TextFieldObject::createImageFromClass(const std::string& className) {
    auto& toplevel = lumio::native::playerToplevel(scriptToplevel());
    String* name = core()->newStringUTF8(className.c_str());
    ClassClosure* type = toplevel.getClassByName(name);
    if (type == nullptr) return nullptr;
    DisplayObjectObject* object = DisplayObjectObject::fromObject(type->constructEmpty());
    if (object == nullptr) {
        toplevel.throwTypeError(lumio::playerError(lumio::PlayerError::ClassInheritDisplayObjectLink), name);
    }
    return object;
}

lumio::PlayerCodeContext* TextFieldObject::imageCodeContext() {
    // The field's own movie decides: markup set by other code loads with the rights and against the
    // URL of the movie that holds the field, never with those of the code that set it.
    lumio::ScriptPlayer* movie = node() != nullptr ? lumio::movieOfNode(*node()) : nullptr;
    lumio::MovieScripts* scripts = movie != nullptr ? lumio::MovieScripts::find(*movie) : nullptr;
    if (scripts != nullptr) return &scripts->codeContext();
    return static_cast<lumio::PlayerVmCore&>(*this->core()).callingMovieCodeContext();
}

bool TextFieldObject::movieTakesImages(lumio::ScriptPlayer& movie) {
    return sandboxTakesImages(&static_cast<lumio::PlayerVmCore&>(*core()), movie);
}

DisplayObjectObject* TextFieldObject::createImageLoader(const std::string& url, bool checkPolicyFile) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    ScriptObject* made = core.apiClasses().get(lumio::ApiClass::Loader)->constructEmpty();
    LoaderObject* loader = LoaderObject::fromObject(made);
    if (loader == nullptr) return nullptr;
    // A load the rules refuse leaves the Loader empty; its errors are the field's to drop.
    (void)catchScriptException(
        core,
        [&] {
            if (!checkLoadPermission(core, &scriptToplevel(), url, lumio::kRequestMovieOrImage, "Loader.load")) return;
            LoaderObject::LoadContext context;
            context.checkPolicyFile = checkPolicyFile;
            loader->loadUrl(url, context);
        },
        [](ScriptException*) {});
    return loader;
}

DisplayObjectObject* TextFieldObject::createImageClip(double width, double height) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    auto* sprite = dynamic_cast<SpriteObject*>(core.apiClasses().get(lumio::ApiClass::Sprite)->constructEmpty());
    if (sprite == nullptr || sprite->node() == nullptr || node() == nullptr) return nullptr;
    if (sprite->graphics() == nullptr) sprite->setGraphics(GraphicsObject::createFor(&core, *sprite));
    auto* graphics = static_cast<GraphicsObject*>(sprite->graphics());
    if (lumio::GraphicsCommandList* list = graphics != nullptr ? graphics->commands() : nullptr) {
        (void)lumio::graphicsBeginFill(*list, 0xFFFFFF, 1);
        (void)lumio::graphicsDrawRect(*list, 0, 0, width, height);
    }
    lumio::ChildList::addChildAt(*sprite->node(), *node(), 0, true);
    return sprite;
}

void TextFieldObject::attachImage(lumio::classic::ImageTag& image) {
    lumio::SObject* field = node();
    if (field == nullptr) return;
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    lumio::PlayerCodeContext* context = imageCodeContext();
    if (context == nullptr) return;
    // Code of the application or runtime sandbox makes no object of a class the markup names: the
    // source is loaded as a URL.
    if (context->securityContext() == nullptr || lumio::native::isApplicationContext(*context->securityContext())) {
        image.loadByUrl = true;
    }
    // The object is made as the code: the class is looked up in its domain, and its sandbox checks the
    // URL, which is relative to its movie.
    CallFrame frame;
    frame.enterContext(core, context);
    DisplayObjectObject* child = nullptr;
    if (!image.loadByUrl) {
        // A class that cannot be found or made falls back to loading src as a URL.
        if (!catchScriptException(core, [&] { child = createImageFromClass(image.src); }, [](ScriptException*) {})) {
            child = nullptr;
        }
        image.loadByUrl = child == nullptr;
    }
    if (child == nullptr) {
        (void)catchScriptException(core, [&] { child = createImageLoader(image.src, image.checkPolicyFile); },
                                   [](ScriptException*) {});
    }
    frame.exit(core);
    lumio::SObject* childNode = child != nullptr ? child->node() : nullptr;
    if (childNode == nullptr) return;
    if (image.id) childNode->name = *image.id;
    // The image goes in at the front of the field's children (its clip then goes in before it); an
    // error there is the field's to drop.
    if (!catchScriptException(core, [&] { lumio::ChildList::addChildAt(*childNode, *field, 0, true); },
                              [](ScriptException*) {})) {
        return;
    }
    image.displayObject = childNode;
    if (!image.id) image.id = childNode->name;
    // The image shows only over the field's text area.
    const auto [clipWidth, clipHeight] = imageClipArea(engine());
    const double width = clipWidth;
    const double height = clipHeight;
    DisplayObjectObject* clip = nullptr;
    (void)catchScriptException(core, [&] { clip = createImageClip(width, height); }, [](ScriptException*) {});
    if (clip != nullptr) (void)childNode->setMask(clip->node());
}

void TextFieldObject::childContentArrived(DisplayObjectObject& loader, double width, double height) {
    const lumio::SObject* shown = loader.node();
    if (shown == nullptr || shown->parent() != node()) return;
    lumio::classic::RichEdit& field = engine();
    const auto arrival = field.imageLoaded(shown, lumio::saturatingTruncate(width), lumio::saturatingTruncate(height));
    if (arrival == lumio::classic::RichEdit::ImageArrival::kNotAnImage) return;
    if (arrival == lumio::classic::RichEdit::ImageArrival::kLaidOut) {
        (void)dispatchSimpleEvent(
            core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Change)), true, false);
    } else {
        // The content shows at the size the markup gave (nothing of an empty one).
        for (const lumio::classic::ImageTag& image : field.images()) {
            if (image.displayObject != shown) continue;
            loader.setScaleProperty(kScaleX, width > 0 ? image.width / width : 0);
            loader.setScaleProperty(kScaleY, height > 0 ? image.height / height : 0);
        }
    }
    changed();
}

void TextFieldObject::placeImage(const lumio::classic::ImageTag& image, double x, double y) {
    DisplayObjectObject* child = imageChild(image);
    if (child == nullptr) return;
    child->setPositionProperty(kX, x);
    child->setPositionProperty(kY, y);
    // The clip follows the field's frame.
    if (DisplayObjectObject* clip = DisplayObjectObject::ofNode(child->node()->maskPartner())) {
        const auto [width, height] = imageClipArea(engine());
        clip->setPositionProperty(kWidth, width);
        clip->setPositionProperty(kHeight, height);
    }
    // A linked object without a given size keeps its own; a given one is scaled to it.
    if (image.width > 0 && image.height > 0 && !image.loadByUrl) {
        child->setPositionProperty(kWidth, image.width);
        child->setPositionProperty(kHeight, image.height);
    }
}

void TextFieldObject::detachImage(const lumio::classic::ImageTag& image) {
    DisplayObjectObject* child = imageChild(image);
    if (child == nullptr || child->node() == nullptr) return;
    lumio::SObject& childNode = *child->node();
    lumio::SObject* clip = childNode.maskPartner();
    (void)childNode.setMask(nullptr);
    (void)catchScriptException(*core(), [&] {
        lumio::ChildList::removeChild(childNode, true);
        if (clip != nullptr && clip->parent() == node()) lumio::ChildList::removeChild(*clip, true);
    }, [](ScriptException*) {});
}

}  // namespace vexcore
