// Exp: the account level view of a total experience (levels 1 to 200, each needing 4 % more than the last).
#pragma once

#include <string>

/// A short-lived view, never stored. All arithmetic is single precision: the requirement of level L is
/// the truncation of 2000 x 1.04^L as a chain of float products (2080, 2163, 2249 ... 101009 at level 100).
class Exp {
public:
    int value = 0; ///< experience gathered inside the current level
    int level = 1; ///< 1 to 200

    /// Level 1 with `totalExperience` to spend, then Update.
    explicit Exp(int totalExperience);
    /// The view of the progress record's total experience.
    static Exp Get();

    /// Turns surplus experience into levels, up to level 200.
    void Update();
    /// Adds to `value`; when the sum exceeds the requirement (strictly), runs Update and returns whether
    /// a level was gained. A sum equal to the requirement keeps the bar full and reports nothing.
    bool Add(int amount);
    /// The filled share of the level bar: value / required.
    float Progress() const { return static_cast<float>(value) / static_cast<float>(required); }
    /// Experience the current level needs (at level 200, the requirement of level 199).
    int Required() const { return required; }
    /// "Level: <level>\t\tProgress: <progress>".
    std::string ToString() const;

private:
    int required = 0;
    float multiplier = 0;
};
