// CatalogueLoader: strict JSON reading of the catalogue; every failure names its file and field path.
#include "game/catalogue/CatalogueLoader.h"

#include "game/car/Motor.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/LandInfo.h"
#include "game/core/Engine.h"
#include "platform/io/Files.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <utility>

namespace {

using Json = nlohmann::json;

/// Thrown inside the loader only; LoadCatalogue turns it into an error prefixed with the file name.
struct ContentError {
    std::string message;
};

// The noreturn mark lets functions such as ReadEnum end in a call to Fail without a return value
// after it. An empty path drops the ": " as well, so an error about the file as a whole reads
// "file: what" once ReadParsed has added the name.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ContentError{path.empty() ? what : path + ": " + what};
}

// Member("maps[3]", "uphill") gives "maps[3].uphill". At the root the path is empty and the key
// stands alone, so Member("", "cars") gives "cars" and not ".cars".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The index counts from 0 as in the code: the third car is Element("cars", 2), or "cars[2]".
// Nested calls give "idle[1][0]".
std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// The JSON library has one name, "number", for whole and fractional values, so 2.5 in an integer
// field is reported as "expected an integer, found number".
const char* TypeName(const Json& value) {
    return value.type_name();
}

/// A JSON object whose members are taken one by one; Close() rejects members nobody asked for, so a
/// misspelt field is an error instead of a silently ignored one.
class Object {
public:
    // The parameter `path` has been moved from by the time the body runs, so the error must use
    // this->path; the bare name would give a message without its place.
    Object(const Json& value, std::string path) : value(value), path(std::move(path)) {
        if (!value.is_object()) Fail(this->path, std::string("expected an object, found ") + TypeName(value));
    }

    /// The member `key`, which must be present.
    const Json& Get(std::string_view key) {
        // The error names the member's own path, not the object's, so the reader of the message
        // sees which field to add. A member is marked as taken only when it is there; asking twice
        // for the same one is harmless because `taken` is a set.
        auto it = value.find(key);
        if (it == value.end()) Fail(Member(path, key), "missing");
        taken.emplace(key);
        return *it;
    }
    /// The member `key`, or null when absent.
    const Json* Find(std::string_view key) {
        // An optional member counts as taken once it is found, so Close() accepts it. The caller
        // still has to check its type, since the pointer is to the raw JSON value.
        auto it = value.find(key);
        if (it == value.end()) return nullptr;
        taken.emplace(key);
        return &*it;
    }
    // Gives the path to pass along with a member's value, so that the error of a nested reader
    // begins with the right place.
    std::string PathOf(std::string_view key) const { return Member(path, key); }

    // Must run after the last Get or Find, because a member not taken by then counts as unknown.
    // It looks at this object's direct members only: a nested object needs an Object and a Close()
    // of its own.
    void Close() const {
        for (const auto& item : value.items())
            if (!taken.count(item.key())) Fail(Member(path, item.key()), "unknown field");
    }

private:
    // A reference, not a copy: the parsed document must outlive this Object. ReadParsed sees to
    // that, as the root it is handed belongs to a CatalogueFile that lives until the reader has
    // returned.
    const Json& value;
    std::string path;
    std::set<std::string, std::less<>> taken;
};

// Takes JSON integers only: 2.0 is refused although it is whole, because the parser stores it as
// floating point.
int ReadInt(const Json& value, const std::string& path) {
    if (!value.is_number_integer()) Fail(path, std::string("expected an integer, found ") + TypeName(value));
    // The parser stores a literal without a minus sign as unsigned and a negative one as signed,
    // so each is compared in its own type before it is narrowed. 3000000000 takes the unsigned
    // branch, exceeds 2147483647 and is refused instead of wrapping to a negative int.
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > std::uint64_t(INT32_MAX)
            : (value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX))
        Fail(path, "integer out of range");
    return value.get<int>();
}

// Integers are accepted too, so an author may write 1 for 1.0.
float ReadFloat(const Json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, std::string("expected a number, found ") + TypeName(value));
    const float result = value.get<float>();
    // A number that fits a double but not a float, such as 1e39, becomes infinite in the
    // conversion above and is caught here.
    if (!std::isfinite(result)) Fail(path, "number out of range");
    return result;
}

