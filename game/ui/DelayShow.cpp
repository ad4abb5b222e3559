/*
 * Hides the listed objects on enable and schedules one action that shows them again.
 */
#include "game/ui/DelayShow.h"

#include "game/util/CoroutinesMng.h"
#include "game/util/CoroutinesOnComponent.h"

void DelayShow::OnEnable() {
    for (const auto& obj : DelayObjs)
        if (obj) obj->SetActive(false);
    // The list is copied, so the action needs nothing of this component when it runs.
    auto show = [objs = DelayObjs] {
        for (const auto& obj : objs)
            if (obj) obj->SetActive(true);
    };
    if (CoroutinesMng::instance)
        CoroutinesMng::instance->StartSchedule(delay, show, true);
    else
        CoroutinesOnComponent::StartSchedule(this, delay, show, true);
}
