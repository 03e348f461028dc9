#include "shell/ios/CTWindow.h"

#include "platform/gc/GC.h"
#include "player/core/PlayerEntry.h"
#include "player/view/PlayerStage.h"
#include "player/view/ViewClient.h"
#include "shell/ios/CTPlayer.h"

namespace ios {

CTWindow::CTWindow(CTPlayer& player) : player_(player) {}

CTWindow::~CTWindow() {
    // A close still waiting finds no window.
    if (closeTimer_) closeLoop_->cancelTimer(*closeTimer_);
}

void CTWindow::attach(const CTWindowSettings& settings, std::unique_ptr<lumio::ViewClient> client) {
    settings_ = settings;
    if (lumio::PlayerStage* stage = player_.stage()) stage->view().setViewClient(std::move(client));
}

void CTWindow::requestClose(bool systemExit) {
    if (closed_ || closing_) return;
    closing_ = true;
    host::RunLoop* loop = player_.runLoop();
    if (systemExit || loop == nullptr) {
        close();
        return;
    }
    closeLoop_ = loop;
    closeTimer_ = loop->scheduleTimer(0, 0, [this] {
        closeTimer_.reset();
        close();
    });
}

void CTWindow::close() {
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([this] { finishClose(); });
}

void CTWindow::finishClose() {
    closed_ = true;
    player_.heap().requestCollection();
}

}  // namespace ios
