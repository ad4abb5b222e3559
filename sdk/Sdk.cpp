/*
 * Holds the one current SDK, made on demand by Get and replaced by Set.
 */
#include "sdk/Sdk.h"

#include "sdk/LocalSdk.h"

namespace Nuvo {

namespace {
std::unique_ptr<Sdk>& Current() {
    static std::unique_ptr<Sdk> current;
    return current;
}
}  // namespace

Sdk& Sdk::Get() {
    auto& current = Current();
    if (!current) current = std::make_unique<LocalSdk>(LocalSdk::Options{});
    return *current;
}

void Sdk::Set(std::unique_ptr<Sdk> sdk) {
    // Destroys the previous SDK, so references from Get() dangle.
    Current() = std::move(sdk);
}

}  // namespace Nuvo
