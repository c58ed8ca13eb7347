#include "game/race/Ghost.h"

#include "game/car/Car.h"
#include "platform/physics/Rigidbody.h"

void Ghost::Play() {
    playing = false; // no ghost files yet
}

void Ghost::CreateModel() {}

void Ghost::Record(Car& car) {
    recorded = &car;
    recording = true;
}

void Ghost::StopRecording() {
    recording = false;
}

void Ghost::Save() {}


Ghost::Data Ghost::Data::Of(const Car& car) {
    Data d;
    const platform::Transform& body = car.rigidbody ? car.rigidbody->transform() : car.transform();
    const platform::Vector3 p = body.position();
    const platform::Quaternion q = body.rotation();
    d.posX = p.x, d.posY = p.y, d.posZ = p.z;
    d.rotX = q.x, d.rotY = q.y, d.rotZ = q.z, d.rotW = q.w;
    d.wheelY = car.readyWheelsAngle;
    return d;
}
