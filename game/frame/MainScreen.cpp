#include "game/frame/MainScreen.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/ProgressBar.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Router.h"

namespace {

std::vector<std::string> frames(const char* format, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(Format(format, i));
    return out;
}

std::shared_ptr<eng::Animate> animation(const char* format, int first, int last, float delay) {
    eng::Animation a;
    a.frames = frames(format, first, last);
    a.delayPerFrame = delay;
    return eng::Animate::create(a);
}

constexpr float kFadeSeconds = 0.5f;

}  // namespace

bool MainScreen::build() {
    // Music: a looping effect whose id is kept to stop it later.
    if (GameGlobals::MusicONOFF == 1) {
        eng::Audio& audio = eng::Audio::instance();
        // Never two loops at once, should the title run again while the music still plays.
        if (GameGlobals::BGMusicNO != 0) audio.stopEffect(GameGlobals::BGMusicNO);
        GameGlobals::BGMusicNO = audio.playEffect(kMusic, true, 1.0f, 0.0f, 1.0f);
    }

    const eng::Vec2 centre = FitPos(568, 320);
    eng::Sprite* sky = AddSprite(this, "MS_BG_Sky.png", centre);
    CoverVisibleArea(sky, Cover::Fill);

    eng::Node* content = eng::Node::create();
    content->setPosition(centre);
    content->setScale(FitScaleX(), FitScaleY());
    addChild(content);
    setContent(content);

    eng::Sprite* backPart = AddSprite(content, "MS_Back_Part_0.png", {0, 94});
    eng::Sprite* title = AddSprite(content, "MS_Title.png", {0, 93});
    title->setScale(0);
    title->setOpacity(0);
    AddSprite(content, "MS_BG.png", {0, 0});
    eng::Sprite* tileFront = AddSprite(content, "MS_Tile_Front_0.png", {0, 142});
    eng::Sprite* loadingText = AddSprite(content, "MS_Loading_1.png", {0, -270});
    eng::Sprite* barBackground = AddSprite(content, "MS_ProgressBG.png", {0, -207});
    loadingBar_ = eng::ProgressBar::create("MS_Progress.png");
    loadingBar_->setType(eng::ProgressBar::Type::Bar);
    loadingBar_->setMidpoint({0.f, 0.5f});
    loadingBar_->setBarChangeRate({1.f, 0.f});
    loadingBar_->setPercentage(0);
    const eng::Size& bg = barBackground->getContentSize();
    loadingBar_->setPosition(bg.width * 0.5f, bg.height * 0.5f);
    barBackground->addChild(loadingBar_);

    loadingText->runAction(eng::RepeatForever::create(animation("MS_Loading_%d.png", 1, 4, 0.3f)));

    backPart->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f), animation("MS_Back_Part_%d.png", 1, 3, 0.1f)}));

    tileFront->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        animation("MS_Tile_Front_%d.png", 1, 12, 0.1f),
        eng::Spawn::create({eng::ScaleTo::create(1.0f, 2 * FitScaleX(), 2 * FitScaleY()),
                            eng::FadeOut::create(1.0f)}),
    }));

    // The title grows in with a slight overshoot, fades in, rises and keeps bouncing.
    title->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f),
         eng::EaseBackOut::create(eng::ScaleTo::create(2.5f, FitScaleX(), FitScaleY()))}));
    title->runAction(
        eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeIn::create(2.5f)}));
    title->runAction(
        eng::Sequence::create({eng::DelayTime::create(1.0f), eng::MoveBy::create(2.0f, {0, 50})}));
    title->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f),
         eng::Repeat::create(eng::JumpBy::create(1.0f, {0, 0}, 30, 1), eng::kRepeatForever)}));

    loadingBar_->runAction(eng::ProgressFromTo::create(4.5f, 0, 100));

    scheduleOnce([this](float) { ReplaceScreen(); }, 4.0f, "ReplaceScreen");
    return true;
}

void MainScreen::ReplaceScreen() {
    if (Persist::ReadBool(Keys::FirstTimeComeMS)) {
        int open = Persist::ReadInt(Keys::MS_LevelOpen);
        if (open < 1 || open > 4) {
            // A missing or corrupt value would keep the title up for good.
            eng::logf(eng::LogLevel::Warning,
                      "stored \"MS_LevelOpen\" is %d, not 1 to 4; opening area 1", open);
            open = 1;
        }
        // 1 to 3: that area; 4 (every area done): the area chooser.
        if (open == 4)
            Router::Go(Destination::Chooser, 0, kFadeSeconds);
        else
            Router::Go(Destination::Area, open, kFadeSeconds);
        return;
    }
    // Not agreed yet (the first run, or a player who left at the privacy popup): the popup
    // again. It marks the title passed when the player agrees. The title's own animations go on
    // underneath; the popup leads on to the story.
    Screen::OpenPopup<Privacy_Popup>(this, kPopupDepth);
}
