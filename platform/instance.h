#pragma once
// One running instance per user of a program: a lock file under $XDG_RUNTIME_DIR/Quillmark
// tells whether another instance runs, and a local socket beside it carries a later
// instance's request that the running one bring its main window forward. Stands behind
// FindWindow / OpenIcon / SetForegroundWindow across processes.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace win {

class SingleInstance {
public:
    // Claims the program name for this process; Claimed() tells whether it got it. The
    // holder answers later instances from then on, on a thread of its own, whatever its
    // own start-up is doing (a message box, a long load).
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other instance of the name held the claim.
    bool Claimed() const { return lockFd_ >= 0; }

    // For the holder: what a later instance's request does, called on the answering
    // thread. A request answered before this was set is carried out now, once.
    void OnActivate(std::function<void()> activate);

    // For a later instance: asks the running one to bring its window forward; true when
    // it answered within five seconds. Like FindWindow finding the window, it waits
    // through the moment between the holder's claim and its listening.
    bool ActivateRunning() const;

private:
    void AnswerRequests();
    void Activated();

    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::thread answering_;
    std::mutex mutex_;
    std::function<void()> activate_;
    bool pending_ = false;
};

}  // namespace win
