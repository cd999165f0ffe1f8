#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace lapline::services {

// A stand-in for the maker's web server: serves the files of a folder over HTTP on
// 127.0.0.1 at a free port, from a thread of its own, until it is destroyed. Names that
// would leave the folder are refused. In .txt files every kServerToken becomes the server's
// own address, so the apps list can name creatives on it whatever port it got.
class MakerServer {
public:
    static constexpr char kServerToken[] = "{server}";

    // Throws std::runtime_error when no port can be bound.
    explicit MakerServer(const std::filesystem::path& folder);
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lapline::services
