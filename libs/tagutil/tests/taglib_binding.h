#pragma once
// Binds exports of the built libQmTagLib.so by name, as the programs do, for the tests.
#include <gtest/gtest.h>

#include <string>

#include "libs/abi/QmTagLib.h"
#include "platform/modules.h"

namespace tagutil_test {

class TagLib {
public:
    TagLib() : module_(win::LoadLibrary("QmTagLib")) {}
    ~TagLib() {
        if (module_ != 0) win::FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != 0; }

    // The export of that name, typed as the header declares it; fails the test if absent.
    template <class Fn>
    Fn* Get(const char* name) const {
        auto* fn = reinterpret_cast<Fn*>(win::GetProcAddress(module_, name));
        EXPECT_NE(nullptr, fn) << "QmTagLib does not export " << name;
        return fn;
    }

private:
    win::HMODULE module_;
};

}  // namespace tagutil_test

// QM_BIND(lib, QMRegFolder) gives a pointer to the export typed from its declaration.
#define QM_BIND(lib, name) (lib).Get<decltype(name)>(#name)
