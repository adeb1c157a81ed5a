// The actions a client of the web view posts, as JSON objects with a "type":
// command, click, key, camera, cockpit, timeAcceleration, pause, focus, save. Each is checked
// whole before it touches the session; a bad one changes nothing.
#pragma once

#include <string>

#include "app/live/session.h"

namespace app::web {

struct ActionResult {
    int status = 200;     // 200 done; 400 a bad request; 404 no such vessel, command or control...
    std::string message;  // for an error: what was wrong, UTF-8
};

// Parses `body` and carries it out on `session` (the caller holds the session's lock).
ActionResult applyAction(live::Session& session, const std::string& body);

}  // namespace app::web
