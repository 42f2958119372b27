/*
 * Turns the kind of a catch into nodes on a layer and a run of sounds. addEffectToView is the way
 * in: it asks showsFor what to show, builds those nodes through the create functions, adds the
 * ones that came back and ends with playEffectSound. The prefabs all come from make, which gives
 * an empty result on failure, so a broken prefab costs only its own picture. Each finished node
 * carries the action that removes it, so callers need no handle to it. The random generator is the
 * one thing kept between calls.
 */
#include "app/games/vuda/modules/component/VUDAEffect.h"

#include <cmath>
#include <map>
#include <random>

#include "app/games/vuda/modules/component/VUDASound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Loader.h"

namespace VUDAEffect {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Seeded once, on the first prize that has a range to roll through; later prizes go on with the
// same sequence.
std::mt19937& random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

engine::Vec2 vec(VUDAPoint p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// A prefab of the folder, its timeline bound to its root; none (logged) when it cannot be built.
layout::Created make(const std::string& name) {
    try {
        layout::Created made = layout::Loader::instance().create(kFolder + name);
        made.root->setName(name);
        // The timeline has to run on the root before a caller's play() can drive it; the callers
        // pick the section and whether it loops.
        made.root->runAction(made.animation);
        return made;
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: the effect " << name << " failed: " << error.what();
        return {};
    }
}

// The timer is an action of the node itself, so it goes with the node if the layer is torn down
// first.
void removeAfter(const engine::NodePtr& node, double seconds) {
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

}  // namespace

// The parts are decided independently, so one kind can show several: 41 gives rays and the Fish_3
// burst, 30 gives rays and the plate, 24 gives only the prize, and that only to the user. A kind
// outside 1-45 shows nothing.
Shows showsFor(int kind, bool user) {
    Shows shows;
    if (kind < 1 || kind > 45) return shows;
    shows.rays = kind == 28 || (kind >= 29 && kind <= 38) || kind >= 41;
    // Kinds up to 16 get no burst, 15 and 16 included.
    switch (kind) {
        case 17:
        case 18:
        case 19:
            shows.burst = "VUDA_Effect_Fish_2";
            break;
        case 20:
        case 21:
        case 22:
        case 23:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
            shows.burst = "VUDA_Effect_Fish_3";
            break;
        case 27:
            shows.burst = "VUDA_Effect_Freeze";
            break;
        default:
            break;
    }
    shows.neon = (kind >= 14 && kind <= 16) || (kind >= 29 && kind <= 40);
    // Plate and prize exclude each other, which addEffectToView relies on when it tests them with
    // else-if.
    shows.prize = !shows.neon && user && kind >= 17 && kind <= 25;
    return shows;
}

// Keeps its own ranges apart from showsFor, so a kind that moves to another group must be changed
// in both. Kinds 1-13 and those out of range are silent.
std::vector<std::string> soundsFor(int kind, bool user) {
    if (kind >= 14 && kind <= 16) return {"fish", "zhuanpan"};
    if (kind >= 17 && kind <= 23)
        return user ? std::vector<std::string>{"fish", "rewardboom"} : std::vector<std::string>{"fish"};
    if (kind == 24 || kind == 25)
        return user ? std::vector<std::string>{"rewardboom"} : std::vector<std::string>{};
    if (kind == 26) return {"silver"};
    if (kind == 27) return {"lock"};
    if (kind == 28) return {"superarm"};
    if (kind >= 29 && kind <= 38) return {"boom", "zhuanpan"};
    if (kind == 39 || kind == 40) return {"fish", "zhuanpan"};
    if (kind >= 41 && kind <= 45) return {"boom"};
    return {};
}

std::vector<Ray> rays(VUDAPoint origin, const std::vector<VUDAPoint>& fish) {
    std::vector<Ray> kept;
    for (const VUDAPoint& p : fish) {
        const double dx = p.x - origin.x, dy = p.y - origin.y;
        // atan2 takes dx first, so the angle runs clockwise from straight up, and the -90 makes
        // right the zero: a fish to the right gives 0, above -90, to the left -180, below 90. The
        // result lies between -270 and 90. A fish exactly on the origin gives -90 with length 0.
        const double rotation = std::atan2(dx, dy) * 180 / kPi - 90;
        // floor keeps the sectors equal around zero: -10 falls in sector -1 and 10 in sector 0,
        // where truncation would join them.
        const Ray ray{rotation, std::hypot(dx, dy), static_cast<int>(std::floor(rotation / 20))};
        // From origin (0, 0), a fish at (100, -10) gives about 5.7 degrees and one at (300, -50)
        // about 9.5. Both are in sector 0, so the second, being farther, takes over the first
        // one's place in the list and its order stays.
        auto same =
            std::find_if(kept.begin(), kept.end(), [&](const Ray& r) { return r.sector == ray.sector; });
        if (same == kept.end())
            kept.push_back(ray);
        else if (ray.length > same->length)
            *same = ray;
    }
    return kept;
}

VUDAPoint neonPlace(VUDAPoint cannon, VUDASeat seat) {
    // A seat for which upForClient holds has its plate below the cannon: a cannon at y 600 puts it
    // at 450, while one at y 40 on the other side puts it at 190.
    return {cannon.x, cannon.y + (VUDARules::upForClient(seat) ? -kNeonRise : kNeonRise)};
}

engine::NodePtr flashCreate(const std::string& colour, VUDAPoint position,
                            const std::vector<VUDAPoint>& fish) {
    // The rays hang on one holder at the bomb, so they need no position of their own and a single
    // timer removes them all. The holder is returned even when no ray could be built.
    auto holder = engine::Node::create();
    holder->setName(kRaysName);
    holder->setPosition(vec(position));
    for (const Ray& ray : rays(position, fish)) {
        layout::Created made = make("VUDA_Effect_Flash_" + colour);
        if (!made.root) continue;
        // Scale 1 stands for 200 px, so a ray of 500 px is stretched to 2.5 along its length only.
        made.root->setScaleX(static_cast<float>(ray.length / 200));
        made.root->setRotation(static_cast<float>(ray.rotation));
        made.animation->play("effect", true);
        holder->addChild(made.root);
    }
    removeAfter(holder, kRaysSeconds);
    return holder;
}

engine::NodePtr prefabCreate(const std::string& name, VUDAPoint position, double seconds) {
    layout::Created made = make(name);
    if (!made.root) return nullptr;
    made.root->setPosition(vec(position));
    made.animation->play("effect", false);
    removeAfter(made.root, seconds);
    return made.root;
}

engine::NodePtr freezeCreate(VUDAPoint position) {
    engine::NodePtr root = prefabCreate("VUDA_Effect_Freeze", position, kFreezeSeconds);
    if (!root) return nullptr;
    if (auto sword = root->getChildByName("Node_Sword")) {
        int n = 0;
        for (const auto& shard : sword->children()) {
            // The shards fan out at 20, 40, 60 degrees and so on in child order; an empty child
            // does not use up a step.
            if (shard) shard->setRotation(static_cast<float>(20 * ++n));
        }
    }
    return root;
}

engine::NodePtr neonCreate(std::int64_t score, VUDAPoint cannon, VUDASeat seat) {
    layout::Created made = make("VUDA_Effect_Neon");
    if (!made.root) return nullptr;
    made.root->setPosition(vec(neonPlace(cannon, seat)));
    if (auto text = std::dynamic_pointer_cast<engine::ui::TextBMFont>(made.root->getChildByName("Text")))
        text->setString(std::to_string(score));
    made.animation->play("effect", true);
    made.root->setScale(2);
    // 0.5 s of shrinking from double size and 3 s of rest make up the plate's 3.5 s.
    made.root->runAction(engine::Sequence::create(engine::ScaleTo::create(kNeonShrink, 1),
                                                  engine::DelayTime::create(kNeonStay),
                                                  engine::RemoveSelf::create()));
    return made.root;
}

engine::NodePtr prizeCreate(std::int64_t score) {
    layout::Created made = make("VUDA_Effect_Prize");
    if (!made.root) return nullptr;
    made.animation->play("effect", false);
    made.root->setRotation(0.65f);
    // The middle of the 1136 by 640 screen.
    made.root->setPosition(568, 320);
    engine::NodePtr found;
    if (auto bg = made.root->getChildByName("Bg"))
        if (auto money = bg->getChildByName("Node_Money")) found = money->getChildByName("Text_Money");
    // Stays empty when a node on the path is missing or is not a bitmap font; the steps then
    // change no text but still run out and remove the prize.
    std::weak_ptr<engine::ui::TextBMFont> text = std::dynamic_pointer_cast<engine::ui::TextBMFont>(found);
    auto show = [text](std::int64_t value) {
        return engine::CallFunc::create([text, value] {
            if (auto t = text.lock()) t->setString(std::to_string(value));
        });
    };
    std::vector<std::shared_ptr<engine::FiniteTimeAction>> steps;
    // All amounts are drawn now, while the sequence is built, not as each step shows. Nine steps
    // of 0.1 s and the 1.5 s hold on the true score give 2.4 s.
    for (int i = 0; i < kPrizeSteps; ++i) {
        // A prize below 1 has no range to roll through: its amount shows in every step.
        std::int64_t value = score;
        if (score >= 1) value = std::uniform_int_distribution<std::int64_t>(1, score)(random());
        steps.push_back(show(value));
        steps.push_back(engine::DelayTime::create(kPrizeStep));
    }
    steps.push_back(show(score));
    steps.push_back(engine::DelayTime::create(kPrizeHold));
    steps.push_back(engine::RemoveSelf::create());
    made.root->runAction(engine::Sequence::create(steps));
    return made.root;
}

void playEffectSound(int kind, bool user) {
    for (const std::string& sound : soundsFor(kind, user)) {
        // "fish" is a marker, not a sound name, so it must not reach playSound, which would make a
        // path of it.
        if (sound == "fish")
            VUDASound::playFishSound();
        else
            VUDASound::playSound(sound);
    }
}

void addEffectToView(const engine::NodePtr& layer, const VUDAEffectInfo& info) {
    // Without a layer the sounds are skipped as well.
    if (!layer) return;
    const Shows shows = showsFor(info.fishtype, info.user);
    auto add = [&layer](const engine::NodePtr& node) {
        if (node) layer->addChild(node);
    };
    if (shows.rays && !info.deadFishPos.empty()) add(flashCreate("Pink", info.position, info.deadFishPos));
    if (shows.burst == "VUDA_Effect_Freeze")
        add(freezeCreate(info.position));
    else if (!shows.burst.empty())
        add(prefabCreate(shows.burst, info.position, kBurstSeconds));
    // The plate goes by info.pos, the cannon, while rays and burst use info.position, the place of
    // the catch.
    if (shows.neon)
        add(neonCreate(info.score, info.pos, info.seat));
    else if (shows.prize)
        add(prizeCreate(info.score));
    playEffectSound(info.fishtype, info.user);
}

}  // namespace VUDAEffect
