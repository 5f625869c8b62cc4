// The library entry point.
#include "libs/abi/QmTagLib.h"
#include "libs/common/module_entry.h"

QM_DEFINE_LIBRARY_ENTRY()
