/*
 * Drives web requests against a local HTTP server and checks how they end: a reply, an error
 * status, a timeout, an abort or a refusal. A request is made with Get, started with Send, and
 * then moves forward as the engine steps frames, so a test has to keep stepping while it waits.
 * WaitDone is the shared loop for this, and its time limit turns a stuck request into a failed
 * check. The shared service keeps a running request alive, so a test may drop its own pointer.
 */
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequestService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Platform::WebRequest;
using Clock = std::chrono::steady_clock;

using LocalServer = Testing::LocalHttpServer;

class WebRequestTest : public Testing::EngineTest {
protected:
    // Steps frames with a short real pause (transfers advance by wall-clock time) until the request
    // is done or `limit` has passed.
    bool WaitDone(const WebRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // A steady clock is used so that a change of the system time can't shorten or stretch the
        // limit.
        const auto end = Clock::now() + limit;
        while (!request.IsDone() && Clock::now() < end) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked again because the last step may have finished the request just as the limit
        // passed.
        return request.IsDone();
    }
};

TEST_F(WebRequestTest, AnswersThenFailsWithAnErrorOnceTheServerIsGone) {
    LocalServer server(true, "pong");
    auto ok = WebRequest::Get(server.Url("/probe"));
    ok->Send();
    EXPECT_FALSE(ok->IsDone());  // nothing happens before the frame polls
    ASSERT_TRUE(WaitDone(*ok));
    EXPECT_EQ(ok->Error(), "");
    EXPECT_EQ(ok->ResponseCode(), 200);
    EXPECT_EQ(ok->Text(), "pong");

    // The address is taken while the server still listens; after Stop nothing answers there, so
    // the same URL now gives a connection error.
    const std::string url = server.Url("/probe");
    server.Stop();
    auto refused = WebRequest::Get(url);
    refused->Send();
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_NE(refused->Error(), "");
    EXPECT_EQ(refused->Text(), "");
    // Finished requests leave the service even though both pointers are still held here.
    EXPECT_EQ(Platform::WebRequestService::Current().ActiveCount(), 0u);
}

TEST_F(WebRequestTest, HttpErrorStatusIsAFailure) {
    LocalServer server(true);
    auto missing = WebRequest::Get(server.Url("/missing"));
    missing->Send();
    ASSERT_TRUE(WaitDone(*missing));
    EXPECT_EQ(missing->ResponseCode(), 404);
    // The server did answer, yet a 404 fills both the response code and the error text.
    EXPECT_NE(missing->Error().find("404"), std::string::npos) << missing->Error();
}

TEST_F(WebRequestTest, UnansweredRequestIsNotDoneUntilItsTimeout) {
    LocalServer silent(false);
    WebRequest::Options options;
    options.TimeoutSeconds = 0.4;
    auto hanging = WebRequest::Get(silent.Url(), options);
    const auto start = Clock::now();
    hanging->Send();
    // 250 ms is below the 0.4 s timeout, so the request must still be pending and without an
    // error.
    EXPECT_FALSE(WaitDone(*hanging, std::chrono::milliseconds(250)));
    EXPECT_EQ(hanging->Error(), "");
    ASSERT_TRUE(WaitDone(*hanging));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
    // Leaving out the first letter matches the message with either a capital or a small t.
    EXPECT_NE(hanging->Error().find("imed out"), std::string::npos) << hanging->Error();
}

TEST_F(WebRequestTest, DroppedRequestRunsToItsEndAndIsFreed) {
    LocalServer server(true);
    std::weak_ptr<WebRequest> watch;
    {
        auto request = WebRequest::Get(server.Url());
        request->Send();
        watch = request;
    }
    EXPECT_FALSE(watch.expired());  // the service holds it while it runs
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!watch.expired() && Clock::now() < end) {
        StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(watch.expired());
    // One hit shows that dropping the pointer neither cancelled the request nor sent it twice.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(WebRequestTest, RefusedAddressesAndLimitsFailWithAReason) {
    LocalServer server(true, std::string(2000, 'x'));
    WebRequest::Options small;
    // The body is 2000 bytes, twenty times this limit.
    small.MaxResponseBytes = 100;
    auto big = WebRequest::Get(server.Url(), small);
    auto file = WebRequest::Get("file:///etc/passwd");
    auto aborted = WebRequest::Get(server.Url());
    big->Send();
    file->Send();
    aborted->Send();
    // Abort ends the request inside the call, so the checks below need no frame step.
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "aborted");
    ASSERT_TRUE(WaitDone(*big));
    ASSERT_TRUE(WaitDone(*file));
    EXPECT_NE(big->Error().find("larger than 100"), std::string::npos) << big->Error();
    EXPECT_NE(file->Error(), "");
    EXPECT_EQ(file->Text(), "");
}

}  // namespace
