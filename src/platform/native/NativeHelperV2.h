#pragma once
// The desktop stand-in of the native Android class com.vardune.TzNativeHelper_v2:
// the alert and the survey as in-game modal dialogs. Their answers go back as
// the Android plugin sends them, as messages to the receiving object:
// "OnAlertDismissed" with "{button,alert}" (0 the negative button, 1 the
// positive one; a one-button alert has only the positive) and
// "OnViralSurveyDismissed" with the 0-based index of the choice.
#include <string>

namespace eng {

class NativeHelperV2 {
public:
    /// `receiver` is the name of the object the answers go to.
    explicit NativeHelperV2(std::string receiver) : m_receiver(std::move(receiver)) {}

    /// An empty negative title asks for a one-button alert.
    void ShowAlert(const std::string& title, const std::string& message, const std::string& negativeButtonTitle,
                   const std::string& positiveButtonTitle, int alertIdx);
    void ShowViralSurvey(const std::string& title, const std::string& choice1, const std::string& choice2,
                         const std::string& choice3, const std::string& choice4, const std::string& choice5);

private:
    std::string m_receiver;
};

} // namespace eng
