// The web view's stop: while a StopRequest lives, SIGINT, SIGTERM and SIGHUP only ask the
// program to stop (the view then closes its server, lets the request in hand finish, a
// save among them, and ends with exit 0). A signal the program was started with ignored
// stays ignored. The actions before are restored on destruction.
#pragma once

namespace app::web {

class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // The signal that asked to stop, or 0.
    static int signal();
};

}  // namespace app::web
