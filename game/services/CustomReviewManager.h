// The store-review hook, asked once when the first gem reaches its display. The game asks
// for no review dialog: the request waits 2 s of game time and ends with a log line.
// The first one created is `instance`, until it is destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class CustomReviewManager : public engine::Component {
public:
    static inline CustomReviewManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void StoreReview();

private:
    static engine::Routine StoreReviewCo();
};
