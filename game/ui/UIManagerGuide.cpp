// UIManager: the tutorial banner's steps.
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/CoroutinesOnComponent.h"

using namespace engine;

void UIManager::showGuide1() {
    guideIndex = 1;
    Show(Images::Guide, true);
    SetText(Texts::GuideText, "前往矿区挖矿");
}

void UIManager::showGuide2() {
    guideIndex = 2;
    SetText(Texts::GuideText, "背包已满，出售矿石");
}

void UIManager::showGuide3() {
    guideIndex = 3;
    SetText(Texts::GuideText, "收取收益");
}

void UIManager::showGuide4() {
    guideIndex = 4;
    SetText(Texts::GuideText, "继续挖矿赚钱");
}

void UIManager::showGuide5() {
    guideIndex = 5;
    SetText(Texts::GuideText, "升级人物");
}

void UIManager::showGuideEnd() {
    guideIndex = 6;
    // Flushed at once: until "Guide" reads 1 on disk every launch empties the store, so a
    // game that died before the next save would lose the whole first play.
    PlayerPrefs::SetInt("Guide", 1);
    PlayerPrefs::Save();
    SetText(Texts::GuideText, "继续挖矿，早日致富！");
    Ref<Image> banner = image(Images::Guide);
    auto hide = [banner] {
        if (banner) banner->gameObject().SetActive(false);
    };
    if (CoroutinesMng::instance)
        CoroutinesMng::instance->StartSchedule(10.0f, hide);
    else
        CoroutinesOnComponent::StartSchedule(this, 10.0f, hide);
}
