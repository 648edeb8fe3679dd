#include "core/OptionBoard.h"

#include "platform/Log.h"

namespace {
void Asked(const char* op) { eng::Log::Info(std::string("[OptionBoard] ") + op + " (options board not built yet)"); }
} // namespace

void OptionBoard::Awake() { instance = this; }
void OptionBoard::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void OptionBoard::OpenBoard() { Asked("OpenBoard"); }
void OptionBoard::CloseBoard() { Asked("CloseBoard"); }
void OptionBoard::OpenCredit() { Asked("OpenCredit"); }
void OptionBoard::CloseCredit() { Asked("CloseCredit"); }
