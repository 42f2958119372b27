#pragma once
// The client's entry points, which the host calls: received messages, connection events, layouts the
// host builds, the tick and the load progress. Each one shields the host from the client's errors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/HCProtectedCall.h"
#include "host/HostServices.h"

class HCUtilsGlobal final : public host::ClientEntryPoints {
public:
    using LayoutBuilder = std::function<std::shared_ptr<engine::Node>(const std::string& moduleName)>;

    HCUtilsGlobal();

    void recvNetMessage(int conn, int mainCmd, int subCmd, const std::string& data,
                        std::size_t length) override;
    // Returns the entry point's own name whatever the event.
    std::string onHostEvent(const std::string& event, int kind, const std::string& extra) override;
    // Kind 0 builds a fresh instance of a layout module that exists under the resource roots; a name
    // that could leave them is refused.
    std::shared_ptr<engine::Node> onHostCreateLayout(const std::string& moduleName, int kind,
                                                     const std::string& extra) override;
    // A missing time counts as 200 ms.
    void onHostTick(std::optional<std::int64_t> runningMs) override;
    // Forwarded to the most recently created login view, if any.
    void loadProcess(double percent) override;

    // What builds a layout module's node tree (the layout runtime's create).
    void setLayoutBuilder(LayoutBuilder builder) { layoutBuilder_ = std::move(builder); }
    // Dotted or slashed segments of letters, digits, '_' and '-'; nothing else.
    static bool isSafeModuleName(std::string_view moduleName);

private:
    LayoutBuilder layoutBuilder_;
};

struct HCScreenSize {
    int width = 0;
    int height = 0;
};

// The device's screen in pixels: the design size on Windows, else asked of the platform classes;
// nothing when a platform call does not go through.
std::optional<HCScreenSize> getScreenSize();
