// Preference: the player's settings for the whole run, each saved to its profile cell the moment it
// changes, and the colour and skin chosen per car (saved at quit).
#include "game/persistence/Preference.h"

#include "game/persistence/DataWriter.h"
#include "game/persistence/Parser.h"
#include "game/persistence/RecordRecovery.h"
#include "game/persistence/Storage.h"
#include "game/util/IntUtils.h"
#include "platform/input/Input.h"
#include "platform/os/Application.h"

using MyUtils::IntUtils;

// These settings hold only zero values until Load fills them from the profile, so Load must run
// before anything relies on them.
Preference::Blur Preference::blur{};
Preference::BrakingAssistance Preference::brakingAssistance{};
Preference::Camera Preference::camera{};
Preference::CarGhost Preference::carGhost{};
Preference::Control Preference::control{};
bool Preference::fpsLimit = false;
Preference::MeasureUnit Preference::measureUnit{};
Preference::Music Preference::music{};
Preference::Record Preference::record;

// Record.

std::int16_t& Preference::Record::Entry(std::string_view carName) {
    const std::string key(carName);
    // The index maps a car's name to its position in carCustomisations, which keeps the order in
    // which cars were added.
    if (const auto it = index.find(key); it != index.end()) return carCustomisations[it->second].second;
    // The index entry must come first: the size before the append is the new element's position.
    index.emplace(key, carCustomisations.size());
    return carCustomisations.emplace_back(key, std::int16_t{0}).second;
}

// Asking about an unknown car adds it with value 0, so a mere query can add a car to the saved
// text.
int Preference::Record::GetCarCustomisation(std::string_view carName) {
    return Entry(carName);
}

// Replaces one bit field of the car's packed value. The cast keeps 16 bits, so pos + length must
// stay within them.
void Preference::Record::SetCarCustomisation(std::string_view carName, int value, int length, int pos) {
    std::int16_t& entry = Entry(carName);
    entry = static_cast<std::int16_t>(IntUtils::SetFixedLengthBitValue(entry, value, length, pos));
}

// Writes "name value " pairs without a count; the reader goes on to the end of the text. A name
// must not contain a space, or its second word would be read as the value.
void Preference::Record::ToText(DataWriter& writer) const {
    for (const auto& [name, value] : carCustomisations) {
        writer.Write(name);
        writer.Write(value);
    }
}

// Clears the repairs but not the cars, so a record that already holds cars would report them as
// listed twice. Load into a fresh Record.
void Preference::Record::LoadFromText(Parser& parser) {
    repairs.clear();
    while (!parser.IsEnd()) {
        std::string name = parser.GetWord();
        // Checked before the value is read, because Int would raise DataEnd here and the pairs
        // already read would be lost with it.
        if (parser.IsEnd()) {
            repairs.push_back("the car \"" + name + "\" at the end had no value and was left out");
            return;
        }
        // The value is taken even for a repeated car; otherwise the next name would start at this
        // number.
        const auto value = static_cast<std::int16_t>(parser.Int());
        if (index.contains(name)) {
            repairs.push_back("the car \"" + name + "\" was listed twice; its first value was kept");
            continue;
        }
        // The index copies the name before the next line moves it away.
        index.emplace(name, carCustomisations.size());
        carCustomisations.emplace_back(std::move(name), value);
    }
}

// Loading and saving.

Preference::Control Preference::DefaultControl() {
    // Touch wins over a connected gamepad.
    if (platform::Input::touchSupported()) return Control::Arrows;
    return platform::Input::gamepadCount() > 0 ? Control::Joystick : Control::Keyboard;
}

// The saves come before Load because Load sets every setting again from the cells. Arrows is not
// stored, so Load asks DefaultControl for it instead.
LoadReport Preference::CreateProfile() {
    if (platform::Application::SystemLanguage() == platform::SystemLanguage::English) Save(MeasureUnit::Mile);
    if (const Control device = DefaultControl(); device != Control::Arrows) Save(device);
    return Load();
}

// Reads the stored record into a separate object, leaving the cars in memory, with any unsaved
// colours and skins, untouched.
Preference::Record Preference::LoadRecord() {
    Record loaded;
    Storage::Get(StringCell::CarCustomisation, loaded);
    return loaded;
}

LoadReport Preference::Load() {
    record = Record();
    // The callback puts an empty Record in place, which also drops cars added by a read that broke
    // off.
    LoadReport report = RecordRecovery::Load(
        StringCell::CarCustomisation, record, [] { record = Record(); }, "car customisation record");
    blur = Storage::Get(ByteCell::Blur, Blur::Disabled);
    camera = Storage::Get<Camera>(ByteCell::Camera);
    carGhost = Storage::Get(ByteCell::CarGhost, CarGhost::Silver);
    control = Storage::Get(ByteCell::Control, DefaultControl());
    fpsLimit = Storage::Get(BoolCell::FPSLimit);
    music = Storage::Get(ByteCell::Music, Music::Enabled);
    measureUnit = Storage::Get<MeasureUnit>(ByteCell::MeasureUnit);
    brakingAssistance = Storage::Get<BrakingAssistance>(ByteCell::BrakingAssistance);
    return report;
}

// The overloads are told apart by the setting's type alone, which also picks the cell. Each
// updates memory and profile together, so readers see the new value without another Load.
void Preference::Save(Blur value) {
    blur = value;
    Storage::Set(ByteCell::Blur, value);
}
void Preference::Save(BrakingAssistance value) {
    brakingAssistance = value;
    Storage::Set(ByteCell::BrakingAssistance, value);
}
void Preference::Save(Camera value) {
    camera = value;
    Storage::Set(ByteCell::Camera, value);
}
void Preference::Save(CarGhost value) {
    carGhost = value;
    Storage::Set(ByteCell::CarGhost, value);
}
void Preference::Save(Control value) {
    control = value;
    Storage::Set(ByteCell::Control, value);
}
void Preference::Save(Music value) {
    music = value;
    Storage::Set(ByteCell::Music, value);
}
void Preference::Save(MeasureUnit value) {
    measureUnit = value;
    Storage::Set(ByteCell::MeasureUnit, value);
}
void Preference::SaveFPSLimit(bool value) {
    fpsLimit = value;
    Storage::Set(BoolCell::FPSLimit, value);
}

// SetCarColor and SetCarSkin change only the record in memory; their choices reach the profile
// through this call.
void Preference::SaveCarCustomisation() {
    Storage::Set(StringCell::CarCustomisation, record);
}

// Car customisation.

int Preference::GetCarColor(std::string_view name) {
    // The colour takes the lowest colorBits bits and the skin the skinBits bits above them.
    // Changing either width would make stored values read differently.
    return IntUtils::GetBit(record.GetCarCustomisation(name), 0, colorBits);
}
int Preference::GetCarSkin(std::string_view name) {
    return IntUtils::GetBit(record.GetCarCustomisation(name), colorBits, skinBits);
}
void Preference::SetCarColor(std::string_view name, int colorId) {
    // Length comes before position here, the reverse of the GetBit calls above; swapping them
    // would write to the wrong bits.
    record.SetCarCustomisation(name, colorId, colorBits, 0);
}
void Preference::SetCarSkin(std::string_view name, int skinId) {
    record.SetCarCustomisation(name, skinId, skinBits, colorBits);
}

// Works by exclusion: a new Control value counts as touch until it is added here.
bool Preference::IsTouchControl() {
    return control != Control::Joystick && control != Control::Keyboard && control != Control::SteeringWheel;
}
