// A money bundle lying on one of the two piles: the gold it pays when the avatar walks over
// it and its slot in its pile. Pooled by MoneyController; its object carries the tag "Money"
// and a box collider that the avatar's trigger detects.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"

class Money : public engine::Component {
public:
    static constexpr const char* kTag = "Money";

    // The price of an ore piece of `level` (0 to 5), doubled while the sell boost is on;
    // fixed now, whenever the bundle is collected.
    void InitMoney(int level, int spawnNum);
    // The avatar collects it: gold (saved a second later), the floating amount, the sparkle,
    // and the bundle goes back to the pool, freeing its slot in the pile its x tells.
    void GetMoney();
    void ActiveCollider(bool isOn);

    double moneyValue() const { return _moneyValue; }
    int spawnNum() const { return _spawnNum; }

private:
    double _moneyValue = 0.0;
    int _spawnNum = 0;
    engine::BoxCollider* _myCol = nullptr;
};
