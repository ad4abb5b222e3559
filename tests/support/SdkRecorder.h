// A recording publisher SDK installed for one test (every call the game makes is kept by
// name, see sdk/RecordingSdk.h) and removed when the object goes.
#pragma once

#include <memory>
#include <string>

#include "sdk/RecordingSdk.h"

namespace testsupport {

class SdkRecorder {
public:
    SdkRecorder() {
        auto owned = std::make_unique<Nuvo::RecordingSdk>();
        sdk_ = owned.get();
        Nuvo::Sdk::Set(std::move(owned));
    }
    ~SdkRecorder() { Nuvo::Sdk::Set(nullptr); }
    SdkRecorder(const SdkRecorder&) = delete;
    SdkRecorder& operator=(const SdkRecorder&) = delete;

    Nuvo::RecordingSdk& sdk() const { return *sdk_; }

private:
    Nuvo::RecordingSdk* sdk_ = nullptr;
};

}  // namespace testsupport
