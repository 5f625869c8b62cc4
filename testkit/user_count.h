#pragma once
// Whether the installation of a sandbox has counted its user: every sandbox begins counted,
// so a start of the explorer shows no user-count dialog.

namespace testkit {

// Counted, or (false) never counted: the user-count dialog comes at the next start.
void SetUserCounted(bool counted);

}  // namespace testkit
