#pragma once

namespace ios {

class CTAppController;
class CTPlayer;

// The application object of the process: its platform player and its delegate, which the shell's
// classes reach through it.
class CTApplication {
public:
    [[nodiscard]] static CTApplication& shared();

    [[nodiscard]] CTPlayer* platformPlayer() const { return player_; }
    void setPlatformPlayer(CTPlayer* player) { player_ = player; }
    [[nodiscard]] CTAppController* delegate() const { return delegate_; }
    void setDelegate(CTAppController* delegate) { delegate_ = delegate; }

private:
    CTPlayer* player_ = nullptr;
    CTAppController* delegate_ = nullptr;
};

}  // namespace ios
