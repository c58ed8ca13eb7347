// Preference: first-run defaults and the English rule, settings that survive a new start, the car record
// text (skins of 128 and more included) and an unreadable car record kept aside.
#include "game/persistence/Preference.h"

#include "game/persistence/Storage.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <cstdlib>

using platform::PlayerPrefs;

namespace {

// Adds the language setting to the fresh profile. LC_ALL belongs to the whole process, so a test
// that changes it must not pass its choice on to later tests.
class Preferences : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The value stays empty when the variable was not set, which tells TearDown to remove it
        // rather than set it to an empty text.
        if (const char* old = std::getenv("LC_ALL")) savedLocale = old;
    }
    void TearDown() override {
        savedLocale ? setenv("LC_ALL", savedLocale->c_str(), 1) : unsetenv("LC_ALL");
        ProfileFixture::TearDown();
    }
    // Removes all keys, so that one test can play several first starts on the same open store.
    static void ClearStore() {
        for (const auto& entry : PlayerPrefs::All())
            PlayerPrefs::DeleteKey(entry.key);
    }
    std::optional<std::string> savedLocale;
};

} // namespace

TEST_F(Preferences, AFirstStartTakesTheDefaultsAndMilesOnlyForEnglish) {
    // Only the English locale gives miles. The plain "C" locale names no language and falls back
    // to kilometres.
    const std::pair<const char*, Preference::MeasureUnit> languages[] = {
        {"en_GB.UTF-8", Preference::MeasureUnit::Mile},
        {"de_DE.UTF-8", Preference::MeasureUnit::KM},
        {"C", Preference::MeasureUnit::KM},
    };
    for (const auto& [locale, unit] : languages) {
        ClearStore();
        setenv("LC_ALL", locale, 1);
        EXPECT_TRUE(Preference::CreateProfile().Clean());
        EXPECT_EQ(Preference::measureUnit, unit) << locale;
        EXPECT_EQ(Preference::carGhost, Preference::CarGhost::Silver);
        EXPECT_EQ(Preference::control, Preference::Control::Keyboard) << "no touch screen here";
        EXPECT_EQ(Preference::music, Preference::Music::Enabled);
        EXPECT_EQ(Preference::blur, Preference::Blur::Disabled);
        EXPECT_EQ(Preference::camera, Preference::Camera::Behind);
        EXPECT_EQ(Preference::brakingAssistance, Preference::BrakingAssistance::Disabled);
        EXPECT_FALSE(Preference::fpsLimit);
        // Only the miles choice and the desktop's control scheme are written; every other setting stays an
        // unset cell.
        const bool english = unit == Preference::MeasureUnit::Mile;
        // This cell holds one bit for each ByteCell, at the position of its enum value, and a set
        // bit means that the cell was stored. For the German row only the Control bit may be set,
        // since kilometres are the default and are not written.
        EXPECT_EQ(PlayerPrefs::GetInt("iy0"), (english ? 1 << static_cast<int>(ByteCell::MeasureUnit) : 0) |
                                                  1 << static_cast<int>(ByteCell::Control))
            << locale;
    }
}

