// The library entry point.
#include "libs/abi/QmPrep32.h"
#include "libs/common/module_entry.h"

QM_DEFINE_LIBRARY_ENTRY()