// Keeps double precision for the road figures, whose fields are doubles; going through ReadFloat
// would round them first.
double ReadDouble(const Json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, std::string("expected a number, found ") + TypeName(value));
    const double result = value.get<double>();
    if (!std::isfinite(result)) Fail(path, "number out of range");
    return result;
}

// Only the JSON words true and false pass; 0, 1 and "true" are refused.
bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, std::string("expected true or false, found ") + TypeName(value));
    return value.get<bool>();
}

std::string ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, std::string("expected a string, found ") + TypeName(value));
    std::string result = value.get<std::string>();
    // Names, keys and clips all come through here, so the readers that use them need no check of
    // their own for an empty text.
    if (result.empty()) Fail(path, "must not be empty");
    return result;
}

// Both bounds are included, and equal bounds ask for an exact count. The same value is returned,
// so a caller can check and index it in one go; an index below minSize is then within the array.
const Json& ReadArray(const Json& value, const std::string& path, std::size_t minSize, std::size_t maxSize) {
    if (!value.is_array()) Fail(path, std::string("expected an array, found ") + TypeName(value));
    const std::size_t size = value.size();
    if (size < minSize || size > maxSize) {
        // With 7 and 7 the message says "expected 7 entries", with 1 and 64 it says "expected 1 to
        // 64 entries".
        const std::string wanted = minSize == maxSize
                                       ? std::to_string(minSize)
                                       : std::to_string(minSize) + " to " + std::to_string(maxSize);
        Fail(path, "expected " + wanted + " entries, found " + std::to_string(size));
    }
    return value;
}

// The count must be exactly n. A bad entry is reported with its own index, so a wrong third number
// at "wheel.center" is named "wheel.center[2]".
template <std::size_t n> std::array<float, n> ReadFloats(const Json& value, const std::string& path) {
    const Json& array = ReadArray(value, path, n, n);
    std::array<float, n> result{};
    for (std::size_t i = 0; i < n; ++i)
        result[i] = ReadFloat(array[i], Element(path, i));
    return result;
}

platform::Vector2 ReadVector2(const Json& value, const std::string& path) {
    const auto v = ReadFloats<2>(value, path);
    return platform::Vector2(v[0], v[1]);
}

platform::Vector3 ReadVector3(const Json& value, const std::string& path) {
    const auto v = ReadFloats<3>(value, path);
    return platform::Vector3(v[0], v[1], v[2]);
}

/// "#RRGGBB" or "#RRGGBBAA", hexadecimal digits in either case.
platform::Color ReadColor(const Json& value, const std::string& path) {
    const std::string text = ReadString(value, path);
    // Gives 0 to 15, or -1 for a character that is no hexadecimal digit; the caller must test for
    // that before it uses the value.
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Only a length of 7 or 9 leaves whole pairs after the '#', which is what keeps text[i + 1]
    // inside the text in the loop below.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t i = 1; shaped && i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
        // i runs 1, 3, 5 and perhaps 7, which (i - 1) / 2 turns into channels 0 to 3. In "#FF8000"
        // the pair "80" is at i = 3: 8 * 16 + 0 = 128, and 128 / 255 is about 0.502 for green.
        channels[(i - 1) / 2] = float(high * 16 + low) / 255.0f;
    }
    // A text of the wrong shape skipped the loop and is refused here, with the same message as a
    // bad digit.
    if (!shaped) Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    return platform::Color(channels[0], channels[1], channels[2], channels[3]);
}

// Matches the whole name, including its case: "turbo" is not "Turbo". The names passed over are
// gathered on the way, so when none matches the list is complete for the error message.
template <class E, std::size_t n>
E ReadEnum(const Json& value, const std::string& path,
           const std::array<std::pair<std::string_view, E>, n>& names) {
    if (!value.is_string()) Fail(path, std::string("expected a name, found ") + TypeName(value));
    const std::string text = value.get<std::string>();
    std::string known;
    for (const auto& [name, e] : names) {
        if (name == text) return e;
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    Fail(path, "unknown name \"" + text + "\" (one of " + known + ")");
}

void RequirePositive(float value, const std::string& path) {
    // Written as a negated comparison so that a NaN would fail too; 0 is refused.
    if (!(value > 0)) Fail(path, "must be greater than 0");
}

// The names are the spellings used in the JSON, so renaming one breaks existing files. The row
// count is part of the type: raise it with each new row. A count too high would add a row with an
// empty name, and ReadEnum would then accept "".
constexpr std::array<std::pair<std::string_view, Drivetrain>, 5> drivetrainNames{{
    {"FF", Drivetrain::FF},
    {"FR", Drivetrain::FR},
    {"MR", Drivetrain::MR},
    {"RR", Drivetrain::RR},
    {"4WD", Drivetrain::_4WD},
}};
constexpr std::array<std::pair<std::string_view, Motor::Type>, 2> motorNames{{
    {"NaturallyAspirated", Motor::Type::NaturallyAspirated},
    {"Turbo", Motor::Type::Turbo},
}};
constexpr std::array<std::pair<std::string_view, DrivingPhysic>, 4> physicNames{{
    {"Standard", DrivingPhysic::Standard},
    {"Truck", DrivingPhysic::Truck},
    {"Undriftable", DrivingPhysic::Undriftable},
    {"Porszak", DrivingPhysic::Porszak},
}};

ColorPack ReadColorPack(const Json& value, const std::string& path) {
    Object o(value, path);
    ColorPack pack;
    pack.name = ReadString(o.Get("name"), o.PathOf("name"));
    pack.primary = ReadColor(o.Get("primary"), o.PathOf("primary"));
    pack.secondary = ReadColor(o.Get("secondary"), o.PathOf("secondary"));
    pack.tertiary = ReadColor(o.Get("tertiary"), o.PathOf("tertiary"));
    o.Close();
    return pack;
}

Skin ReadSkin(const Json& value, const std::string& path) {
    Object o(value, path);
    Skin skin;
    skin.assetName = ReadString(o.Get("name"), o.PathOf("name"));
    skin.model = ReadString(o.Get("model"), o.PathOf("model"));
    // The model's paintable materials, shared by every car built from it.
    skin.paintwork = CarModels::PaintworkOf(skin.model);
    skin.bonnetPosition = ReadVector3(o.Get("bonnetPosition"), o.PathOf("bonnetPosition"));
    const std::string packsPath = o.PathOf("colorVariants");
    // A skin needs at least one colour pack and may not have more than Engine::maxColorVariants.
    const Json& packs = ReadArray(o.Get("colorVariants"), packsPath, 1, Engine::maxColorVariants);
    for (std::size_t i = 0; i < packs.size(); ++i)
        skin.colorVariants.push_back(ReadColorPack(packs[i], Element(packsPath, i)));
    o.Close();
    return skin;
}

// Reads a list of number pairs, each number above 0. The two need not be in order or differ;
// ReadSound adds that demand for "slow" alone.
std::vector<platform::Vector2> ReadPitches(const Json& value, const std::string& path, std::size_t minSize,
                                           std::size_t maxSize) {
    const Json& array = ReadArray(value, path, minSize, maxSize);
    std::vector<platform::Vector2> pitches;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const platform::Vector2 pair = ReadVector2(array[i], Element(path, i));
        // The inner Element names the pair and the outer one the number in it, as in "idle[1][0]"
        // for the first number of the second pair.
        RequirePositive(pair.x, Element(Element(path, i), 0));
        RequirePositive(pair.y, Element(Element(path, i), 1));
        pitches.push_back(pair);
    }
    return pitches;
}

CarInfo::Sound ReadSound(const Json& value, const std::string& path) {
    Object o(value, path);
    CarInfo::Sound sound;
    // An upper limit for the idle and vmax lists; the gears list has its exact length instead.
    constexpr std::size_t many = 64;
    sound.clip = ReadString(o.Get("clip"), o.PathOf("clip"));
    sound.idle = ReadPitches(o.Get("idle"), o.PathOf("idle"), 1, many);
    sound.vmax = ReadPitches(o.Get("vmax"), o.PathOf("vmax"), 1, many);
    // The motor reports gears 0 to Motor::gears - 1 (six, not the five the constants declare): every one
    // needs its own pitch range, or the top gear would replay the one below it.
    sound.gears = ReadPitches(o.Get("gears"), o.PathOf("gears"), Motor::gears, Motor::gears);
    const std::string slowPath = o.PathOf("slow");
    sound.slow = ReadVector2(o.Get("slow"), slowPath);
    RequirePositive(sound.slow.x, Element(slowPath, 0));
    RequirePositive(sound.slow.y, Element(slowPath, 1));
    // The run-down sweep starts at the present pitch by dividing by (x - y).
    if (sound.slow.x == sound.slow.y) Fail(slowPath, "start and end pitch must differ");
    o.Close();
    return sound;
}

// Looks for the six ASCII white space characters anywhere in the text, also at its ends, since
// nothing trims the key.
bool HasWhiteSpace(const std::string& text) {
    return text.find_first_of(" \t\r\n\f\v") != std::string::npos;
}

// Each value is checked before the next is read, so the error is about the first broken field in
// the order of this function, not in the order of the file.
CarInfo ReadCar(const Json& value, const std::string& path) {
    Object o(value, path);
    CarInfo car;
    car.key = ReadString(o.Get("key"), o.PathOf("key"));
    // The preferences' car record separates keys by blanks.
    if (HasWhiteSpace(car.key)) Fail(o.PathOf("key"), "must not contain white space");
    car.name = ReadString(o.Get("name"), o.PathOf("name"));
    car.maxSpeed = ReadInt(o.Get("maxSpeed"), o.PathOf("maxSpeed"));
    if (car.maxSpeed <= 0) Fail(o.PathOf("maxSpeed"), "must be greater than 0");
    car.acceleration = ReadFloat(o.Get("acceleration"), o.PathOf("acceleration"));
    RequirePositive(car.acceleration, o.PathOf("acceleration"));
    car.accelerationPower = ReadFloat(o.Get("accelerationPower"), o.PathOf("accelerationPower"));
    RequirePositive(car.accelerationPower, o.PathOf("accelerationPower"));
    car.drivetrain = ReadEnum(o.Get("drivetrain"), o.PathOf("drivetrain"), drivetrainNames);
    car.motor = ReadEnum(o.Get("motor"), o.PathOf("motor"), motorNames);
    car.physic = ReadEnum(o.Get("physic"), o.PathOf("physic"), physicNames);
    car.brake = ReadInt(o.Get("brake"), o.PathOf("brake"));
    // Unlike the top speed, a brake value of 0 is allowed.
    if (car.brake < 0) Fail(o.PathOf("brake"), "must not be negative");
    {
        // The nested object gets its own scope and its own Close(), because o.Close() does not
        // look inside it. The four numbers must be finite; their signs and order are not
        // restricted.
        Object r(o.Get("wheelsRotation"), o.PathOf("wheelsRotation"));
        car.wheelsRotation.max = ReadFloat(r.Get("max"), r.PathOf("max"));
        car.wheelsRotation.firstPhase = ReadFloat(r.Get("firstPhase"), r.PathOf("firstPhase"));
        car.wheelsRotation.secondPhase = ReadFloat(r.Get("secondPhase"), r.PathOf("secondPhase"));
        car.wheelsRotation.thirdPhase = ReadFloat(r.Get("thirdPhase"), r.PathOf("thirdPhase"));
        r.Close();
    }
    car.cameraDistanceMultiplier =
        ReadFloat(o.Get("cameraDistanceMultiplier"), o.PathOf("cameraDistanceMultiplier"));
    RequirePositive(car.cameraDistanceMultiplier, o.PathOf("cameraDistanceMultiplier"));
    car.damageMultiplier = ReadFloat(o.Get("damageMultiplier"), o.PathOf("damageMultiplier"));
    // 0 is allowed here.
    if (car.damageMultiplier < 0) Fail(o.PathOf("damageMultiplier"), "must not be negative");
    {
        Object w(o.Get("wheel"), o.PathOf("wheel"));
        car.wheel.size = ReadFloat(w.Get("size"), w.PathOf("size"));
        RequirePositive(car.wheel.size, w.PathOf("size"));
        car.wheel.center = ReadVector3(w.Get("center"), w.PathOf("center"));
        w.Close();
    }
    car.sound = ReadSound(o.Get("sound"), o.PathOf("sound"));
    const std::string skinsPath = o.PathOf("skins");
    const Json& skins = ReadArray(o.Get("skins"), skinsPath, 1, Engine::maxSkin);
    for (std::size_t i = 0; i < skins.size(); ++i)
        car.skins.push_back(ReadSkin(skins[i], Element(skinsPath, i)));
    o.Close();
    return car;
}

