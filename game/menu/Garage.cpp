// Garage: the choosers, the stats, the colour bar and the turntable stage.
#include "game/menu/Garage.h"

#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarModel.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/Stock.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Region.h"
#include "game/input/EventController.h"
#include "game/input/Pointer.h"
#include "game/input/TouchController.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Exp.h"
#include "game/persistence/Preference.h"
#include "game/ui/Tile.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/ScreenMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace MainMenu {

namespace {

using platform::GameObject;
using platform::Transform;

// Null while the library has no stock; callers test for that before they index the list.
const std::vector<CarInfo>* Cars() {
    return Library::stock ? &Library::stock->cars : nullptr;
}

// Turns an action on the garage into a button callback. The garage is held by plain pointer, which
// suits buttons that are built under the garage's own root.
template <class F> std::function<void()> With(Garage* garage, F f) {
    return [garage, f] { f(*garage); };
}

// The order is shared with `drivetrainChips`: BuildGarage makes chip i from entry i, and
// WriteStats compares entry i with the car's drivetrain.
constexpr Drivetrain drivetrains[5] = {Drivetrain::FF, Drivetrain::FR, Drivetrain::MR, Drivetrain::RR,
                                      Drivetrain::_4WD};

/// The turntable: a flat disc and a rim ring.
std::shared_ptr<platform::Mesh> DiscMesh(float inner, float outer, float height) {
    constexpr int segments = 64;
    std::vector<platform::Vector3> positions;
    std::vector<std::uint32_t> indices;
    // Runs to 64 inclusive, so the last pair of points repeats the first. That gives 65 pairs (130
    // points) and lets the triangles below close the ring without wrapping the index.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / segments;
        const float c = std::cos(a), s = std::sin(a);
        positions.push_back({c * inner, height, s * inner});
        positions.push_back({c * outer, height, s * outer});
    }
    for (std::uint32_t i = 0; i < segments; ++i) {
        // Even indices lie on the inner edge, odd ones on the outer. For i = 0 the corners are 0,
        // 1, 2, 3 and the triangles 0-2-1 and 1-2-3. With an inner radius of 0 the first of the
        // two has no area and the second fills the slice.
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, c, b, b, c, d});
    }
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void Disc(Transform& parent, const char* name, float inner, float outer, float height, platform::Color color) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<platform::MeshFilter>(DiscMesh(inner, outer, height));
    auto material = std::make_shared<platform::Material>(platform::BuiltinShader::Unlit);
    material->color = color;
    // Both sides are drawn, so the disc is visible whichever way its triangles wind.
    material->SetFloat("_Cull", float(platform::FaceCulling::Off));
    object.AddComponent<platform::MeshRenderer>(std::move(material));
}

/// A figure row of the specs panel: icon box, label, value and an optional bar.
platform::Text& StatRow(Transform& panel, float y, Icon icon, const char* label, platform::Image** bar) {
    Look::DarkBox(panel, {24, y, 80, 80});
    Look::IconImage(panel, {40, y + 16, 48, 48}, icon, Palette::Float(Palette::accentHi));
    Look::Label(panel, {128, y, 360, 34}, label);
    TextStyle value = TextStyle::Heading();
    value.size = TypeSize::statValue;
    platform::Text& text = Look::Text(panel, {128, y + 28, 360, 56}, "", value);
    // A null `bar` makes a row without a bar; otherwise the caller gets the fill image back
    // through it.
    if (bar) {
        auto& track = Look::Object("Bar", panel, {128, y + 92, 344, 10}).AddComponent<platform::Image>();
        track.color = Palette::Float(Palette::background1);
        track.raycastTarget = false;
        auto& fill = Look::Object("Fill", track.transform(), {0, 0, 344, 10}).AddComponent<platform::Image>();
        fill.color = Palette::Float(Palette::accent);
        // A filled image is cut by its fill amount, so WriteStats can show a share of the track
        // without resizing anything.
        fill.type = platform::Image::Type::Filled;
        fill.raycastTarget = false;
        *bar = &fill;
    }
    return text;
}

