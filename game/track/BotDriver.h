// BotDriver: a driver of our own for any stretch of road, seen by the car as one more driving scheme (gas,
// brake, a steering value, the raw steering filter, which keeps the full lock at any speed). It follows
// the road's centre line by pure pursuit of a point ahead that moves further out with speed, and holds
// a target speed planned once from the curvature ahead: the car's grip (more in slow bends than in fast
// ones), its steering lock and its measured understeer, then braking distances with the grade. Braking
// above walking pace starts the car's drift (less grip until about 20 steps after the brake is let go)
// and, with the assisted filter, braking with the wheels turned puts them on full lock, so the bot
// brakes in one go with straight wheels, where the plan found room for it, and lets the grip come back
// before it turns in. When it has stopped, faces the
// wrong way or stands across the road it turns round in goes backwards and forwards within the road.
//
// It is deterministic: every Update reads only the car (its transform, velocity, speed, wheels and the
// state of its steering and drift) and the line, never a clock or a random source, so the same car on
// the same road drives the same race step for step.
#pragma once

#include "game/input/IControl.h"
#include "game/track/RoadSample.h"

#include <vector>

class Car;

/// The bot's figures, tuned on the real car. Speeds in units per second, lengths in units.
struct BotSettings {
    // Steering.
    /// The assisted filter narrows the steering lock with speed (to a tenth of it at display speed 200);
    /// the raw one keeps the full lock, which the pursuit and the plan then count on at any speed.
    bool assisted = false;
    float lookAheadMin = 2.2f;   ///< pursuit distance at rest
    float lookAheadTime = 0.35f; ///< seconds of travel added to it
    float lookAheadMax = 8;
    /// Share of the pursuit's cut of a bend by which the point ahead is moved further into it.
    float aimInside = 0.3f;
    /// The car's turning at a steer angle d and speed v, measured on the real cars in steady circles:
    /// curvature = tan(d) / (wheelBase * (turnBase + turnPerRootSpeed * sqrt(v))): the wheel base and
    /// the understeer that grows with speed.
    float turnBase = 0.8f;
    float turnPerRootSpeed = 0.37f; ///< per square root of a unit/s
    float wheelBase = 1.3f;         ///< units, when the car has no wheels to measure it from
    // Speed profile.
    /// Units/s² of cornering the plan allows at and above display speed gripFast; at and below
    /// gripSlow it allows slowGrip, between the two it runs from one to the other. The real car holds
    /// far more in slow bends than in fast ones, where it understeers wide.
    float lateralGrip = 4.0f;
    float slowGrip = 13.0f;
    float gripSlow = 50, gripFast = 110;
    float steerReserve = 1.0f; ///< share of the speed's steering lock the plan may use in a bend
    float braking = 13;        ///< units/s² of braking the plan allows on the level
    float gravity = 9.81f;     ///< units/s², for the grade's share of braking
    float topSpeed = 40;       ///< cap of the plan; the car's own top speed caps it again
    float slowest = 1.5f;      ///< the plan never asks for less
    /// Seconds of travel before a bend by which braking is over: the grip the brake took comes back
    /// in about 20 steps once the wheels are straight, and the first of them are enough to turn in.
    float settleTime = 0.1f;
    float reactionTime = 0.12f; ///< the target speed is read this far ahead of the car
    float speedMargin = 1.2f;   ///< over the target by this much before the brake goes on
    /// Below this speed (units/s) braking does not start a drift, so the bot brakes whenever it must.
    float driftFreeSpeed = 3.8f;
    /// Over the target by this much the bot straightens its wheels to brake wherever it is.
    float panicMargin = 3.0f;
    /// Steering below this share of the lock is let go to brake with straight wheels.
    float straightenBelow = 0.5f;
    /// Units of such nearly straight road the plan needs to count on braking there.
    float shortestBraking = 5;
    /// Below this share of the lock the road counts as straight for braking; in a bend between it and
    /// straightenBelow the plan counts on this share of the braking (short goes, the grip coming
    /// back between them).
    float straightBelow = 0.1f;
    float bendBraking = 0.2f;
    float brakeHorizon = 1.0f; ///< seconds of travel ahead whose slowest planned speed a braking aims at
    /// A braking lets go this far under that speed, or when the steering it holds straight would
    /// need this share of the lock (also the most a braking may start with on a braking place).
    float releaseBelow = 0.3f;
    float abortAbove = 0.6f;
    float abortOffset = 1.0f; ///< units off the centre line at which a braking lets go
    // Recovery.
    float stuckSpeed = 0.4f;   ///< slower than this...
    int stuckSteps = 60;       ///< ...for this many updates with gas on is stuck
    float wrongWayAngle = 110; ///< degrees between the nose and the road's heading
    /// Standing across the road (this many degrees, slower than acrossSpeed units/s) is as bad: there
    /// is no room to turn forwards.
    float acrossAngle = 60;
    float acrossSpeed = 2;
    int reverseStepsMax = 110;   ///< longest go of a turn before trying the other way
    float reverseDoneAngle = 45; ///< the turn ends when the nose is this close to the road's heading
    float crawlSpeed = 1.2f;     ///< units/s of a turn's goes
    float carReach = 1.1f;       ///< units from the car's middle to its nose or tail, and a little
    float edgeMargin = 0.3f;     ///< a go ends when the leading end is this close to the road's edge
};

