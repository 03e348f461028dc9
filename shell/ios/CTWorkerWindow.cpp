#include "shell/ios/CTWorkerWindow.h"

#include "player/view/View.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTWorkerViewClient.h"

namespace ios {

void CTWorkerWindow::show(lumio::View& view) {
    if (isClosed() || isClosing()) return;
    // A display the view made through an earlier client may draw on that client's context: it goes first.
    view.releaseDisplayContext();
    view.setViewClient(std::make_unique<CTWorkerViewClient>(view, *this, player().glContext()));
}

}  // namespace ios
