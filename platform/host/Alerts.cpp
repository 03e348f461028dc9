/*
 * Sends alerts to the installed presenter, or to the standard error without one, and holds the
 * exit status a caller asked for. Both are plain globals without a lock.
 */
#include "platform/host/Alerts.h"

#include "platform/host/RunLoop.h"

#include <iostream>

namespace host {

namespace {

AlertPresenter* installedPresenter = nullptr;
std::optional<int> exitStatus;

}  // namespace

void presentAlert(const Alert& alert) {
    if (installedPresenter != nullptr) return installedPresenter->present(alert);
    writeAlertLine(alert);
}

void writeAlertLine(const Alert& alert) {
    std::cerr << "alert: " << alert.title << ": " << alert.message << " [" << alert.button << "]\n";
}

void setAlertPresenter(AlertPresenter* presenter) { installedPresenter = presenter; }

void requestApplicationExit(int status) {
    // Recorded before the loop is looked up, so the request stands even when no main loop exists.
    exitStatus = status;
    if (RunLoop* loop = RunLoop::main()) loop->stop();
}

std::optional<int> requestedExitStatus() { return exitStatus; }

void clearRequestedExit() { exitStatus.reset(); }

}  // namespace host
