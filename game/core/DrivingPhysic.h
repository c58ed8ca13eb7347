// DrivingPhysic: the handling class of a car, held in its catalogue data.
#pragma once

enum class DrivingPhysic {
    Standard = 0,    ///< ordinary handling
    Truck = 1,       ///< handled exactly like Standard by every rule that reads the class
    Undriftable = 2, ///< own sideways friction, no drift bonus or drift stiffness, other assist threshold
    Porszak = 3,     ///< different sideways friction curve of the wheels
};