// Builds the controls and hands the garage references to those it rewrites later. No car is known
// yet: the empty texts, the bars and the swatches are filled from OnCreate on.
void BuildGarage(GameObject& root) {
    static_cast<platform::RectTransform&>(root.transform()).Stretch();
    root.AddComponent<platform::CanvasGroup>();
    root.AddComponent<ScreenMotion>();
    Garage& garage = root.AddComponent<Garage>();
    garage.destroyable = true;
    garage.showsStage = true;
    Transform& t = root.transform();
    Garage* g = &garage;
    LookScreens::HeaderParts header = LookScreens::Header(t, "Garage", "", [] {
        if (MainMenu* menu = MainMenu::Instance()) menu->Return();
    });
    // "Garage" is only the starting text; WriteStats puts the car's name in the title.
    garage.nameText = header.title;

    Look::ButtonOptions arrow;
    arrow.icon = Icon::Back;
    Look::ButtonParts previous = Look::Button(t, {64, 452, 112, 176}, "", Look::ButtonStyle::Secondary,
                                              With(g, [](Garage& x) { x.Change(false); }), arrow);
    previous.object->name = "Button Previous";
    arrow.icon = Icon::Forward;
    Look::ButtonParts next = Look::Button(t, {1200, 452, 112, 176}, "", Look::ButtonStyle::Secondary,
                                          With(g, [](Garage& x) { x.Change(true); }), arrow);
    next.object->name = "Button Next";

    // The skin stepper of a free ride (the arrows change the car there).
    GameObject& stepper = Look::Object("Skins", t, {1344, 120, 512, 96});
    // OnCreate shows the stepper in a free ride and hides it otherwise, as the big arrows step
    // through the skins then.
    garage.skinStepper = &stepper;
    Look::ButtonOptions small;
    small.icon = Icon::Back;
    Look::Button(stepper.transform(), {0, 0, 96, 96}, "", Look::ButtonStyle::Secondary,
                 With(g, [](Garage& x) { x.ChangeSkin(false); }), small)
        .object->name = "Button Previous skin";
    small.icon = Icon::Forward;
    Look::Button(stepper.transform(), {416, 0, 96, 96}, "", Look::ButtonStyle::Secondary,
                 With(g, [](Garage& x) { x.ChangeSkin(true); }), small)
        .object->name = "Button Next skin";
    TextStyle skin = TextStyle::ButtonLabel(TypeSize::dialogButton);
    garage.skinText = &Look::Text(stepper.transform(), {104, 0, 304, 96}, "", skin);

    // The specs panel.
    GameObject& panel = Look::Object("Specs", t, {1344, 232, 512, 616});
    FramedImage& face = panel.AddComponent<FramedImage>();
    face.sprite = LookSprites::Panel().normal;
    face.type = platform::Image::Type::Sliced;
    face.margin = LookSprites::Panel().margin;
    face.raycastTarget = false;
    Transform& p = panel.transform();
    Look::Label(p, {24, 20, 300, 34}, "Specs");
    // StatRow writes plain image pointers, so these locals receive them before they go into the
    // garage's references.
    platform::Image* speedBar = nullptr;
    platform::Image* accelerationBar = nullptr;
    garage.maxSpeedText = &StatRow(p, 64, Icon::Flag, "Max speed", &speedBar);
    garage.accelerationText = &StatRow(p, 196, Icon::Play, "Acceleration", &accelerationBar);
    garage.motorText = &StatRow(p, 328, Icon::Gear, "Motor", nullptr);
    garage.speedBar = speedBar;
    garage.accelerationBar = accelerationBar;
    Look::DarkBox(p, {24, 460, 80, 80});
    Look::IconImage(p, {40, 476, 48, 48}, Icon::Wheel, Palette::Float(Palette::accentHi));
    Look::Label(p, {128, 460, 360, 34}, "Drivetrain");
    for (int i = 0; i < 5; ++i) {
        // The chips start at 128, 198, 268, 338 and 408. The last is wider for its longer name and
        // ends at 488, level with the right edge of the label above.
        const float width = i == 4 ? 80 : 64;
        auto& chip = Look::Object("Drivetrain", p, {128 + 70.0f * float(i), 500, width, 48})
                         .AddComponent<platform::Image>();
        chip.raycastTarget = false;
        Look::Text(chip.transform(), {0, 0, width, 48}, DrivetrainName(drivetrains[i]), TextStyle::Counter(26))
            .alignment = platform::TextAnchor::MiddleCenter;
        garage.drivetrainChips.push_back(&chip);
    }

    // The colour bar.
    GameObject& bar = Look::Object("Colors", t, {228, 904, 1024, 128});
    FramedImage& barFace = bar.AddComponent<FramedImage>();
    barFace.sprite = LookSprites::Panel().normal;
    barFace.type = platform::Image::Type::Sliced;
    barFace.margin = LookSprites::Panel().margin;
    barFace.raycastTarget = false;
    // Only the empty bar is made here; RebuildColors adds as many swatches as the shown skin has
    // colours.
    garage.colorsContainer = &bar.transform();

    Look::ButtonParts select = Look::Button(t, {1344, 904, 512, 128}, "Select", Look::ButtonStyle::Primary,
                                            With(g, [](Garage& x) { x.Select(); }),
                                            {Icon::Check, false, TypeSize::selectButton});
    // Kept because CreateSkin changes the label between "Select" and "Locked".
    garage.buttonText = select.label;
}

