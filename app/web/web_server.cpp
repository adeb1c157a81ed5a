/*
 * Wraps cpp-httplib behind WebServer. The constructor sets the thread pool, size limits and
 * timeouts, binds (a free port when 0), records the bound port and installs the routes; serve()
 * then runs on that binding until stop(). Every request except a POST with an acceptable URL
 * passes the guard before routing, while POSTs are checked in their handlers once the body is
 * read. All routes but the catch-all POST are wrapped in counted, which shares the busy counter in
 * StreamLimits with the frame stream.
 */
#include "app/web/web_server.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/web/frame_stream.h"
#include "app/web/request_guard.h"
#include "app/web/static_files.h"

namespace app::web {

namespace {

// The requests answered, and threads to refuse more while they are.
constexpr std::size_t kWorkers = kMostRequests + 4;
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kTimeoutSeconds = 1;                 // reading or writing one request

std::string hostLiteral(const std::string& address)
{
    // IPv6 addresses contain a colon and are bracketed for a URL or message: "::1" becomes
    // "[::1]".
    return address.find(':') == std::string::npos ? address : "[" + address + "]";
}

void answer(httplib::Response& res, int status, const nlohmann::json& body)
{
    res.status = status;
    // The replace handler puts U+FFFD in place of invalid UTF-8 rather than throwing during the
    // dump.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
}

void refuse(httplib::Response& res, int status, const std::string& message)
{
    answer(res, status, {{"error", message}});
}

std::optional<std::string> header(const httplib::Request& req, const char* name)
{
    return req.has_header(name) ? std::optional(req.get_header_value(name)) : std::nullopt;
}

// The value of the cookie `name` in the request's Cookie header.
std::optional<std::string> cookie(const httplib::Request& req, const std::string& name)
{
    // Prefixing "; " lets the first cookie match like the rest. For "a=1; veskar_web_8080=abc", at
    // is the "; " before the name, start skips those two bytes, the name and "=", and the value
    // runs to the next ';' or the end, giving "abc".
    const std::string all = "; " + req.get_header_value("Cookie");
    const std::size_t at = all.find("; " + name + "=");
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t start = at + name.size() + 3;
    return all.substr(start, all.find(';', start) - start);
}

// What an error of the server's own says (its body checks, an unknown path...).
std::string errorText(int status)
{
    switch (status) {
    case 404: return "no such path";
    case 413: return "the body is larger than 64 KiB";
    case 414: return "the URL is longer than 2048 bytes";
    default: return "the request was refused (HTTP " + std::to_string(status) + ")";
    }
}

std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// served.port starts as the requested port (0 for any); the constructor replaces it with the bound
// one before any request is answered.
struct WebServer::Parts {
    LiveRunner& runner;
    ServerOptions options;
    Served served;
    httplib::Server server;
    StreamLimits streams;

    // The page's own files carry the token in a cookie of their own (an ES module cannot
    // add it to the imports it makes), sent only with them: the interface itself takes
    // only the query or the header.
    std::string fileCookie() const { return "veskar_web_" + std::to_string(served.port); }

    RequestFacts facts(const httplib::Request& req) const
    {
        // The token comes from the query first, then the X-Veskar-Token header, and from the file
        // cookie only for paths under /web/. A query token is used even when a header is also
        // present.
        RequestFacts f{req.method, req.target.size(), header(req, "Host"), header(req, "Origin"), std::nullopt};
        if (req.has_param("token"))
            f.token = req.get_param_value("token");
        else if (req.has_header("X-Veskar-Token"))
            f.token = req.get_header_value("X-Veskar-Token");
        else if (req.path.starts_with("/web/"))
            f.token = cookie(req, fileCookie());
        return f;
    }

    // Whether the request is refused (request_guard.h); `res` then says why.
    bool refused(const httplib::Request& req, httplib::Response& res) const
    {
        const std::optional<Refusal> r = refusal(facts(req), served);
        if (r)
            refuse(res, r->status, r->message);
        return r.has_value();
    }

    void sendFile(const std::string& relative, httplib::Response& res) const
    {
        const std::optional<WebFile> file = webFile(options.webFolder, relative);
        if (!file)
            return refuse(res, 404, "no such file of the page");
        // The browser fetches the page's files anew on each load rather than from its cache.
        res.set_header("Cache-Control", "no-store");
        res.set_content(readWhole(file->path), file->contentType.c_str());
    }

    // `handle` counted among the requests being answered; refused with 503 past kMostRequests.
    httplib::Server::Handler counted(httplib::Server::Handler handle)
    {
        return [this, handle](const httplib::Request& req, httplib::Response& res) {
            // fetch_add returns the count before this request. With 16 already busy, the
            // seventeenth takes back its increment and gets 503.
            if (streams.busy.fetch_add(1) >= kMostRequests) {
                streams.busy.fetch_sub(1);
                return refuse(res, 503, "too many clients: at most " + std::to_string(kMostRequests) + " requests at once");
            }
            // The guard's destructor gives back the slot however handle leaves, even when it
            // throws.
            struct Done {
                std::atomic<int>& busy;
                ~Done() { busy.fetch_sub(1); }
            } done{streams.busy};
            handle(req, res);
        };
    }