TEST_F(Preferences, TheFirstControlSchemeFitsTheMachine) {
    using C = Preference::Control;
    struct Case {
        const char* machine;
        bool touchScreen, gamepad;
        C control;
        bool stored; ///< written at the first start
    } cases[] = {
        {"desktop", false, false, C::Keyboard, true},
        {"desktop with a gamepad", false, true, C::Joystick, true},
        {"touch screen", true, false, C::Arrows, false}, // the phone default, left unset
        {"touch screen and a gamepad", true, true, C::Arrows, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        ClearStore();
        // Devices seen in an earlier case would still count, so the input starts afresh before
        // this case's devices are injected within one frame.
        platform::Input::Reset();
        platform::Input::BeginFrame();
        if (c.touchScreen) platform::Input::InjectTouch(1, {10, 10}, platform::TouchPhase::Began);
        // A button reported as not pressed is enough to make the gamepad known.
        if (c.gamepad) platform::Input::InjectGamepadButton(0, 0, false);
        platform::Input::EndFrame(0.02f);
        EXPECT_EQ(Preference::DefaultControl(), c.control);
        ASSERT_TRUE(Preference::CreateProfile().Clean());
        EXPECT_EQ(Preference::control, c.control);
        // The field reads Arrows on a touch screen although nothing was stored, so only IsSet can
        // tell a chosen scheme from a default.
        EXPECT_EQ(Storage::IsSet(ByteCell::Control), c.stored);
        EXPECT_EQ(Preference::IsTouchControl(), c.touchScreen);
    }
    // The scheme chosen at the first start stays when a pad is plugged in later.
    ClearStore();
    // With no device the first start stores Keyboard. The pad added afterwards would make Joystick
    // the default, so the Keyboard read below can only come from the store.
    platform::Input::Reset();
    ASSERT_TRUE(Preference::CreateProfile().Clean());
    platform::Input::BeginFrame();
    platform::Input::InjectGamepadButton(0, 0, false);
    platform::Input::EndFrame(0.02f);
    ASSERT_TRUE(Preference::Load().Clean());
    EXPECT_EQ(Preference::control, C::Keyboard);
    // A profile from before, whose scheme was never set, gets the machine's default rather than a touch
    // scheme that would lock the menu.
    ClearStore();
    // The pad injected above is still connected and the store is empty again, so Load has to ask
    // for the machine's default and gets Joystick.
    ASSERT_TRUE(Preference::Load().Clean());
    EXPECT_EQ(Preference::control, C::Joystick);
    // The input state is shared by the whole process, so the injected pad must not reach later
    // tests.
    platform::Input::Reset();
}

TEST_F(Preferences, SavedSettingsBeatTheDefaultsOnTheNextStart) {
    // The values saved here differ from the first-run defaults, so a setting that was lost would
    // show up as its default after the new start.
    Preference::Save(Preference::Music::Disabled);
    Preference::Save(Preference::BrakingAssistance::Enabled);
    Preference::Save(Preference::CarGhost::Disabled);
    Preference::Save(Preference::Camera::Bonnet);
    Preference::Save(Preference::Blur::Strong);
    Preference::SaveFPSLimit(true);
    Storage::Set(ByteCell::Control, 42); // a value no member names is taken as it is
    Reopen();
    // Forget the fields: only the store may bring them back.
    Preference::music = Preference::Music::Enabled;
    Preference::carGhost = Preference::CarGhost::Silver;
    Preference::brakingAssistance = Preference::BrakingAssistance::Disabled;
    Preference::camera = Preference::Camera::Behind;
    Preference::blur = Preference::Blur::Disabled;
    Preference::fpsLimit = false;

    ASSERT_TRUE(Preference::Load().Clean());
    EXPECT_EQ(Preference::music, Preference::Music::Disabled) << "a saved 0 beats the default Enabled";
    EXPECT_EQ(Preference::carGhost, Preference::CarGhost::Disabled);
    EXPECT_EQ(Preference::brakingAssistance, Preference::BrakingAssistance::Enabled);
    EXPECT_EQ(Preference::camera, Preference::Camera::Bonnet);
    EXPECT_EQ(Preference::blur, Preference::Blur::Strong);
    EXPECT_TRUE(Preference::fpsLimit);
    EXPECT_EQ(Preference::FPSLimit(), 30);
    // Compared as a number because 42 matches no member of the enum.
    EXPECT_EQ(static_cast<int>(Preference::control), 42);
}

TEST_F(Preferences, TouchControlsAndFrameRate) {
    using C = Preference::Control;
    const std::pair<C, bool> controls[] = {
        {C::Recommend, true},     {C::Simple, true},    {C::Arrows, true},    {C::Wheel, true},
        {C::Accelerometer, true}, {C::Joystick, false}, {C::Keyboard, false}, {C::SteeringWheel, false},
    };
    for (const auto& [control, touch] : controls) {
        // The field is set directly, without the store, as IsTouchControl looks only at the
        // current scheme. The last three schemes are the ones that are not touch controls.
        Preference::control = control;
        EXPECT_EQ(Preference::IsTouchControl(), touch) << static_cast<int>(control);
    }
    Preference::fpsLimit = false;
    EXPECT_EQ(Preference::FPSLimit(), 60);
}

TEST_F(Preferences, CarChoicesAreColourAndSkinHalvesOfOneSixteenBitValue) {
    ASSERT_TRUE(Preference::Load().Clean());
    // The skin is the high byte and the colour the low one, so each setter must leave the other
    // half alone. Skin 1 and colour 3 give 1 x 256 + 3 = 259.
    Preference::SetCarSkin("Comet", 1);
    Preference::SetCarColor("Comet", 3);
    // This read has an effect: it enters the car with the value 0. That is why "Never 0" stands in
    // the saved text, in the order in which the cars were first used.
    EXPECT_EQ(Preference::GetCarColor("Never"), 0) << "a car never seen is entered with 0";
    Preference::SetCarColor("Brute", 7);
    // Skin 200 with colour 7 is 200 x 256 + 7 = 51207, which as a signed 16-bit value is 51207 -
    // 65536 = -14329.
    Preference::SetCarSkin("Brute", 200);    // bit 15 set: a negative 16-bit value
    Preference::SetCarColor("Comet", 0x103); // only the low 8 bits of the colour id count
    Preference::SaveCarCustomisation();
    EXPECT_EQ(Storage::Get(StringCell::CarCustomisation), "Comet 259 Never 0 Brute -14329 ");

    Reopen();
    ASSERT_TRUE(Preference::Load().Clean());
    EXPECT_EQ(Preference::GetCarSkin("Comet"), 1);
    EXPECT_EQ(Preference::GetCarColor("Comet"), 3);
    // The stored number is negative, so the skin must be taken from its high byte as an unsigned
    // value. A signed one would give -56.
    EXPECT_EQ(Preference::GetCarSkin("Brute"), 200);
    EXPECT_EQ(Preference::GetCarColor("Brute"), 7);
}

TEST_F(Preferences, AMendedCarRecordKeepsItsCarsAndTheOriginalIsKeptAside) {
    Preference::Save(Preference::Music::Disabled);
    // In the first case Brute has no number and is dropped while Comet is kept. In the second the
    // later value 2 is ignored. What could be read is written back in the normal form.
    const struct {
        const char* text;
        const char* what;
        const char* kept; ///< the cell after the load
    } cases[] = {
        {"Comet 259 Brute", "a number missing at the end", "Comet 259 "},
        {"Comet 259 Comet 2 ", "a duplicate car key: the first value stays", "Comet 259 "},
    };
    std::vector<std::string> backups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Storage::Set(StringCell::CarCustomisation, c.text);
        const LoadReport report = Preference::Load();
        // Fatal, because the next lines use the first entry. A record that could be repaired is
        // listed as salvaged and must not appear as unreadable as well.
        ASSERT_EQ(report.salvaged.size(), 1u);
        EXPECT_TRUE(report.unreadable.empty());
        const auto& entry = report.salvaged[0];
        EXPECT_EQ(entry.cellKey, "s1");
        // Only the start of the key is checked, since the second case needs a different ending to
        // avoid the first backup.
        EXPECT_TRUE(entry.backupKey.starts_with("s1.unreadable.")) << entry.backupKey;
        EXPECT_EQ(PlayerPrefs::GetString(entry.backupKey), c.text);
        EXPECT_EQ(Storage::Get(StringCell::CarCustomisation), c.kept);
        EXPECT_EQ(Preference::GetCarSkin("Comet"), 1) << "the car's choice survives";
        EXPECT_EQ(Preference::GetCarColor("Comet"), 3);
        EXPECT_EQ(Preference::music, Preference::Music::Disabled) << "the settings load all the same";
        EXPECT_EQ(LogLinesWith(entry.backupKey), 1) << "reported once";
        backups.push_back(entry.backupKey);
    }
    EXPECT_NE(backups[0], backups[1]) << "a second backup on the same day never overwrites the first";
    EXPECT_EQ(PlayerPrefs::GetString(backups[0]), cases[0].text);

    // The number of keys is taken after the repairs. It must stay the same, because a clean load
    // makes no further backup.
    const std::size_t keys = PlayerPrefs::All().size();
    EXPECT_TRUE(Preference::Load().Clean()) << "the next start reads the rewritten record";
    EXPECT_EQ(PlayerPrefs::All().size(), keys);
}
