/*
 * Hands out shared waits, with game time and real time kept apart.
 */
#include "game/util/Util.h"

using namespace engine;

const WaitForSeconds& Util::WaitGet(float waitSec) {
    return waitDic.Get(waitSec);
}

const WaitForSecondsRealtime& Util::RealWaitGet(float waitSec) {
    return realWaitDic.Get(waitSec);
}
