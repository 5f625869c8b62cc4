#pragma once
// The print option bits: helpers that read and change bits of the Option and Format words
// (or any 32-bit word), bind check boxes to them, and turn processed file names back into
// option bits. The check box is an interface, so the logic needs no forms.
#include <cstdint>
#include <string>

namespace Print {

// While true, the Click handler of every print-option check box leaves the words alone.
extern bool bIgnoreOptClick;

// A print-option check box. Changing its checked state raises its Click handler.
class OptionControl {
  public:
    virtual ~OptionControl() = default;
    virtual void SetChecked(bool checked) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::string Name() const = 0;
};

// Raises bIgnoreOptClick for its lifetime and then puts back the value it found.
class IgnoreClicks {
  public:
    IgnoreClicks() : old_(bIgnoreOptClick) { bIgnoreOptClick = true; }
    ~IgnoreClicks() { bIgnoreOptClick = old_; }
    IgnoreClicks(const IgnoreClicks&) = delete;
    IgnoreClicks& operator=(const IgnoreClicks&) = delete;

  private:
    bool old_;
};

void ToggleOption(std::int32_t& word, std::int32_t mask);
void ClearOption(std::int32_t& word, std::int32_t mask);
void SetOption(std::int32_t& word, std::int32_t mask);
bool IsBitSet(std::int32_t value, std::int32_t mask);
bool IsBitClear(std::int32_t value, std::int32_t mask);

// Each of these raises bIgnoreOptClick while it changes the box and puts the old value back.
void ActivateOption(OptionControl& optCtl, std::int32_t word, std::int32_t mask);
void DisableOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask);
void CheckOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask);
void UnCheckOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask);
void CheckIfOption(OptionControl& optCtl, std::int32_t word, std::int32_t mask, bool invert);
void CheckAndDisableOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask);

// Sets the option bit that reprints the processed file (a bare name); a section file passes
// its section name back in sectionName unless that holds "Ignore". True when the word changed.
bool CheckPrintOptions(const std::string& fileName, std::int32_t& option, std::string& sectionName);

}  // namespace Print
