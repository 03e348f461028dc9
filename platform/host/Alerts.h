#pragma once

#include <optional>
#include <string>

namespace host {

// An alert the application shows: on the headless host it is written to the standard error.
struct Alert {
    std::string title;
    std::string message;
    std::string button;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void present(const Alert& alert) = 0;
};

// Shows an alert through the installed presenter (the standard error without one).
void presentAlert(const Alert& alert);
// Writes the alert to the standard error.
void writeAlertLine(const Alert& alert);
// Installs a presenter (null: back to the standard error); it must outlive its installation.
void setAlertPresenter(AlertPresenter* presenter);

// Asks the application to end with a status: the main run loop stops before its next frame, and the
// program exits with that status.
void requestApplicationExit(int status);
[[nodiscard]] std::optional<int> requestedExitStatus();
void clearRequestedExit();

}  // namespace host
