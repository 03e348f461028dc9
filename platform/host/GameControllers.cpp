#include "platform/host/GameControllers.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

#include "vm/core/UnicodeUtils.h"

namespace host {

namespace {

// A row of the control table and the SDL element it reads. The direction pad's up and left report
// their press as -1. SDL's thumbstick Y axes already grow downward, so pushing a stick up reads
// negative as it is.
struct GameControlRow {
    std::string_view name;
    std::string_view suffix;
    double minValue;
    double maxValue;
    SDL_GameControllerButton button;
    SDL_GameControllerAxis axis;
};

constexpr SDL_GameControllerButton kNoButton = SDL_CONTROLLER_BUTTON_INVALID;
constexpr SDL_GameControllerAxis kNoAxis = SDL_CONTROLLER_AXIS_INVALID;

constexpr std::array<GameControlRow, GameInputDevice::kFullControls> kGameControlRows{{
    {"Pause Button", "", 0, 1, SDL_CONTROLLER_BUTTON_START, kNoAxis},
    {"DirectionPad", " Up", -1, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, kNoAxis},
    {"DirectionPad", " Down", 0, 1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, kNoAxis},
    {"DirectionPad", " Left", -1, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, kNoAxis},
    {"DirectionPad", " Right", 0, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kNoAxis},
    {"Button A", "", 0, 1, SDL_CONTROLLER_BUTTON_A, kNoAxis},
    {"Button X", "", 0, 1, SDL_CONTROLLER_BUTTON_X, kNoAxis},
    {"Button B", "", 0, 1, SDL_CONTROLLER_BUTTON_B, kNoAxis},
    {"Button Y", "", 0, 1, SDL_CONTROLLER_BUTTON_Y, kNoAxis},
    {"Left Shoulder", "", 0, 1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kNoAxis},
    {"Right Shoulder", "", 0, 1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kNoAxis},
    {"Left Thumbstick", " X Axis", -1, 1, kNoButton, SDL_CONTROLLER_AXIS_LEFTX},
    {"Left Thumbstick", " Y Axis", -1, 1, kNoButton, SDL_CONTROLLER_AXIS_LEFTY},
    {"Right Thumbstick", " X Axis", -1, 1, kNoButton, SDL_CONTROLLER_AXIS_RIGHTX},
    {"Right Thumbstick", " Y Axis", -1, 1, kNoButton, SDL_CONTROLLER_AXIS_RIGHTY},
    {"Left Trigger", "", 0, 1, kNoButton, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"Right Trigger", "", 0, 1, kNoButton, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
}};

constexpr uint32_t kPauseRow = 0;

std::string gameControlId(uint32_t index) {
    const GameControlRow& row = kGameControlRows[index];
    return std::string(row.name) + std::string(row.suffix);
}

// SDL's reading of a row's element: buttons 0 or 1 (negated for a row whose range lies below 0),
// axes from -1 to 1, triggers from 0 to 1.
double gameControlState(SDL_GameController* controller, const GameControlRow& row) {
    if (row.button != kNoButton) {
        const double pressed = SDL_GameControllerGetButton(controller, row.button) != 0 ? 1 : 0;
        return row.maxValue == 0 ? -pressed : pressed;
    }
    return std::max(-1.0, SDL_GameControllerGetAxis(controller, row.axis) / 32767.0);
}

bool gameControlWired(SDL_GameController* controller, const GameControlRow& row) {
    return row.button != kNoButton ? SDL_GameControllerHasButton(controller, row.button) == SDL_TRUE
                                   : SDL_GameControllerHasAxis(controller, row.axis) == SDL_TRUE;
}

// The controller's control count: every row with the thumbsticks, the direction pad and face
// buttons without them, else the pause press and the bare rows.
uint32_t gameControlCount(SDL_GameController* controller) {
    if (SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) == SDL_TRUE) return GameInputDevice::kFullControls;
    if (SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_A) == SDL_TRUE) return GameInputDevice::kBasicControls;
    return GameInputDevice::kBareControls;
}

// The serial that ends each device's id, shared by every player of the process.
std::atomic<uint32_t> gameDeviceSerial{0};

}  // namespace

