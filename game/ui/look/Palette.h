// Palette and TypeSize: the colours and the font sizes of the menus' look, by role, as named constants.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/Rgba8.h"

#include <cstdint>

/// Colours by role. Bytes for the sprite painters (Rgba8), floats for graphics (Color) through Float().
struct Palette {
    using Rgba8 = platform::Rgba8;

    static constexpr Rgba8 background0 = Rgba8::Hex(0x070B18);
    static constexpr Rgba8 background1 = Rgba8::Hex(0x0D1430);
    static constexpr Rgba8 panelTop = Rgba8::Hex(0x18234A);
    static constexpr Rgba8 panelBottom = Rgba8::Hex(0x111A38);
    static constexpr Rgba8 panelHi = Rgba8::Hex(0x1C2853);
    /// HUD boxes and counter pills: background 0 at 72 %.
    static constexpr Rgba8 hudBox = Rgba8::Hex(0x070B18, 184);
    /// The modal scrim behind popups: 62 %.
    static constexpr Rgba8 scrim = Rgba8::Hex(0x04070F, 158);
    static constexpr Rgba8 shadow = Rgba8::Hex(0x000000, 128);
    /// The 2 px hairline along every element's edge: white at 16 %.
    static constexpr Rgba8 hairline = Rgba8::Hex(0xFFFFFF, 41);

    static constexpr Rgba8 secondaryTop = Rgba8::Hex(0x2A3A75);
    static constexpr Rgba8 secondaryMid = Rgba8::Hex(0x22306A);
    static constexpr Rgba8 secondaryBottom = Rgba8::Hex(0x1C2856);
    static constexpr Rgba8 secondaryLip = Rgba8::Hex(0x0F1738);

    /// The main action, records, EXP and the player marker.
    static constexpr Rgba8 accent = Rgba8::Hex(0xFF5B1F);
    static constexpr Rgba8 accentHi = Rgba8::Hex(0xFF8A3D);
    static constexpr Rgba8 accentLow = Rgba8::Hex(0xEE4A10);
    static constexpr Rgba8 accentLip = Rgba8::Hex(0xB9350A);

    /// The selection highlight (hover and keyboard focus look the same).
    static constexpr Rgba8 focus = Rgba8::Hex(0x36D7FF);
    /// The focus glow: the highlight colour at 55 %.
    static constexpr Rgba8 focusGlow = Rgba8::Hex(0x36D7FF, 140);

    static constexpr Rgba8 text = Rgba8::Hex(0xF5F7FF);
    static constexpr Rgba8 text2 = Rgba8::Hex(0xAEB8DA);
    /// Tertiary text, also a medal count of 0.
    static constexpr Rgba8 text3 = Rgba8::Hex(0x7480A8);
    static constexpr Rgba8 disabled = Rgba8::Hex(0x5A6485);

    static constexpr Rgba8 lockedTop = Rgba8::Hex(0x3A4260);
    static constexpr Rgba8 lockedMid = Rgba8::Hex(0x333A58);
    static constexpr Rgba8 lockedBottom = Rgba8::Hex(0x2B3250);
    static constexpr Rgba8 lockedLip = Rgba8::Hex(0x1B2038);
    static constexpr Rgba8 lockedLabel = Rgba8::Hex(0xC5CBE0);

    /// The damage tint stages of the race HUD.
    static constexpr Rgba8 damageNone = Rgba8::Hex(0xFFFFFF);
    static constexpr Rgba8 damageHalf = Rgba8::Hex(0xCCCC4D);
    static constexpr Rgba8 damageFull = Rgba8::Hex(0xCC4D4D);

    /// The colour as the UI's float colour.
    static constexpr platform::Color Float(Rgba8 c) {
        return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f};
    }
};

/// Font sizes in canvas units (DejaVu Sans Bold unless a comment says Book). Nothing is smaller than
/// `label`, which is about 11 px on an 800-px-wide phone.
struct TypeSize {
    static constexpr int countdown = 240;
    static constexpr int countdownGo = 300;
    static constexpr int summaryTime = 128;
    static constexpr int bestTime = 88;
    static constexpr int hudValue = 80;
    static constexpr int hudUnit = 36;
    static constexpr int mapTypeTitle = 72;
    static constexpr int screenTitle = 64; ///< also the car name and the nickname
    static constexpr int heroButton = 56;
    static constexpr int heading = 48; ///< also a medal's name and "Loading 45%"
    static constexpr int selectButton = 48;
    static constexpr int button = 44;
    static constexpr int dialogButton = 40; ///< also a button beside a primary one
    static constexpr int iconButton = 30;   ///< a label under an icon
    static constexpr int statValue = 44;
    static constexpr int tileTitle = 40;
    static constexpr int awardRow = 36;
    static constexpr int awardAmount = 40;
    static constexpr int dialogBody = 32; ///< Book, secondary colour
    static constexpr int counter = 28;
    static constexpr int headerCounter = 34;
    static constexpr int label = 26; ///< UPPERCASE, +2 tracking, secondary colour
    /// The smallest size the look allows.
    static constexpr int minimum = label;
    /// Extra advance of label glyphs.
    static constexpr float labelTracking = 2;
};
