// Main: conversion of screen points to positions on the 1920 x 1080 reference canvas (the race's touch
// schemes place their pads with it).
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class Main {
public:
    static constexpr float canvasWidth = 1920.0f;
    static constexpr float canvasHeight = 1080.0f;

    /// A screen point in pixels (y up) as a position on the reference canvas centred on the screen,
    /// stretched along the axis the canvas scaler does not match: with r = RatioAs16x9 and v the viewport
    /// point, (max(r, 1) x (v.x - 0.5) x 1920, (v.y - 0.5) x 1080 / min(r, 1), 0).
    static platform::Vector3 ScreenToCanvasPosition(platform::Vector2 position);
};
