#pragma once
// A stored property's read and write as a class module does them: traced at level 5 as
// "<Class>:Get <Property>" and "<Class>:Let <Property>".
#include <string>
#include <type_traits>
#include <utility>

#include "explorer/base/TraceScope.h"

namespace Projects {

template <class T>
T TracedGet(const char* className, const char* property, const T& member) {
    DebugTrace::TraceScope trace(5, std::string(className) + ":Get " + property);
    return member;
}

template <class T>
void TracedLet(const char* className, const char* property, T& member, std::type_identity_t<T> value) {
    DebugTrace::TraceScope trace(5, std::string(className) + ":Let " + property);
    member = std::move(value);
}

}  // namespace Projects
