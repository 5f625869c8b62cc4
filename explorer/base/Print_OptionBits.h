#pragma once
// The print option bits: helpers that read and change bits of the Option and Format words
// (or any 32-bit word), bind check boxes to them, and turn processed file names back into
// option bits. The check box is an interface, so the logic needs no forms.
#include <cstdint>
#include <string>

namespace Print {

// The guard that the Click handlers of a set of print-option check boxes obey: while it is
// raised, they leave the bit words alone. The print dialog holds its own; the forms without
// one of their own share SharedClicks().
class ClickGuard {
public:
    bool Raised() const { return raised_; }

private:
    friend class IgnoreClicks;
    bool raised_ = false;
};

// The guard shared by all forms that hold none of their own.
ClickGuard& SharedClicks();

// A print-option check box. Changing its checked state raises its Click handler.
class OptionControl {
public:
    virtual ~OptionControl() = default;
    virtual void SetChecked(bool checked) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::string Name() const = 0;
    // The guard the box's Click handler obeys.
    virtual ClickGuard& Clicks() = 0;
};

// Raises the guard for its lifetime and then puts back the state it found, so nested use
// keeps it raised until the outermost ends.
class IgnoreClicks {
public:
    explicit IgnoreClicks(ClickGuard& guard) : guard_(guard), old_(guard.raised_) { guard.raised_ = true; }
    ~IgnoreClicks() { guard_.raised_ = old_; }
    // Lowers the guard inside a raised span (a form's load ends the opener's silence early);
    // the span still puts back what it found when it ends.
    static void Lower(ClickGuard& guard) { guard.raised_ = false; }
    IgnoreClicks(const IgnoreClicks&) = delete;
    IgnoreClicks& operator=(const IgnoreClicks&) = delete;

private:
    ClickGuard& guard_;
    bool old_;
};

void ToggleOption(std::int32_t& word, std::int32_t mask);
void ClearOption(std::int32_t& word, std::int32_t mask);
void SetOption(std::int32_t& word, std::int32_t mask);
bool IsBitSet(std::int32_t value, std::int32_t mask);
bool IsBitClear(std::int32_t value, std::int32_t mask);

// Each of these raises the box's guard while it changes the box and puts the old state back.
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
