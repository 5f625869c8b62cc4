#pragma once
// Replace an existing section or document by an incoming one? (dlgConfirmOverwrite)
#include <cstdint>
#include <string>

#include "explorer/base/CommonForms.h"

namespace ConfirmOverwrite {

// The answers, as the caller carries them through a run.
constexpr std::int16_t kYes = 1;
constexpr std::int16_t kYesToAll = 2;
constexpr std::int16_t kNo = 0;
constexpr std::int16_t kNoToAll = -1;

// The answer: lastAns 2 or -1 comes back unasked; else the dialog asks. The incoming
// section's number is not shown.
std::int16_t Confirmed(const std::string& sNewSource, const std::string& sNewSection, const std::string& sNewTitle,
                       const std::string& sOldSource, const std::string& sOldSection, const std::string& sOldTitle,
                       const std::string& newPath, const std::string& oldPath, const std::string& ftype,
                       std::int16_t lastAns, std::int16_t noAll);

}  // namespace ConfirmOverwrite
