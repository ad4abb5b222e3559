// Names of the analytics events, their keys and values.
#pragma once

// Holds the fixed vocabulary for MD::AddMd, so that callers share one spelling; GameController,
// for example, reports the start of loading with one of these names. Each constant's text is its
// own name without the Event_, Key_ or Value_ prefix. AddMd passes the text on to the SDK
// unchanged, so editing a string, even just its spelling, reports under a different name from then
// on, while renaming a constant alone does not.
struct MDData {
    static constexpr const char* Event_self_loading_success = "self_loading_success";
    static constexpr const char* Key_time = "time";
    static constexpr const char* Key_phone = "phone";
    static constexpr const char* Event_app_loading_show = "app_loading_show";
    static constexpr const char* Event_app_home_show = "app_home_show";
    static constexpr const char* Event_ad_video_ready = "ad_video_ready";
    static constexpr const char* Key_ad_pos = "ad_pos";
    static constexpr const char* Event_self_game = "self_game";
    static constexpr const char* Key_map_finish = "map_finish";
    static constexpr const char* Key_map_in = "map_in";
    static constexpr const char* Event_self_upgrad = "self_upgrad";
    static constexpr const char* Key_power = "power";
    static constexpr const char* Key_weight = "weight";
    static constexpr const char* Key_moving = "moving";
    static constexpr const char* Event_self_store = "self_store";
    static constexpr const char* Key_hat = "hat";
    static constexpr const char* Key_pickaxe = "pickaxe";
    static constexpr const char* Event_self_buff = "self_buff";
    static constexpr const char* Key_speed = "speed";
    static constexpr const char* Key_buff = "buff";
    static constexpr const char* Value_sell = "sell";
    static constexpr const char* Value_size = "size";
    static constexpr const char* Value_bag = "bag";
};
