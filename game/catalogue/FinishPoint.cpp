/*
 * Passes a trigger entry on to the registered race controller, and ignores it while none is
 * registered.
 */
#include "game/catalogue/FinishPoint.h"

#include "game/core/Library.h"
#include "game/race/Controller.h"

void FinishPoint::OnTriggerEnter(platform::Collider&) {
    if (Library::controller) Library::controller->FinishRace();
}
