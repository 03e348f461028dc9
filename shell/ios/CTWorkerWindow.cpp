#include "shell/ios/CTWorkerWindow.h"

#include "player/view/View.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTWorkerViewClient.h"

namespace ios {

void CTWorkerWindow::show(lumio::View& view) {
    if (isClosed() || isClosing()) return;
    view.setViewClient(std::make_unique<CTWorkerViewClient>(view, *this, player().glContext()));
}

}  // namespace ios