platform::GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

} // namespace

const platform::Prefab& Garage::Template() {
    static const platform::Prefab prefab("Garage", BuildGarage, &MakeUi);
    return prefab;
}

// ---- rules ------------------------------------------------------------------------------------------------

Garage::Availability Garage::SkinAvailability(const CarInfo& info, int skinId, int level) {
    // Skin 0 and the skins numbered above `unlockableSkins` need no level. Only the numbers
    // between them go on to the level test.
    if (skinId == 0 || skinId > unlockableSkins) return Availability::Available;
    // An index outside the list counts as locked, which also keeps the access below in range.
    if (skinId < 0 || skinId >= int(info.skins.size())) return Availability::Unlockable;
    return info.skins[std::size_t(skinId)].IsSkinUnlocked(level) ? Availability::Available
                                                                  : Availability::Unlockable;
}

bool Garage::ColorUnlocked(const Skin& skin, int skinId, int colorId, int level) {
    // A colour the skin does not have counts as locked, so SetCarColor can pass an index on
    // without testing it first.
    if (colorId < 0 || colorId >= int(skin.colorVariants.size())) return false;
    // The skins above `unlockableSkins` have all their colours open; the others ask the skin for
    // the level of each colour.
    return skinId > unlockableSkins || skin.IsColorVariantUnlocked(level, colorId);
}

std::string Garage::SpeedText(const CarInfo& info) {
    return Region::GetMeasure(float(info.maxSpeed));
}

std::string Garage::AccelerationText(const CarInfo& info) {
    // Rounded to whole tenths first, so that the test for a whole number is exact. With a
    // multiplier of 1, 4.26 gives 43 and "4.3 s", while 4.02 gives 40 and "4 s".
    const float tenths = std::nearbyint(info.acceleration / Region::measureMultpilier * 10.0f);
    char text[32];
    if (std::fmod(tenths, 10.0f) == 0.0f)
        std::snprintf(text, sizeof text, "%.0f s", double(tenths / 10.0f));
    else
        std::snprintf(text, sizeof text, "%.1f s", double(tenths / 10.0f));
    return text;
}

std::string Garage::MotorText(const CarInfo& info) {
    return info.motor == Motor::Type::Turbo ? "Turbo" : "N/A";
}

std::string Garage::DrivetrainText(const CarInfo& info) {
    return std::string(DrivetrainName(info.drivetrain));
}

// ---- the window -------------------------------------------------------------------------------------------

void Garage::OnCreate() {
    // The mode and the level are read once here, and the locks and arrows use these copies for as
    // long as the window lives.
    freeRide = Info::freeRide;
    level = Exp::Get().level;
    const std::vector<CarInfo>* cars = Cars();
    // Without cars the window stays empty: no car info is set, and the methods behind the buttons
    // return at once when they find none.
    if (!cars || cars->empty()) return;
    if (freeRide) {
        car.carId = 0;
    } else {
        Info::SetSelectedMapCarInfo();
        // The id doubles as the index into the catalogue's list, here and in Change.
        car.carId = Info::carInfo ? Info::carInfo->Id() : 0;
    }
    car.carInfo = &(*cars)[std::size_t(car.carId)];
    car.skinId = car.carInfo->CurrentSkinId();
    if (platform::GameObject* s = skinStepper.get()) s->SetActive(freeRide);
    // The stage has to exist before the car is made, because CreateSkin puts the model on the
    // turntable and makes none without it.
    MakeStage();
    CreateCar();
}

