// AccountWindows: the sign-in flow's windows and requests, and the menu's account window.
#include "game/menu/AccountWindows.h"

#include "game/input/EventController.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/menu/Highscore.h"
#include "game/online/scores/PendingScores.h"
#include "game/ui/look/FramedImage.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Time.h"
#include "game/menu/MainMenu.h"
#include "game/online/account/LocalAccount.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/account/ServerHelper.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/account/SignUpData.h"
#include "game/online/web/Request.h"
#include "game/persistence/Exp.h"
#include "game/persistence/Progress.h"
#include "game/ui/BlockerController.h"
#include "game/ui/Tile.h"
#include "game/ui/Toast.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Common::Account {

namespace {

using platform::GameObject;
using platform::Transform;

// The fields get 1040 - 2 * 64 = 912 units.
constexpr float panelWidth = 1040, padding = 64, fieldWidth = panelWidth - 2 * padding;
// A pitch of 140 holds the 88-unit tile, a gap of 10, the 32-unit message line and the space
// before the next field.
constexpr float fieldHeight = 88, fieldPitch = 140;

/// The flow now open: its stack and its close action.
struct Flow {
    // The flow owns its stack; the windows on it reach the stack through AccountHelper::Stack or
    // their own GetWindowsController.
    std::unique_ptr<WindowsController> stack;
    std::function<void()> onClose;
};
// One static object holds the flow, so there is at most one at a time, and an empty `stack` means
// that none is open.
Flow& Current() {
    static Flow flow;
    return flow;
}

platform::GameObject& MakeUi(std::string name, Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

/// Focuses a field when its tile is pressed. A press by the Return key waits for the next frame, or the
/// field would take that same Return as the end of its edit. (While the field is edited, the navigator
/// leaves the keys to it.)
class FieldFocus : public platform::Component {
public:
    platform::Ref<platform::InputField> field;

    // The request is just noted here; Update carries it out on the first frame in which neither
    // Return key goes down.
    void Request() { pending = true; }

    void Update() override {
        platform::InputField* f = field.get();
        if (!f || !pending || platform::Input::GetKeyDown(platform::KeyCode::Return) ||
            platform::Input::GetKeyDown(platform::KeyCode::KeypadEnter))
            return;
        pending = false;
        f->ActivateInputField();
    }
    // A request left pending would otherwise take the focus by itself when the tile is enabled
    // again.
    void OnDisable() override { pending = false; }

private:
    bool pending = false;
};

/// A labelled field with its message line: the tile takes the focus and the pointer, the field the typing.
InputFieldHolder& Field(Transform& t, float y, const std::string& name, const std::string& hint,
                        const std::string& defaultMessage, bool password, int limit = 64) {
    GameObject& holderObject = Look::Object(name + " field", t, {padding, y, fieldWidth, fieldPitch - 8});
    InputFieldHolder& holder = holderObject.AddComponent<InputFieldHolder>();
    Look::TileParts box = Look::Tile(holderObject.transform(), {0, 0, fieldWidth, fieldHeight}, nullptr, nullptr);
    box.object->name = name;
    // The face goes behind the tile's other children, so it does not cover the text, and it
    // ignores the pointer so that presses reach the tile's button.
    GameObject& face = Look::Stretched("Face", box.object->transform());
    face.transform().SetAsFirstSibling();
    auto& image = face.AddComponent<platform::Image>();
    image.sprite = LookSprites::Face(20);
    image.type = platform::Image::Type::Sliced;
    image.raycastTarget = false;
    TextStyle typed = TextStyle::ButtonLabel(TypeSize::dialogButton);
    typed.alignment = platform::TextAnchor::MiddleLeft;
    // The typed text and the hint share one rectangle, 28 units in from either side (912 - 56 =
    // 856 wide), so the hint stands exactly where typing will begin.
    platform::Text& text = Look::Text(*box.content, {28, 0, fieldWidth - 56, fieldHeight}, "", typed);
    TextStyle hintStyle = TextStyle::Body();
    hintStyle.size = TypeSize::dialogButton;
    hintStyle.color = Palette::Float(Palette::text3);
    hintStyle.alignment = platform::TextAnchor::MiddleLeft;
    platform::Text& placeholder = Look::Text(*box.content, {28, 0, fieldWidth - 56, fieldHeight}, hint, hintStyle);
    auto& field = box.object->AddComponent<platform::InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = limit;
    if (password) field.contentType = platform::InputField::ContentType::Password;
    FieldFocus& focus = box.object->AddComponent<FieldFocus>();
    focus.field = &field;
    FieldFocus* request = &focus;
    // The tile's button does not activate the field directly but goes through FieldFocus, which
    // handles the Return key. The listener is tied to the tile object, which also carries the
    // component that the pointer refers to.
    box.button->onClick.AddListener(*box.object, [request] { request->Request(); });
    TextStyle message = TextStyle::Body();
    message.size = 26;
    holder.messageText = &Look::Text(holderObject.transform(), {8, fieldHeight + 10, fieldWidth - 16, 32}, "", message);
    holder.defaultMessage = defaultMessage;
    holder.inputField = &field;
    // This comes last because it needs the message line and the default text set above.
    holder.ShowDefaultMessage();
    return holder;
}

float Panel(GameObject& root, const char* title, int fields, int buttonRows) {
    // The sum is the top margin, title and gap (40 + 72 + 32 = 144), the fields, the button rows
    // of 112 plus a 16 gap, less the last gap, and a 48 bottom margin. Sign-in with 2 fields and 2
    // rows gives 144 + 280 + 256 - 16 + 48 = 712.
    const float height = 40 + 72 + 32 + fieldPitch * float(fields) + 128 * float(buttonRows) - 16 + 48;
    LookScreens::PopupPanel(root, panelWidth, height);
    TextStyle heading = TextStyle::Heading();
    heading.size = 56;
    Look::Text(root.transform(), {padding, 40, fieldWidth, 72}, title, heading);
    // The result is the y of the first button row, just under the fields: 144 + 280 = 424 for
    // sign-in. The builders place their first field at the same 144, so a change to the title's
    // space must be made in both places.
    return 144 + fieldPitch * float(fields);
}

void Buttons(Transform& t, float y, const char* cancel, std::function<void()> onCancel, const char* confirm,
             std::function<void()> onConfirm) {
    // Two halves of (912 - 32) / 2 = 440 with 32 between them: the right one starts at 64 + 440 +
    // 32 = 536 and ends at 976, which leaves the 64 padding.
    const float half = (fieldWidth - 32) / 2;
    Look::Button(t, {padding, y, half, 112}, cancel, Look::ButtonStyle::Secondary, std::move(onCancel),
                 {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {padding + half + 32, y, half, 112}, confirm, Look::ButtonStyle::Primary, std::move(onConfirm),
                 {Icon::Check, false, TypeSize::dialogButton});
}

void BuildSignIn(GameObject& root) {
    SignInWindow& window = root.AddComponent<SignInWindow>();
    // The two numbers must match the fields and button rows built below, as the panel's height and
    // `y` come from them.
    float y = Panel(root, "Sign in", 2, 2);
    Transform& t = root.transform();
    window.email = &Field(t, 144, "E-mail", "name@example.org", "The e-mail of your account", false);
    window.password = &Field(t, 144 + fieldPitch, "Password", "Password", "", true);
    // The button actions keep a plain pointer to the window component. It sits on the root object,
    // and the buttons are that object's descendants.
    SignInWindow* w = &window;
    const float half = (fieldWidth - 32) / 2;
    Look::Button(t, {padding, y, half, 112}, "Sign up", Look::ButtonStyle::Secondary, [w] { w->OpenSignUpWindow(); },
                 {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(t, {padding + half + 32, y, half, 112}, "Reset password", Look::ButtonStyle::Secondary,
                 [w] { w->OpenResetPasswordWindow(); }, {std::nullopt, false, TypeSize::dialogButton});
    // The second row stands 128 lower, the row step that Panel counts with. Close goes through
    // SignInWindow::Quit and so ends the whole flow, not just this window.
    Buttons(t, y + 128, "Close", [w] { w->Quit(); }, "Sign in", [w] { w->SignIn(); });
}

void BuildSignUp(GameObject& root) {
    SignUpWindow& window = root.AddComponent<SignUpWindow>();
    // Five fields and one row put the buttons at 144 + 700 = 844 in a panel 1004 high.
    float y = Panel(root, "Sign up", 5, 1);
    Transform& t = root.transform();
    window.nick = &Field(t, 144, "Nickname", "Nickname", "Shown in the online score tables", false, 16);
    window.email = &Field(t, 144 + fieldPitch, "E-mail", "name@example.org", "", false);
    window.birthDate = &Field(t, 144 + 2 * fieldPitch, "Birth date", "yyyy-mm-dd", "", false, 32);
    window.password = &Field(t, 144 + 3 * fieldPitch, "Password", "Password", "", true);
    window.confirmPassword = &Field(t, 144 + 4 * fieldPitch, "Confirm password", "Password again", "", true);
    SignUpWindow* w = &window;
    // Back closes this window alone and uncovers the sign-in window beneath it.
    Buttons(t, y, "Back", [w] { w->Quit(); }, "Sign up", [w] { w->SignUp(); });
}

void BuildReset(GameObject& root) {
    ResetPasswordWindow& window = root.AddComponent<ResetPasswordWindow>();
    // Four fields put the buttons at 144 + 560 = 704.
    float y = Panel(root, "Reset password", 4, 1);
    Transform& t = root.transform();
    window.email = &Field(t, 144, "E-mail", "name@example.org", "", false);
    window.birthDate = &Field(t, 144 + fieldPitch, "Birth date", "yyyy-mm-dd", "The birth date of your account", false, 32);
    window.password = &Field(t, 144 + 2 * fieldPitch, "Password", "New password", "", true);
    window.confirmPassword = &Field(t, 144 + 3 * fieldPitch, "Confirm password", "New password again", "", true);
    ResetPasswordWindow* w = &window;
    Buttons(t, y, "Back", [w] { w->Quit(); }, "Reset", [w] { w->ResetPassword(); });
}

void BuildLoading(GameObject& root) {
    LoadingWindow& window = root.AddComponent<LoadingWindow>();
    LookScreens::PopupPanel(root, 620, 224);
    TextStyle style = TextStyle::Heading();
    style.alignment = platform::TextAnchor::MiddleCenter;
    // The text starts as "Loading 0%", so the window is not blank before the first progress
    // report.
    window.text = &Look::Text(root.transform(), {40, 0, 540, 224}, LoadingWindow::StatusText(0), style);
}

const platform::Prefab& SignInTemplate() {
    static const platform::Prefab prefab("SignIn", BuildSignIn, &MakeUi);
    return prefab;
}
const platform::Prefab& SignUpTemplate() {
    static const platform::Prefab prefab("SignUp", BuildSignUp, &MakeUi);
    return prefab;
}
const platform::Prefab& ResetTemplate() {
    static const platform::Prefab prefab("ResetPassword", BuildReset, &MakeUi);
    return prefab;
}
const platform::Prefab& LoadingTemplate() {
    static const platform::Prefab prefab("AccountLoading", BuildLoading, &MakeUi);
    return prefab;
}

// The request gets two callbacks: one opens the loading window on the flow's stack, the other
// shows an error. The caller still has to set onComplete before handing the request to
// ServerHelper.
std::shared_ptr<Server::Web::Request> MakeRequest() {
    // Errors, the service's own messages included, are shown as toasts; the form stays as it was.
    return std::make_shared<Server::Web::Request>([] { return AccountHelper::OpenLoadingWindow(); },
                                                  [](const std::string& error) { Toast::Show(error); });
}

/// Shows each field's outcome: its red message, or its default one.
void Show(InputFieldHolder* holder, const FieldCheck& check) {
    // A field that is gone is skipped, so the outcomes of the others are still shown.
    if (!holder) return;
    if (check.valid)
        holder->ShowDefaultMessage();
    else
        holder->ShowMessage(check.message, true);
}

// A missing field counts as empty text and is left to the form check. The values must stay in the
// order of FormTexts: e-mail, birth date, password, confirmation.
FormTexts Texts(InputFieldHolder* email, InputFieldHolder* birthDate, InputFieldHolder* password,
                InputFieldHolder* confirm) {
    return {email ? email->Text() : "", birthDate ? birthDate->Text() : "", password ? password->Text() : "",
            confirm ? confirm->Text() : ""};
}

} // namespace

// ---- the field holder -------------------------------------------------------------------------------------

std::string InputFieldHolder::Text() const {
    const platform::InputField* field = inputField.get();
    return field ? field->text() : "";
}

void InputFieldHolder::SetText(const std::string& text) {
    if (platform::InputField* field = inputField.get()) field->SetText(text);
}

void InputFieldHolder::ShowMessage(const std::string& message, bool error) {
    platform::Text* line = messageText.get();
    if (!line) return;
    line->text = message;
    line->color = error ? Palette::Float(platform::Rgba8::Hex(0xFF5A5A)) : Palette::Float(Palette::text2);
}

// ---- the flow ---------------------------------------------------------------------------------------------

void AccountHelper::Begin(platform::Object& owner, platform::Transform& container, std::function<void()> onClose) {
    Flow& flow = Current();
    // A flow that is still open is disposed of and replaced. Its close action is overwritten
    // without being run, so the earlier caller is not called back.
    if (flow.stack) flow.stack->Dispose();
    flow.stack = std::make_unique<WindowsController>(owner, container, BlockerController::main, false);
    flow.onClose = std::move(onClose);
    // Each opened window becomes the page for keys and pad, and the back action is registered anew
    // for it.
    flow.stack->events.onOpen = [](::Window& window) {
        InputUI::EventController::SwitchPage(window.gameObject());
        InputUI::EventController::OnCancel([] {
            // The stack is looked up when the action fires rather than captured, since the flow
            // may have ended by then.
            if (WindowsController* stack = Stack(); stack && !stack->IsEmpty()) {
                // The back action on the sign-in window ends the flow.
                if (stack->IsAlmostEmpty())
                    AccountHelper::CloseMantoAccountWindow(*stack->LastWindow());
                else
                    stack->CloseLastOne();
            }
        });
    };
    // After a close the input goes back to the window now on top. With the flow ended or the stack
    // empty there is no page to switch to.
    flow.stack->events.onClose = [](::Window&) {
        if (WindowsController* stack = Stack(); stack && !stack->IsEmpty())
            InputUI::EventController::SwitchPage(stack->LastWindow()->gameObject());
    };
    // The first window is created after the handlers are set; created earlier, it would open
    // without an input page or a back action.
    flow.stack->Create(SignInTemplate());
}

WindowsController* AccountHelper::Stack() {
    return Current().stack.get();
}

// The loading window serves as the request's connection controller, through which progress, errors
// and the end of the connection reach the player. Without an open flow the reference is empty.
platform::Ref<Server::Web::IConnectionController> AccountHelper::OpenLoadingWindow() {
    WindowsController* stack = Stack();
    if (!stack) return {};
    return &stack->Create<LoadingWindow>(LoadingTemplate());
}

void AccountHelper::CloseMantoAccountWindow(::Window& window) {
    Flow& flow = Current();
    // A second call after the flow has ended does nothing, so the close action runs at most once
    // per flow.
    if (!flow.stack) return;
    flow.stack->CloseAllPrevious(window);
    flow.stack->Dispose();
    flow.stack.reset();
    // The action is moved out and the slot cleared before the call, and the call comes last. An
    // action that starts a new flow then finds no old stack, and the onClose set by that new Begin
    // is not wiped afterwards.
    std::function<void()> onClose = std::move(flow.onClose);
    flow.onClose = nullptr;
    if (onClose) onClose();
}

// ---- the windows ------------------------------------------------------------------------------------------

void SignInWindow::OnCreate() {
    std::string savedEmail, savedPassword;
    // Saved details just fill the two fields; nothing is sent until the player confirms. Someone
    // already signed in gets empty fields.
    if (!MantoAccount::isSignedIn && MantoAccount::Restore(savedEmail, savedPassword)) {
        if (InputFieldHolder* e = email.get()) e->SetText(savedEmail);
        if (InputFieldHolder* p = password.get()) p->SetText(savedPassword);
    }
}

void SignInWindow::OpenSignUpWindow() {
    // The new window goes on top of this one, which stays on the stack with its texts for the way
    // back.
    if (WindowsController* stack = GetWindowsController()) stack->Create(SignUpTemplate());
}

void SignInWindow::OpenResetPasswordWindow() {
    if (WindowsController* stack = GetWindowsController()) stack->Create(ResetTemplate());
}

void SignInWindow::SignIn() {
    // Both texts are copied now and captured by value, so the account is signed in with the
    // details that were sent, even if the fields change during the request.
    const std::string e = email ? email->Text() : "", p = password ? password->Text() : "";
    std::shared_ptr<Server::Web::Request> request = MakeRequest();
    // The answer may come after this window has closed, so the callback holds a Ref and checks it
    // instead of using `this`.
    platform::Ref<SignInWindow> self = this;
    request->onComplete = [self, e, p](const Server::Web::Response& response) {
        const SignInResponseData data(response);
        // The account is signed in before the window is looked up, so the sign-in counts even if
        // the window has gone.
        MantoAccount::SignIn(e, data.nick, p, data.localAccount);
        if (SignInWindow* window = self.get()) window->Quit();
    };
    ServerHelper::SignIn(request, e, p);
}

// Success and the Close button both end up here, so either way the whole flow is closed and its
// close action runs.
void SignInWindow::Quit() {
    AccountHelper::CloseMantoAccountWindow(*this);
}

void SignUpWindow::SignUp() {
    const FormTexts texts = Texts(email.get(), birthDate.get(), password.get(), confirmPassword.get());
    const SignUpData data(texts, nick ? nick->Text() : "", SignUpData::DeviceLocale());
    // The nickname as SignUpData holds it is written back before the check, so the player sees the
    // one that will be sent and signed in with.
    if (nick) nick->SetText(data.Nick());
    // With true the check's nickname result is used as well; ResetPassword passes false and has no
    // nickname field.
    const FormCheck check = data.IsValid(true);
    // Every outcome is shown before the early return, so the player sees all the errors at once
    // and a corrected field loses its old red message.
    Show(nick.get(), check.nick);
    Show(email.get(), check.email);
    Show(birthDate.get(), check.birthDate);
    Show(password.get(), check.password);
    Show(confirmPassword.get(), check.confirmPassword);
    if (!check.Valid()) return;
    std::shared_ptr<Server::Web::Request> request = MakeRequest();
    platform::Ref<SignUpWindow> self = this;
    // The form data is captured by value, so the sign-in below uses what was sent and needs no
    // field to exist any more.
    request->onComplete = [self, data](const Server::Web::Response& response) {
        const std::optional<int> id = response.Int();
        if (!id) {
            // A reply without the new account's number signs nobody in; the form stays for another try.
            Toast::Show("The service's answer could not be read", Toast::Kind::Error);
            return;
        }
        // The reply brings just the account's number; the rest of the new local account keeps its
        // default values.
        LocalAccount account;
        account.id = *id;
        MantoAccount::SignIn(data.Email(), data.Nick(), data.Password(), account);
        // A new account is signed in at once, so the whole flow closes rather than returning to
        // the sign-in window.
        if (SignUpWindow* window = self.get()) AccountHelper::CloseMantoAccountWindow(*window);
    };
    ServerHelper::SignUp(request, data);
}

void ResetPasswordWindow::ResetPassword() {
    // No nickname or locale is passed, as the form does not ask for them.
    const SignUpData data(Texts(email.get(), birthDate.get(), password.get(), confirmPassword.get()));
    const FormCheck check = data.IsValid(false);
    Show(email.get(), check.email);
    Show(birthDate.get(), check.birthDate);
    Show(password.get(), check.password);
    Show(confirmPassword.get(), check.confirmPassword);
    if (!check.Valid()) return;
    std::shared_ptr<Server::Web::Request> request = MakeRequest();
    platform::Ref<ResetPasswordWindow> self = this;
    // Quit closes just this window, and the player returns to the sign-in form to use the new
    // password. The message appears even if the window was closed in the meantime.
    request->onComplete = [self](const Server::Web::Response&) {
        if (ResetPasswordWindow* window = self.get()) window->Quit();
        Toast::Show("The new password is set");
    };
    ServerHelper::ResetPassword(request, data);
}

void LoadingWindow::CloseConnectionStatus() {
    Quit();
}

// An error is shown but does not close the window; CloseConnectionStatus is the call that does.
void LoadingWindow::ThrowConnectionError(const std::string& error) {
    Toast::Show(error);
}

void LoadingWindow::UpdateConnectionStatus(float progress) {
    if (platform::Text* t = text.get()) t->text = StatusText(progress);
}

std::string LoadingWindow::StatusText(float progress) {
    // The share is rounded to a whole percent, with halves going to the even number in the default
    // rounding mode: 0.125 gives 12% and 0.375 gives 38%. Values outside 0 to 1 are not clamped.
    return "Loading " + std::to_string(long(std::nearbyint(progress * 100.0f))) + "%";
}

} // namespace Common::Account

namespace MainMenu {

namespace {

using platform::GameObject;

// The heights follow from the lowest buttons: 384 + 112 plus 64 below makes 560 for the menu, and
// 668 + 112 plus 40 makes 820 after a race.
constexpr float panelWidth = 1200, menuHeight = 560, raceHeight = 820;
// The award rows: up to three at the full height; more share the room between bar and buttons.
constexpr LookRect awardsRect{64, 272, 1072, 360};
// The pitch includes the gap, so a full row is 96 high. Three rows need 3 * 112 - 16 = 320 of the
// 360 units; a fourth would need 432.
constexpr float awardPitch = 112, awardGap = 16;
constexpr LookRect highscoresRect{64, 668, 504, 112}, continueRect{632, 668, 504, 112};
// Continue standing alone is centred: (1200 - 504) / 2 = 348.
constexpr LookRect continueAloneRect{348, 668, 504, 112};

// The cast is unchecked, so the object must have been created with a RectTransform, as
// MakeAccountUi does.
platform::RectTransform& RectOf(GameObject& object) {
    return static_cast<platform::RectTransform&>(object.transform());
}

/// The level text's pulse on a level-up: up to 1.3 times its size and back over 0.4 s of real time.
class AccountLevelPulse : public platform::Component {
public:
    static constexpr float seconds = 0.4f, peak = 1.3f;
    void Play() {
        // A pulse still running is stopped first, or two routines would set the scale in turn when
        // levels follow quickly.
        StopAllRoutines();
        StartRoutine(Pulse());
    }
    // Disabling in mid-pulse would otherwise leave the text enlarged.
    void OnDisable() override { transform().SetLocalScale({1, 1, 1}); }

private:
    platform::Routine Pulse() {
        // Unscaled time keeps the pulse at its length when the game's time is slowed or stopped.
        for (float t = 0; t < seconds; t += platform::Time::unscaledDeltaTime()) {
            // Half a sine wave gives the rise and fall: the scale is 1 at the start, about 1.21
            // after 0.1 s, 1.3 at 0.2 s and back near 1 at 0.4 s.
            const float s = 1 + (peak - 1) * std::sin(3.14159265f * t / seconds);
            transform().SetLocalScale({s, s, 1});
            co_await platform::WaitForNextFrame{};
        }
        // The last frame rarely falls exactly on the end, so the size is put back explicitly.
        transform().SetLocalScale({1, 1, 1});
    }
};

/// The medal of a medal award's line ("Gold medal"), none for another line.
MedalTier MedalOf(const Award& award) {
    // The flag is tested first, so an ordinary award whose text happens to begin with "Gold" gets
    // no medal.
    if (!award.medal) return MedalTier::None;
    constexpr std::pair<const char*, MedalTier> names[] = {{"Bronze", MedalTier::Bronze},
                                                          {"Silver", MedalTier::Silver},
                                                          {"Gold", MedalTier::Gold},
                                                          {"Platinum", MedalTier::Platinum}};
    // The match is by the beginning of the text and is case-sensitive. A medal award with another
    // wording gives None, and AddAwardRow then picks a general icon.
    for (const auto& [name, tier] : names)
        if (award.text.starts_with(name)) return tier;
    return MedalTier::None;
}

void BuildAwardRow(GameObject& root) {
    AccountAwardRow& row = root.AddComponent<AccountAwardRow>();
    // The template has the full height of 96, in which the 56-unit icon at y 20 is centred.
    // AddAwardRow resizes the copy and has LayOutAwardRow place the pieces again.
    RectOf(root).SetSizeDelta({awardsRect.w, awardPitch - awardGap});
    auto& face = root.AddComponent<platform::Image>();
    face.sprite = LookSprites::Face(16);
    face.type = platform::Image::Type::Sliced;
    face.color = platform::Color(1.35f, 1.35f, 1.35f, 1); // a shade lighter than the panel
    face.raycastTarget = false;
    platform::Transform& t = root.transform();
    auto& image = Look::Object("Icon", t, {24, 20, 56, 56}).AddComponent<platform::Image>();
    image.raycastTarget = false;
    row.icon = &image;
    TextStyle text = TextStyle::ButtonLabel(36);
    text.alignment = platform::TextAnchor::MiddleLeft;
    row.text = &Look::Text(t, {104, 0, 640, awardPitch - awardGap}, "", text);
    TextStyle amount = TextStyle::ButtonLabel(40);
    amount.alignment = platform::TextAnchor::MiddleRight;
    amount.color = Palette::Float(Palette::accentHi);
    row.value = &Look::Text(t, {744, 0, 304, awardPitch - awardGap}, "", amount);
}

/// The row's pieces for its height (rows get lower when there are more than three).
void LayOutAwardRow(AccountAwardRow& row, float height) {
    // At least 6 units stay free above and below, so the icon shrinks once the row is lower than
    // 68. A 96-unit row keeps 56 at y 20; a 40-unit row gets 28 at y 6.
    const float icon = std::min(56.0f, height - 12);
    if (platform::Image* i = row.icon.get()) Look::Place(RectOf(i->gameObject()), {24, (height - icon) / 2, icon, icon});
    if (platform::Text* t = row.text.get()) Look::Place(RectOf(t->gameObject()), {104, 0, 640, height});
    if (platform::Text* v = row.value.get()) Look::Place(RectOf(v->gameObject()), {744, 0, 304, height});
}

void BuildAccount(GameObject& root) {
    Account& window = root.AddComponent<Account>();
    window.awardObject = &Account::AwardTemplate();
    window.highscorePage = &Highscore::Template();
    window.newLevelAudio = platform::SoundLibrary::Get("level-up");
    LookScreens::PopupPanel(root, panelWidth, menuHeight);
    platform::Transform& t = root.transform();
    Look::Disc(t, {64, 64, 160, 160}, platform::Rgba8::Hex(0x1B3560));
    Look::IconImage(t, {104, 104, 80, 80}, Icon::User, Palette::Float(Palette::focus));
    TextStyle name = TextStyle::Title();
    window.accountName = &Look::Text(t, {264, 72, 640, 80}, "", name);
    FramedImage& chip = Look::DarkBox(t, {904, 80, 232, 64});
    chip.color = Palette::Float(platform::Rgba8::Hex(0x36D7FF, 110));
    TextStyle level = TextStyle::ButtonLabel(TypeSize::dialogButton);
    level.color = Palette::Float(Palette::focus);
    platform::Text& levelText = Look::Text(t, {904, 72, 232, 80}, "", level);
    // SetNextLevel finds the pulse through this text's object, so the component must sit here and
    // not on the window.
    levelText.gameObject().AddComponent<AccountLevelPulse>();
    window.accountLevel = &levelText;
    auto& track = Look::Object("Bar", t, {264, 176, 872, 40}).AddComponent<platform::Image>();
    track.color = Palette::Float(Palette::background1);
    track.raycastTarget = false;
    auto& fill = Look::Object("Fill", track.transform(), {0, 0, 872, 40}).AddComponent<platform::Image>();
    fill.color = Palette::Float(Palette::accent);
    // A filled image is drawn in part according to fillAmount, so UpdateExpBar needs no resizing.
    fill.type = platform::Image::Type::Filled;
    fill.raycastTarget = false;
    window.expBar = &fill;
    Account* w = &window;

    // The menu's controls.
    GameObject& menu = Look::Stretched("Menu controls", t);
    Look::Button(menu.transform(), {64, 384, 504, 112}, "Sign out", Look::ButtonStyle::Secondary,
                 [w] { w->Logout(); }, {std::nullopt, false, TypeSize::dialogButton});
    Look::Button(menu.transform(), {632, 384, 504, 112}, "Continue", Look::ButtonStyle::Primary,
                 [w] { w->Continue(); }, {Icon::Check, false, TypeSize::dialogButton});
    window.menuContainer = &menu;

    // The race-end controls: the award rows, the section's table and Continue.
    GameObject& game = Look::Stretched("Race controls", t);
    window.awardsContainer = &Look::Object("Awards", game.transform(), awardsRect).transform();
    Look::ButtonParts table =
        Look::Button(game.transform(), highscoresRect, "Highscores", Look::ButtonStyle::Secondary,
                     [w] { w->LoadHighscore(); }, {Icon::Trophy, false, TypeSize::dialogButton});
    window.highscoreObject = table.object;
    Look::ButtonParts next = Look::Button(game.transform(), continueRect, "Continue", Look::ButtonStyle::Primary,
                                          [w] { w->Continue(); }, {Icon::Forward, false, TypeSize::dialogButton});
    // ShowAccount finds the button by this exact name to move it; with another name it would stay
    // at its place beside the table button.
    next.object->name = "Button Continue";
    window.gameContainer = &game;
    // The window starts in its menu form. ShowAccount then switches between the two sets of
    // controls, which overlap in the panel.
    game.SetActive(false);
}

GameObject& MakeAccountUi(std::string name, platform::Transform* parent) {
    return GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

} // namespace

const platform::Prefab& Account::Template() {
    static const platform::Prefab prefab("Account", BuildAccount, &MakeAccountUi);
    return prefab;
}

const platform::Prefab& Account::AwardTemplate() {
    static const platform::Prefab prefab("AccountAward", BuildAwardRow, &MakeAccountUi);
    return prefab;
}

::Window::Attribute Account::Attributes() const {
    // The window counts as a popup just when its stack has a blocker; without a stack it has no
    // attribute.
    const WindowsController* stack = GetWindowsController();
    return stack && stack->Blocker() ? Attribute::Popup : Attribute::None;
}

void Account::ShowAccount(bool mapEnd, Exp experience) {
    inRace = mapEnd;
    // The experience is kept as a copy, which the award animation adds to. For the race form it
    // must not yet contain the awards in Info::awards, or they would count twice on the bar.
    exp = experience;
    if (platform::Text* n = accountName.get()) n->text = ::MantoAccount::isSignedIn ? ::MantoAccount::nick : "Guest";
    UpdateExp();
    // The controls of the two forms need different heights, so the panel is resized along with the
    // switch.
    RectOf(gameObject()).SetSizeDelta({panelWidth, mapEnd ? raceHeight : menuHeight});
    if (GameObject* g = gameContainer.get()) g->SetActive(mapEnd);
    if (GameObject* m = menuContainer.get()) m->SetActive(!mapEnd);
    if (!mapEnd) return;
    // Free riding has no score table: its button is hidden and Continue moves to the middle.
    const bool table = !Info::freeRide;
    if (GameObject* h = highscoreObject.get()) h->SetActive(table);
    if (GameObject* g = gameContainer.get())
        if (platform::Transform* button = g->transform().Find("Button Continue"))
            Look::Place(static_cast<platform::RectTransform&>(*button), table ? continueRect : continueAloneRect);
    // Animating keeps a second call from starting a second run beside the first, and a cleared
    // `loop` means that HideAccount has already ended the show.
    if (Info::awards.empty() || !loop || Animating()) return;
    // The animation belongs to the stack's owner when that is a component (the race's interface), so a
    // window covered on its stack still plays its awards to the end; else to the window itself.
    platform::Component* owner = nullptr;
    if (WindowsController* stack = GetWindowsController()) owner = stack->Controller<platform::Component>();
    if (!owner || !owner->gameObject().activeInHierarchy()) owner = this;
    // The owner is remembered because Animating must ask the component that runs the routine,
    // which need not be this window.
    animationOwner = owner;
    // The list is copied: closing the window empties Info::awards while the routine may still wait.
    animation = owner->StartRoutine(AwardAnimation(this, Info::awards));
}

// Both parameters are taken by value: the routine outlives the call that starts it, so references
// to the caller's objects could dangle after the first wait.
platform::Routine Account::AwardAnimation(platform::Ref<Account> self, std::vector<Award> awards) {
    const int count = int(awards.size());
    for (int i = 0; i < count; ++i) {
        // The window is fetched anew after each wait, since it may be destroyed or closed in
        // between; either case ends the routine here or inside the bar loop.
        Account* window = self.get();
        if (!window || !window->loop) co_return;
        const Award& award = awards[std::size_t(i)];
        // The start of the bar and the old level are read before Add changes them.
        const float start = window->exp.Progress();
        const int levelBefore = window->exp.level;
        // The new level is shown, with its pulse and sound, as the bar begins to move and not when
        // it arrives.
        if (window->exp.Add(award.value) && window->exp.level != levelBefore) window->SetNextLevel(window->exp.level);
        // After a level-up the end is usually below the start: the bar runs back.
        const float end = window->exp.Progress();
        window->AddAwardRow(award, i, count);
        for (float p = 0; p < 1;) {
            window = self.get();
            if (!window || !window->loop) co_return;
            // Progress grows by 2 per second, so the bar takes half a second; with the wait after
            // it, an award lasts about one second of game time.
            p += 2 * platform::Time::deltaTime();
            // The last step can pass 1, so it is capped to land exactly on `end`. From 0.8 to 0.1
            // after a level-up, the halfway value is 0.8 - 0.7 * 0.5 = 0.45.
            window->UpdateExpBar(start + (end - start) * std::min(p, 1.0f));
            co_await platform::WaitForNextFrame{};
        }
        co_await platform::WaitForSeconds{0.5f};
    }
}

void Account::AddAwardRow(const Award& award, int index, int count) {
    platform::Transform* parent = awardsContainer.get();
    if (!parent || !awardObject) return;
    GameObject& made = platform::Instantiate(*awardObject, parent);
    made.name = "Award " + std::to_string(index + 1);
    // The full number of awards is known from the first row on, so all the rows share one pitch
    // and none has to move later. Three rows give min(112, 376 / 3) = 112; four give 376 / 4 = 94.
    // The max guards against dividing by zero.
    const float pitch = std::min(awardPitch, (awardsRect.h + awardGap) / float(std::max(count, 1)));
    // The gap shrinks with the pitch once a sixth of it is below 16: a pitch of 112 leaves 112 -
    // 16 = 96, while 94 leaves about 94 - 15.7 = 78.3.
    const float height = pitch - std::min(awardGap, pitch / 6);
    Look::Place(RectOf(made), {0, pitch * float(index), awardsRect.w, height});
    AccountAwardRow* row = made.GetComponent<AccountAwardRow>();
    if (!row) return;
    LayOutAwardRow(*row, height);
    if (platform::Text* t = row->text.get()) t->text = award.text;
    if (platform::Text* v = row->value.get()) v->text = "+" + std::to_string(award.value) + " EXP";
    if (platform::Image* icon = row->icon.get()) {
        const MedalTier tier = MedalOf(award);
        // The medal is decided first, then the exact text "Completed" gets the flag, and any other
        // award the gift. White leaves the first two sprites in their own colours, while the gift
        // is tinted.
        if (tier != MedalTier::None) {
            icon->sprite = LookSprites::Medal(tier, 56);
            icon->color = platform::Color::white;
        } else if (award.text == "Completed") {
            icon->sprite = LookSprites::IconSprite(Icon::Flag, 56);
            icon->color = platform::Color::white;
        } else {
            icon->sprite = LookSprites::IconSprite(Icon::Gift, 56);
            icon->color = Palette::Float(Palette::accentHi);
        }
    }
}

// False before the first run, after its end, and when the component that runs it has gone.
bool Account::Animating() const {
    platform::Component* owner = animationOwner.get();
    return owner && animation && owner->IsRoutineRunning(animation);
}

int Account::AwardRows() const {
    platform::Transform* parent = awardsContainer.get();
    return parent ? parent->childCount() : 0;
}

void Account::UpdateExp() {
    UpdateLevel(exp.level);
    UpdateExpBar(exp.Progress());
}

void Account::UpdateLevel(int level) {
    if (platform::Text* l = accountLevel.get()) l->text = "Level " + std::to_string(level);
}

void Account::SetNextLevel(int level) {
    // A missing pulse or sound is skipped; the new number is still written.
    if (platform::Text* l = accountLevel.get())
        if (auto* pulse = l->gameObject().GetComponent<AccountLevelPulse>()) pulse->Play();
    if (Library::sound) Library::sound->Play(newLevelAudio);
    UpdateLevel(level);
}

void Account::UpdateExpBar(float progress) {
    if (platform::Image* bar = expBar.get()) bar->fillAmount = progress;
}

void Account::HideAccount() {
    // The list is emptied so that a later ShowAccount does not play the same awards again; a
    // running animation has its own copy.
    Info::awards.clear();
    if (platform::Transform* parent = awardsContainer.get())
        while (parent->childCount() > 0) {
            GameObject& row = parent->GetChild(parent->childCount() - 1).gameObject();
            // The loop ends on the child count, so the row is detached first. That lowers the
            // count at once, whenever Destroy takes effect; without it the loop might not end.
            row.transform().SetParent(nullptr, false);
            platform::Object::Destroy(&row);
        }
    // A running AwardAnimation sees this at its next check and stops, so it adds no rows to the
    // emptied container.
    loop = false;
}

void Account::OnClose() {
    // The menu form leaves Info::awards and `loop` alone, as it shows no awards.
    if (InRace()) HideAccount();
}

bool Account::InRace() const {
    // ShowAccount says which form the window is in; the race's interface always opens the race form.
    return inRace;
}

void Account::Continue() {
    // The form is read before Quit, and what follows uses this local and global state, so nothing
    // depends on the window after it has closed.
    const bool race = InRace();
    Quit();
    if (!race || !::MantoAccount::isSignedIn || Info::freeRide) return;
    // Sent through the kept records: a post that fails (offline, the service down) is not lost but goes
    // out at the next start or sign-in; nothing waits for the answer.
    const Progress::Map& entry = Info::Map();
    // A map without a played record has nothing to send, so it is skipped.
    if (entry.IsPlayed()) PendingScores::Submit(Info::MapId(), entry.Record());
}

void Account::LoadHighscore() {
    WindowsController* stack = GetWindowsController();
    // Both are needed: the stack to open the table on, and the template to find or create it.
    if (!stack || !highscorePage) return;
    // The table learns where it is shown before it opens (its opening sends the request).
    if (auto* table = dynamic_cast<Highscore*>(&stack->GetOrCreate(*highscorePage))) {
        // The table gets this window's display and form, so it can show the matching section.
        table->display = display;
        table->inRace = InRace();
    }
    // The same template is passed as above, so the instance just prepared is the one that takes
    // this window's place.
    stack->ReplaceLastOne(*highscorePage);
}

void Account::Logout() {
    ::MantoAccount::LogOut();
    // The main window's button needs no call from here: AccountMenu::Update compares the account
    // with what it last showed and changes the label itself.
    Quit();
}

} // namespace MainMenu
