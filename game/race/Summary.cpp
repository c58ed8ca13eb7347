// Summary: the run weighed against the section's medal times and record, the saves, and the window.
#include "game/race/Summary.h"

#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/menu/MenuScreens.h"
#include "game/online/account/MantoAccount.h"
#include "game/persistence/Award.h"
#include "game/persistence/Cells.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/race/Controller.h"
#include "game/race/Ghost.h"
#include "game/race/Timer.h"
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/MedalArt.h"
#include "game/ui/look/Palette.h"
#include "game/util/MathUtils.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::GameObject;

constexpr const char* newRecordText = "New record!";

// Panel-local places (the panel is 1280 x 780 at (320, 150) of the screen).
constexpr float panelWidth = 1280, panelHeight = 780;
constexpr LookRect medalAt{140, 170, 320, 320};
// The rays are centred on the medal, whose middle is at (300, 330), so their square begins at (0,
// 30) in the panel.
constexpr float raysSize = 600;
constexpr LookRect medalNameAt{60, 504, 480, 64};
constexpr LookRect breadcrumbAt{600, 96, 640, 34};
// The badge and the chip share one place; Show makes only one of them active.
constexpr LookRect badgeAt{600, 140, 390, 76};
constexpr LookRect chipAt{600, 140, 440, 76};
constexpr LookRect timeLabelAt{600, 284, 300, 34};
constexpr LookRect timeAt{594, 318, 660, 150};
constexpr LookRect leaveAt{888, 632, 352, 112};

// Motion, in real seconds.
constexpr float popSeconds = 0.4f, popPeak = 1.15f, popPeakAt = 0.25f;
constexpr float raysDegreesPerSecond = 12, pulsePeriod = 0.8f, pulseGrowth = 0.05f;

