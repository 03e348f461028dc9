#pragma once

#include <memory>
#include <string>

#include "player/core/EditTextTable.h"

namespace lumio {

namespace classic {
class RichEdit;
}
class LegacyRuntime;
class SecurityContext;
class SObject;

// A legacy text field's link to a clip variable. The field keeps its variable name (its definition's,
// or what script set); while the name is not empty the field is registered in the player's text
// field table under the variable's canonical path (the parent clip's target path and the name), and
// the clip variable's slot is bound to that path, so that assignments reach the field and reads of
// the variable find what was typed into it.
class LegacyTextFieldBinding final : public VariableBoundField {
public:
    LegacyTextFieldBinding(LegacyRuntime& runtime, SObject& node) : runtime_(runtime), node_(node) {}
    // The table never keeps a field that went: unbind() runs from the node's teardown, and here for a
    // node that goes without one while its legacy runtime lives (a node that outlives the runtime was
    // unbound by unbindRemainingTextFields, so this reaches no runtime).
    ~LegacyTextFieldBinding() override;
    LegacyTextFieldBinding(const LegacyTextFieldBinding&) = delete;
    LegacyTextFieldBinding& operator=(const LegacyTextFieldBinding&) = delete;

    [[nodiscard]] SObject& node() const { return node_; }
    [[nodiscard]] const std::string& variableName() const { return variableName_; }
    // The canonical path the field is registered under; empty while unbound.
    [[nodiscard]] const std::string& boundPath() const { return boundPath_; }

    // Keeps the name and binds again under it (an empty name unbinds).
    void setVariableName(std::string name);
    // Registers the field under its variable's path, which the parent clip's target path decides; the
    // field then shows the variable's value, or the variable is made from the field's text. Nothing
    // for a field without a parent clip.
    void bind();
    // Takes the field out of the player's table.
    void unbind();
    // Brings an assignment the field has not shown yet to it.
    void refresh();
    // The field's text becomes the variable's value.
    void writeVariable();
    // Shows text (HTML in an HTML field); whether the field's text changed.
    bool showText(const char* text);
    // The field goes: while it has the keyboard focus and is bound, the player keeps its selection
    // and scroll positions (from its engine, which the going node no longer shows) for a field made
    // again at its depth for its variable.
    void keepFocus(const classic::RichEdit& engine);
    // Cleared when the binding goes: a caller that runs script code between bindings holds it.
    [[nodiscard]] std::weak_ptr<const bool> lifetime() const { return alive_; }

private:
    // The security context of the field's movie (its clip's movie's), which reads and writes of the
    // variable run in; null without a clip.
    [[nodiscard]] SecurityContext* movieContext() const;
    // A field made again for the variable of the field kept last takes its state and the focus, unless
    // the focus moved to another node meanwhile.
    void restoreFocus();

    LegacyRuntime& runtime_;
    SObject& node_;
    std::string variableName_;
    std::string boundPath_;
    // Cleared when the binding goes; bind() keeps a copy across conversions that run script code.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Every text field in node's subtree registers its variable again (the node's instance name, and so
// the fields' variable paths, changed). The bindings are collected before any binds: binding reads
// variables, which may run script code that removes or re-binds fields.
void rebindTextFields(LegacyRuntime& runtime, SObject& node);

// The legacy runtime goes: every field still in the player's table (one its last collection could not
// free, being held from elsewhere or on an aborting heap) leaves the table, so that its binding, which
// goes later with its node, has nothing left to take out through the gone runtime.
void unbindRemainingTextFields(LegacyRuntime& runtime);

// Typed text changed the field: "onChanged" is queued for the clip it sits in (nothing outside one).
void queueTextFieldChanged(LegacyRuntime& runtime, SObject& field);

}  // namespace lumio
