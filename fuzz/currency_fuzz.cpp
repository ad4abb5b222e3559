// The currency text of any double: short, printable, and "0" only for amounts in (-1, 1)
// and NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "game/economy/Extensions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    double number = 0.0;
    std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
    const std::string text = Extensions::ToCurrencyString(number);
    FUZZ_CHECK(!text.empty() && text.size() <= 16);
    for (const char c : text)
        FUZZ_CHECK(c > ' ' && c < 0x7f);
    FUZZ_CHECK((text == "0") == (std::isnan(number) || (number > -1.0 && number < 1.0)));
    fuzz::EndInput();
    return 0;
}