GameObject& MakeSummaryUi(std::string name, platform::Transform* parent) {
    // The root needs a RectTransform because Scrim casts to it unchecked.
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

platform::Color MedalColor(MedalTier tier) {
    return tier == MedalTier::None ? Palette::Float(Palette::text3)
                                   : Palette::Float(MedalArt::MetalOf(tier).mid);
}

/// The full-screen dim layer over the race behind the window.
void Scrim(GameObject& root) {
    static_cast<platform::RectTransform&>(root.transform()).Stretch();
    GameObject& scrim = Look::Stretched("Scrim", root.transform());
    auto& image = scrim.AddComponent<platform::Image>();
    image.color = Palette::Float(Palette::scrim);
    // The race's windows sit on a full-screen stack (what is below is hidden): nothing to stop, and the
    // keyboard's navigator must see only the buttons.
    image.raycastTarget = false;
}

// Builds the window with empty texts and without a medal. The refs stored on Summary are what Show
// and Update later fill and move.
void BuildSummary(GameObject& root) {
    Summary& window = root.AddComponent<Summary>();
    Scrim(root);
    GameObject& panel = Look::Stretched("Panel", root.transform());
    LookScreens::PopupPanel(panel, panelWidth, panelHeight);
    panel.GetComponent<FramedImage>()->raycastTarget = false;
    platform::Transform& t = panel.transform();

    // The medal on its rays, its name below.
    GameObject& rays = Look::Object("Rays", t,
                                    {medalAt.x + medalAt.w / 2 - raysSize / 2,
                                     medalAt.y + medalAt.h / 2 - raysSize / 2, raysSize, raysSize});
    auto& raysImage = rays.AddComponent<platform::Image>();
    raysImage.raycastTarget = false;
    window.rays = &raysImage;
    window.medalImage = &Look::MedalImage(t, medalAt, MedalTier::None);
    TextStyle name = TextStyle::Heading();
    name.alignment = platform::TextAnchor::MiddleCenter;
    window.medalName = &Look::Text(t, medalNameAt, "", name);

    window.breadcrumb = &Look::Label(t, breadcrumbAt, "");

    // "New record!": the accent badge, leaning like the countdown's words.
    GameObject& badge = Look::Object("NewRecord", t, badgeAt);
    auto& face = badge.AddComponent<FramedImage>();
    face.sprite = LookSprites::Badge(true).normal;
    face.type = platform::Image::Type::Sliced;
    face.raycastTarget = false;
    Look::IconImage(badge.transform(), {22, 20, 36, 36}, Icon::Trophy, Palette::Float(Palette::text));
    TextStyle badgeText = TextStyle::ButtonLabel(36);
    badgeText.alignment = platform::TextAnchor::MiddleLeft;
    Look::Text(badge.transform(), {70, 0, badgeAt.w - 84, badgeAt.h}, newRecordText, badgeText).shear = -10;
    window.newRecordBadge = &badge;

    // The standing record: "Record 01:22.10" on a dark chip.
    FramedImage& chip = Look::DarkBox(t, chipAt);
    Look::IconImage(chip.transform(), {22, 20, 36, 36}, Icon::Trophy, Palette::Float(Palette::text2));
    TextStyle chipLabel = TextStyle::Body();
    chipLabel.alignment = platform::TextAnchor::MiddleLeft;
    Look::Text(chip.transform(), {70, 0, 130, chipAt.h}, "Record", chipLabel);
    TextStyle chipTime = TextStyle::Counter(32);
    chipTime.color = Palette::Float(Palette::text);
    chipTime.alignment = platform::TextAnchor::MiddleLeft;
    window.recordText = &Look::Text(chip.transform(), {196, 0, chipAt.w - 212, chipAt.h}, "", chipTime);
    window.recordChip = &chip.gameObject();

    Look::Label(t, timeLabelAt, "Time");
    TextStyle time = TextStyle::Title();
    time.size = TypeSize::summaryTime;
    time.overPicture = true;
    window.timeText = &Look::Text(t, timeAt, "", time);

    // The button keeps a plain pointer; it sits below the same root as the window's component.
    Summary* w = &window;
    Look::Button(t, leaveAt, "Leave", Look::ButtonStyle::Primary, [w] { w->End(); },
                 {Icon::Forward, false, 44});
}

// Marks the progress as out of step with the account and adds the amount to what is still owed.
// The addition saturates, so a large total stays at the limit instead of wrapping round.
void UnsynchronizedExp(int amount) {
    Progress::SetDesynchronization(true);
    Storage::Set(IntCell::UnsynchronizedExp,
                 MyUtils::MathUtils::SaturatingAdd(Storage::Get(IntCell::UnsynchronizedExp), amount));
}

} // namespace

int Summary::CutScore(int score) {
    // lrint in its default mode rounds halves to even: 12345 becomes 1234 and 12355 becomes 1236.
    return int(std::lrint(double(score) / 10.0));
}

