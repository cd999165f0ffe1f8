#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequests.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

// Lookups of names ending in ".hang.test" blocked at this moment (support/HangingResolver).
extern "C" int lapline_hanging_lookups();

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

using namespace lapline;
using namespace std::chrono_literals;

constexpr float kFrame = 1.0f / 60.0f;

net::WebRequestSettings quickSettings() {
    net::WebRequestSettings s;
    s.connectTimeoutSeconds = 2;
    s.totalTimeoutSeconds = 1;
    return s;
}

class WebRequestsTest : public ::testing::Test {
protected:
    // Frames, a millisecond of wall time apart, until the request is done.
    void runUntilDone(const net::WebRequest& request, std::chrono::seconds limit = 5s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!request.done() && std::chrono::steady_clock::now() < until) {
            world.runFrame(kFrame);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(request.done()) << request.url();
    }

    test::LoopbackServer server;  // outlives the world, whose client holds its connections
    World world;
    net::WebRequests& web = world.addSystem<net::WebRequests>(quickSettings());
};

TEST_F(WebRequestsTest, GetsTextAndBytes) {
    server.answer("/hello.txt", "hello, world");
    const auto before = net::WebRequests::startedInProcess();
    net::WebRequest request = web.get(server.url("/hello.txt"));
    EXPECT_EQ(web.started(), 1u);
    EXPECT_EQ(net::WebRequests::startedInProcess(), before + 1);
    runUntilDone(request);
    EXPECT_TRUE(request.succeeded());
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.text(), "hello, world");
    EXPECT_EQ(request.bytes().size(), 12u);
    world.runFrame(kFrame);
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebRequestsTest, FailuresCarryTheirErrorText) {
    server.answer("/broken", {500, "oops"});
    server.answer("/big", std::string(101, 'x'));
    server.answerChunked("/big-chunked", std::string(101, 'x'));
    server.answer("/exact", std::string(100, 'x'));
    test::StalledServer stalled;
    const struct {
        std::string url;
        std::string error;
        long code;
    } cases[] = {
        {server.url("/missing"), "HTTP/1.1 404 Not Found", 404},
        {server.url("/broken"), "HTTP/1.1 500 Internal Server Error", 500},
        {test::closedPortUrl("/x"), "Couldn't connect to server", 0},
        {"http://no-such-host.invalid/x", "Couldn't resolve host name", 0},
        {stalled.url("/x"), "Timeout was reached", 0},
        {server.url("/big"), "Response body larger than 100 bytes", 200},
        {server.url("/big-chunked"), "Response body larger than 100 bytes", 200},
        {"file:///etc/hostname", "Unsupported protocol", 0},
        {"ftp://127.0.0.1/x", "Unsupported protocol", 0},
        {"not a url", "URL using bad/illegal format or missing URL", 0},
    };
    for (const auto& c : cases) {
        net::WebRequest request = web.get(c.url, 100);
        runUntilDone(request);
        EXPECT_FALSE(request.succeeded()) << c.url;
        EXPECT_EQ(request.error(), c.error) << c.url;
        EXPECT_EQ(request.responseCode(), c.code) << c.url;
    }
    net::WebRequest exact = web.get(server.url("/exact"), 100);
    runUntilDone(exact);
    EXPECT_TRUE(exact.succeeded());
    EXPECT_EQ(exact.text().size(), 100u);
}

TEST_F(WebRequestsTest, FollowsAtMostFiveRedirectsAndOnlyToTheWeb) {
    server.answer("/0", "arrived");
    for (int i = 1; i <= 6; ++i)
        server.redirect("/" + std::to_string(i), "/" + std::to_string(i - 1));
    server.redirect("/to-file", "file:///etc/hostname");

    net::WebRequest five = web.get(server.url("/5"));
    runUntilDone(five);
    EXPECT_TRUE(five.succeeded()) << five.error();
    EXPECT_EQ(five.text(), "arrived");

    net::WebRequest six = web.get(server.url("/6"));
    runUntilDone(six);
    EXPECT_EQ(six.error(), "Number of redirects hit maximum amount");

    net::WebRequest toFile = web.get(server.url("/to-file"));
    runUntilDone(toFile);
    EXPECT_EQ(toFile.error(), "Unsupported protocol");
}

