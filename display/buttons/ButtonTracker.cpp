#include "display/buttons/ButtonTracker.h"

namespace lumio {

bool ButtonTracker::chooseTransition(const Channel& channel, SObject* target, bool down, ButtonTransition& transition,
                                     SObject*& subject) {
    SObject* tracked = channel.node;
    subject = tracked;
    switch (channel.state) {
    case kButtonOver:
        if (target != tracked) {
            transition = ButtonTransition::OverUpToIdle;
            return true;
        }
        if (down) {
            transition = ButtonTransition::OverUpToOverDown;
            return true;
        }
        return false;
    case kButtonDown:
        if (target == tracked) {
            if (down) return false;
            transition = ButtonTransition::OverDownToOverUp;
            return true;
        }
        transition = host_.tracksAsMenu(*tracked) ? ButtonTransition::OverDownToIdle : ButtonTransition::OverDownToOutDown;
        return true;
    case kButtonOutDown:
        if (target != tracked && down) return false;
        transition = target == tracked ? ButtonTransition::OutDownToOverDown : ButtonTransition::OutDownToIdle;
        return true;
    default:
        // Idle: a target under a raised pointer is entered; under a pressed pointer only a menu
        // button takes the press.
        if (target == nullptr || (down && !host_.tracksAsMenu(*target))) return false;
        subject = target;
        transition = down ? ButtonTransition::IdleToOverDown : ButtonTransition::IdleToOverUp;
        return true;
    }
}

bool ButtonTracker::update(SObject* target, bool down, int channel) {
    const int index = (channel == 1 && host_.contentVersion() > 8) ? 1 : 0;
    // A button torn down while tracked leaves its channel idle, without a transition.
    if (channels_[index].node != nullptr && !host_.isLive(*channels_[index].node)) channels_[index] = Channel{};
    // A disabled target counts as none.
    if (target != nullptr && !host_.buttonEnabled(*target)) target = nullptr;
    bool happened = false;
    // At most two steps: leaving one button may leave the channel idle over another.
    for (int step = 0; step < 2; ++step) {
        ButtonTransition transition{};
        SObject* subject = nullptr;
        if (!chooseTransition(channels_[index], target, down, transition, subject)) break;
        setTracked(*subject, transition, index);
        happened = true;
        if (channels_[index].node != nullptr || target == nullptr) break;
    }
    return happened;
}

void ButtonTracker::setTracked(SObject& node, ButtonTransition transition, int channel) {
    const int index = clampChannel(channel);
    const bool enabled = host_.buttonEnabled(node);
    if (!host_.canTrack()) return;
    Channel& mine = channels_[index];
    const Channel& other = channels_[1 - index];
    const ButtonTransitionInfo* info = &buttonTransitionInfo(transition);
    mine.state = info->newState;
    if (enabled) {
        bool act = true;
        if (other.node == &node && host_.contentVersion() > 8) {
            // The button is also under the other pointer: entering and leaving it change nothing,
            // and a release elsewhere counts as a release over it.
            if (transition == ButtonTransition::IdleToOverUp || transition == ButtonTransition::OverUpToIdle ||
                transition == ButtonTransition::OutDownToIdle) {
                act = false;
            } else if (transition == ButtonTransition::OverDownToIdle) {
                transition = ButtonTransition::OverDownToOverUp;
                info = &buttonTransitionInfo(transition);
                mine.state = info->newState;
            }
            if (other.state == kButtonDown) act = false;
        }
        if (act) {
            host_.setButtonState(node, info->newState);
            host_.runButtonTransition(node, transition);
        }
    } else {
        mine.state = kButtonIdle;
        host_.setButtonState(node, kButtonIdle);
    }
    mine.node = mine.state == kButtonIdle ? nullptr : &node;
}

SObject* ButtonTracker::liveTracked(int channel) const {
    SObject* node = tracked(channel);
    return node != nullptr && host_.isLive(*node) ? node : nullptr;
}

}  // namespace lumio
