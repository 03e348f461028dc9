#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "api/display/DisplayObjectObject.h"
#include "api/text/EditTextEngine.h"
#include "vm/core/AtomMember.h"

namespace lumio {
class PlayerCodeContext;
}

namespace vexcore {

// The native object behind lumio.text::TextField: the field's text engine, made with the object.
// A script-made field starts 100 x 100 pixels, with device fonts measured by the player's
// device-font provider. The images of its HTML text are its children.
class TextFieldObject final : public DisplayObjectObject, public lumio::EditTextEngine, private lumio::classic::FieldImageHost {
public:
    TextFieldObject(DispatchTable* vtable, ScriptObject* delegate);
    ~TextFieldObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // Makes the node show the field (after the node is bound).
    void attachToNode();

    // The values scripts keep on the field (the selection display, the style sheet and the
    // function reading its styles), by index.
    static constexpr std::size_t kSettingCount = 3;
    static constexpr std::size_t kStyleSheetSetting = 1;
    static constexpr std::size_t kStyleReaderSetting = 2;
    [[nodiscard]] Atom setting(std::size_t index) const { return settings_[index].get(); }
    // Stores a setting; a style sheet is attached to the engine (or detached), restyling the text.
    void setSetting(std::size_t index, Atom value);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // EditTextEngine.
    [[nodiscard]] lumio::SObject* shownNode() const override { return node(); }
    [[nodiscard]] std::optional<lumio::MATRIX> stageToViewPixels(lumio::SObject& shown) override;
    [[nodiscard]] lumio::CorePlayer* fieldPlayer() override;
    // "scroll" (not bubbling) when scrollV, scrollH or their maxima moved since the last one; asked
    // only while the field has a "scroll" listener.
    void notifyScroll() override;
    // The fields a movie places on its timeline make no images when the movie is in the application or
    // runtime sandbox, or its sandbox is refused or not known yet: their markup comes with the
    // definition, before any of the movie's code could choose what to show, so no code stands behind
    // the loads. A field made by code is that code's choice; its images load in its movie's context.
    [[nodiscard]] bool movieTakesImages(lumio::ScriptPlayer& movie) override;

    // A Loader of an image loaded by URL got its content: an image without a given size takes the
    // content's and the text is laid out again around it ("change"); one with a size shows the content
    // scaled to it.
    void childContentArrived(DisplayObjectObject& loader, double width, double height) override;

    // FieldImageHost: an image of the field's text is a display object at the head of the field's
    // children, an instance of the linkage class src names or else a Loader loading src.
    void attachImage(lumio::classic::ImageTag& image) override;
    void placeImage(const lumio::classic::ImageTag& image, double x, double y) override;
    void detachImage(const lumio::classic::ImageTag& image) override;
    // The image's display object while it is still a child of the field; null otherwise.
    [[nodiscard]] DisplayObjectObject* imageChild(const lumio::classic::ImageTag& image) const;
    // An instance of the display-object class named className (null when there is no such class;
    // TypeError 2022 for a class that is no display object).
    [[nodiscard]] DisplayObjectObject* createImageFromClass(const std::string& className);
    // The clip of an image: a white Sprite of width x height pixels among the field's children, which
    // masks the image to the field's text area.
    [[nodiscard]] DisplayObjectObject* createImageClip(double width, double height);
    // The code an image of the field is made as: the running movie code's, or the field's movie's when
    // none runs (a layout the player made itself); null when the field has no movie then.
    [[nodiscard]] lumio::PlayerCodeContext* imageCodeContext();
    // A Loader loading url under the load rules of the running code (null when it cannot be made).
    [[nodiscard]] DisplayObjectObject* createImageLoader(const std::string& url, bool checkPolicyFile);

    class FieldStyleSheet;

    AtomMember settings_[kSettingCount];
    // The engine's handle on the style sheet, made when the first sheet is attached; the destructor
    // lets the engine go first.
    std::unique_ptr<FieldStyleSheet> styleSheet_;
};

}  // namespace vexcore