void Garage::OnOpen() {
    if (!pointerController) pointerController = std::make_unique<TouchController>(*this);
    if (platform::GameObject* s = stage.get()) s->SetActive(true);
}

void Garage::OnClose() {
    // The controller holds a reference to this garage and is needed only while the window is open;
    // OnOpen makes a new one.
    pointerController.reset();
    DropStage();
}

void Garage::OnDestroy() {
    // Covers a window destroyed without being closed. After OnClose the references are already
    // empty and this does nothing.
    DropStage();
}

void Garage::Update() {
    // Only the top window of the stack reacts, so the car does not turn under a message opened
    // over the garage.
    if (!IsOpen() || !GetWindowsController() || GetWindowsController()->LastWindow() != this) return;
    if (pointerController) pointerController->Update();
    // The right stick turns the car like a drag (half a turn's worth a second at full tilt).
    const float stick = platform::Input::GetGamepadAxis(0, int(platform::GamepadAxis::RightX));
    // Small tilts are ignored, so a stick that does not rest exactly at zero leaves the car still.
    if (std::fabs(stick) > 0.2f) {
        // Unscaled time keeps the turn at the same speed at any frame rate and also when game time
        // is slowed or stopped.
        localRotation -= stick * rotationSpeed * platform::Time::unscaledDeltaTime();
        ShowRotation();
    }
}

void Garage::Point(Pointer& pointer) {
    if (!pointer.IsPressed()) return;
    // The sign is the same as for the stick, so both turn the car the same way. The drag is taken
    // by distance, not time, and so needs no frame time.
    localRotation += pointer.DeltaX() * -rotationSpeed;
    ShowRotation();
}

void Garage::ShowRotation() {
    // The angle lives in `localRotation`, not in the turntable, so it carries over when the car or
    // skin changes.
    if (Transform* table = turntable.get())
        table->SetLocalRotation(platform::Quaternion::Euler({0, localRotation, 0}));
}

bool Garage::ColorShown(int colorId) const {
    if (colorId < 0 || colorId >= int(swatches.size())) return false;
    // RebuildColors switches off the swatches of locked colours, so an active swatch means an
    // unlocked colour.
    return swatches[std::size_t(colorId)].object->activeSelf();
}

void Garage::Change(bool next) {
    const std::vector<CarInfo>* cars = Cars();
    if (!cars || !car.carInfo) return;
    // Outside a free ride the car comes from the selected map, and the arrows step through its
    // skins instead.
    if (!freeRide) {
        ChangeSkin(next);
        return;
    }
    const int count = int(cars->size());
    // Wraps both ways. The remainder of a negative number is negative in C++, hence the second
    // step: with 5 cars, back from 0 gives -1, then 4; forward from 4 gives 0.
    car.carId = ((car.carId + (next ? 1 : -1)) % count + count) % count;
    car.carInfo = &(*cars)[std::size_t(car.carId)];
    car.skinId = car.carInfo->CurrentSkinId();
    CreateCar();
}

void Garage::ChangeSkin(bool next) {
    if (!car.carInfo) return;
    const int count = int(car.carInfo->skins.size());
    // Wraps like the car index in Change. The skin list must not be empty, as its size is the
    // divisor.
    SetSkin(((car.skinId + (next ? 1 : -1)) % count + count) % count);
}

void Garage::SetSkin(int skinId) {
    const CarInfo& info = *car.carInfo;
    const bool saved = skinId == info.CurrentSkinId();
    // The skin the car is saved with comes back in its stored colour, any other starts at colour
    // 0.
    const int colorId = saved ? Preference::GetCarColor(info.CarName()) : 0;
    if (!saved && car.availability == Availability::Available) {
        // The colour of a newly shown skin starts at its first variant, stored for the car at once.
        Preference::SetCarColor(info.CarName(), 0);
        Preference::SaveCarCustomisation();
    }
    // Both ids are set before CreateSkin, which reads the skin to build the model and, through
    // RebuildColors, the colour to mark.
    car.skinId = skinId;
    car.colorId = colorId;
    CreateSkin();
    info.skins[std::size_t(skinId)].Paint(car.colorId);
}

