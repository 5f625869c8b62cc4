#pragma once
// One running instance per user of a program: a lock file under $XDG_RUNTIME_DIR/Quillmark
// tells whether another instance runs, and a local socket beside it carries a later
// instance's request that the running one bring its main window forward. Stands behind
// FindWindow / OpenIcon / SetForegroundWindow across processes.
#include <string>

namespace win {

class SingleInstance {
public:
    // Claims the program name for this process; Claimed() tells whether it got it.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other instance of the name held the claim.
    bool Claimed() const { return lockFd_ >= 0; }

    // For the instance that holds the claim: the listening socket (-1 when none), to be
    // watched for readability; Serve then takes one request, calls `activate` and
    // answers, so the asking instance knows its request was carried out.
    int ListenSocket() const { return listenFd_; }
    template <class F>
    void Serve(F&& activate) {
        int client = Accept();
        if (client < 0) return;
        activate();
        Answer(client);
    }

    // For a later instance: asks the running one to bring its window forward; true when
    // it answered within two seconds.
    bool ActivateRunning() const;

private:
    int Accept() const;
    static void Answer(int client);

    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace win
