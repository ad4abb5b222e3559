// The JSON files the game reads: the channel settings, the desktop SDK's settings, the
// time servers' list and a stage layout. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/scene/BootScene.h"
#include "game/scene/StageLayout.h"
#include "game/services/GameConfigs.h"
#include "sdk/LocalSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
        case 0: {
            GameConfigs configs = GameConfigs::Parse(text);
            for (const ChannelConfig& c : configs.configs)
                (void)c.ToJson();
            break;
        }
        case 1:
            FUZZ_CHECK(Nuvo::LocalSdk::ParseSettings(text, error) || !error.empty());
            break;
        case 2:
            (void)BootScene::DateUrlsFromText(text);
            break;
        default: {
            const auto layout = ParseStageLayout(text, error);
            FUZZ_CHECK(layout || !error.empty());
            if (layout) FUZZ_CHECK(!layout->veins.empty());
            break;
        }
    }
    fuzz::EndInput();
    return 0;
}
