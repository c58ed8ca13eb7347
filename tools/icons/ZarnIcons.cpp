// zarn-icons DIR: the game's icon as DIR/<n>x<n>/apps/zarn.png for every size desktops look for.
#include "game/ui/look/AppIcon.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Exits with 2 for a wrong argument count, 1 when an icon can't be saved and 0 once every size is
// written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zarn-icons DIR\n", stderr);
        return 2;
    }
    for (int size : AppIcon::sizes) {
        const std::string n = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        // SavePng gets a path whose folders exist; ones left from an earlier run are accepted.
        std::filesystem::create_directories(folder);
        // The first failed save ends the run, leaving smaller or larger sizes already written in
        // place.
        if (platform::Status saved = AppIcon::Paint(size).SavePng((folder / "zarn.png").string()); !saved) {
            std::fprintf(stderr, "zarn-icons: %s\n", saved.error().c_str());
            return 1;
        }
    }
    return 0;
}
