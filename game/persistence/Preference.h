// Preference: the player's settings for the whole run, each saved to its profile cell the moment it
// changes, and the colour and skin chosen per car (saved at quit).
#pragma once

#include "game/persistence/IConvertibleToText.h"
#include "game/persistence/LoadReport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class Preference {
public:
    // Each enumeration is stored as its value in one byte cell; a stored value outside the members is
    // kept as it is (the underlying byte holds any value).
    enum class Blur : std::uint8_t { Disabled = 0, Weak = 1, Strong = 2 };
    enum class BrakingAssistance : std::uint8_t { Disabled = 0, Enabled = 1 };
    enum class Camera : std::uint8_t { Behind = 0, Bonnet = 1, Bumper = 2 };
    enum class CarGhost : std::uint8_t {
        Disabled = 0,
        Your = 1,
        Fastest = 2,
        Silver = 3,
        Gold = 4,
        Platinum = 5
    };
    enum class Control : std::uint8_t {
        Recommend = 0,
        Simple = 1,
        Arrows = 2,
        Wheel = 3,
        Accelerometer = 4,
        Joystick = 5,
        Keyboard = 6,
        SteeringWheel = 7,
    };
    enum class Music : std::uint8_t { Disabled = 0, Enabled = 1 };
    enum class MeasureUnit : std::uint8_t { KM = 0, Mile = 1 };

    /// Widths of the two halves of a car's customisation value: colour in bits 0-7, skin in bits 8-15.
    static constexpr int colorBits = 8;
    static constexpr int skinBits = 8;

    /// The colour and skin per car, keyed by the car's asset name (no spaces), in the order the cars were
    /// first entered. Text: for each car its key, a space, the signed 16-bit value, a space.
    class Record : public IConvertibleToText {
    public:
        /// The car's value; a car not yet entered is entered with 0.
        int GetCarCustomisation(std::string_view carName);
        /// Replaces `length` bits from `pos` of the car's value with the low bits of `value`.
        void SetCarCustomisation(std::string_view carName, int value, int length, int pos);

        void ToText(DataWriter& writer) const override;
        /// Reads every complete pair. A car listed twice keeps its first value, and a name without its
        /// number at the end is left out; both are listed in Repairs().
        void LoadFromText(Parser& parser) override;
        std::vector<std::string> Repairs() const override { return repairs; }

        const std::vector<std::pair<std::string, std::int16_t>>& Entries() const { return carCustomisations; }

    private:
        std::int16_t& Entry(std::string_view carName);

        std::vector<std::pair<std::string, std::int16_t>> carCustomisations; ///< in first-entered order
        std::unordered_map<std::string, std::size_t> index;                  ///< key -> position above
        std::vector<std::string> repairs;
    };

    // The settings, read directly by the rest of the game. All zero (fpsLimit false) until Load.
    static Blur blur;
    static BrakingAssistance brakingAssistance;
    static Camera camera;
    static CarGhost carGhost;
    static Control control;
    static bool fpsLimit;
    static MeasureUnit measureUnit;
    static Music music;

    /// The control scheme this machine starts with: Arrows with a touch screen; without one Joystick when
    /// a gamepad is connected, otherwise Keyboard (a touch scheme would lock the menu's keyboard and
    /// gamepad navigation on a desktop).
    static Control DefaultControl();
    /// First start only: miles when the system language is English; on a machine without a touch screen
    /// the default control scheme is saved (so it stays when a pad is plugged in later); then Load.
    [[nodiscard]] static LoadReport CreateProfile();
    /// Loads the car record, then every setting from its cell, with the defaults for cells never set
    /// (blur Disabled, camera Behind, carGhost Silver, control DefaultControl(), music Enabled,
    /// measureUnit KM, brakingAssistance Disabled, fpsLimit false). An unreadable car record is kept aside
    /// and replaced by an empty one (see RecordRecovery); the settings load all the same.
    [[nodiscard]] static LoadReport Load();
    /// A new record filled from StringCell::CarCustomisation; its reading errors reach the caller.
    static Record LoadRecord();

    static void Save(Blur value);
    static void Save(BrakingAssistance value);
    static void Save(Camera value);
    static void Save(CarGhost value);
    static void Save(Control value);
    static void Save(Music value);
    static void Save(MeasureUnit value);
    static void SaveFPSLimit(bool value);
    /// Writes the car record (at quit).
    static void SaveCarCustomisation();

    /// Bits 0-7 and 8-15 of the car's value, as unsigned bytes.
    static int GetCarColor(std::string_view name);
    static int GetCarSkin(std::string_view name);
    static void SetCarColor(std::string_view name, int colorId);
    static void SetCarSkin(std::string_view name, int skinId);

    /// True unless the control scheme is Joystick, Keyboard or SteeringWheel.
    static bool IsTouchControl();
    /// The race's target frame rate: 30 with the limit, otherwise 60.
    static int FPSLimit() { return fpsLimit ? 30 : 60; }

private:
    static Record record;
};
