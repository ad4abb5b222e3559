/*
 * Runs a job on a std::thread held behind Impl, and joins it before the handle is destroyed or
 * replaced.
 */
#include "engine/platform/BackgroundJob.h"

#include <thread>

namespace engine {

struct BackgroundJob::Impl {
    std::thread thread;
};

BackgroundJob::BackgroundJob(std::function<void()> job) : impl_(std::make_unique<Impl>()) {
    impl_->thread = std::thread(std::move(job));
}

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() {
    Wait();
}

BackgroundJob::BackgroundJob(BackgroundJob&& other) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    if (this != &other) {
        // Joins first, because destroying a std::thread that is still joinable ends the program.
        Wait();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

void BackgroundJob::Wait() {
    // impl_ is null after default construction or a move.
    if (impl_ && impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine
