// The authored catalogue: one of cars.json, maps.json and lands.json taken from the input (its first
// byte chooses which), the other two the shipped ones, read and checked as the game does at start-up.
// The shipped files are parsed (and the cars and lands read) once: only what the input changes is
// read again for each input, by the loader's own steps.
#include "fuzz/FuzzCommon.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/CatalogueLoader.h"

namespace {

const std::string contentDir = std::string(ZARN_SOURCE_DIR) + "/content";

struct ShippedCatalogue {
    CatalogueFile mapsFile = CatalogueFile::Read(contentDir + "/maps.json");
    std::vector<CarInfo> cars = Must(ReadCatalogueCars(CatalogueFile::Read(contentDir + "/cars.json")));
    std::vector<LandInfo> lands = Must(ReadCatalogueLands(CatalogueFile::Read(contentDir + "/lands.json")));

    template <class T> static T Must(platform::Result<T> read) {
        if (!read) zarn_fuzz::Fail("the shipped catalogue reads");
        return std::move(*read);
    }
};

/// A refusal names the file it is about, then says why.
void CheckRefusal(const std::string& error) {
    zarn_fuzz::Check(error.rfind(contentDir + "/", 0) == 0 && error.size() > contentDir.size() + 12,
                     "a refused catalogue names its file and says why");
}

} // namespace

// The models' paintable materials belong to the car meshes, which this program leaves out: every skin
// gets the no-materials paintwork an unknown model gets. The reading and checks are the game's own.
Paintwork CarModels::PaintworkOf(std::string_view) {
    return Paintwork{};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const ShippedCatalogue shipped;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<CarInfo> fuzzedCars;
    std::vector<LandInfo> fuzzedLands;
    const std::vector<CarInfo>* cars = &shipped.cars;
    const std::vector<LandInfo>* lands = &shipped.lands;
    const CatalogueFile* mapsFile = &shipped.mapsFile;
    CatalogueFile fuzzedMaps = shipped.mapsFile;
    switch (data[0] % 3) {
    case 0: {
        auto read = ReadCatalogueCars(CatalogueFile::FromText(contentDir + "/cars.json", text));
        if (!read) return CheckRefusal(read.error()), 0;
        fuzzedCars = std::move(*read);
        cars = &fuzzedCars;
        break;
    }
    case 1:
        fuzzedMaps = CatalogueFile::FromText(contentDir + "/maps.json", text);
        mapsFile = &fuzzedMaps;
        break;
    default: {
        auto read = ReadCatalogueLands(CatalogueFile::FromText(contentDir + "/lands.json", text));
        if (!read) return CheckRefusal(read.error()), 0;
        fuzzedLands = std::move(*read);
        lands = &fuzzedLands;
        break;
    }
    }
    const auto maps = ReadCatalogueMaps(*mapsFile, *cars, *lands);
    if (!maps) return CheckRefusal(maps.error()), 0;
    zarn_fuzz::Check(cars->size() == 7 && maps->size() == 9 && lands->size() == 3,
                     "an accepted catalogue has every car, map and land");
    return 0;
}
