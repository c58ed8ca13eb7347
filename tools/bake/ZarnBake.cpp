// zarn-bake: the built-in ghosts and the medal times, measured. Every section is driven by the bot on the
// real car physics by the zarn binary itself (headless, nothing drawn, a profile of its own per section),
// as many at once as the machine has cores. Each run's own ghost becomes the section's built-in ghost
// (assets/StreamingAssets/CarGhost/BuildIn/<section>.bin) and its time the section's platinum time, with
// gold, silver and bronze at x1.04, x1.09 and x1.2 (content/maps.json). The same build bakes the same
// bytes: `--check` re-bakes and compares with what is committed.
#include "tools/bake/BakePlan.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns each chosen section into one headless run of the game and files the results. main fills a
// list of sections, worker threads take them in turn and store an Outcome at the section's own
// index, and once the threads are joined a single pass over the list compares or updates. Ghosts
// are copied section by section, while new times gather in the catalogue text in memory, which is
// written once at the end. The exit code is 0 for success, 1 for a failure or a difference under
// --check, and 2 for bad arguments or missing inputs.
constexpr const char* usage = R"(usage: zarn-bake [--check] [--only LIST] [--jobs N] [--source DIR]

Drives every section (9 maps x downhill/uphill x A, B, C, full route) with the bot through the zarn
binary beside this one, then writes each run's ghost to assets/StreamingAssets/CarGhost/BuildIn/ and the
four medal times to content/maps.json (platinum = the bot's time; gold, silver, bronze x1.04, x1.09,
x1.2, whole milliseconds, halves to even).

  --check        bake again and compare with the committed files; change nothing; exit 1 on a difference
  --only LIST    only these sections: MAP:TYPE:SECTION items, comma-separated (e.g. 0:down:A,4:up:F)
  --jobs N       runs at once (default: the machine's cores)
  --source DIR   the source tree (default: the one this program was built from)
  --help         this text
)";

// Map 0 to 8, type 0 for downhill and 1 for uphill, section 0 to 3 for A, B, C and the full route.
// The numbers go unchanged to zarn's --race option and to the catalogue lookups.
struct Section {
    int map = 0, type = 0, section = 0;
};

struct Outcome {
    bool ok = false;
    int score = 0;
    std::string mapName; ///< the ghost file's name, as the game logs it ("AuberonDA")
    std::string error;
};

// A file that cannot be opened reads as empty text, which for the catalogue then fails to parse
// and ends the program.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes a file beside the target and renames it over, so a failed write leaves the old file
// whole. The inner block closes the stream before the rename.
bool Spill(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".bake";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

std::optional<Section> ParseSection(const std::string& item) {
    std::smatch m;
    // The pattern bounds every number, so the parts need no range checks afterwards: 4:up:F gives
    // map 4, type 1, section 3.
    static const std::regex form("([0-8]):(down|up|0|1):([ABCFabcf0-3])");
    if (!std::regex_match(item, m, form)) return std::nullopt;
    Section s;
    s.map = std::stoi(m[1]);
    s.type = (m[2] == "up" || m[2] == "1") ? 1 : 0;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m[3].str()[0])));
    s.section = c == 'A' || c == '0' ? 0 : c == 'B' || c == '1' ? 1 : c == 'C' || c == '2' ? 2 : 3;
    return s;
}