class BotDriver : public IControl {
public:
    /// Drives `car` (not owned, outlives the bot) along `line`, the road's centre line in driving order
    /// every Road::sampleSpacing units (at least two samples).
    BotDriver(const Car& car, std::vector<RoadSample> line, BotSettings settings = {});

    /// The raw steering filter unless the settings ask for the assisted one.
    bool Assistance() const override { return settings.assisted; }
    bool Gas() const override { return gas; }
    bool Brake() const override { return brake; }
    float WheelRotation() const override { return steer; }
    /// Reads the car and decides this frame's pedals and steering.
    void Update() override;

    /// Units along the line of the car's projection onto it (after the first Update).
    float Progress() const { return progress; }
    /// Signed distance of the car from the centre line, level, positive to the right of the line.
    float LateralOffset() const { return lateral; }
    /// The car's projection has passed the line's last sample.
    bool Finished() const;
    /// The planned speed at `distance` along the line (before the car's own top speed caps it); the
    /// plan is made at the first Update, from the car's steering figures.
    float PlannedSpeed(float distance) const;
    /// The slowest planned speed between two distances along the line.
    float LowestPlanned(float from, float to) const;
    /// True while the bot turns round after a stop, a wrong-way or an across-the-road stand.
    bool Recovering() const { return mode != Mode::Drive; }
    /// How many times the bot has started turning round.
    int Recoveries() const { return recoveries; }
    const std::vector<RoadSample>& Line() const { return line; }

private:
    enum class Mode { Drive, Reverse, Turn };

    void Plan();
    /// The fastest the car may take curvature `curvature` (1/units) at.
    float CornerSpeed(float curvature) const;
    /// The car's effective wheel base at `speed` (units/s): curvature = tan(steer angle) / this.
    float TurnLength(float speed) const;
    /// The share of the steering lock the car needs to hold `curvature` at `speed` (units/s).
    float SteerShare(float curvature, float speed) const;
    void Locate(const platform::Vector3& position);
    /// The centre line's point at `distance` (beyond the ends it runs on straight).
    platform::Vector3 PointAt(float distance) const;
    float HeadingAt(float distance) const;
    /// The line's level right-hand direction at `distance` (clamped to the line).
    platform::Vector3 RightAt(float distance) const;
    /// The filter's steering limit in degrees at `speed` (display units), as the car computes it.
    float SteerLimit(float speed) const;
    void Drive(float speedUnits, float displaySpeed, const platform::Vector3& position,
               const platform::Vector3& forward);
    /// A go of a turn on the spot: backwards (Reverse) or forwards (Turn).
    void Manoeuvre(const platform::Vector3& forward, float along);

    const Car& car;
    std::vector<RoadSample> line;
    BotSettings settings;
    std::vector<float> plan;     ///< target speed per sample; empty before the first Update
    float wheelBase = 0;         ///< measured from the car's wheels at the first Update
    std::vector<char> brakeable; ///< per sample: the plan counts on braking there

    bool gas = false, brake = false;
    float steer = 0;

    bool located = false;
    int segment = 0; ///< the line's segment (samples segment, segment + 1) the car is on
    float progress = 0, lateral = 0;

    Mode mode = Mode::Drive;
    int slowSteps = 0;
    int reverseSteps = 0;
    int recoveries = 0;
    bool braking = false; ///< in one braking with straight wheels
};
