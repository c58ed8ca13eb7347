// FinishPoint: the finish detector on the finish box: anything entering it finishes the race (the race
// controller takes the first finish only).
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/CollisionEvents.h"

class FinishPoint : public platform::Component, public platform::ITriggerHandler {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};
