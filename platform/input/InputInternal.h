// InputInternal: the device hooks behind Input that only InputEvents.cpp uses (not for other code).
#pragma once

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

} // namespace platform::inputinternal