// A component whose task waits for one request and notes when it woke.
class Fetcher : public Component {
public:
    std::string url;
    std::string got;
    std::int64_t startedInFrame = -1;
    std::int64_t wokeInFrame = -1;

protected:
    void onFirstFrame() override { startTask(fetch()); }
    Task fetch() {
        net::WebRequest request = net::WebRequests::of(world()).get(url);
        startedInFrame = world().time().frameCount;
        co_await net::waitFor(request);
        got = request.succeeded() ? request.text() : request.error();
        wokeInFrame = world().time().frameCount;
    }
};

TEST_F(WebRequestsTest, InAWindowATaskWakesInTheFrameItsRequestFinished) {
    world.setOutsideClock(OutsideClock::Wall);
    server.answer("/a", "A");
    Fetcher& fetcher = world.createObject("Fetcher").addComponent<Fetcher>();
    fetcher.url = server.url("/a");
    const auto until = std::chrono::steady_clock::now() + 5s;
    std::int64_t lastFrameInFlight = -1;
    while (fetcher.wokeInFrame < 0 && std::chrono::steady_clock::now() < until) {
        if (web.inFlight() > 0)
            lastFrameInFlight = world.time().frameCount;
        world.runFrame(kFrame);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(fetcher.got, "A");
    // The poll of frame n finished it; the task ran on in frame n too. A loopback reply can
    // come within the frame that sent the request, so it was never in flight between frames.
    const std::int64_t finishedInFrame =
        lastFrameInFlight < 0 ? fetcher.startedInFrame : lastFrameInFlight + 1;
    EXPECT_EQ(fetcher.wokeInFrame, finishedInFrame);
}

// Headless, frames run as fast as they go: a request is seen a fixed latency after it was
// sent (0.25 s: 15 frames), whether the server answered at once or took longer than the
// frames would have, and one that timed out when its limit ran out.
TEST_F(WebRequestsTest, HeadlessARequestIsSeenAtAFixedGameTimeWhateverTheServerTook) {
    net::WebRequestSettings limits;
    limits.connectTimeoutSeconds = 0.3f;
    limits.totalTimeoutSeconds = 0.6f;
    World headless;
    headless.addSystem<net::WebRequests>(limits);
    server.answer("/quick", "quick");
    test::LoopbackServer::Answer slow(200, "slow");
    slow.delay = 300ms;
    server.answer("/slow", slow);
    test::StalledServer stalled;
    const struct {
        std::string url, got;
        std::int64_t frames;
    } cases[] = {
        {server.url("/quick"), "quick", 15},
        {server.url("/slow"), "slow", 15},
        {server.url("/missing"), "HTTP/1.1 404 Not Found", 15},
        {"http://maker.hang.test/x", "Timeout was reached", 18},  // no name: 0.3 s
        {stalled.url("/x"), "Timeout was reached", 36},           // sent, no answer: 0.6 s
    };
    std::vector<Fetcher*> fetchers;
    for (const auto& c : cases) {
        fetchers.push_back(&headless.createObject("Fetcher").addComponent<Fetcher>());
        fetchers.back()->url = c.url;
    }
    for (int k = 0; k < 40; ++k)
        headless.runFrame(kFrame);
    for (size_t k = 0; k < fetchers.size(); ++k) {
        EXPECT_EQ(fetchers[k]->got, cases[k].got) << cases[k].url;
        EXPECT_EQ(fetchers[k]->wokeInFrame - fetchers[k]->startedInFrame, cases[k].frames)
            << cases[k].url;
    }
}

// Name lookups that never answer (a DNS server that drops every query): neither a cancelled
// request nor the client's end waits for their resolver threads.
TEST_F(WebRequestsTest, NoLookupHoldsUpACancelOrTheClientsEnd) {
    using Clock = std::chrono::steady_clock;
    const int before = lapline_hanging_lookups();
    auto headless = std::make_unique<World>();
    auto& client = headless->addSystem<net::WebRequests>();
    std::vector<net::WebRequest> requests;
    for (int i = 0; i < 200; ++i)
        requests.push_back(client.get("http://creative" + std::to_string(i) + ".hang.test/"));
    const auto until = Clock::now() + 5s;
    while (lapline_hanging_lookups() < before + 200 && Clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(lapline_hanging_lookups(), before + 200);

    auto start = Clock::now();
    requests.front().cancel();
    headless->runFrame(kFrame);  // lets the transfer go
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(client.inFlight(), 199u);

    start = Clock::now();
    headless->quit();
    requests.clear();
    headless.reset();
    EXPECT_LT(Clock::now() - start, 500ms);
}

TEST_F(WebRequestsTest, DestroyingTheOwnerCancelsTheRequest) {
    test::StalledServer stalled;
    Fetcher& fetcher = world.createObject("Fetcher").addComponent<Fetcher>();
    fetcher.url = stalled.url("/slow");
    world.runFrame(kFrame);
    EXPECT_EQ(web.inFlight(), 1u);
    world.destroy(fetcher.sceneObject());
    world.runFrame(kFrame);  // the destroy is applied at the end of this frame
    world.runFrame(kFrame);  // and the next poll lets the transfer go
    EXPECT_EQ(web.inFlight(), 0u);

    net::WebRequest dropped = web.get(stalled.url("/slow"));
    dropped.cancel();
    EXPECT_TRUE(dropped.done());
    EXPECT_EQ(dropped.error(), "Request cancelled");
    world.runFrame(kFrame);
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST(WebRequestSettings, FilesOverrideMemberByMember) {
    const test::TempDir temp;
    const auto& dir = temp.path();
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    const auto shipped =
        write("shipped.json", R"({"connectTimeoutSeconds": 4, "maxRedirects": 2})");
    const auto user = write("user.json", R"({"maxRedirects": 3})");
    const auto broken = write("broken.json", R"({"maxRedirects": "many"})");
    auto s = net::WebRequestSettings::load(shipped, user);
    EXPECT_FLOAT_EQ(s.connectTimeoutSeconds, 4);
    EXPECT_FLOAT_EQ(s.totalTimeoutSeconds, 30);
    EXPECT_EQ(s.maxRedirects, 3);
    s = net::WebRequestSettings::load(shipped, broken);
    EXPECT_EQ(s.maxRedirects, 2);
}

// To libcurl a timeout of 0 is none and a negative redirect count no limit: such values keep
// the default, each with a warning, and the file's good values still count.
TEST(WebRequestSettings, ValuesOutOfRangeKeepTheDefaultsWithAWarning) {
    const test::TempDir temp;
    struct Case {
        const char* text;
        const char* warned;
    };
    for (const Case c : {Case{R"({"connectTimeoutSeconds": 0, "maxRedirects": 7})",
                              "connectTimeoutSeconds must be from 0.001 to 3600; using 10"},
                         Case{R"({"totalTimeoutSeconds": -5, "maxRedirects": 7})",
                              "totalTimeoutSeconds must be from 0.001 to 3600; using 30"},
                         Case{R"({"totalTimeoutSeconds": 1e39, "maxRedirects": 7})",
                              "totalTimeoutSeconds must be from"},
                         Case{R"({"maxRedirects": -1, "connectTimeoutSeconds": 2})",
                              "maxRedirects must be from 0 to 20; using 5"}}) {
        const auto file = temp.path() / "net.json";
        std::ofstream(file) << c.text;
        LogCapture log;
        const auto s = net::WebRequestSettings::load(file, std::nullopt);
        const auto lines = log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const LogLine& l) {
                                    return l.level == LogLevel::Warning &&
                                           l.text.find(c.warned) != std::string::npos;
                                }),
                  1)
            << c.text;
        EXPECT_GT(s.connectTimeoutSeconds, 0) << c.text;
        EXPECT_FLOAT_EQ(s.totalTimeoutSeconds, 30) << c.text;
        EXPECT_EQ(s.maxRedirects, std::string(c.text).find("-1") != std::string::npos ? 5 : 7)
            << c.text;
    }
}

}  // namespace

namespace {

// An https server on 127.0.0.1 with a certificate it signed itself: no authority vouches for
// it, so a verifying client must refuse it.
class SelfSignedServer {
public:
    SelfSignedServer() {
        key_ = EVP_RSA_gen(2048);
        cert_ = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->Get("/x", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("secret", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::yield();
    }
    ~SelfSignedServer() {
        server_->stop();
        thread_.join();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(WebRequestsTest, AnUnverifiedCertificateIsRefused) {
    SelfSignedServer tls;
    net::WebRequest request = web.get(tls.url());
    runUntilDone(request);
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.error(), "SSL peer certificate or SSH remote key was not OK");
    EXPECT_EQ(request.text(), "");
}

}  // namespace
