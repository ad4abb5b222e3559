// The browser build has no threads: a job runs at once, where it is started.
#include "engine/platform/BackgroundJob.h"

namespace engine {

struct BackgroundJob::Impl {};

BackgroundJob::BackgroundJob(std::function<void()> job) {
    if (job) job();
}

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() = default;

BackgroundJob::BackgroundJob(BackgroundJob&& other) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    impl_ = std::move(other.impl_);
    return *this;
}

void BackgroundJob::Wait() {}

}  // namespace engine
