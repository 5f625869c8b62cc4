// Test library bound by name: exports QmTestAdd of its own and uses an export of its
// dependency libQmTestDep.so.
extern "C" int QmTestDepValue();

extern "C" __attribute__((visibility("default"))) int QmTestAdd(int a, int b) { return a + b; }

extern "C" __attribute__((visibility("default"))) int QmTestDoubledDepValue() { return 2 * QmTestDepValue(); }
