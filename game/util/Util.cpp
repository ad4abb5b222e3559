#include "game/util/Util.h"

using namespace engine;

const WaitForSeconds& Util::WaitGet(float waitSec) {
    return waitDic.try_emplace(waitSec, waitSec).first->second;
}

const WaitForSecondsRealtime& Util::RealWaitGet(float waitSec) {
    return realWaitDic.try_emplace(waitSec, waitSec).first->second;
}
