// DriveScript: the steps of each scripted drive.
#include "game/sandbox/DriveScript.h"

namespace DriveScript {

DriveInput FirstBend(int frame) {
    DriveInput in;
    constexpr int brakeFrom = 120, gasFrom = 140, straightFrom = 230;
    in.gas = frame < brakeFrom || frame >= gasFrom;
    in.brake = frame >= brakeFrom && frame < gasFrom;
    in.steer = frame >= brakeFrom && frame < straightFrom ? 1.0f : 0.0f;
    return in;
}

} // namespace DriveScript
