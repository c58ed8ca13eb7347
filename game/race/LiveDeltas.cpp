/*
 * Compares the car's time with reference times at points along the road. Begin cuts the route into
 * checkpoints and builds a hidden box. FixedUpdate then follows the car along the route and, at a
 * checkpoint, hands the clock's score to Show, which writes the two lines and opens the box;
 * Update closes it again on real time. The times in Against must be indexed like
 * Checkpoints(route), which is how PassingTimes returns them when given those distances.
 */
#include "game/race/LiveDeltas.h"

#include "game/car/Car.h"
#include "game/core/UserSettings.h"
#include "game/race/Timer.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/os/Settings.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

using platform::Vector3;

namespace {

/// Game-time milliseconds of sample `k` of a run: at "Go", then after steps 9, 19, ...
int SampleTime(std::size_t k) {
    // Sample 1 lies at 9 * 14 = 126 ms and sample 2 at 19 * 14 = 266 ms; the formula does not hold
    // for sample 0, so that one is set apart.
    return k == 0 ? 0 : int(10 * k - 1) * 14;
}

TextStyle Style(int size, platform::Rgba8 color, platform::TextAnchor alignment) {
    return {size, true, Palette::Float(color), alignment, false, 0, false};
}

} // namespace

bool LiveDeltas::Enabled() {
    return platform::Settings::GetBool(settingsKey);
}

platform::Status LiveDeltas::SetEnabled(bool value) {
    return UserSettings::Change([value](nlohmann::json& json) { json[settingsKey] = value; });
}

std::vector<float> LiveDeltas::Checkpoints(const std::vector<RoadSample>& route) {
    std::vector<float> out;
    if (route.empty()) return out;
    const float length = route.back().distance - route.front().distance;
    // A road of 200 units gives 50, 100 and 150, because the limit is 175. At 225 units 200 is
    // included too, and below 75 units there are none.
    for (float d = spacing; d <= length - spacing / 2; d += spacing)
        out.push_back(route.front().distance + d);
    return out;
}

std::vector<int> LiveDeltas::PassingTimes(const Ghost::File& run, const std::vector<RoadSample>& route,
                                          const std::vector<float>& distances) {
    std::vector<int> times(distances.size(), -1);
    if (route.empty() || run.route.empty()) return times;
    // Each sample's place along the road, never going back (a run does not drive the road backwards).
    std::vector<float> along;
    along.reserve(run.route.size());
    int near = 0;
    for (const Ghost::Data& sample : run.route) {
        // The last match is the starting point of the next search, so the samples must be taken in
        // driving order.
        near = NearestSample(route, sample.Position(), near);
        const float d = route[std::size_t(near)].distance;
        along.push_back(along.empty() ? d : std::max(along.back(), d));
    }
    std::size_t k = 0;
    // k is kept from one distance to the next, so `distances` must ascend. Once the samples run
    // out, the remaining entries keep their -1.
    for (std::size_t c = 0; c < distances.size(); ++c) {
        while (k + 1 < along.size() && along[k + 1] < distances[c])
            ++k;
        if (k + 1 >= along.size()) break;
        const float from = along[k], to = along[k + 1];
        // Interpolates between the samples on either side: a checkpoint at 50 between sample 3 (48
        // units, 406 ms) and sample 4 (52 units, 546 ms) gives 476 ms. Equal distances would
        // divide by zero and take the later sample.
        const float share = to > from ? std::clamp((distances[c] - from) / (to - from), 0.0f, 1.0f) : 1.0f;
        times[c] = SampleTime(k) + int(std::lrint(float(SampleTime(k + 1) - SampleTime(k)) * share));
    }
    return times;
}

std::string LiveDeltas::DeltaText(int gameMilliseconds) {
    // Game time to real time, in hundredths of a second.
    const long hundredths = std::lrint(double(gameMilliseconds) * 1.4285715 / 10.0);
    char text[48];
    // The sign is printed separately, because -42 / 100 is 0 and would lose it. For example, -294
    // game ms are -42 hundredths and give "-0.42".
    const long magnitude = std::labs(hundredths);
    // Tested after rounding, so 3 game milliseconds also read as equal.
    if (hundredths == 0) return "= 0.00";
    std::snprintf(text, sizeof text, "%s %c%ld.%02ld", hundredths < 0 ? "\u25BC" : "\u25B2", hundredths < 0 ? '-' : '+',
                  magnitude / 100, magnitude % 100);
    return text;
}

void LiveDeltas::Begin(Car& target, Timer& clock, std::vector<RoadSample> line, Against measures,
                       platform::Transform& parent, float x, float y) {
    car = &target;
    timer = &clock;
    // From here on the member is the valid route; `line` has been moved from.
    route = std::move(line);
    checkpoints = Checkpoints(route);
    against = std::move(measures);
    platform::GameObject& frame = Look::DarkBox(parent, {x, y, 480, 112}).gameObject();
    ghostText = &Look::Text(frame.transform(), {24, 8, 432, 48}, "", Style(36, Palette::text, platform::TextAnchor::MiddleLeft));
    medalText = &Look::Text(frame.transform(), {24, 56, 432, 48}, "", Style(36, Palette::text, platform::TextAnchor::MiddleLeft));
    // Both texts are children of the frame, so switching it off hides them together.
    frame.SetActive(false);
    box = &frame;
}

std::string LiveDeltas::GhostLine() const {
    const platform::Text* t = ghostText.get();
    // The text stays stored after the box closes, so the box's state decides whether it counts as
    // shown.
    return t && box && box->activeSelf() ? t->text : "";
}

std::string LiveDeltas::MedalLine() const {
    const platform::Text* t = medalText.get();
    return t && box && box->activeSelf() ? t->text : "";
}

void LiveDeltas::Show(int checkpoint, int score) {
    auto line = [&](const std::optional<std::vector<int>>& times, platform::Text* text, const std::string& label) {
        if (!text) return false;
        const int at = times && checkpoint < int(times->size()) ? (*times)[std::size_t(checkpoint)] : -1;
        if (at < 0) {
            // Cleared so that an earlier checkpoint's delta does not stay beside the other line
            // when the box opens.
            text->text.clear();
            return false;
        }
        const int delta = score - at;
        text->text = label + "   " + DeltaText(delta);
        text->color = Palette::Float(delta <= 0 ? Palette::focus : Palette::accent);
        return true;
    };
    // Both lines are written before the results are combined; calling them inside the || would
    // skip the medal line whenever the ghost line shows.
    const bool ghost = line(against.ghost, ghostText.get(), "GHOST");
    const bool medal = line(against.medal, medalText.get(), Look::Upper(against.medalName));
    if (platform::GameObject* frame = box.get()) frame->SetActive(ghost || medal);
    shownFor = shownSeconds;
}

void LiveDeltas::FixedUpdate() {
    const Car* driven = car.get();
    const Timer* clock = timer.get();
    if (!driven || !clock || clock->stop || route.empty()) return;
    progress = NearestSample(route, driven->transform().position(), progress);
    const float at = route[std::size_t(progress)].distance;
    // At most one checkpoint is passed per step; if the car gets beyond two at once, the second
    // follows in the next step.
    if (passed < int(checkpoints.size()) && at >= checkpoints[std::size_t(passed)]) {
        Show(passed, clock->GetScore());
        ++passed;
    }
}

void LiveDeltas::Update() {
    if (shownFor <= 0) return;
    // Unscaled time, so the delta stays equally long whatever the game's time scale.
    shownFor -= platform::Time::unscaledDeltaTime();
    if (shownFor <= 0)
        if (platform::GameObject* frame = box.get()) frame->SetActive(false);
}