void Garage::CreateCar() {
    if (!car.carInfo) return;
    // Has to come first: it brings `car.skinId` into range, and the skin is looked up with it
    // below.
    CreateSkin();
    WriteStats();
    const Skin& skin = car.carInfo->skins[std::size_t(car.skinId)];
    car.colorId = Preference::GetCarColor(car.carInfo->CarName());
    // The stored colour may come from a skin with more variants than this one, so one that does
    // not fit falls back to the first.
    if (car.colorId < 0 || car.colorId >= int(skin.colorVariants.size())) car.colorId = 0;
    skin.Paint(car.colorId);
    // CreateSkin has already built the swatches, but with the colour id from before; this second
    // pass marks the colour just read.
    RebuildColors();
}

void Garage::CreateSkin() {
    const CarInfo& info = *car.carInfo;
    if (car.skinId < 0 || car.skinId >= int(info.skins.size())) car.skinId = 0;
    const Skin& skin = info.skins[std::size_t(car.skinId)];
    // Kept in `car` because SetCarColor and Select decide by it whether to store the choice or
    // refuse it.
    car.availability = SkinAvailability(info, car.skinId, level);
    if (platform::Text* label = buttonText.get())
        label->text = car.availability == Availability::Available ? "Select" : "Locked";
    // Ids count from 0 and the text from 1: id 0 of four skins reads "Skin 1 of 4".
    if (platform::Text* s = skinText.get())
        s->text = "Skin " + std::to_string(car.skinId + 1) + " of " + std::to_string(info.skins.size());

    // The skin's model on the turntable, scaled down for a big car.
    if (platform::GameObject* old = model.get()) platform::Object::Destroy(old);
    model.reset();
    Transform* table = turntable.get();
    // Without a turntable or a known model nothing is placed, but the label, the skin text and the
    // colours are still updated.
    const platform::Prefab* prefab = table ? CarModels::Find(skin.model) : nullptr;
    if (prefab) {
        GameObject& copy = platform::Instantiate(*prefab, table);
        copy.name = "Car";
        // The copy is only for show, so its collider is switched off.
        if (auto* collider = copy.GetComponent<platform::BoxCollider>()) collider->SetEnabled(false);
        // A multiplier of 1.25 gives a scale of 0.8, so a car that asks for a camera further away
        // fits the same fixed view.
        const float scale = info.cameraDistanceMultiplier != 1 ? 1 / info.cameraDistanceMultiplier : 1;
        copy.transform().SetLocalScale({scale, scale, scale});
        model = &copy;
    }
    ShowRotation();
    RebuildColors();
}

void Garage::RebuildColors() {
    Transform* container = colorsContainer.get();
    if (!container || !car.carInfo) return;
    const Skin& skin = car.carInfo->skins[std::size_t(car.skinId)];
    const int count = int(skin.colorVariants.size());
    // Surplus objects are destroyed before the list is cut, because the resize drops only the
    // records. With 5 swatches and 3 colours, numbers 3 and 4 go.
    for (std::size_t i = std::size_t(count); i < swatches.size(); ++i)
        platform::Object::Destroy(swatches[i].object);
    if (int(swatches.size()) > count) swatches.resize(std::size_t(count));
    Garage* self = this;
    while (int(swatches.size()) < count) {
        // The colour index is fixed when the swatch is made. Swatches are reused from skin to
        // skin, so swatch c has to stand for variant c of whichever skin is shown.
        const int c = int(swatches.size());
        Look::TileParts swatch = Look::Tile(*container, {32 + 120.0f * float(c), 16, 96, 96}, nullptr,
                                            [self, c] { self->SetCarColor(c); });
        swatch.object->name = "Color " + std::to_string(c + 1);
        GameObject& fill = Look::Stretched("Paint", swatch.object->transform());
        // The paint has to be the first child: the loop below finds it with GetChild(0).
        fill.transform().SetAsFirstSibling();
        auto& image = fill.AddComponent<platform::Image>();
        image.raycastTarget = false;
        swatches.push_back(swatch);
    }
    // Locked colours are hidden; the shown ones close up from the left.
    int shown = 0;
    for (int c = 0; c < count; ++c) {
        GameObject* swatch = swatches[std::size_t(c)].object;
        const bool unlocked = ColorUnlocked(skin, car.skinId, c, level);
        if (swatch->activeSelf() != unlocked) swatch->SetActive(unlocked);
        if (auto* paint = swatch->transform().GetChild(0).gameObject().GetComponent<platform::Image>())
            paint->color = skin.colorVariants[std::size_t(c)].primary;
        if (unlocked) {
            // The place follows the count of shown colours, not the index. If only colours 0 and 2
            // are unlocked they stand at 32 and 152, and the second still selects colour 2.
            Look::Place(static_cast<platform::RectTransform&>(swatch->transform()),
                        {32 + 120.0f * float(shown), 16, 96, 96});
            ++shown;
        }
        Look::SetSelected(swatches[std::size_t(c)], c == car.colorId);
    }
    // Called last, when the swatches are made, hidden and in their final places.
    InputUI::EventController::UpdatePage();
}

