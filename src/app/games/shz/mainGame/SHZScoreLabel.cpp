/*
 * Shows the score as a bitmap label and plays a credit's effects on it. made creates the label;
 * before that, or after forget, score changes and credits do nothing. A credit sets the text
 * first, and its particles remove themselves when done.
 */
#include "app/games/shz/mainGame/SHZScoreLabel.h"

#include "app/utils/HCUtilsAide.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/TextBMFont.h"

void SHZScoreLabel::made(engine::Node& layout, std::int64_t score) {
    // Without this a second call would leave two labels on the layout.
    if (label) label->removeFromParent();
    label = engine::ui::TextBMFont::create(HCUtilsAide::formatNumberSign(score), kFont);
    label->setName(kName);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(255, 30);
    layout.addChild(label, 2);
}

void SHZScoreLabel::scoreChanged(std::int64_t score) {
    if (label) label->setString(HCUtilsAide::formatNumberSign(score));
}

void SHZScoreLabel::credited(std::int64_t score) {
    scoreChanged(score);
    if (!label) return;
    auto burst = engine::ParticleSystem::create(kBurst);
    burst->setPosition(20, 5);
    // The burst stays hidden for 0.25 s, until the label starts to grow. It goes at 0.85 s, just
    // as the label is back at its size (0.25 + 0.1 + 0.5).
    burst->setVisible(false);
    label->addChild(burst, 1);
    burst->runAction(engine::Sequence::create(engine::DelayTime::create(0.25), engine::Show::create(),
                                              engine::DelayTime::create(0.6), engine::RemoveSelf::create()));
    // A second credit may come while the label is still enlarged, so the old action is dropped and
    // the scale reset before growing again.
    label->stopAllActions();
    label->setScale(1);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(0.25), engine::ScaleTo::create(0.1, 2),
                                              engine::ScaleTo::create(0.5, 1)));
    auto sweep = engine::ParticleSystem::create(kSweep);
    sweep->setPosition(-70, 15);
    label->addChild(sweep, 1);
    sweep->runAction(engine::Sequence::create(engine::MoveBy::create(0.5, {200, 0}), engine::RemoveSelf::create()));
}
