// Summary: the window after a finished race. It weighs the run against the section's four medal times and
// its record, grants the medals won for the first time and the race's primary awards, keeps the run as the
// section's own ghost when it beats the stored one, saves the progress, and shows the medal the run
// reached, the record (or "New record!") and the time. Leave hands the earlier experience to the race
// controller, which shows the account window over the race menu.
#pragma once

#include "game/persistence/Exp.h"
#include "game/ui/Window.h"
#include "game/ui/look/MedalTier.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>

namespace platform {
class GameObject;
class Image;
class Prefab;
class Text;
} // namespace platform
class Ghost;

class Summary : public Window {
public:
    /// What a finished run earned and what the window shows of it.
    struct Outcome {
        int score = 0;
        int cutScore = 0;
        Exp exp{0}; ///< the account's experience before this race's awards
        /// Medal times reached, from bronze up to the first missed one (0 to 4): the picture.
        int medalCount = 0;
        bool newRecord = false;
        std::string recordText; ///< "New record!" or the standing record
        std::string timeText;   ///< the run's time
        bool ghostSaved = false;
    };

    /// Hundredths of game-time seconds of a score (halves to even): what medal times are compared in.
    static int CutScore(int score);
    /// The whole end of a run of `score` on the selected section (Info), in this order: the experience
    /// before the awards, the primary awards, the medals won for the first time with their awards, the
    /// picture, the record, the time text (`timeText`), then the own ghost (`ghost`, may be null) and its
    /// score when the run beats the stored one, and the saved progress (SaveRecord).
    static Outcome Evaluate(int score, const std::string& timeText, Ghost* ghost);

    /// The route-completion award, then one daily reward while any are left (a free ride's too).
    static void AddPrimaryMedals();
    /// Adds the race's awards (Info::awards) to the progress's experience and saves the record; for a
    /// signed-in player the progress goes to the upload, or, while the service is behind, the experience
    /// of the awards that are not medals is kept aside for it (IntCell::UnsynchronizedExp).
    static void SaveRecord();

    static const platform::Prefab& Template();
    /// The medal's name under its picture: "Bronze" ... "Platinum", or "No medal".
    static const char* MedalName(int medalCount);

    /// The Leave button: the earlier experience to the race controller (Controller::EndSummary).
    void End();
    const Outcome& Result() const { return outcome; }
    /// Shows an outcome without weighing a run (previews of the window; nothing is granted or saved).
    void Preview(Outcome shown);

    bool Destroyable() const override { return true; }
    Attribute Attributes() const override { return Attribute::NonCancellable; }

    // Set when the window is built.
    platform::Ref<platform::Image> medalImage;
    platform::Ref<platform::Image> rays;
    platform::Ref<platform::Text> medalName;
    platform::Ref<platform::GameObject> newRecordBadge;
    platform::Ref<platform::GameObject> recordChip;
    platform::Ref<platform::Text> recordText;
    platform::Ref<platform::Text> timeText;
    platform::Ref<platform::Text> breadcrumb;
    /// The medal pictures by the number of medal times reached (0 none ... 4 platinum).
    std::array<MedalTier, 5> medals{MedalTier::None, MedalTier::Bronze, MedalTier::Silver, MedalTier::Gold,
                                    MedalTier::Platinum};

    void Update() override;

protected:
    /// Reads the race's clock and ghost (Library::controller), evaluates the run and shows it. Without a
    /// finished race there is no run to weigh: the window waits for Preview.
    void OnOpen() override;

private:
    void Show();

    Outcome outcome;
    float shownFor = 0; ///< real seconds since it opened: the medal's pop, the rays and the badge's pulse
};
