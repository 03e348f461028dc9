#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class GameInputDevice;

// One control of a game controller: a row of the fixed control table (0 the pause press, 1-4 the
// direction pad, 5-10 the face buttons and shoulders, 11-14 the thumbstick axes, 15-16 the triggers).
// The value scripts read changes once per frame; the latest value the controller reported waits beside it.
class GameInputControl {
public:
    GameInputControl(GameInputDevice& device, uint32_t index);

    [[nodiscard]] GameInputDevice& device() const { return device_; }
    [[nodiscard]] uint32_t index() const { return index_; }
    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double minValue() const;
    [[nodiscard]] double maxValue() const;
    [[nodiscard]] bool enabled() const { return enabled_; }

private:
    friend class GameInputDevice;

    GameInputDevice& device_;
    const uint32_t index_;
    const std::string id_;
    double value_ = 0;
    double latest_ = 0;
    // The controller's state when last read, to tell a report from no change.
    double polled_ = 0;
    bool changed_ = false;
    bool enabled_ = false;
    // Whether the controller has the element this row reads.
    bool wired_ = false;
};

// One connected game controller, read through SDL's game-controller layer. Its name is SDL's (with
// "/" as "-", characters above 126 as "?" and controls below 32 as blanks; "MFi Device" without one)
// and its id the name, "_" and a process-wide serial. A full controller has all 17 controls, one
// with only the face buttons and direction pad 11, one with neither 7 (only the pause press, which is
// the controller's start button).
class GameInputDevice {
public:
    static constexpr uint32_t kFullControls = 17;
    static constexpr uint32_t kBasicControls = 11;
    static constexpr uint32_t kBareControls = 7;
    // The most values a sample cache holds: the heap's largest object of doubles.
    static constexpr uint64_t kMaxCachedValues = (uint64_t{1} << 29) - 1;

    // Takes the opened controller, closed when the device goes.
    explicit GameInputDevice(SDL_GameController* controller);
    ~GameInputDevice();
    GameInputDevice(const GameInputDevice&) = delete;
    GameInputDevice& operator=(const GameInputDevice&) = delete;

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] uint32_t numControls() const { return static_cast<uint32_t>(controls_.size()); }
    // Null beyond the list.
    [[nodiscard]] GameInputControl* controlAt(int64_t index) const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] SDL_JoystickID instanceId() const { return instanceId_; }
    // Only a connected device changes its state, and its controls follow.
    void setEnabled(bool enabled);

    // Milliseconds between recorded rows; 0 records one row a frame. A negative interval stores 0.
    [[nodiscard]] int32_t sampleInterval() const { return sampleInterval_; }
    void setSampleInterval(int32_t milliseconds) { sampleInterval_ = milliseconds < 0 ? 0 : milliseconds; }
    // Starts recording the latest values of the named controls (columns in the order named) into a
    // cache of `rows` rows, the earliest dropped when it is full. False, with nothing cached, on a
    // disabled device, an id no control has, or a cache larger than the heap's largest object.
    [[nodiscard]] bool startCachingSamples(uint32_t rows, const std::vector<std::string>& controlIds);
    void stopCachingSamples();
    [[nodiscard]] bool caching() const { return !cachedControls_.empty(); }
    [[nodiscard]] uint32_t cachedColumns() const { return static_cast<uint32_t>(cachedControls_.size()); }
    // Appends the rows recorded since the last read (at most the cache's rows, the latest ones) to
    // `values`, row by row, and answers their count; 0 when no report arrived since the last read.
    // The cache is emptied.
    uint32_t takeCachedSamples(std::vector<double>& values);
    // One row of the cached controls' latest values (the sample timer's tick, or once a frame).
    void recordSampleRow();

private:
    friend class GameInputManager;

    // Reads the controller's state: each wired control whose state moved reports its value; the start
    // button's press reports a pause.
    void poll();
    void report(GameInputControl& control, double value);
    // Applies the reports of an enabled device: each changed control takes its latest value, and the
    // changed controls are answered in index order; then one row when caching once a frame.
    void update(std::vector<GameInputControl*>& changed);
    [[nodiscard]] bool attached() const;
    // The controller went away: nothing more is read from it and the device is disabled.
    void deactivate();

    SDL_GameController* controller_;
    SDL_JoystickID instanceId_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<GameInputControl>> controls_;
    bool enabled_ = false;
    bool connected_ = false;
    bool pauseDown_ = false;
    int32_t sampleInterval_ = 0;
    std::vector<GameInputControl*> cachedControls_;
    std::vector<double> sampleBuffer_;
    uint32_t rows_ = 0;
    uint32_t sampleCount_ = 0;
    bool newSamples_ = false;
};

// What the game-input manager tells its player once a frame.
class GameInputListener {
public:
    virtual void deviceAdded(GameInputDevice& device) = 0;
    // The device is deleted when this returns.
    virtual void deviceRemoved(GameInputDevice& device) = 0;
    virtual void controlChanged(GameInputControl& control) = 0;

protected:
    ~GameInputListener() = default;
};

// A player's game controllers. Each frame's `update` reads SDL's controllers (SDL's events are left
// off, so the window's queue carries none of them): a controller SDL newly offers is opened and
// waits as a pending connect, one that went away is deactivated and waits as a pending disconnect;
// then the pending connects are listed and announced, the disconnects announced and deleted, and
// every enabled device's changes answered.
class GameInputManager {
public:
    GameInputManager();
    ~GameInputManager();
    GameInputManager(const GameInputManager&) = delete;
    GameInputManager& operator=(const GameInputManager&) = delete;

    [[nodiscard]] bool isSupported() const { return supported_; }
    [[nodiscard]] int32_t numDevices() const { return static_cast<int32_t>(devices_.size()); }
    // Null for a negative or too large index.
    [[nodiscard]] GameInputDevice* deviceAt(int64_t index) const;
    void setListener(GameInputListener* listener) { listener_ = listener; }
    void update();

private:
    [[nodiscard]] bool known(SDL_JoystickID instance) const;

    bool supported_;
    GameInputListener* listener_ = nullptr;
    std::vector<std::unique_ptr<GameInputDevice>> devices_;
    std::vector<std::unique_ptr<GameInputDevice>> pendingConnects_;
    std::vector<std::unique_ptr<GameInputDevice>> pendingDisconnects_;
};

// The name a device shows for a controller's name (null when it has none).
[[nodiscard]] std::string gameControllerDisplayName(const char* controllerName);

// Starts SDL's game-controller layer for this process once (true when it runs), with controller
// reports taken while the window is in the background and no controller events queued.
bool startGameControllers();

}  // namespace host
