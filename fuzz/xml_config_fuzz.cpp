// The publisher's packaged XML file, read by key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/services/NetServe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)NetServe::ConfigPlumoValue(text, "ChildrenUrl");
    fuzz::EndInput();
    return 0;
}
