// The text forms of stored values: numbers and the comma-joined lists of list keys. What
// reads must write back to a text that reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "game/economy/PrefText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto d = PrefText::ToDouble(text)) {
        const auto back = PrefText::ToDouble(PrefText::FromDouble(*d));
        FUZZ_CHECK(back && (*back == *d || (std::isnan(*back) && std::isnan(*d))));
    }
    if (const auto f = PrefText::ToFloat(text)) {
        const auto back = PrefText::ToFloat(PrefText::FromFloat(*f));
        FUZZ_CHECK(back && (*back == *f || (std::isnan(*back) && std::isnan(*f))));
    }
    if (const auto i = PrefText::ToInt(text)) {
        FUZZ_CHECK(PrefText::ToInt(std::to_string(*i)) == i);
    }
    if (const auto list = PrefText::ToIntList(text)) {
        FUZZ_CHECK(PrefText::ToIntList(PrefText::Join(*list)) == list);
    }
    fuzz::EndInput();
    return 0;
}
