// A server's Date header, as the network clock reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/net/HttpDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    (void)engine::ParseHttpDate(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::EndInput();
    return 0;
}