void Garage::SetCarColor(int colorId) {
    if (!car.carInfo) return;
    const Skin& skin = car.carInfo->skins[std::size_t(car.skinId)];
    // A locked or unknown colour is ignored before anything is changed or stored.
    if (!ColorUnlocked(skin, car.skinId, colorId, level)) return;
    car.colorId = colorId;
    skin.Paint(colorId);
    // On a locked skin the colour is only a preview: it is painted and marked, but not stored.
    if (car.availability == Availability::Available) {
        Preference::SetCarColor(car.carInfo->CarName(), colorId);
        Preference::SaveCarCustomisation();
    }
    RebuildColors();
}

void Garage::Select() {
    if (!car.carInfo) return;
    MainMenu* menu = Menu();
    if (car.availability == Availability::Unlockable) {
        const Skin& skin = car.carInfo->skins[std::size_t(car.skinId)];
        // A skin without a level requirement would show level 0 here, which avoids reading an
        // empty value.
        const int required = skin.requirementLevel ? skin.requirementLevel->skin : 0;
        if (menu) menu->ShowCommunique("Level " + std::to_string(required) + " is required");
        return;
    }
    Preference::SetCarSkin(car.carInfo->CarName(), car.skinId);
    Preference::SetCarColor(car.carInfo->CarName(), car.colorId);
    Preference::SaveCarCustomisation();
    // The choice is stored and the car published before the menu is told, so whatever
    // CompleteAction leads to finds the new car.
    Info::carInfo = car.carInfo;
    if (menu) menu->CompleteAction(*this);
}

void Garage::WriteStats() {
    const CarInfo& info = *car.carInfo;
    if (platform::Text* t = nameText.get()) t->text = info.name;
    if (platform::Text* t = maxSpeedText.get()) t->text = SpeedText(info);
    if (platform::Text* t = accelerationText.get()) t->text = AccelerationText(info);
    if (platform::Text* t = motorText.get()) t->text = MotorText(info);
    // The bars compare the car with the fastest and the quickest of the catalogue.
    float fastest = 1, quickest = 100, slowest = 0;
    if (const std::vector<CarInfo>* cars = Cars())
        for (const CarInfo& c : *cars) {
            fastest = std::max(fastest, float(c.maxSpeed));
            quickest = std::min(quickest, c.acceleration);
            slowest = std::max(slowest, c.acceleration);
        }
    if (platform::Image* bar = speedBar.get()) bar->fillAmount = float(info.maxSpeed) / fastest;
    // A lower time is better, so the bar runs backwards: the slowest car gets 0.35 and the
    // quickest 1. With 10 as slowest and 4 as quickest, a car at 7 gets 0.35 + 0.65 * 3 / 6 =
    // 0.675. The floor of 0.1 avoids a division by zero when all cars are equal.
    if (platform::Image* bar = accelerationBar.get())
        bar->fillAmount = slowest > 0 ? 0.35f + 0.65f * (slowest - info.acceleration) / std::max(0.1f, slowest - quickest)
                                      : 1.0f;
    for (std::size_t i = 0; i < drivetrainChips.size(); ++i)
        if (platform::Image* chip = drivetrainChips[i].get()) {
            const bool current = drivetrains[i] == info.drivetrain;
            chip->color = Palette::Float(current ? Palette::accent : Palette::panelHi);
            if (platform::Text* label = chip->gameObject().GetComponentInChildren<platform::Text>())
                label->color = Palette::Float(current ? Palette::text : Palette::text3);
        }
}

