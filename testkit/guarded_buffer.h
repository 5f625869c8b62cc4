#pragma once
// A caller's buffer of a given size with canary bytes before and after it, so a test can
// tell whether a function wrote past either end, and a fill that shows which bytes it
// wrote inside.
#include <cstddef>
#include <string>
#include <vector>

namespace testkit {

class GuardedBuffer {
public:
    static constexpr std::size_t kGuard = 32;
    static constexpr char kCanary = '\xA5';

    explicit GuardedBuffer(std::size_t size, char fill = '\x5A');

    char* Data() { return bytes_.data() + kGuard; }
    std::size_t Size() const { return size_; }
    // True while no byte outside the buffer changed.
    bool Intact() const;
    // True while no byte at all changed, inside or outside.
    bool Untouched() const;
    // The text up to the first NUL (or the whole buffer when it holds none).
    std::string Text() const;
    // The buffer's bytes, all of them.
    std::string Bytes() const;

private:
    std::size_t size_;
    char fill_;
    std::vector<char> bytes_;
};

}  // namespace testkit
