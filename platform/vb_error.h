#pragma once
// The VB run-time error model of the explorer: a procedure's error leaves it as a vb::Error
// carrying the error number, description and source; its handler catches it as VB's
// "On Error" did and makes it the pending error (vb::Err()), which the report reads.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vb {

// The base of errors that the program raises itself (vbObjectError).
constexpr std::int32_t vbObjectError = static_cast<std::int32_t>(0x80040000u);

// VB's own description of a run-time error number, as Err.Raise without a description gives
// it: "Application-defined or object-defined error" for a number VB does not describe.
std::string StandardDescription(std::int32_t number);

class Error : public std::runtime_error {
public:
    Error(std::int32_t number, std::string description, std::string source = {})
        : std::runtime_error(description),
          number_(number),
          description_(std::move(description)),
          source_(std::move(source)) {}
    // The error with VB's standard description of its number.
    explicit Error(std::int32_t number) : Error(number, StandardDescription(number)) {}
    std::int32_t Number() const { return number_; }
    const std::string& Description() const { return description_; }
    const std::string& Source() const { return source_; }

private:
    std::int32_t number_;
    std::string description_;
    std::string source_;
};

// The errors of a call into a library bound by name, worded as VB words them for a
// Declare'd function: the file is missing (53) or lacks the export (453). A file that is
// present but fails to load is Error(48), "Error in loading DLL".
Error DllFileNotFound(const std::string& library);
Error DllEntryPointNotFound(const std::string& function, const std::string& library);

// VB's Err object: the pending run-time error of the thread. Number 0 means none pending.
struct ErrObject {
    std::int32_t Number = 0;
    std::string Description;
    std::string Source;

    // Err.Clear: no error pending.
    void Clear();
    // Err.Raise: makes the error pending and throws it; an empty description takes the
    // standard one of the number.
    [[noreturn]] void Raise(std::int32_t number, std::string source = {}, std::string description = {});
    // What a handler does on entry: the caught error becomes the pending one.
    void SetFrom(const Error& error);
};

// The pending error of the calling thread.
ErrObject& Err();

}  // namespace vb