std::string gameControllerDisplayName(const char* controllerName) {
    // Reduced per UTF-16 unit (a malformed byte reads as one unit of its own value).
    const std::string_view text = controllerName != nullptr ? controllerName : "MFi Device";
    const auto bytes = static_cast<int32_t>(text.size());
    std::u16string units(static_cast<size_t>(vexcore::utf8ToUtf16(text.data(), bytes, nullptr, 0, 0)), u'\0');
    (void)vexcore::utf8ToUtf16(text.data(), bytes, units.data(), static_cast<int32_t>(units.size()), 0);
    std::string name;
    for (const char16_t unit : units) {
        const auto c = static_cast<unsigned char>(unit & 0xFF);
        name.push_back(c == '/' ? '-' : c > 126 ? '?' : c < 32 ? ' ' : static_cast<char>(c));
    }
    return name;
}

bool startGameControllers() {
    static const bool started = [] {
        // A window in the background still hears its controllers, as a device does.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
        return true;
    }();
    return started;
}

GameInputControl::GameInputControl(GameInputDevice& device, uint32_t index)
    : device_(device), index_(index), id_(gameControlId(index)) {}

double GameInputControl::minValue() const { return kGameControlRows[index_].minValue; }
double GameInputControl::maxValue() const { return kGameControlRows[index_].maxValue; }

GameInputDevice::GameInputDevice(SDL_GameController* controller)
    : controller_(controller),
      instanceId_(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))),
      name_(gameControllerDisplayName(SDL_GameControllerName(controller))),
      id_(name_ + "_" + std::to_string(gameDeviceSerial.fetch_add(1))) {
    const uint32_t count = gameControlCount(controller);
    for (uint32_t index = 0; index < count; ++index) {
        auto control = std::make_unique<GameInputControl>(*this, index);
        // The pause press is always there; the other rows read what the controller has. Every control
        // starts at rest, so one held as the controller arrives reports its value at the first frame.
        control->wired_ = index != kPauseRow && gameControlWired(controller, kGameControlRows[index]);
        controls_.push_back(std::move(control));
    }
}

GameInputDevice::~GameInputDevice() {
    stopCachingSamples();
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
}

GameInputControl* GameInputDevice::controlAt(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(controls_.size())) return nullptr;
    return controls_[static_cast<size_t>(index)].get();
}

void GameInputDevice::setEnabled(bool enabled) {
    if (!connected_) return;
    enabled_ = enabled;
    for (auto& control : controls_) control->enabled_ = enabled;
}

