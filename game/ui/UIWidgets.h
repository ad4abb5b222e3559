// The widgets of the game canvas, by kind. Each member's name is also the object name of its
// widget, and its position is the widget's index in UIManager's list of that kind.
#pragma once

#include <array>
#include <string_view>

enum class Images {
    JoystickBG,    // base ring of the on-screen joystick
    Joystick,      // knob, inside the base
    ProgressFill,  // fill of the stage progress bar
    PowerArrow,    // can-upgrade markers
    BagArrow,
    MovingArrow,
    RVIcon,            // icon of the boost offered in the boost popup
    RVPopup,           // the boost offer popup
    SettingPopup,      // the settings popup
    HatShopPopup,      // root of the hat shop popup
    PickaxeShopPopup,  // root of the pickaxe shop popup
    TouchSafe,         // full-screen blocker that swallows touches
    LoadingPanel,      // loading panel; its first child is a spinner
    Guide,             // tutorial banner holding GuideText
};

enum class Buttons {
    Skill_Power,  // the three upgrades of the upgrade panel
    Skill_Bag,
    Skill_Moving,
    RVFreeBtn,  // watch-video button of the boost popup
    ExitBtn,    // close button of the boost popup
    SellRVBtn,  // HUD boost buttons
    PickaxeRVBtn,
    BagRVBtn,
    SettingBtn,
    AudioOnOffBtn,  // settings switches; the first child of each is its indicator
    HapticOnOffBtn,
    SettingExitBtn,
    PowerFreeRVBtn,  // free upgrades for a rewarded video, over their upgrade buttons
    BagFreeRVBtn,
    MovingFreeRVBtn,
    SkinShopBtn,
    GemButton,
    SkateBtn,
    SkillSetExitBtn,
    YHZCBtn,  // privacy policy link
    YHXYBtn,  // user agreement link
    MusicOnOffBtn,
};

enum class Texts {
    MoneyText,
    PowerLevel,
    PowerPrice,
    BagLevel,
    BagPrice,
    MovingPrice,
    StageText,
    RVName,
    SellTimeText,  // countdowns of running boosts
    PickaxeTimeText,
    BagTimeText,
    SellRVSecText,  // seconds a video of each boost grants
    PickaxeRVSecText,
    BagRVSecText,
    DiaText,
    SkateTimeText,
    For5MinText,
    SpeedText,
    GuideText,
};

// Member names in declaration order.
inline constexpr std::array<std::string_view, 14> ImagesNames = {
    "JoystickBG",       "Joystick",  "ProgressFill", "PowerArrow",   "BagArrow",
    "MovingArrow",      "RVIcon",    "RVPopup",      "SettingPopup", "HatShopPopup",
    "PickaxeShopPopup", "TouchSafe", "LoadingPanel", "Guide"};
inline constexpr std::array<std::string_view, 22> ButtonsNames = {
    "Skill_Power",    "Skill_Bag",      "Skill_Moving",   "RVFreeBtn",       "ExitBtn",
    "SellRVBtn",      "PickaxeRVBtn",   "BagRVBtn",       "SettingBtn",      "AudioOnOffBtn",
    "HapticOnOffBtn", "SettingExitBtn", "PowerFreeRVBtn", "BagFreeRVBtn",    "MovingFreeRVBtn",
    "SkinShopBtn",    "GemButton",      "SkateBtn",       "SkillSetExitBtn", "YHZCBtn",
    "YHXYBtn",        "MusicOnOffBtn"};
inline constexpr std::array<std::string_view, 19> TextsNames = {
    "MoneyText",     "PowerLevel",    "PowerPrice",       "BagLevel",     "BagPrice",
    "MovingPrice",   "StageText",     "RVName",           "SellTimeText", "PickaxeTimeText",
    "BagTimeText",   "SellRVSecText", "PickaxeRVSecText", "BagRVSecText", "DiaText",
    "SkateTimeText", "For5MinText",   "SpeedText",        "GuideText"};

static_assert(static_cast<std::size_t>(Images::Guide) + 1 == ImagesNames.size());
static_assert(static_cast<std::size_t>(Buttons::MusicOnOffBtn) + 1 == ButtonsNames.size());
static_assert(static_cast<std::size_t>(Texts::GuideText) + 1 == TextsNames.size());