// Weighs a finished run and writes the results: medals, record, ghost score and experience. It
// changes stored progress, so it is not a plain query. A lower score is better throughout, and
// `ghost` may be null.
Summary::Outcome Summary::Evaluate(int score, const std::string& timeText, Ghost* ghost) {
    Outcome out;
    out.score = score;
    out.cutScore = CutScore(score);
    // Read before anything is awarded, so the outcome carries the experience from before this run;
    // End passes it on.
    out.exp = Exp::Get();
    Progress::Map& entry = Info::Map();
    const MapSection& section = Info::Section();

    AddPrimaryMedals();
    using MedalAward = Award (*)();
    constexpr MedalAward medalAwards[4] = {&Award::BronzeMedal, &Award::SilverMedal, &Award::GoldMedal,
                                           &Award::PlatinumMedal};
    const auto reached = [&](int medal) {
        // Both sides are rounded the same way, so a time that looks equal in hundredths earns the
        // medal: against a limit of 12340, a score of 12345 still counts (1234 each) and 12346
        // does not.
        return CutScore(section.times[std::size_t(medal)]) >= out.cutScore;
    };
    // Each medal is checked by itself and awarded only if not yet held. A first run within the
    // gold time therefore gives bronze, silver and gold together.
    for (int medal = 0; medal < 4; ++medal)
        if (!entry.medal.Get(medal) && reached(medal)) {
            entry.medal.Set(medal, 1);
            medalAwards[medal]();
        }
    // Counts this run's medals upwards from bronze, whether or not they were held before: a run
    // within silver but not gold gives 2, even if the player already has gold.
    while (out.medalCount < 4 && reached(out.medalCount))
        ++out.medalCount;

    // Uses the exact score, not the rounded one. Equalling the record is not a new one, while the
    // first run on an entry always is.
    if (entry.IsPlayed() && score >= entry.Record()) {
        out.recordText = Timer::ConvertScoreToMinutes(entry.Record());
    } else {
        out.newRecord = true;
        out.recordText = newRecordText;
        // The old record is overwritten here, so anything that needs it must read it before this
        // line.
        entry.SetRecord(score);
    }
    out.timeText = timeText;

    // The ghost has its own score, apart from the record, and is replaced when there is none yet
    // or this run is faster.
    if (!(Progress::HaveGhostScore() && score >= Progress::GhostScore())) {
        if (ghost) ghost->Save();
        Progress::SaveGhostScore(score);
        out.ghostSaved = true;
    }
    // Comes last, so the medals, record and ghost score are set before progress is saved.
    SaveRecord();
    return out;
}

// What a finished run earns whatever its time, which is why Evaluate calls it before looking at
// the medals.
void Summary::AddPrimaryMedals() {
    Award::RouteCompleted();
    Progress::GetDailyReward();
}

void Summary::SaveRecord() {
    // Two totals: awards of 100 (a medal), 50 and 30 give a sum of 180, but notMedals is 80. The
    // full sum is added to the local experience; only the second figure can go into the
    // unsynchronized amount.
    int sum = 0, notMedals = 0;
    for (const Award& award : Info::awards) {
        sum = MyUtils::MathUtils::SaturatingAdd(sum, award.value);
        if (!award.medal) notMedals = MyUtils::MathUtils::SaturatingAdd(notMedals, award.value);
    }
    Progress::AddExp(sum);
    Progress::SaveRecord();
    // Without an account the local save above is all there is to do.
    if (!MantoAccount::isSignedIn) return;
    // Once out of step, no upload is tried here; the amount joins what is already waiting.
    // Otherwise the second callback records it.
    if (Progress::Desynchronization())
        UnsynchronizedExp(notMedals);
    else
        Progress::Upload([] {}, [notMedals] { UnsynchronizedExp(notMedals); });
}

const platform::Prefab& Summary::Template() {
    static const platform::Prefab prefab("Summary", BuildSummary, &MakeSummaryUi);
    return prefab;
}

const char* Summary::MedalName(int medalCount) {
    constexpr const char* names[5] = {"No medal", "Bronze", "Silver", "Gold", "Platinum"};
    // The index is the number of medals, so 0 means none; clamping keeps an odd count inside the
    // table.
    return names[std::clamp(medalCount, 0, 4)];
}

void Summary::End() {
    // Hands over the experience from before the run, as Evaluate stored it.
    if (Controller* controller = Library::controller) controller->EndSummary(outcome.exp);
}

void Summary::OnOpen() {
    Controller* controller = Library::controller;
    // Unless a race has finished, nothing is evaluated or saved and the window keeps its empty
    // texts.
    if (!controller || !controller->IsFinished()) return;
    Timer* timer = controller->timer.get();
    const int score = timer ? timer->GetScore() : 0;
    const std::string time =
        timer ? timer->GetTimeInMinutes().ToString() : Timer::ConvertScoreToMinutes(score);
    // Awards and saves as well as filling the outcome, so it belongs to the real opening; Preview
    // goes round it.
    outcome = Evaluate(score, time, controller->ghost.get());
    if (outcome.newRecord && Library::sound) Library::sound->Play(platform::SoundLibrary::Get("new-record"));
    Show();
}

