#include "app/ServeCommand.h"

#include <httplib.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Arguments.h"
#include "engine/files/Folders.h"
#include "services/promo/MakerServer.h"

namespace lapline::app {

namespace {

struct ServeArgs {
    std::string page;
    std::string host = "127.0.0.1";
    int port = 8080;
};

httplib::Server* g_server = nullptr;

void stopOnSignal(int) {
    if (g_server)
        g_server->stop();
}

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "lapline serve: %s\n", message.c_str());
    return code;
}

int runServe(const ServeArgs& args) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(args.page) / "index.html", ec))
        return fail(args.page + " holds no index.html (scripts/web.sh builds the page)", 2);
    const fs::path promo = folders::appData() / "promo";
    httplib::Server server;
    // Mounted folders refuse names that would leave them.
    if (!server.set_mount_point("/promo", promo.string()))
        return fail("no folder " + promo.string());
    if (!server.set_mount_point("/", args.page))
        return fail("no folder " + args.page);
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    server.set_file_extension_and_mimetype_mapping("lps", "text/plain; charset=utf-8");
    server.set_file_request_handler(
        [](const httplib::Request& request, httplib::Response& response) {
            // Every visit gets the page as it was last built.
            response.set_header("Cache-Control", "no-cache");
            if (!request.path.starts_with("/promo/") || !request.path.ends_with(".txt"))
                return;
            // The apps list names creatives on the server; here that is the page's own origin,
            // as the phone reached it.
            const std::string base = "http://" + request.get_header_value("Host") + "/promo";
            const std::string_view token = services::MakerServer::kServerToken;
            for (size_t at = response.body.find(token); at != std::string::npos;
                 at = response.body.find(token, at + base.size()))
                response.body.replace(at, token.size(), base);
        });
    server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    if (!server.bind_to_port(args.host, args.port))
        return fail("cannot listen on " + args.host + ":" + std::to_string(args.port));
    g_server = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::printf("Serving the game on http://%s:%d/ (Ctrl-C stops)\n", args.host.c_str(), args.port);
    std::fflush(stdout);
    server.listen_after_bind();
    g_server = nullptr;
    return 0;
}

}  // namespace

void addServeCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<ServeArgs>();
    auto* serve = app.add_subcommand(
        "serve", "Serve the web page and the maker's files from one origin (see the README)");
    serve->add_option("--page", args->page, "The built page's folder (index.html)")
        ->required()
        ->check(notEmpty());
    serve->add_option("--host", args->host, "Address to listen on (127.0.0.1)")->check(notEmpty());
    serve->add_option("--port", args->port, "Port to listen on (8080)")
        ->check(wholeNumber(1, 65535));
    serve->callback([args, &exitCode] { exitCode = runServe(*args); });
}

}  // namespace lapline::app
