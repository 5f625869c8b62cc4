/*
 * Keeps one process-wide set of dialog makers in a function-local static, built on first use so
 * that even a very early registration finds it; both New functions test their maker before calling
 * it.
 */
#include "explorer/sections/SectionForms.h"

#include <utility>

#include "platform/vb_error.h"

namespace SectionForms {

namespace {

Makers& Registered() {
    static Makers makers;
    return makers;
}

}  // namespace

Makers RegisterMakers(Makers makers) { return std::exchange(Registered(), std::move(makers)); }

std::unique_ptr<RenameForm> NewRename() {
    if (!Registered().frmRename) throw vb::Error(429);
    return Registered().frmRename();
}

std::unique_ptr<SecPropsForm> NewSecProps() {
    if (!Registered().frmSecProps) throw vb::Error(429);
    return Registered().frmSecProps();
}

}  // namespace SectionForms
