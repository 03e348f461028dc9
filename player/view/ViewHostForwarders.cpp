// The view's forwarders: text fields, the IME classes and the stage's soft-keyboard and orientation
// natives reach the host through the view of their stage, which answers what its client answers.
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "vm/core/ScriptObject.h"

namespace lumio {

bool View::imeEnabled() { return client_->imeEnabled(); }
int32_t View::setImeEnabled(bool enabled) { return client_->setImeEnabled(enabled); }
std::string View::imeConversionMode() { return client_->imeConversionMode(); }
int32_t View::setImeConversionMode(const std::string& mode) { return client_->setImeConversionMode(mode); }
int32_t View::setImeCompositionString(const std::u16string& text) { return client_->setImeCompositionString(text); }
int32_t View::imeDoConversion() { return client_->imeDoConversion(); }
void View::imeSetSelection(int32_t start, int32_t length) { client_->imeSetSelection(start, length); }
bool View::imeFocusNotify(int32_t value) { return client_->imeFocusNotify(value); }
int32_t View::imeReset() { return client_->imeReset(); }
int32_t View::textFocusLegacyMode(bool legacyMode) { return client_->textFocusChanged(legacyMode); }
void View::onFocusEditText(SObject& field) { client_->onFocusEditText(field); }
void View::onEditTextBoundsChanged(SObject& field, const SRECT& bounds) {
    client_->onEditTextBoundsChanged(field, bounds);
}
void View::editTextNeedsBounds(SObject& field) { client_->editTextNeedsBounds(field); }
void View::onEditTextSelectionChanged(SObject& field) { client_->onEditTextSelectionChanged(field); }
bool View::hasSoftKeyboard() const { return client_->hasSoftKeyboard(); }
bool View::requestSoftKeyboard(bool show) { return client_->requestSoftKeyboard(show); }
void View::hideSoftKeyboard() { client_->hideSoftKeyboard(); }
void View::setSoftKeyboardType(int32_t type) { client_->setSoftKeyboardType(type); }
std::string View::stageOrientation() { return client_->stageOrientation(); }
void View::setStageOrientation(const std::string& name) { client_->setStageOrientation(name); }
void View::setAspectRatio(const std::string& name) { client_->setAspectRatio(name); }
std::string View::deviceOrientation() { return client_->deviceOrientation(); }
bool View::autoOrients() { return client_->autoOrients(); }
void View::setAutoOrients(bool on) { client_->setAutoOrients(on); }
void View::adjustStageSize(int32_t& width, int32_t& height) { client_->adjustStageSize(width, height); }
int32_t View::hostQuery() { return client_->hostQuery(); }

vexcore::ScriptObject* View::supportedOrientations() {
    if (collected_.cachedVector == nullptr) collected_.cachedVector = client_->supportedOrientations();
    return collected_.cachedVector;
}

}  // namespace lumio
