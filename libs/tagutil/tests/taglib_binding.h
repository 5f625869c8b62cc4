#pragma once
// The built libQmTagLib.so, bound by name as the programs bind it, for the tests.
#include "libs/abi/QmTagLib.h"
#include "testkit/library.h"

namespace tagutil_test {

class TagLib : public testkit::Library {
public:
    TagLib() : Library("QmTagLib") {}
};

}  // namespace tagutil_test
