// The authored catalogue: one of cars.json, maps.json and lands.json taken from the input (its first
// byte chooses which), the other two the shipped ones, read and checked as the game does at start-up.
#include "fuzz/FuzzCommon.h"
#include "game/catalogue/CarModels.h"
#include "game/catalogue/CatalogueLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const catalogueFiles[] = {"cars.json", "maps.json", "lands.json"};

std::string ShippedFile(const char* name) {
    std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/content/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The models' paintable materials belong to the car meshes, which this program leaves out: every skin
// gets the no-materials paintwork an unknown model gets. The reading and checks are the game's own.
Paintwork CarModels::PaintworkOf(std::string_view) {
    return Paintwork{};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::string directory = [] {
        const std::string dir = zarn_fuzz::ScratchDirectory() + "/content";
        std::filesystem::create_directories(dir);
        return dir;
    }();
    static const std::string shipped[] = {ShippedFile("cars.json"), ShippedFile("maps.json"),
                                          ShippedFile("lands.json")};
    const std::size_t chosen = data[0] % 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string text = i == chosen ? zarn_fuzz::AsText(data + 1, size - 1) : shipped[i];
        if (!zarn_fuzz::WriteWholeFile(directory + "/" + catalogueFiles[i], text)) zarn_fuzz::Fail("scratch file");
    }
    const auto catalogue = LoadCatalogue(directory);
    if (catalogue) {
        zarn_fuzz::Check(catalogue->cars.size() == 7 && catalogue->maps.size() == 9 && catalogue->lands.size() == 3,
                         "an accepted catalogue has every car, map and land");
    } else {
        zarn_fuzz::Check(!catalogue.error().empty(), "a refused catalogue says why");
    }
    return 0;
}
