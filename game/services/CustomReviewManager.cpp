/*
 * Keeps one shared instance and runs the delayed review hook as a coroutine.
 */
#include "game/services/CustomReviewManager.h"

#include "engine/core/Log.h"

void CustomReviewManager::Awake() {
    if (!instance) instance = this;
}

void CustomReviewManager::OnDestroy() {
    // A duplicate being destroyed must not clear the instance that others use.
    if (instance == this) instance = nullptr;
}

void CustomReviewManager::StoreReview() {
    StartCoroutine(StoreReviewCo());
}

engine::Routine CustomReviewManager::StoreReviewCo() {
    co_await engine::WaitForSeconds(2.0f);
    engine::Log::Info("StoreReview: no review dialog is requested");
}