// The root may hold "cars" and nothing else, as Close() refuses other fields. The count is exact
// because ids are positions in the list.
std::vector<CarInfo> ReadCars(const Json& root) {
    Object o(root, "");
    const Json& cars = ReadArray(o.Get("cars"), "cars", Engine::carsAmount, Engine::carsAmount);
    std::vector<CarInfo> result;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarInfo car = ReadCar(cars[i], Element("cars", i));
        // insert reports false for a key already seen, and the error points at the later of the
        // two cars. ReadMaps finds cars by key, so a repeated key would be ambiguous.
        if (!keys.insert(car.key).second)
            Fail(Element("cars", i) + ".key", "\"" + car.key + "\" is used twice");
        // The id is the place in the file. Moving a car in the list changes its id, and with it
        // the number that ReadType stores in the maps.
        car.id = int(i);
        result.push_back(std::move(car));
    }
    o.Close();
    return result;
}

LandInfo ReadLand(const Json& value, const std::string& path) {
    Object o(value, path);
    LandInfo land;
    land.night = ReadBool(o.Get("night"), o.PathOf("night"));
    {
        Object f(o.Get("fog"), o.PathOf("fog"));
        land.fog.color = ReadColor(f.Get("color"), f.PathOf("color"));
        const std::string distancePath = f.PathOf("distance");
        const Json& distance = ReadArray(f.Get("distance"), distancePath, 2, 2);
        land.fog.distance.x = ReadInt(distance[0], Element(distancePath, 0));
        land.fog.distance.y = ReadInt(distance[1], Element(distancePath, 1));
        // The end must lie beyond the start: 0 and 50 pass, 50 and 50 do not.
        if (land.fog.distance.x < 0 || land.fog.distance.y <= land.fog.distance.x)
            Fail(distancePath, "expected 0 <= start < end");
        f.Close();
    }
    land.photo = ReadString(o.Get("photo"), o.PathOf("photo"));
    o.Close();
    return land;
}

std::vector<LandInfo> ReadLands(const Json& root) {
    Object o(root, "");
    // The number of lands follows from the maps: 9 maps at 3 to a land make 3. ReadMaps works out
    // the same number, so the two must change together.
    constexpr std::size_t landAmount = Engine::Map::amount / Engine::Map::amountPerLand;
    const Json& lands = ReadArray(o.Get("lands"), "lands", landAmount, landAmount);
    std::vector<LandInfo> result;
    for (std::size_t i = 0; i < lands.size(); ++i)
        result.push_back(ReadLand(lands[i], Element("lands", i)));
    o.Close();
    return result;
}

MapInfo::Section ReadSection(const Json& value, const std::string& path) {
    Object o(value, path);
    MapInfo::Section section;
    const std::string timesPath = o.PathOf("times");
    // The exact count matters twice: the loop below writes into a fixed array by index, and the
    // error message further down names entries 0 to 3.
    const Json& times = ReadArray(o.Get("times"), timesPath, Engine::medalsAmount, Engine::medalsAmount);
    for (std::size_t i = 0; i < times.size(); ++i)
        section.times[i] = ReadInt(times[i], Element(timesPath, i));
    // The summary counts medals on this order: bronze is the slowest, platinum the fastest.
    for (std::size_t i = 0; i < section.times.size(); ++i) {
        // Each time is compared with the one after it and the last with 0, so one loop covers both
        // the order and the sign. For 90, 80, 80, 60 the second step compares 80 with 80 and
        // refuses it, as equal times are not allowed.
        const int next = i + 1 < section.times.size() ? section.times[i + 1] : 0;
        if (section.times[i] <= next)
            Fail(timesPath, "expected bronze > silver > gold > platinum > 0, found " +
                                std::to_string(section.times[0]) + ", " + std::to_string(section.times[1]) +
                                ", " + std::to_string(section.times[2]) + ", " +
                                std::to_string(section.times[3]));
    }
    o.Close();
    return section;
}

