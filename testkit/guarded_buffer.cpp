/*
 * Keeps guard, usable area and guard in one block, so a short overrun on either side lands in
 * canary bytes that can be checked.
 */
#include "testkit/guarded_buffer.h"

#include <algorithm>
#include <cstring>

namespace testkit {

GuardedBuffer::GuardedBuffer(std::size_t size, char fill)
    : size_(size), fill_(fill), bytes_(size + 2 * kGuard, kCanary) {
    std::fill_n(Data(), size, fill);
}

bool GuardedBuffer::Intact() const {
    auto canary = [](char c) { return c == kCanary; };
    return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, canary) &&
           std::all_of(bytes_.end() - kGuard, bytes_.end(), canary);
}

bool GuardedBuffer::Untouched() const {
    const char* inside = bytes_.data() + kGuard;
    // A write that stores the fill value itself goes unnoticed here.
    return Intact() && std::all_of(inside, inside + size_, [this](char c) { return c == fill_; });
}

std::string GuardedBuffer::Text() const {
    const char* inside = bytes_.data() + kGuard;
    // The bound keeps text without a NUL from being read on into the rear guard.
    return std::string(inside, strnlen(inside, size_));
}

std::string GuardedBuffer::Bytes() const { return std::string(bytes_.data() + kGuard, size_); }

}  // namespace testkit
