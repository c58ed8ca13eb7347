// InputInternal: the device hooks behind Input that only InputEvents.cpp and the input log use (not for
// other code).
#pragma once

namespace platform {
struct InputLogEvent;
}

namespace platform::inputinternal {

/// The lowest pad number that is free (neither a real nor an injected pad), or -1 when all are taken.
int FreeGamepadSlot();
/// A real pad appeared in `slot`: it starts with nothing held and the sticks at rest.
void ConnectGamepad(int slot);
/// The pad in `slot` went away: its held buttons go up in this frame and its axes read 0.
void DisconnectGamepad(int slot);
int FreeJoystickSlot();
void ConnectJoystick(int slot);
void DisconnectJoystick(int slot);
/// Whether a touch screen is present (SDL lists one or a real finger event arrived).
void SetTouchDevicePresent(bool present);
/// Focus lost: every held key, mouse button and pad button goes up in this frame; touches are Canceled.
void ReleaseEverything();

/// Receives every event Input takes between BeginFrame and EndFrame (injections and the hooks above), as
/// an input log records them; null stops it. Events outside that window (a test poking Input between
/// frames) are not passed on.
using EventSink = void (*)(const InputLogEvent&);
void SetEventSink(EventSink sink);
/// Tells `sink` the devices there now as the events that would make them: each pad and joystick connected
/// with its axes and held buttons, the touch screen, the tilt. A log starts with them, so its replay starts
/// with the devices its recording had (a button held then reads as pressed in the replay's first frame).
void DescribeDevices(EventSink sink);

} // namespace platform::inputinternal
