// zarn_fuzz_seeds DIR: writes the seed inputs that come from the game's own writers into DIR/<target>/
// (the committed corpus is fuzz/corpus/; scripts/fuzz-seeds.sh runs this and copies the shipped files).
#include "game/input/KeyBindings.h"
#include "game/persistence/DataWriter.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/race/Ghost.h"
#include "server/Reply.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds records, key bindings, ghosts and server replies in memory, turns them into text with the
// game's and the server's own writers, and stores each as one file below the directory given on
// the command line. main sets seedRoot before anything else, because Seed builds its paths from
// it. Ghosts don't go through Seed, since Ghost::File writes itself to a path.
std::string seedRoot;

// A directory that already exists is no error, so several seeds can share a target. Binary mode
// keeps the line ends as they are in the text.
void Seed(const std::string& target, const std::string& name, const std::string& text) {
    const std::filesystem::path dir = std::filesystem::path(seedRoot) / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << text;
}

std::string TextOf(const IWritableData& record) {
    DataWriter writer("\n");
    return writer.GetText(record);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarn_fuzz_seeds DIR\n");
        return 2;
    }
    seedRoot = argv[1];

    Progress::Record fresh;
    Progress::Record played;
    played.exp = 12345;
    for (int type = 0; type < 2; ++type)
        for (int map = 0; map < 9; ++map)
            for (int section = 0; section < 4; ++section) {
                Progress::Map& entry = played.maps[type][map][section];
                // Skipped sections keep their fresh state, so the record mixes played and unplayed
                // ones. For type 0 and map 0, sections 0 and 3 are skipped, section 1 gets 40250
                // with bronze and silver, and section 2 gets 40500 with bronze alone.
                if ((map + section + type) % 3 == 0) continue;
                entry.SetRecord(40000 + 1000 * map + 250 * section + type);
                entry.medal.SetBronze(1);
                if (section % 2) entry.medal.SetSilver(1);
            }
    Seed("progress_record", "new", TextOf(fresh));
    Seed("progress_record", "played", TextOf(played));

    Progress::GhostTime ghosts;
    Seed("ghost_time", "new", TextOf(ghosts));
    // Each map gets one time while the outer indices cycle: map 5 sets value[1][5][1] to 51185.
    for (int map = 0; map < 9; ++map)
        ghosts.value[map % 2][map][map % 4] = 51000 + 37 * map;
    Seed("ghost_time", "some", TextOf(ghosts));

    Preference::Record customisation;
    Seed("customisation", "new", TextOf(customisation));
    customisation.SetCarCustomisation("KiteHatch", 3, Preference::colorBits, 0);
    customisation.SetCarCustomisation("KiteHatch", 2, Preference::skinBits, Preference::colorBits);
    customisation.SetCarCustomisation("KiteRallye", 255, Preference::colorBits, 0);
    Seed("customisation", "two-cars", TextOf(customisation));

    using Device = KeyBindings::Device;
    Seed("key_bindings", "keyboard", KeyBindings::ToText(Device::Keyboard, KeyBindings::Defaults(Device::Keyboard)));
    Seed("key_bindings", "gamepad", KeyBindings::ToText(Device::Gamepad, KeyBindings::Defaults(Device::Gamepad)));

    // Ghost files as the race saves them: no samples, two, and a run finished in step 1000 (101 samples).
    std::filesystem::create_directories(std::filesystem::path(seedRoot) / "ghost_file");
    for (int samples : {0, 2, 101}) {
        Ghost::File ghost;
        for (int i = 0; i < samples; ++i) {
            const float t = static_cast<float>(i);
            ghost.route.push_back({12.5f + t * 3.25f, 0.5f, -40 + t, 0, 0.0871557f, 0, 0.9961947f, (i % 7) * 2.5f - 7.5f});
        }
        const std::string name = samples == 0 ? "empty" : samples == 2 ? "two" : "finish-1000";
        // A failed ghost write ends the run with status 1, so the later seeds are not written.
        if (!ghost.Write((std::filesystem::path(seedRoot) / "ghost_file" / name).string())) return 1;
    }

    // The server's own replies: a score table, a sign-in, an account id, a message, nothing.
    const std::string table = "1\t43210\tSpeedy\n2\t45000\tZo\xC3\xAB\n3\t\tNoTime\n";
    for (const std::string& target : {std::string("web_reply"), std::string("score_table"), std::string("sign_in_reply")}) {
        // Only the web_reply target extracts its reply from a page, so only its seeds are wrapped
        // by server::Reply; the other two read the text bare.
        const bool marked = target == "web_reply";
        auto reply = [&](const std::string& text) { return marked ? server::Reply(text) : text; };
        Seed(target, "table", reply(table));
        Seed(target, "sign-in", reply("Speedy\t17"));
        Seed(target, "account-id", reply("42"));
        Seed(target, "empty", reply(""));
        Seed(target, "false", reply("false"));
    }
    Seed("web_reply", "message", server::ErrorReply("No such user"));
    // Puts the reply inside other text, so that extraction has something to skip on both sides.
    Seed("web_reply", "page", "<html><body>" + server::Reply("-7") + "</body></html>\n");
    return 0;
}
