// Test library that libQmTestLib.so links: its export must not be found through that library.
extern "C" __attribute__((visibility("default"))) int QmTestDepValue() { return 21; }
