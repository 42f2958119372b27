#include "app/HCServices.h"
#pragma once
// The client's configuration: the layout key of every view, the first scene, and the start-up body that
// creates the singletons, the host bridge values and the state globals in their fixed order (its body is
// the composition root, app/HCCompositionRoot.cpp).
#include <map>
#include <string>

namespace host {
class HostServices;
}

class HCConfig {
public:
    // Layout key -> layout module path (46 keys); a view's RESOURCE_FILENAME is one of the keys.
    static const std::map<std::string, std::string>& viewPath();
    // Null for a key the table lacks.
    static const std::string* layoutModule(const std::string& key);
    // The view that HCApp::run enters when it is given no name.
    static inline const std::string defaultSceneName = "load.HCLoadView";
    // The password of every guest registration and game-server login: HALL_DEFAULT_PASSWORD from the
    // environment when it is set, else the build's default; the stand-in servers read the same setting.
    // Never logged.
    static std::string defaultPassWord();
    // The customer-service hotline that the shop and the customer-service popup show: HALL_HOTLINE from
    // the environment when it is set, else the build's default.
    static std::string hotline();

    // The start-up body. `bridge` is the host's bridge object (null: the host provides none, and start-up
    // stops after the singletons); `platform` is the platform the client runs on ("android", ...). The
    // device settings (services().installed.settings) must be in place. Throws where start-up stops.
    static void load(host::HostServices* bridge, const std::string& platform);
};
