// QmOpenDoc: opens the document of its command line with the shell, by default the
// publishing template of the current folder, and ends.
#include <string>

#include "platform/processes.h"
#include "platform/shell.h"

int main(int argc, char** argv) {
    std::string document = win::JoinedCommandLine(argc, argv);
    if (document.empty()) document = "WrdQll97.dot";
    win::ShellExecute(0, "open", document.c_str(), nullptr, nullptr, 1);
    return 0;
}