// The file names the car by key but the result holds its id, so the cars must have been read first
// and carIds built from them.
MapInfo::Type ReadType(const Json& value, const std::string& path, const std::map<std::string, int>& carIds) {
    Object o(value, path);
    MapInfo::Type type;
    const std::string key = ReadString(o.Get("car"), o.PathOf("car"));
    const auto car = carIds.find(key);
    if (car == carIds.end()) Fail(o.PathOf("car"), "no car has the key \"" + key + "\"");
    type.car = car->second;
    type.sectionA = ReadSection(o.Get("sectionA"), o.PathOf("sectionA"));
    type.sectionB = ReadSection(o.Get("sectionB"), o.PathOf("sectionB"));
    type.sectionC = ReadSection(o.Get("sectionC"), o.PathOf("sectionC"));
    type.fullRoute = ReadSection(o.Get("fullRoute"), o.PathOf("fullRoute"));
    o.Close();
    return type;
}

/// [lo, hi] with 0 <= lo <= hi.
RoadRange ReadRange(const Json& value, const std::string& path) {
    const Json& array = ReadArray(value, path, 2, 2);
    // Braces evaluate their entries from left to right, so the low end is checked and reported
    // before the high one.
    RoadRange range{ReadDouble(array[0], Element(path, 0)), ReadDouble(array[1], Element(path, 1))};
    // Equal ends are allowed and give a fixed value, such as [5, 5].
    if (range.lo < 0 || range.hi < range.lo) Fail(path, "expected 0 <= low <= high");
    return range;
}

// For single figures that must lie above 0; ReadRange does allow 0 as its low end.
double ReadPositive(const Json& value, const std::string& path) {
    const double v = ReadDouble(value, path);
    if (v <= 0) Fail(path, "must be above 0");
    return v;
}

/// The road character of one land (what its maps' roads are grown from).
LandRoad ReadLandRoad(const Json& value, const std::string& path, std::size_t index) {
    Object o(value, path);
    LandRoad land;
    // The label says whose road character this is: one out of its place would give a land another's roads.
    if (const Json* name = o.Find("land"))
        if (const std::string label = ReadString(*name, o.PathOf("land")); label != landNames[index])
            Fail(o.PathOf("land"),
                 "\"" + label + "\" is not the land of this place (" + landNames[index] + ")");
    {
        Object w(o.Get("weights"), o.PathOf("weights"));
        land.straightWeight = ReadDouble(w.Get("straight"), w.PathOf("straight"));
        land.sweepWeight = ReadDouble(w.Get("sweep"), w.PathOf("sweep"));
        land.tightWeight = ReadDouble(w.Get("tight"), w.PathOf("tight"));
        land.hairpinWeight = ReadDouble(w.Get("hairpin"), w.PathOf("hairpin"));
        w.Close();
        // Straights and hairpins may be switched off with a weight of 0, and so may either sweeps
        // or tight bends, but not both of these at once.
        if (land.straightWeight < 0 || land.sweepWeight < 0 || land.tightWeight < 0 ||
            land.hairpinWeight < 0 || land.sweepWeight + land.tightWeight <= 0)
            Fail(o.PathOf("weights"),
                 "weights must not be negative, and sweeps or tight bends must have weight");
    }
    // Takes the field and checks it as a range in one step, with the field's own path in the
    // error.
    const auto range = [&](const char* key) { return ReadRange(o.Get(key), o.PathOf(key)); };
    land.straightLength = range("straightLength");
    land.sweepRadius = range("sweepRadius");
    land.sweepAngle = range("sweepAngle");
    land.tightRadius = range("tightRadius");
    land.tightAngle = range("tightAngle");
    land.hairpinRadius = range("hairpinRadius");
    land.hairpinAngle = range("hairpinAngle");
    // These are lengths and radii, where 0 is refused although ReadRange lets it through; the
    // angles and grades may start at 0. Reading each field a second time changes nothing, and the
    // high end needs no test because it is not below the low one.
    for (const char* key : {"straightLength", "sweepRadius", "tightRadius", "hairpinRadius"})
        if (ReadRange(o.Get(key), o.PathOf(key)).lo <= 0) Fail(o.PathOf(key), "must be above 0");
    land.alternate = ReadDouble(o.Get("alternate"), o.PathOf("alternate"));
    // Both ends are allowed: 0 and 1 are valid chances.
    if (land.alternate < 0 || land.alternate > 1)
        Fail(o.PathOf("alternate"), "expected a chance from 0 to 1");
    land.maxHeading = ReadPositive(o.Get("maxHeading"), o.PathOf("maxHeading"));
    land.grade = range("grade");
    land.averageGrade = range("averageGrade");
    land.fullRouteTime = range("fullRouteTime");
    land.speedGuess = ReadPositive(o.Get("speedGuess"), o.PathOf("speedGuess"));
    if (land.fullRouteTime.lo <= 0) Fail(o.PathOf("fullRouteTime"), "must be above 0");
    o.Close();
    return land;
}

