// The four enumerations that name every profile cell of Storage. Their numeric values are part of the
// stored keys ("b0", "y1", "i3", "s5", ...): they must never change.
#pragma once

/// Bool cells: bit (id mod 32) of the integer "b" + id / 32; flags in "ib" + id / 32.
enum class BoolCell : int {
    OnlineProgress = 0,     ///< the player took over the service's progress; nothing reads it
    Desynchornization = 1,  ///< a progress upload is owed to the service
    VideoTutorialShown = 2, ///< the video tutorial offer has been shown
    FPSLimit = 3,           ///< the frame-rate limit preference
};

/// Byte cells: the 8 bits at (8 x id) mod 32 of the integer "y" + (8 x id) / 32; flags in "iy" + id / 32.
enum class ByteCell : int {
    LeftDailyRewards = 0,   ///< y0 bits 0-7
    Camera = 1,             ///< y0 bits 8-15
    CarGhost = 2,           ///< y0 bits 16-23
    Control = 3,            ///< y0 bits 24-31
    Music = 4,              ///< y1 bits 0-7
    MeasureUnit = 5,        ///< y1 bits 8-15
    Blur = 6,               ///< y1 bits 16-23
    AppVersion = 7,         ///< y1 bits 24-31: the profile version written at every quit
    QualitySettings = 8,    ///< y2 bits 0-7
    ScreenResolution = 9,   ///< y2 bits 8-15
    BrakingAssistance = 10, ///< y2 bits 16-23
};

/// Integer cells: the whole integer under "i" + id; set = the key exists.
enum class IntCell : int {
    RunId = 0,             ///< finished application runs; 0 = the profile has never been completed
    UserId = 1,            ///< unused
    RecordVersion = 2,     ///< version of the last progress record taken from the service
    UnsynchronizedExp = 3, ///< experience earned while progress uploads failed
};

/// String cells: the string under "s" + id; set = the key exists.
enum class StringCell : int {
    Login = 0,            ///< unused
    CarCustomisation = 1, ///< colour and skin per car
    // 2 is reserved (unused) so that the members after it keep their keys.
    Progress = 3,   ///< the progress record
    LastPlayed = 4, ///< day of the last daily-reward refill, "yyyy-MM-dd"
    GhostTime = 5,  ///< own-ghost scores
    PendingScores = 6, ///< records not yet received by the online score tables, "mapId:score;..."
};
