// Event semantics: snapshot raises, last-equal unsubscribe, destroyed subscribers, throwing callbacks.
#include "platform/loop/Event.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// The tests subscribe callbacks that append to a list or bump a counter, raise the event and
// compare who ran and in what order. Listener stands for object-and-method subscribers, which can
// be unsubscribed by naming the same pair again. The last test uses the engine because destruction
// and error logging need it.
struct Listener {
    // Points at the test's own list, which must outlive the listener.
    std::vector<std::string>* Calls;
    std::string Name;
    void OnPing() { Calls->push_back(Name); }
};

TEST(Event, SubscriberAddedDuringRaiseRunsFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription late;
    e.Subscribe([&] {
        calls.push_back("first");
        // The guard subscribes only once; without it each raise would add another "late" entry.
        if (late.IsNull()) late = e.Subscribe([&] { calls.push_back("late"); });
    });
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("first"));
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(Event, SubscriberRemovedDuringRaiseStillRunsInThatRaise) {
    Event<> e;
    std::vector<std::string> calls;
    Listener second{&calls, "second"};
    // Subscribed first, so it removes the second entry before that entry's turn comes in the same
    // raise.
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(&second, &Listener::OnPing);
    });
    e.Subscribe(&second, &Listener::OnPing);
    e.Raise();
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "second", "first"));
}

TEST(Event, UnsubscribeRemovesTheLastEqualEntry) {
    Event<> e;
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    e.Subscribe(&a, &Listener::OnPing);
    e.Subscribe(&b, &Listener::OnPing);
    e.Subscribe(&a, &Listener::OnPing);
    // The order is a, b, a. Removing the last match leaves a, b; removing the first would leave b,
    // a.
    e.Unsubscribe(&a, &Listener::OnPing);
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    e.Unsubscribe(&b, &Listener::OnPing);
    e.Unsubscribe(&b, &Listener::OnPing);  // not subscribed any more: nothing happens
    // Only a's first entry is left: the repeated unsubscribe took nothing else with it.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, RaisingAnEmptyEventDoesNothingAndArgumentsArrive) {
    Event<int, const std::string&> e;
    e.Raise(1, "x");
    int sum = 0;
    e.Subscribe([&](int v, const std::string& s) { sum += v + static_cast<int>(s.size()); });
    e.Raise(2, "abc");
    // 2 plus the length of "abc" is 5; the raise made before subscribing left no trace.
    EXPECT_EQ(sum, 5);
}

class Pinged : public Component {
public:
    int Count = 0;
    void OnPing() { ++Count; }
};

using EventWithEngineTest = Testing::EngineTest;

TEST_F(EventWithEngineTest, DestroyedComponentSubscriberIsSkippedAndThrowingOneIsLogged) {
    Event<> e;
    auto& gone = SceneObject::Create("gone").AddComponent<Pinged>();
    auto& kept = SceneObject::Create("kept").AddComponent<Pinged>();
    e.Subscribe(&gone, &Pinged::OnPing);
    e.Subscribe([] { throw std::runtime_error("bad subscriber"); });
    // Subscribed after the throwing callback, so its count shows that the exception did not end
    // the raise.
    e.Subscribe(&kept, &Pinged::OnPing);
    Destroy(gone.GetObject());
    e.Raise();  // `gone` is still in memory until the end of the frame, but reads as destroyed
    EXPECT_EQ(gone.Count, 0);
    EXPECT_EQ(kept.Count, 1);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "bad subscriber"));
}

}  // namespace
