// QmHelpRun: hands one request of its command line to the help engine and ends.
#include "helpers/help_run_args.h"
#include "platform/help_engines.h"
#include "platform/processes.h"

int main(int argc, char** argv) {
    const auto request = helpers::ParseHelpRunArgs(win::JoinedCommandLine(argc, argv));
    if (request && request->command != 0)
        win::WinHelp(request->window, request->helpFile.c_str(), request->command, request->data);
    return 0;
}
