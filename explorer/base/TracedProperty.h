#pragma once
// A stored property's read and write as a class module does them: traced at level 5 as
// "<Class>:Get <Property>" and "<Class>:Let <Property>".
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "explorer/base/TraceScope.h"

namespace Projects {

// "<Class>:<Verb> <Property>" put together in a buffer of its own: properties are read and
// written all the time, and a label made as a string would cost an allocation at each.
class PropertyLabel {
public:
    PropertyLabel(std::string_view className, std::string_view verb, std::string_view property) {
        const std::size_t size = className.size() + verb.size() + property.size() + 2;
        if (size > kRoom) long_.resize(size);
        char* const start = size > kRoom ? long_.data() : room_.data();
        char* at = Put(start, className);
        *at++ = ':';
        at = Put(at, verb);
        *at++ = ' ';
        Put(at, property);
        label_ = std::string_view(start, size);
    }
    PropertyLabel(const PropertyLabel&) = delete;
    PropertyLabel& operator=(const PropertyLabel&) = delete;
    DebugTrace::TraceScope::Kept Kept() const { return {label_}; }

private:
    static constexpr std::size_t kRoom = 64;
    static char* Put(char* to, std::string_view part) {
        std::memcpy(to, part.data(), part.size());
        return to + part.size();
    }
    std::array<char, kRoom> room_;
    std::string long_;
    std::string_view label_;
};

template <class T>
T TracedGet(const char* className, const char* property, const T& member) {
    const PropertyLabel label(className, "Get", property);
    DebugTrace::TraceScope trace(5, label.Kept());
    return member;
}

template <class T>
void TracedLet(const char* className, const char* property, T& member, std::type_identity_t<T> value) {
    const PropertyLabel label(className, "Let", property);
    DebugTrace::TraceScope trace(5, label.Kept());
    member = std::move(value);
}

}  // namespace Projects