    void route()
    {
        // A POST is checked once its body is read (or refused for its size): a refusal
        // before would close the connection on a body not read, and the client could
        // meet a reset in place of the answer.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // A POST whose URL is within the limit skips the check here and calls refused inside
            // its handler. A POST with a longer URL is refused here with 414.
            if (req.method == "POST" && req.target.size() <= kLongestTarget)
                return httplib::Server::HandlerResponse::Unhandled;
            return refused(req, res) ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
        });
        server.Get("/", counted([this](const httplib::Request&, httplib::Response& res) {
            sendFile("index.html", res);
            // Path=/web/ means the browser sends the cookie only with the page's files. The port
            // in its name keeps servers on different ports apart.
            res.set_header("Set-Cookie", fileCookie() + "=" + served.token + "; Path=/web/; HttpOnly; SameSite=Strict");
        }));
        server.Get(R"(/web/(.+))", counted([this](const httplib::Request& req, httplib::Response& res) { sendFile(req.matches[1], res); }));
        server.Get("/api/state", counted([this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            res.set_content(runner.frame(), kJsonType);
        }));
        server.Get("/api/mesh", counted([this](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_param("name"))
                return refuse(res, 400, "\"name\" is missing: /api/mesh?name=MESH");
            const std::string mesh = runner.mesh(req.get_param_value("name"));
            if (mesh.empty())
                return refuse(res, 404, "no visual holds a mesh of that name now");
            res.set_header("Cache-Control", "no-store");
            res.set_content(mesh, kJsonType);
        }));
        server.Get("/api/frames", counted([this](const httplib::Request&, httplib::Response& res) {
            // streamFrames answers false when it cannot take another stream, and the 503 then
            // becomes the response.
            if (!streamFrames(runner, streams, res))
                refuse(res, 503, "too many clients: at most 8 frame streams at once");
        }));
        server.Post("/api/action", counted([this](const httplib::Request& req, httplib::Response& res) {
            if (refused(req, res))
                return;
            // The runner reads the body; any status other than 200 is passed on with the runner's
            // message.
            const ActionResult result = runner.act(req.body);
            if (result.status == 200)
                answer(res, 200, {{"ok", true}});
            else
                refuse(res, result.status, result.message);
        }));
        // Any other POST is checked before the 404, so a request with a bad token or Host is
        // refused rather than told the path is unknown.
        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            if (!refused(req, res))
                refuse(res, 404, errorText(404));
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Refusals already carry a JSON body. Only httplib's own errors, whose bodies are
            // empty, get a message from errorText.
            if (res.body.empty())
                refuse(res, res.status, errorText(res.status));
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            refuse(res, 500, "the request failed inside the server");
        });
    }
};

WebServer::WebServer(LiveRunner& runner, ServerOptions options)
    : parts_(std::make_unique<Parts>(runner, options, Served{options.address, options.port, options.token}))
{
    httplib::Server& s = parts_->server;
    // The four threads beyond kMostRequests let requests past the limit still be answered with
    // 503.
    s.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Bodies over 64 KiB are refused by httplib with 413, which errorText words.
    s.set_payload_max_length(kLargestBody);
    s.set_keep_alive_timeout(kKeepAliveSeconds);
    s.set_read_timeout(kTimeoutSeconds, 0);
    s.set_write_timeout(kTimeoutSeconds, 0);
    s.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"},
                           {"Content-Security-Policy", "default-src 'self'; object-src 'none'; frame-ancestors 'none'"}});
    // bind_to_any_port returns the chosen port, or a negative number on failure. bind_to_port
    // reports only success, so the requested port is kept.
    const int port = options.port == 0 ? s.bind_to_any_port(options.address) : (s.bind_to_port(options.address, options.port) ? options.port : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + hostLiteral(options.address) + ":" + std::to_string(options.port) +
                                 " (the address is not this machine's, or the port is taken)");
    parts_->served.port = port;
    parts_->route();
}

WebServer::~WebServer()
{
    stop();
}

int WebServer::port() const
{
    return parts_->served.port;
}

std::string WebServer::url() const
{
    return "http://" + hostLiteral(parts_->served.address) + ":" + std::to_string(port()) + "/?token=" + parts_->served.token;
}

void WebServer::serve()
{
    // Binding already happened in the constructor, so this only accepts and answers until stop().
    parts_->server.listen_after_bind();
}

void WebServer::stop()
{
    // The shared stopping flag is raised before the listener stops. stop may run more than once:
    // serveUntilStopped repeats it, and the destructor calls it again.
    parts_->streams.stopping = true;
    parts_->server.stop();
}

}  // namespace app::web
