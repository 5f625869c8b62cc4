#pragma once
// A program-wide value of one of the explorer's modules (the current project, the settings read
// at start, the trace facility's state, ...): made on first use and made again whenever a test
// sandbox resets the modules' state (win::ResetModuleState), so that the test cases of one test
// program share nothing through it. The seams the program installs once at start (form makers,
// hooks) are no such values and are kept.
#include <memory>

#include "platform/state.h"

template <class T>
class ModuleState {
public:
    using Make = T (*)();
    using Release = void (*)(T&);

    // The value make() gives; a reset first hands the old value to release, when given.
    explicit ModuleState(
        Make make = [] { return T{}; }, Release release = nullptr)
        : held_(std::make_shared<Held>(make, release)) {
        win::RegisterModuleStateReset([weak = std::weak_ptr<Held>(held_)] {
            if (const std::shared_ptr<Held> held = weak.lock()) held->Remake();
        });
    }

    T& operator*() const { return held_->value; }
    T* operator->() const { return &held_->value; }

private:
    struct Held {
        Held(Make m, Release r) : make(m), release(r), value(m()) {}
        void Remake() {
            if (release != nullptr) release(value);
            value = make();
        }
        Make make;
        Release release;
        T value;
    };
    // Shared with the registered reset, which does nothing once the value is gone at exit.
    std::shared_ptr<Held> held_;
};
