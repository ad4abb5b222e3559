// One piece of work run beside the main thread: on a thread of its own where the platform
// has threads, else (the browser build) at once on the caller's thread before the
// constructor returns. The job must not touch what the main thread changes meanwhile;
// whoever starts it learns that it ended from what it made (an atomic flag of its own).
// Destroying or assigning over a job waits for it to end.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class BackgroundJob {
public:
    BackgroundJob();
    explicit BackgroundJob(std::function<void()> job);
    ~BackgroundJob();
    BackgroundJob(BackgroundJob&& other) noexcept;
    BackgroundJob& operator=(BackgroundJob&& other) noexcept;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Blocks until the job has ended; at once when there is none.
    void Wait();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
