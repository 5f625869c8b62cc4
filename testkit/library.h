#pragma once
// A library of the program folder bound by name, as the programs bind it: loaded through
// LoadLibrary by its Windows name, exports looked up by name and typed from the
// declarations of libs/abi. Make it inside the test's Sandbox: loading resolves the drive
// map.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/modules.h"

namespace testkit {

class Library {
public:
    explicit Library(std::string name) : name_(std::move(name)), module_(win::LoadLibrary(name_.c_str())) {}
    ~Library() {
        if (module_ != 0) win::FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Loaded() const { return module_ != 0; }
    win::HMODULE Module() const { return module_; }

    // The export of that name, typed as its declaration; fails the test if absent.
    template <class Fn>
    Fn* Get(const char* exportName) const {
        auto* fn = reinterpret_cast<Fn*>(win::GetProcAddress(module_, exportName));
        EXPECT_NE(nullptr, fn) << name_ << " does not export " << exportName;
        return fn;
    }

private:
    std::string name_;
    win::HMODULE module_;
};

}  // namespace testkit

// QM_BIND(lib, QMRegFolder): the export of the declared function's name from the
// testkit::Library `lib`, typed from its declaration in the global namespace (a library's
// exports are there; a namespace of ours may hold a function of the same name).
#define QM_BIND(lib, name) (lib).Get<decltype(::name)>(#name)
