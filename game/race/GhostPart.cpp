// Ghost::GhostPart: the five-sample window the ghost moves through, a polynomial curve through its
// positions and a blend of orientation and steering along the current segment.
#include "game/race/Ghost.h"

bool Ghost::GhostPart::Add(const Data& sample) {
    if (count >= capacity) return false;
    xValues[count] = sample.posX;
    yValues[count] = sample.posY;
    zValues[count] = sample.posZ;
    subroute.push_back(sample);
    ++count;
    return true;
}

bool Ghost::GhostPart::Remove() {
    if (count > 0) {
        for (int i = 1; i < count; ++i) {
            xValues[i - 1] = xValues[i];
            yValues[i - 1] = yValues[i];
            zValues[i - 1] = zValues[i];
        }
        --count;
    }
    return UpdateValues();
}

bool Ghost::GhostPart::UpdateValues() {
    if (subroute.empty()) return false;
    const Data next = subroute.front();
    subroute.pop_front();
    oldRotation = rotation;
    oldWheelY = wheelY;
    rotation = next.Rotation();
    wheelY = next.wheelY;
    return true;
}

platform::Vector3 Ghost::GhostPart::Position(float x) const {
    // Lagrange through (j, value[j]): at x = j every basis polynomial but the j-th has a zero factor,
    // so the curve meets the stored positions exactly.
    platform::Vector3 p{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        float basis = 1;
        for (int j = 0; j < count; ++j)
            if (j != i) basis *= (x - float(j)) / float(i - j);
        p.x += xValues[i] * basis;
        p.y += yValues[i] * basis;
        p.z += zValues[i] * basis;
    }
    return p;
}

platform::Quaternion Ghost::GhostPart::Rotation(float x) const {
    return platform::Quaternion::Lerp(oldRotation, rotation, x);
}
