#include "testkit/keyring_daemon.h"

#include "testkit/program_runner.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

// The password of the sandbox's login keyring, which encrypts the keyring's file.
constexpr const char* kUnlockPassword = "sandbox-keyring-unlock";

// Whether the secrets service owns its name on the bus.
bool ServiceOnBus(const std::string& address) {
    const RunResult reply =
        RunProgram("/usr/bin/dbus-send",
                   {"--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
    return reply.exitCode == 0 && reply.out.find("boolean true") != std::string::npos;
}

}  // namespace

KeyringDaemon::KeyringDaemon(const fs::path& folder) : bus_(folder / "bus", "session") {
    if (!bus_.Ready()) return;
    env_.Set("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
    daemon_ = ServiceProcess({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                             folder / "keyring.log", {.input = kUnlockPassword});
    ready_ = daemon_.Started() && Eventually([&] { return ServiceOnBus(bus_.Address()); });
}

}  // namespace testkit
