// The streak badge.
#include "field/coinstage/GemMoneyContinue.h"

#include "base/Create.h"
#include "battle/MainScene.h"
#include "cache/TextureCache.h"

#include <string>

using namespace engine;

// Keeps and shows the number of gems caught in a row. init adds the badge to the scene and
// registers it and its number sprite there, which is how the gems and the stage's take-down reach
// it.
GemMoneyContinue* GemMoneyContinue::create(MainScene* scene) {
    return initAndAutorelease(new GemMoneyContinue(scene));
}

bool GemMoneyContinue::init() {
    if (!Sprite::initWithFile("gemMoney_continueBg.png")) return false;
    if (Sprite* cross = Sprite::create("gemMoney_continueX.png")) {
        cross->setPosition(70, 42);
        addChild(cross);
    }
    numberSprite = Sprite::create();
    numberSprite->setPosition(104, 47);
    addChild(numberSprite);
    setPosition(395, 325);
    scene->addChild(this, kZOrder);
    scene->moneyContinueBadge = this;
    scene->moneyContinueNumber = numberSprite;
    streak = 0;
    // Hidden from the start; the first catch makes it visible, after numAdd has set the number.
    setVisible(false);
    return true;
}

void GemMoneyContinue::numAdd() {
    ++streak;
    // The number is a picture, and the highest one is for 7, so a streak of 9 would still show 7.
    const std::string name = "gemMoney_continueBg" + std::to_string(streak < kMaxShown ? streak : kMaxShown) + ".png";
    if (Texture* texture = TextureCache::shared().addImage(name)) numberSprite->setTexture(texture);
}

void GemMoneyContinue::resetStreak() {
    streak = 0;
    setVisible(false);
}
