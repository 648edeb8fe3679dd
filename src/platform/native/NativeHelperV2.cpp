/*
 * Turns alert and survey requests into NativeDialog definitions and sends the pressed button back
 * as text through NativeBridge. Both calls return once the dialog is shown; the answer comes
 * later, from the dialog's choice callback. Without a current world a warning is logged and no
 * answer is ever sent, so callers must not count on one.
 */
#include "platform/native/NativeHelperV2.h"

#include "platform/Log.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/NativeDialog.h"
#include "platform/scene/World.h"

namespace eng {

void NativeHelperV2::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& negativeButtonTitle, const std::string& positiveButtonTitle,
                               int alertIdx) {
    World* world = World::Current();
    if (!world) {
        Log::Warning("[NativeHelperV2] no world to show the alert in");
        return;
    }
    NativeDialogDef def{.title = title, .message = message};
    // Only the negative title decides this; an empty positive title still gets its button.
    bool oneButton = negativeButtonTitle.empty();
    if (!oneButton) def.buttons.push_back(negativeButtonTitle);
    def.buttons.push_back(positiveButtonTitle);
    // The callback captures a copy instead of this object, so the dialog may outlive the helper
    // that opened it.
    std::string receiver = m_receiver;
    def.onChoice = [receiver, oneButton, alertIdx](int index) {
        // A lone button has index 0 but must be reported as the positive one. For alert 7 it sends
        // "{1,7}", while index 0 of a two-button alert sends "{0,7}".
        int button = oneButton ? 1 : index;
        NativeBridge::SendMessage(receiver, "OnAlertDismissed",
                                  "{" + std::to_string(button) + "," + std::to_string(alertIdx) + "}");
    };
    NativeDialog::Show(*world, std::move(def));
}

void NativeHelperV2::ShowViralSurvey(const std::string& title, const std::string& choice1, const std::string& choice2,
                                     const std::string& choice3, const std::string& choice4,
                                     const std::string& choice5) {
    World* world = World::Current();
    if (!world) {
        Log::Warning("[NativeHelperV2] no world to show the survey in");
        return;
    }
    std::string receiver = m_receiver;
    NativeDialog::Show(*world, NativeDialogDef{.title = title,
                                               .buttons = {choice1, choice2, choice3, choice4, choice5},
                                               .stacked = true,
                                               .onChoice = [receiver](int index) {
                                                   NativeBridge::SendMessage(receiver, "OnViralSurveyDismissed",
                                                                             std::to_string(index));
                                               }});
}

} // namespace eng