bool GameInputDevice::startCachingSamples(uint32_t rows, const std::vector<std::string>& controlIds) {
    if (!enabled_) return false;
    stopCachingSamples();
    std::vector<GameInputControl*> columns;
    for (const std::string& id : controlIds) {
        auto found = std::find_if(controls_.begin(), controls_.end(), [&](const auto& control) { return control->id() == id; });
        if (found == controls_.end()) return false;
        columns.push_back(found->get());
    }
    const uint64_t values = uint64_t{rows} * columns.size();
    if (columns.empty() || rows == 0 || values > kMaxCachedValues) return false;
    try {
        sampleBuffer_.assign(static_cast<size_t>(values), 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    cachedControls_ = std::move(columns);
    rows_ = rows;
    return true;
}

void GameInputDevice::stopCachingSamples() {
    cachedControls_.clear();
    sampleBuffer_ = {};
    rows_ = 0;
    sampleCount_ = 0;
}

void GameInputDevice::recordSampleRow() {
    if (!enabled_ || cachedControls_.empty()) return;
    const size_t columns = cachedControls_.size();
    uint32_t row = sampleCount_;
    if (row >= rows_) {
        // A full cache drops its earliest row.
        std::copy(sampleBuffer_.begin() + static_cast<std::ptrdiff_t>(columns), sampleBuffer_.end(), sampleBuffer_.begin());
        row = rows_ - 1;
    }
    for (size_t column = 0; column < columns; ++column) sampleBuffer_[row * columns + column] = cachedControls_[column]->latest_;
    ++sampleCount_;
}

uint32_t GameInputDevice::takeCachedSamples(std::vector<double>& values) {
    if (sampleBuffer_.empty() || !newSamples_) return 0;
    const uint32_t rows = std::min(sampleCount_, rows_);
    sampleCount_ = 0;
    const size_t count = size_t{rows} * cachedControls_.size();
    values.insert(values.end(), sampleBuffer_.begin(), sampleBuffer_.begin() + static_cast<std::ptrdiff_t>(count));
    std::fill(sampleBuffer_.begin(), sampleBuffer_.end(), 0.0);
    newSamples_ = false;
    return rows;
}

void GameInputDevice::report(GameInputControl& control, double value) {
    if (value != control.latest_) {
        control.changed_ = true;
        control.latest_ = value;
    }
    newSamples_ = true;
}

void GameInputDevice::poll() {
    if (controller_ == nullptr) return;
    for (auto& control : controls_) {
        if (!control->wired_) continue;
        const double state = gameControlState(controller_, kGameControlRows[control->index_]);
        if (state == control->polled_) continue;
        control->polled_ = state;
        report(*control, state);
    }
    // Each press of start is a pause: the control changes even when its value stays 1.
    const bool pauseDown = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_START) != 0;
    if (pauseDown && !pauseDown_) {
        GameInputControl& pause = *controls_[kPauseRow];
        pause.changed_ = true;
        pause.latest_ = 1;
        newSamples_ = true;
    }
    pauseDown_ = pauseDown;
}

void GameInputDevice::update(std::vector<GameInputControl*>& changed) {
    if (!enabled_) return;
    for (auto& control : controls_) {
        if (!control->enabled_ || !control->changed_) continue;
        control->changed_ = false;
        control->value_ = control->latest_;
        changed.push_back(control.get());
    }
    if (!cachedControls_.empty() && sampleInterval_ == 0) recordSampleRow();
}

bool GameInputDevice::attached() const {
    return controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_TRUE;
}

void GameInputDevice::deactivate() {
    for (auto& control : controls_) control->wired_ = false;
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    setEnabled(false);
    connected_ = false;
}

GameInputManager::GameInputManager() : supported_(startGameControllers()) {}

GameInputManager::~GameInputManager() = default;

GameInputDevice* GameInputManager::deviceAt(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(devices_.size())) return nullptr;
    return devices_[static_cast<size_t>(index)].get();
}

bool GameInputManager::known(SDL_JoystickID instance) const {
    auto same = [&](const auto& device) { return device->instanceId() == instance; };
    return std::any_of(devices_.begin(), devices_.end(), same) ||
           std::any_of(pendingConnects_.begin(), pendingConnects_.end(), same) ||
           std::any_of(pendingDisconnects_.begin(), pendingDisconnects_.end(), same);
}

void GameInputManager::update() {
    if (!supported_) return;
    // What the controllers did since the last frame.
    SDL_GameControllerUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        // Known controllers first: asking SDL whether a joystick is a game controller looks up its mapping.
        if (known(SDL_JoystickGetDeviceInstanceID(index)) || SDL_IsGameController(index) != SDL_TRUE) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
            pendingConnects_.push_back(std::make_unique<GameInputDevice>(controller));
        }
    }
    // A controller gone before it was listed was never announced and goes at once.
    std::erase_if(pendingConnects_, [](const auto& device) { return !device->attached(); });
    for (auto it = devices_.begin(); it != devices_.end();) {
        GameInputDevice& device = **it;
        if (device.attached()) {
            device.poll();
            ++it;
            continue;
        }
        device.deactivate();
        pendingDisconnects_.push_back(std::move(*it));
        it = devices_.erase(it);
    }
    for (auto& device : pendingConnects_) device->poll();
    // The frame's step: arrivals, departures, then the changes of the enabled devices.
    for (auto& device : pendingConnects_) {
        device->connected_ = true;
        devices_.push_back(std::move(device));
        if (listener_ != nullptr) listener_->deviceAdded(*devices_.back());
    }
    pendingConnects_.clear();
    for (auto& device : pendingDisconnects_) {
        if (listener_ != nullptr) listener_->deviceRemoved(*device);
    }
    pendingDisconnects_.clear();
    std::vector<GameInputControl*> changed;
    for (auto& device : devices_) device->update(changed);
    if (listener_ == nullptr) return;
    for (GameInputControl* control : changed) listener_->controlChanged(*control);
}

}  // namespace host