// Shows a given outcome without awards, saves or sound.
void Summary::Preview(Outcome shown) {
    outcome = std::move(shown);
    Show();
}

// Fills the window from `outcome` and starts its motion again from zero; OnOpen and Preview both
// end here.
void Summary::Show() {
    const MedalTier tier = medals[std::size_t(std::clamp(outcome.medalCount, 0, 4))];
    if (platform::Image* image = medalImage.get()) image->sprite = LookSprites::Medal(tier, 320);
    if (platform::Image* image = rays.get()) {
        image->sprite = LookSprites::MedalRays(tier, 300);
        // White leaves the sprite's colours as they are; only the opacity changes, fainter when no
        // medal was won.
        image->color = platform::Color(1, 1, 1, tier == MedalTier::None ? 0.35f : 0.8f);
    }
    if (platform::Text* name = medalName.get()) {
        name->text = MedalName(outcome.medalCount);
        name->color = MedalColor(tier);
    }
    if (platform::Text* crumb = breadcrumb.get())
        crumb->text = Look::Upper(std::string(MainMenu::LandName(Info::map / 3)) + " \xC2\xB7 " +
                                  MainMenu::MapTitle(Info::map) + " \xC2\xB7 " +
                                  MainMenu::SectionName(Info::mapSection));
    if (GameObject* badge = newRecordBadge.get()) badge->SetActive(outcome.newRecord);
    // The chip shows the standing record, so it gives way to the badge when that record has just
    // been beaten.
    if (GameObject* chip = recordChip.get()) chip->SetActive(!outcome.newRecord);
    if (platform::Text* record = recordText.get()) record->text = outcome.newRecord ? "" : outcome.recordText;
    if (platform::Text* time = timeText.get()) time->text = outcome.timeText;
    shownFor = 0;
    // Applies the first moment at once: the medal starts at scale 0 instead of appearing at the
    // size left from before.
    Update();
}

void Summary::Update() {
    // The time before this frame's step is used, so the call from Show sees exactly 0. Unscaled
    // time keeps the motion running whatever the game's time scale.
    const float t = shownFor;
    shownFor += platform::Time::unscaledDeltaTime();
    // The medal pops: 0 to 1.15 (ease-out), then settles to 1 by 0.4 s.
    float pop = 1;
    if (t < popPeakAt) {
        const float k = t / popPeakAt;
        // Rises fast and slows towards the peak: at 0.125 s k is 0.5 and the scale is 1.15 * 0.75
        // = 0.8625.
        pop = popPeak * (1 - (1 - k) * (1 - k));
    } else if (t < popSeconds) {
        // Runs straight back from the peak to 1: at 0.325 s, halfway, the scale is 1.075.
        pop = popPeak + (1 - popPeak) * (t - popPeakAt) / (popSeconds - popPeakAt);
    }
    if (platform::Image* image = medalImage.get()) image->transform().SetLocalScale({pop, pop, 1});
    if (platform::Image* image = rays.get()) {
        image->transform().SetLocalEulerAngles({0, 0, -raysDegreesPerSecond * t});
        // The rays grow with the medal but stop at full size, so only the medal overshoots.
        const float s = std::min(1.0f, pop);
        image->transform().SetLocalScale({s, s, 1});
    }
    if (GameObject* badge = newRecordBadge.get(); badge && outcome.newRecord) {
        constexpr float twoPi = 6.2831853f;
        // Swings between 1 and 1.05 and starts at 1, so the badge does not jump when shown; the
        // largest size comes at 0.4 s, half a period in.
        const float s = 1 + pulseGrowth * 0.5f * (1 - std::cos(twoPi * t / pulsePeriod));
        badge->transform().SetLocalScale({s, s, 1});
    }
}
