#include "ClientSession.h"

#include "engine/core/Director.h"

// Until the client's own entry exists the session shows an empty scene and ignores the host.
namespace {

class IdleEntryPoints final : public host::ClientEntryPoints {
public:
    void recvNetMessage(int, int, int, const std::string&, std::size_t) override {}
    std::string onHostEvent(const std::string&, int, const std::string&) override { return "onHostEvent"; }
    std::shared_ptr<engine::Node> onHostCreateLayout(const std::string&, int, const std::string&) override {
        return nullptr;
    }
    void onHostTick(std::optional<std::int64_t>) override {}
    void loadProcess(double) override {}
};

}  // namespace

struct ClientSession::Impl {
    IdleEntryPoints entry;
};

ClientSession::ClientSession(host::HostServices&, host::Codec&) : impl_(std::make_unique<Impl>()) {
    auto scene = engine::Scene::create();
    scene->setName("");
    engine::Director::get().runWithScene(scene);
}

ClientSession::~ClientSession() = default;

host::ClientEntryPoints& ClientSession::entryPoints() {
    return impl_->entry;
}

std::string ClientSession::sceneName() const {
    auto scene = engine::Director::get().runningScene();
    return scene ? scene->name() : std::string();
}