// ---- the stage --------------------------------------------------------------------------------------------

void Garage::MakeStage() {
    // The stage has no parent and so is not part of the window's tree; DropStage has to destroy it
    // explicitly.
    GameObject& root = GameObject::Create("GarageStage");
    stage = &root;
    GameObject& view = GameObject::Create("GarageCamera", &root.transform());
    auto& camera = view.AddComponent<platform::Camera>();
    camera.clearFlags = platform::CameraClearFlags::SolidColor;
    camera.backgroundColor = Palette::Float(Palette::background1);
    camera.fieldOfView = 30;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 50;
    // The stage changes only with what the garage shows: the turn, the model, the skin and the colour.
    // A still garage is then a still picture, and the window skips its frames like any still menu.
    camera.viewSignature = [garage = platform::Ref<Garage>(this)]() -> std::uint64_t {
        // The camera holds a reference that is tested on each call, so a request after the garage
        // is gone gets 0 and does not touch a dead object.
        const Garage* g = garage.get();
        return g ? g->StageSignature() : 0;
    };
    // From the front left, a little above: the car stands left of the specs panel, on the lower half.
    view.transform().SetLocalPositionAndRotation({0.74f, 1.6f, -6.8f}, platform::Quaternion::Euler({8, 0, 0}));

    GameObject& sun = GameObject::Create("GarageLight", &root.transform());
    auto& light = sun.AddComponent<platform::Light>();
    light.intensity = 1.1f;
    sun.transform().SetLocalRotation(platform::Quaternion::Euler({40, -30, 0}));

    GameObject& table = GameObject::Create("Turntable", &root.transform());
    // Only the car hangs under this object, so turning it moves nothing else on the stage.
    turntable = &table.transform();
    // The disc and the rim belong to the stage root and stay still; being round and of one colour,
    // they look the same at every angle.
    Disc(root.transform(), "Platform", 0, 1.45f, 0.0f, Palette::Float(Palette::panelBottom));
    // Starts at 1.45, where the platform ends, and lies slightly higher.
    Disc(root.transform(), "Rim", 1.45f, 1.52f, 0.005f, Palette::Float(Palette::focus));
}

std::uint64_t Garage::StageSignature() const {
    // FNV-1a over the values the stage is drawn from.
    std::uint64_t h = 14695981039346656037ull;
    // Takes in all eight bytes of a value, lowest first. The result depends on the order of the
    // calls, so swapped values give a different signature.
    const auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8)
            h = (h ^ (v & 0xff)) * 1099511628211ull;
    };
    // The bits of the float are used, not its whole part, so a turn from 12.3 to 12.4 degrees
    // already counts as a change.
    mix(std::bit_cast<std::uint32_t>(localRotation));
    const platform::GameObject* shown = model.get();
    // A new copy of the model has a new instance id, so replacing it changes the signature; no
    // model counts as 0.
    mix(shown ? std::uint64_t(std::uint32_t(shown->GetInstanceID())) : 0);
    mix(std::uint64_t(std::uint32_t(car.carId)));
    mix(std::uint64_t(std::uint32_t(car.skinId)));
    // Painting keeps the same model object, so the colour needs an entry of its own. Anything else
    // that comes to alter the picture has to be mixed in here too, or the camera's signature will
    // not show the change.
    mix(std::uint64_t(std::uint32_t(car.colorId)));
    return h;
}

void Garage::DropStage() {
    // Destroying the root takes the camera, light, turntable and car with it. The references are
    // then cleared, so ShowRotation and CreateSkin find no turntable and a second call does
    // nothing.
    if (platform::GameObject* s = stage.get()) platform::Object::Destroy(s);
    stage.reset();
    turntable.reset();
    model.reset();
}

} // namespace MainMenu
