#include "game/ui/DelayShowSelf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/util/CoroutinesMng.h"

void DelayShowSelf::OnEnable() {
    // Hidden, this component cannot run the show itself: without the scene's runner the
    // widget would never come back.
    if (isActive || !CoroutinesMng::instance) return;
    gameObject().SetActive(false);
    engine::Ref<DelayShowSelf> self(this);
    CoroutinesMng::instance->StartSchedule(
        delay,
        [self] {
            DelayShowSelf* me = self.get();
            if (!me) return;
            me->isActive = true;
            me->gameObject().SetActive(true);
            me->isActive = false;
        },
        true);
}
