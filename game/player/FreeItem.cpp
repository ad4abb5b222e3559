/*
 * Homes in on the avatar by reading its position anew each frame, so a moving avatar is followed,
 * and waits in place while there is none.
 */
#include "game/player/FreeItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/economy/Define.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"

engine::Routine FreeItem::FlyToPlayer() {
    for (;;) {
        engine::Transform* player = Player::PlayerTransform;
        if (player) {
            const engine::Vec3 target = player->position();
            const engine::Vec3 here = transform().position();
            const float step = engine::Time::deltaTime * 2.0f * Define::MinePieceSpeed;
            const float distance = engine::Distance(here, target);
            // The last step lands exactly on the target instead of overshooting, and a distance of
            // zero never reaches the division. At distance 3 and step 0.5 the item covers a sixth
            // of the way.
            transform().SetPosition(distance <= step ? target
                                                     : here + (target - here) * (step / distance));
            if (engine::Distance(transform().position(), target) < kArriveDistance) {
                if (AudioManager::instance) AudioManager::instance->PlayGetPickaxeItemSound();
                if (PlayerController::instance)
                    PlayerController::instance->OnPickaxeItemEffect(_myType);
                world().Destroy(&gameObject());
                // The routine ends with the item, so the loop does not touch its transform again.
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}
