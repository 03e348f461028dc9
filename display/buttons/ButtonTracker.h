#pragma once

#include <array>
#include <cstdint>

#include "display/buttons/ButtonTransition.h"

namespace lumio {

class SObject;

// What pointer tracking asks of the stage and the player around it.
class ButtonTrackingHost {
public:
    virtual ~ButtonTrackingHost() = default;
    // The stage has a view whose client takes input.
    [[nodiscard]] virtual bool canTrack() = 0;
    // The legacy "enabled" property of the node (true by default).
    [[nodiscard]] virtual bool buttonEnabled(SObject& node) = 0;
    // Whether the button tracks as a menu (a press carried onto it counts).
    [[nodiscard]] virtual bool tracksAsMenu(SObject& node) = 0;
    // The content version: above 8 a second pointer channel exists.
    [[nodiscard]] virtual int32_t contentVersion() = 0;
    // Shows the state on the button.
    virtual void setButtonState(SObject& node, int32_t state) = 0;
    // Runs the transition's actions, events, frame jump and sound.
    virtual void runButtonTransition(SObject& node, ButtonTransition transition) = 0;
    // Whether the node still stands in a tree (it was not torn down since it was tracked).
    [[nodiscard]] virtual bool isLive(SObject& /*node*/) { return true; }
};

// The button under each pointer channel and the channel's tracking state, driven by the pointer
// target found for every pointer move, press and release. The tracker keeps the node it tracks until
// the pointer leaves it or an update finds it torn down. The tracker does not keep its nodes alive:
// its owner reports them to the collector.
class ButtonTracker {
public:
    static constexpr int kChannels = 2;

    explicit ButtonTracker(ButtonTrackingHost& host) : host_(host) {}

    // Moves channel's tracking to the pointer now over target (null for none) with the pointer down
    // or not; true when a transition happened.
    bool update(SObject* target, bool down, int channel);
    // Takes the transition on node for channel: the channel's state, the button's state and its
    // actions.
    void setTracked(SObject& node, ButtonTransition transition, int channel);

    // The node the channel holds, torn down or not (what the collector is shown).
    [[nodiscard]] SObject* tracked(int channel) const { return channels_[clampChannel(channel)].node; }
    // The node the channel tracks, or null once it was torn down (before the next update drops it).
    [[nodiscard]] SObject* liveTracked(int channel) const;
    [[nodiscard]] int32_t state(int channel) const { return channels_[clampChannel(channel)].state; }

private:
    struct Channel {
        SObject* node = nullptr;
        int32_t state = kButtonIdle;
    };

    [[nodiscard]] static int clampChannel(int channel) { return channel == 1 ? 1 : 0; }
    // The transition a channel takes for the target, if any.
    [[nodiscard]] bool chooseTransition(const Channel& channel, SObject* target, bool down,
                                        ButtonTransition& transition, SObject*& subject);

    ButtonTrackingHost& host_;
    std::array<Channel, kChannels> channels_{};
};

}  // namespace lumio
