// Power actions after a run (shut down, restart, log off, standby,
// hibernate), behind an interface whose test double only records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyx::platform::system {

enum class PowerAction { Shutdown, Restart, LogOff, Standby, Hibernate };

// The argument vector that asks systemd for the action; log off needs the
// session id ($XDG_SESSION_ID) and has no command without it.
std::optional<std::vector<std::string>> PowerActionCommand(PowerAction action, const std::string& sessionId);

class PowerController {
public:
    virtual ~PowerController() = default;
    // True when the request was handed to the system; never forced, so
    // programs and the desktop may still refuse.
    virtual bool Request(PowerAction action) = 0;
};

// Starts systemctl / loginctl and lets it run on its own.
class SystemPowerController : public PowerController {
public:
    bool Request(PowerAction action) override;
};

class RecordingPowerController : public PowerController {
public:
    bool Request(PowerAction action) override {
        requests.push_back(action);
        return answer;
    }
    std::vector<PowerAction> requests;
    bool answer = true;
};

// The controller the program uses; tests install a recording one.
PowerController& CurrentPowerController();
void SetPowerController(std::shared_ptr<PowerController> controller);  // null: the real one

}  // namespace vyx::platform::system