/// The race of one section by the zarn binary, its output read back.
Outcome Race(const fs::path& zarn, const fs::path& profile, const Section& s) {
    // Frames at 60 a second: the longest full route takes under four minutes of real time.
    const int frames = s.section == 3 ? 60 * 300 : 60 * 120;
    const std::string command = "SDL_VIDEODRIVER=offscreen '" + zarn.string() + "' --headless --no-draw --data-dir '" +
                                profile.string() + "' --race " + std::to_string(s.map) + " " +
                                std::to_string(s.type) + " " + std::to_string(s.section) + " --bot --frames " +
                                std::to_string(frames) + " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        out.error = std::string("cannot start zarn: ") + std::strerror(errno);
        return out;
    }
    std::string text;
    char buffer[4096];
    // Reads to the end of the output before pclose, so zarn cannot stall on a full pipe while it
    // is being waited for.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    const int status = pclose(pipe);
    std::smatch m;
    // This line alone decides success; the exit status only goes into the error text. From "race:
    // AuberonDA finished in 1:02.345 (score 62345)" it takes AuberonDA and 62345. The name is
    // letters only, so it can serve as a file name.
    static const std::regex finish("race: ([A-Za-z]+) finished in [0-9:.]+ \\(score ([0-9]+)\\)");
    if (!std::regex_search(text, m, finish)) {
        out.error = "the bot did not finish (zarn exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                    "):\n" + text;
        return out;
    }
    out.ok = true;
    out.mapName = m[1];
    out.score = std::stoi(m[2]);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    fs::path source = ZARN_SOURCE_DIR;
    std::vector<Section> sections;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value, so the loop does not read it as an option. A missing value ends
        // the program with code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zarn-bake: %s needs a value\n%s", a.c_str(), usage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--jobs") {
            const std::string v = value();
            jobs = unsigned(std::max(1, std::atoi(v.c_str())));
        } else if (a == "--source") {
            source = value();
        } else if (a == "--only") {
            std::stringstream list(value());
            for (std::string item; std::getline(list, item, ',');) {
                const std::optional<Section> s = ParseSection(item);
                if (!s) {
                    std::fprintf(stderr, "zarn-bake: --only: '%s' is not MAP:TYPE:SECTION (e.g. 0:down:A)\n%s",
                                 item.c_str(), usage);
                    return 2;
                }
                sections.push_back(*s);
            }
        } else {
            std::fprintf(stderr, "zarn-bake: unknown option '%s'\n%s", a.c_str(), usage);
            return 2;
        }
    }
    // Must be read before the list is filled below: it later decides whether the catalogue may
    // drop its provisional mark, and a list given with --only never does that, even with all 72
    // sections.
    const bool everything = sections.empty();
    if (everything)
        for (int map = 0; map < 9; ++map)
            for (int type = 0; type < 2; ++type)
                for (int section = 0; section < 4; ++section)
                    sections.push_back({map, type, section});

    const fs::path zarn = fs::path(argv[0]).parent_path() / "zarn";
    const fs::path catalogueFile = source / "content" / "maps.json";
    const fs::path ghosts = source / "assets" / "StreamingAssets" / "CarGhost" / "BuildIn";
    if (!fs::exists(zarn) || !fs::exists(catalogueFile)) {
        std::fprintf(stderr, "zarn-bake: needs %s and %s\n", zarn.c_str(), catalogueFile.c_str());
        return 2;
    }
    std::string catalogue = Slurp(catalogueFile);
    // Parsed only for this check and for the map names in the progress lines; edits are made on
    // the text, so its layout stays. The last argument makes a parse error return a discarded
    // value instead of throwing.
    const nlohmann::json names = nlohmann::json::parse(catalogue, nullptr, false);
    if (names.is_discarded() || !names.contains("maps")) {
        std::fprintf(stderr, "zarn-bake: %s is not the catalogue\n", catalogueFile.c_str());
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("zarn-bake-" + std::to_string(getpid()));
    fs::create_directories(work);

    // The runs, as many at once as asked; each prints its line as it ends.
    std::vector<Outcome> outcomes(sections.size());
    std::mutex lock;
    // Both counters are guarded by lock, as is the printing. next hands out indexes, done counts
    // finished runs, and the two differ by the runs still going.
    std::size_t next = 0, done = 0;
    const auto started = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (next >= sections.size()) return;
                index = next++;
            }
            const Section& s = sections[index];
            // Named by index rather than by section, so a section listed twice gets two profiles;
            // the pass after the join finds the ghost by the same index.
            const fs::path profile = work / std::to_string(index);
            Outcome result = Race(zarn, profile, s);
            std::lock_guard<std::mutex> hold(lock);
            ++done;
            const std::string title =
                bake::SectionTitle(names["maps"][std::size_t(s.map)].value("name", "?"), s.type, s.section);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (result.ok)
                std::printf("[%2zu/%zu %5.1f s] %-28s %d ms of game time\n", done, sections.size(), seconds,
                            title.c_str(), result.score);
            else
                std::printf("[%2zu/%zu %5.1f s] %-28s FAILED\n", done, sections.size(), seconds, title.c_str());
            std::fflush(stdout);
            outcomes[index] = std::move(result);
        }
    };
    std::vector<std::thread> pool;
    // No more threads than sections: three sections with eight jobs start three.
    for (unsigned j = 0; j < std::min<std::size_t>(jobs, sections.size()); ++j)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();

    int failures = 0, differences = 0;
    if (!check) fs::create_directories(ghosts);
    // Goes in list order, not finishing order, so the result does not depend on which run ended
    // first.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const Outcome& o = outcomes[i];
        if (!o.ok) {
            std::fprintf(stderr, "zarn-bake: map %d type %d section %d: %s\n", s.map, s.type, s.section,
                         o.error.c_str());
            ++failures;
            continue;
        }
        // A score of 100000 gives 120000, 109000, 104000 and 100000.
        const std::array<int, 4> times = bake::MedalTimes(o.score);
        const fs::path recorded = work / std::to_string(i) / "Data" / "CarGhost" / "Your" / (o.mapName + ".bin");
        const fs::path builtIn = ghosts / (o.mapName + ".bin");
        const bool haveGhost = fs::exists(recorded);
        if (check) {
            // A section the catalogue does not hold yields no value, which compares unequal and
            // counts as a difference.
            if (bake::Times(catalogue, s.map, s.type, s.section) != times) {
                std::printf("differs: %s medal times (baked %d %d %d %d)\n", o.mapName.c_str(), times[0], times[1],
                            times[2], times[3]);
                ++differences;
            }
            if (haveGhost && (!fs::exists(builtIn) || Slurp(recorded) != Slurp(builtIn))) {
                std::printf("differs: %s ghost\n", o.mapName.c_str());
                ++differences;
            }
            continue;
        }
        // Each edit starts from the text the previous one left, so the changes add up. The ghost
        // is copied only after the times were set, so a section that is not found keeps both its
        // old ghost and its old times.
        std::optional<std::string> updated = bake::SetTimes(catalogue, s.map, s.type, s.section, times);
        if (!updated) {
            std::fprintf(stderr, "zarn-bake: %s: the section's times are not where the catalogue keeps them\n",
                         o.mapName.c_str());
            ++failures;
            continue;
        }
        catalogue = std::move(*updated);
        if (haveGhost) {
            std::error_code error;
            fs::copy_file(recorded, builtIn, fs::copy_options::overwrite_existing, error);
            if (error) {
                std::fprintf(stderr, "zarn-bake: %s: %s\n", builtIn.c_str(), error.message().c_str());
                ++failures;
            }
        }
    }
    if (!check && everything && failures == 0) {
        // Every section measured: the times are no longer estimates.
        const std::string was = "\"provisional\": true";
        // Skipped quietly when the mark is already gone, so a later full bake works the same.
        if (const std::size_t at = catalogue.find(was); at != std::string::npos)
            catalogue.replace(at, was.size(), "\"provisional\": false");
        const std::regex note("\"note\": \"[^\"]*\"");
        catalogue = std::regex_replace(catalogue, note,
                                       "\"note\": \"Medal times are measured by zarn-bake: platinum is the bot's "
                                       "time on the real car physics; gold, silver and bronze are x1.04, x1.09 "
                                       "and x1.2 of it.\"",
                                       std::regex_constants::format_first_only);
    }
    // Runs after failures too: the sections that succeeded keep their new times, and the exit code
    // still reports the failure.
    if (!check && !Spill(catalogueFile, catalogue)) {
        std::fprintf(stderr, "zarn-bake: cannot write %s\n", catalogueFile.c_str());
        ++failures;
    }
    // The pass above reads the recorded ghosts from this directory, so it can go only now.
    fs::remove_all(work);
    if (check) std::printf("%d difference(s)\n", differences);
    return failures ? 1 : check && differences ? 1 : 0;
}
