#pragma once
// A desktop keyring of a test's own: gnome-keyring-daemon (its secrets service) on a
// private session bus, its login keyring made and unlocked with a password of the test's
// and kept, encrypted, in the sandbox's data folder. While it lives DBUS_SESSION_BUS_ADDRESS
// names its bus, so the test and the programs it starts find this keyring and no other.
// Make it after the test's Sandbox.
#include <filesystem>

#include "testkit/scoped_env.h"
#include "testkit/service_process.h"

namespace testkit {

class KeyringDaemon {
public:
    explicit KeyringDaemon(const std::filesystem::path& folder);

    bool Ready() const { return ready_; }

private:
    PrivateBus bus_;
    ScopedEnv env_;
    ServiceProcess daemon_;
    bool ready_ = false;
};

}  // namespace testkit