// The letters are spelt out as ranges, so the answer does not depend on the locale as isalnum
// would. "Route5" passes; "Route 5" and "Route-5" do not.
bool IsOneWord(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::vector<MapInfo> ReadMaps(const Json& root, const std::vector<CarInfo>& cars,
                              const std::vector<LandInfo>& lands) {
    Object o(root, "");
    // Medal times stay marked provisional until the bot has measured them.
    if (const Json* provisional = o.Find("provisional")) ReadBool(*provisional, "provisional");
    // The note is checked as a text and then dropped. Asking for it is what makes Close() accept
    // the field.
    if (const Json* note = o.Find("note")) ReadString(*note, "note");
    // Built from the ids that ReadCars assigned, so the list passed in must be the one those ids
    // belong to.
    std::map<std::string, int> carIds;
    for (const CarInfo& car : cars)
        carIds.emplace(car.key, car.id);

    constexpr std::size_t landAmount = Engine::Map::amount / Engine::Map::amountPerLand;
    // Each map takes a copy of its land.
    if (lands.size() != landAmount)
        Fail("", "the maps need " + std::to_string(landAmount) + " lands, found " + std::to_string(lands.size()));
    // One road character for each land, in the order of the lands; the index passed to
    // ReadLandRoad is what its optional label is compared with.
    const Json& roadList = ReadArray(o.Get("roads"), "roads", landAmount, landAmount);
    std::vector<LandRoad> roads;
    for (std::size_t i = 0; i < roadList.size(); ++i)
        roads.push_back(ReadLandRoad(roadList[i], Element("roads", i), i));

    const Json& maps = ReadArray(o.Get("maps"), "maps", Engine::Map::amount, Engine::Map::amount);
    std::vector<MapInfo> result;
    std::set<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string path = Element("maps", i);
        Object m(maps[i], path);
        MapInfo map;
        map.name = ReadString(m.Get("name"), m.PathOf("name"));
        // The name is part of ghost file names.
        if (!IsOneWord(map.name))
            Fail(m.PathOf("name"), "\"" + map.name + "\" is not one word of [A-Za-z0-9]");
        if (!names.insert(map.name).second) Fail(m.PathOf("name"), "\"" + map.name + "\" is used twice");
        map.downhill = ReadType(m.Get("downhill"), m.PathOf("downhill"), carIds);
        map.uphill = ReadType(m.Get("uphill"), m.PathOf("uphill"), carIds);
        {
            const Json& seed = m.Get("seed");
            // True for a whole number written without a minus sign; -1, 5.0 and "5" are refused.
            // ReadInt would not do here, as a seed may use the full 64 bits and 5000000000 is
            // valid.
            if (!seed.is_number_unsigned())
                Fail(m.PathOf("seed"),
                     std::string("expected a whole number from 0 up, found ") + TypeName(seed));
            map.track.seed = seed.get<std::uint64_t>();
        }
        // Maps of one land stand together in the file. With 3 to a land, maps 0 to 2 take entry 0
        // and map 4 takes 4 / 3 = 1, so moving a map in the list can change its roads and its
        // land.
        map.track.land = roads[i / Engine::Map::amountPerLand];
        m.Close();
        // Each preview name is the map's name and one letter: "Pass" gives "PassA", "PassB",
        // "PassC" and "PassF". The array must have at least as many letters as a map has previews.
        static constexpr std::array<char, 4> letters{'A', 'B', 'C', 'F'};
        for (std::size_t s = 0; s < map.previews.size(); ++s)
            map.previews[s] = map.name + letters[s];
        map.landInfo = lands[i / Engine::Map::amountPerLand];
        result.push_back(std::move(map));
    }
    o.Close();
    return result;
}

/// Runs one reader over a parsed file; the reader's errors come back prefixed with the file's name.
template <class Reader>
auto ReadParsed(const std::string& file, const Json& root, Reader&& read)
    -> platform::Result<decltype(read(std::declval<const Json&>()))> {
    // Only ContentError is turned into a result here; another exception, such as a failed
    // allocation, passes through to the caller.
    try {
        return read(root);
    } catch (const ContentError& e) {
        return platform::Error{file + ": " + e.message};
    }
}

} // namespace

// Defined here so that the header needs no JSON library. It is filled in before a CatalogueFile
// takes it as const, so copies can share it without changing each other's content.
struct CatalogueFile::Parsed {
    std::string file;
    Json root;
    std::string error; ///< why the file could not be read or parsed; empty when it was
};

CatalogueFile CatalogueFile::FromText(std::string file, std::string_view text) {
    auto parsed = std::make_shared<Parsed>();
    // The name is moved in before parsing because the error text below is built from parsed->file;
    // the parameter is no longer usable after this.
    parsed->file = std::move(file);
    try {
        parsed->root = Json::parse(text);
    } catch (const Json::exception& e) {
        // A syntax error, and also a number too large for any type ("1E400"), which the parser raises
        // as out_of_range rather than parse_error.
        parsed->error = parsed->file + ": not valid JSON: " + e.what();
    }
    // A failed parse still gives a CatalogueFile. Its root stays null, and the reason waits in
    // `error` until one of the ReadCatalogue functions returns it.
    return CatalogueFile(std::move(parsed));
}

CatalogueFile CatalogueFile::Read(const std::string& file) {
    auto text = platform::Files::ReadAll(file);
    if (text) return FromText(file, *text);
    auto parsed = std::make_shared<Parsed>();
    parsed->file = file;
    parsed->error = text.error(); // names the path already
    return CatalogueFile(std::move(parsed));
}

// The reference stays valid as long as this CatalogueFile or a copy of it exists.
const std::string& CatalogueFile::name() const {
    return parsed->file;
}

platform::Result<std::vector<CarInfo>> ReadCatalogueCars(const CatalogueFile& cars) {
    // Must come before the root is used: after a failed read or parse the root is null, and the
    // reader would report "expected an object, found null" instead of the real reason.
    if (!cars.parsed->error.empty()) return platform::Error{cars.parsed->error};
    return ReadParsed(cars.parsed->file, cars.parsed->root, ReadCars);
}

platform::Result<std::vector<LandInfo>> ReadCatalogueLands(const CatalogueFile& lands) {
    if (!lands.parsed->error.empty()) return platform::Error{lands.parsed->error};
    return ReadParsed(lands.parsed->file, lands.parsed->root, ReadLands);
}

platform::Result<std::vector<MapInfo>> ReadCatalogueMaps(const CatalogueFile& maps, const std::vector<CarInfo>& cars,
                                                         const std::vector<LandInfo>& lands) {
    if (!maps.parsed->error.empty()) return platform::Error{maps.parsed->error};
    // ReadParsed passes the root alone, so the lambda brings in the cars and lands. They are held
    // by reference, which is enough because the reader has finished when ReadParsed returns.
    return ReadParsed(maps.parsed->file, maps.parsed->root,
                      [&](const Json& root) { return ReadMaps(root, cars, lands); });
}

// Stops at the first file that fails, so an error in cars.json hides those in the other two until
// it is mended. Data read up to then is dropped, and the caller gets a whole catalogue or an
// error.
platform::Result<CatalogueData> LoadCatalogue(const std::string& contentDir) {
    CatalogueData data;
    auto cars = ReadCatalogueCars(CatalogueFile::Read(contentDir + "/cars.json"));
    if (!cars) return platform::Error{cars.error()};
    data.cars = std::move(*cars);

    auto lands = ReadCatalogueLands(CatalogueFile::Read(contentDir + "/lands.json"));
    if (!lands) return platform::Error{lands.error()};
    data.lands = std::move(*lands);

    // Comes last because the maps look up their cars by key and copy their lands; both lists must
    // already be in `data`.
    auto maps = ReadCatalogueMaps(CatalogueFile::Read(contentDir + "/maps.json"), data.cars, data.lands);
    if (!maps) return platform::Error{maps.error()};
    data.maps = std::move(*maps);
    return data;
}
