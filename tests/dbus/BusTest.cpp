// The D-Bus layer against a real dbus-daemon: a service of the test's own on a private
// bus, served from a thread, answers, stays silent or signals as each case needs. What
// the layer writes is read back on the service's side with sd-bus's own readers, and what
// it reads was written with sd-bus's own writers.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/dbus/Bus.h"
#include "platform/dbus/Vardict.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The service claims Service as its name and serves Object; Interface is the same string as
// Service.
constexpr const char* Service = "org.vantora.test.Bus";
constexpr const char* Object = "/org/vantora/test";
constexpr const char* Interface = "org.vantora.test.Bus";

// The service: Echo hands back what the options it was sent hold, in words; Results
// answers with a dictionary written here; Signal emits Happened and then answers;
// Silent never answers; Fail answers with an error.
class TestService {
 public:
  // The name and object handler are registered before the thread starts, so the handler is in
  // place before any call is dispatched.
  explicit TestService(const testsupport::PrivateBus& bus) : bus_(bus.Connect()) {
    dbus::Check(sd_bus_request_name(bus_.Get(), Service, 0), "name");
    dbus::Check(sd_bus_add_object(bus_.Get(), nullptr, Object, &TestService::OnCall, this), "object");
    // The 50 ms deadline on each Wait lets the loop see stop_ within about that time.
    thread_ = std::thread([this] {
      while (!stop_) bus_.Wait(dbus::TClock::now() + 50ms);
    });
  }
  // The thread is joined before the held calls are released, since unanswered_ is touched only by
  // that thread and no handler can run after the join.
  ~TestService() {
    stop_ = true;
    thread_.join();
    for (sd_bus_message* call : unanswered_) sd_bus_message_unref(call);
  }

 private:
  // self is the this pointer given to sd_bus_add_object.
  static int OnCall(sd_bus_message* call, void* self, sd_bus_error*) {
    return static_cast<TestService*>(self)->Answer(call);
  }

  // Returns 1 once a call is answered or held, and 0 for any other member, which leaves the call
  // to sd-bus's own handling.
  int Answer(sd_bus_message* call) {
    sd_bus_message* reply = nullptr;
    if (sd_bus_message_is_method_call(call, Interface, "Echo")) {
      sd_bus_message_new_method_return(call, &reply);
      sd_bus_message_append(reply, "s", Describe(call).c_str());
    } else if (sd_bus_message_is_method_call(call, Interface, "Results")) {
      sd_bus_message_new_method_return(call, &reply);
      // Five entries follow, each a key, its variant type and its value; "shortcuts" holds two
      // records, "other" with no entries and "capture" with one, trigger_description.
      sd_bus_message_append(reply, "a{sv}", 5, "u", "u", 7u, "x", "x", std::int64_t{-3}, "b", "b", 1, "o", "o",
                            "/a/b", "shortcuts", "a(sa{sv})", 2, "other", 0, "capture", 1, "trigger_description",
                            "s", "Ctrl+Q");
    } else if (sd_bus_message_is_method_call(call, Interface, "Signal")) {
      // The signal is sent before the reply is even created, so it goes out ahead of the answer.
      sd_bus_emit_signal(bus_.Get(), Object, Interface, "Happened", "s", "before the answer");
      sd_bus_message_new_method_return(call, &reply);
    } else if (sd_bus_message_is_method_call(call, Interface, "Silent")) {
      // The extra reference keeps the call alive unanswered until the destructor releases it.
      unanswered_.push_back(sd_bus_message_ref(call));
      return 1;
    } else if (sd_bus_message_is_method_call(call, Interface, "Fail")) {
      sd_bus_message_new_method_errorf(call, &reply, "org.vantora.test.Error.Refused", "not today");
    } else {
      return 0;
    }
    // With a null bus, the reply goes out on the bus the call came from.
    sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return 1;
  }

  // The a{sv} as "key=type:value" words; a nested a(sa{sv}) as "[name{…}…]".
  static std::string Describe(sd_bus_message* m) {
    std::string out;
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      const char* type = nullptr;
      sd_bus_message_read(m, "s", &key);
      // The peeked contents type is used both in the word and to enter the variant.
      sd_bus_message_peek_type(m, nullptr, &type);
      out += std::string(key) + "=" + type + ":";
      sd_bus_message_enter_container(m, 'v', type);
      if (std::string_view(type) == "s") {
        const char* s = nullptr;
        sd_bus_message_read(m, "s", &s);
        out += s;
      } else if (std::string_view(type) == "u") {
        std::uint32_t u = 0;
        sd_bus_message_read(m, "u", &u);
        out += std::to_string(u);
      } else if (std::string_view(type) == "b") {
        int b = 0;
        sd_bus_message_read(m, "b", &b);
        out += b ? "true" : "false";
      } else if (std::string_view(type) == "a(sa{sv})") {
        out += "[";
        sd_bus_message_enter_container(m, 'a', "(sa{sv})");
        while (sd_bus_message_enter_container(m, 'r', "sa{sv}") > 0) {
          const char* name = nullptr;
          sd_bus_message_read(m, "s", &name);
          // Describe calls itself for each record's inner a{sv}, so a record with no entries gives
          // "name{}".
          out += std::string(name) + "{" + Describe(m) + "}";
          sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        out += "]";
      }
      // The first exit leaves the variant, the second the dictionary entry; each entry's words end
      // in a space, as in "target=u:8 ".
      sd_bus_message_exit_container(m);
      sd_bus_message_exit_container(m);
      out += " ";
    }
    sd_bus_message_exit_container(m);
    return out;
  }

  dbus::TBus bus_;
  std::vector<sd_bus_message*> unanswered_;  // touched by the service's thread alone
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Bus : public ::testing::Test {
 protected:
  dbus::TMessage NewCall(const char* member) const { return client_.NewMethodCall(Service, Object, Interface, member); }

  // Members are built in this order and destroyed in reverse: a directory, the daemon in it, the
  // service on the daemon, then the client, so the service's thread stops before the daemon goes.
  testsupport::TempDir dir_;
  testsupport::PrivateBus daemon_{dir_.Path()};
  TestService service_{daemon_};
  dbus::TBus client_ = daemon_.Connect();
};

TEST_F(Bus, OptionsAreWrittenInOrderEachAsItsOwnTypeWithNestedLists) {
  dbus::TMessage call = NewCall("Echo");
  // Each value's C++ type picks its D-Bus type: std::string as s, bool as b, std::uint32_t as u,
  // and a vector of named options as a(sa{sv}).
  dbus::AppendOptions(call.get(), {{"handle_token", std::string("t1")},
                                   {"interactive", false},
                                   {"target", std::uint32_t{8}},
                                   {"shortcuts", std::vector<dbus::TNamedOptions>{
                                                     {"capture", {{"description", std::string("説明")}}},
                                                     {"empty", {}}}}});
  const dbus::TMessage answer = client_.Call(call.get(), 10s);
  const char* words = nullptr;
  ASSERT_GE(sd_bus_message_read(answer.get(), "s", &words), 0);
  EXPECT_STREQ(words,
               "handle_token=s:t1 interactive=b:false target=u:8 "
               "shortcuts=a(sa{sv}):[capture{description=s:説明 }empty{}] ");
}

TEST_F(Bus, ResultsAreReadWithTheirSignsAndANestedListOfDictionaries) {
  const dbus::TMessage answer = client_.Call(NewCall("Results").get(), 10s);
  const dbus::TVardict results = dbus::ReadVardict(answer.get());
  // AsInteger reads both the unsigned u and the signed 64-bit x, keeping the sign of -3.
  EXPECT_EQ(dbus::AsInteger(results, "u"), 7);
  EXPECT_EQ(dbus::AsInteger(results, "x"), -3);
  ASSERT_TRUE(std::holds_alternative<bool>(results.at("b")));
  EXPECT_TRUE(std::get<bool>(results.at("b")));
  EXPECT_EQ(dbus::AsString(results, "o"), "/a/b");
  // Asking a plain integer entry for named dictionaries gives nullptr rather than an error.
  EXPECT_EQ(dbus::AsNamedVardicts(results, "u"), nullptr);
  const dbus::TNamedVardicts* shortcuts = dbus::AsNamedVardicts(results, "shortcuts");
  ASSERT_NE(shortcuts, nullptr);
  ASSERT_EQ(shortcuts->size(), 2u);
  EXPECT_EQ((*shortcuts)[0].name, "other");
  EXPECT_TRUE((*shortcuts)[0].entries.empty());
  EXPECT_EQ((*shortcuts)[1].name, "capture");
  EXPECT_EQ(dbus::AsString((*shortcuts)[1].entries, "trigger_description"), "Ctrl+Q");
}

// The subscription is in place when MatchSignal returns: a signal the service sends while
// it handles the call that follows (before its answer) is not lost.
TEST_F(Bus, ASignalSubscribedToBeforeTheCallArrivesEvenWhenSentBeforeTheAnswer) {
  std::string said;
  // The subscription lasts as long as the returned slot is held.
  const dbus::TSlot match = client_.MatchSignal(Service, Object, Interface, "Happened", [&](sd_bus_message* m) {
    const char* text = nullptr;
    if (sd_bus_message_read(m, "s", &text) >= 0) said = text;
  });
  client_.Call(NewCall("Signal").get(), 10s);
  // Call returns with the answer, but the handler runs only while the bus is processed, hence the
  // wait.
  EXPECT_TRUE(client_.WaitUntil([&] { return !said.empty(); }, dbus::TClock::now() + 10s));
  EXPECT_EQ(said, "before the answer");
}

// A call never answered: its deadline wakes the wait, which ends as soon as the handler
// has run with sd-bus's time-out error (not at the caller's own deadline, far later).
TEST_F(Bus, APendingCallsDeadlineEndsTheWaitWithATimeOut) {
  dbus::TMessage answer;
  const dbus::TSlot pending = client_.CallAsync(
      NewCall("Silent").get(), [&](sd_bus_message* m) { answer.reset(sd_bus_message_ref(m)); }, 300ms);
  // The time to sd-bus's next deadline is that of the pending call, at most 300 ms.
  const auto left = client_.UntilBusDeadline();
  ASSERT_TRUE(left.has_value());
  EXPECT_LE(*left, 300ms);
  // The caller's deadline is 30 s away, so an end well before it shows the call's own time-out
  // woke the wait.
  const auto callersDeadline = dbus::TClock::now() + 30s;
  ASSERT_TRUE(client_.WaitUntil([&] { return answer != nullptr; }, callersDeadline));
  EXPECT_LT(dbus::TClock::now(), callersDeadline) << "the wait slept past the call's deadline";
  try {
    dbus::ThrowIfError(answer.get(), "Silent");
    ADD_FAILURE() << "no error";
  } catch (const dbus::EDBusError& error) {
    EXPECT_TRUE(error.TimedOut()) << error.what();
  }
}

TEST_F(Bus, AWaitForWhatNeverComesEndsAtItsDeadline) {
  const auto deadline = dbus::TClock::now() + 200ms;
  // The predicate never holds, so the wait returns false, and only once the deadline has passed.
  EXPECT_FALSE(client_.WaitUntil([] { return false; }, deadline));
  EXPECT_GE(dbus::TClock::now(), deadline);
}

TEST_F(Bus, AnErrorAnswerAndASilentServiceRaiseTheirErrors) {
  try {
    client_.Call(NewCall("Fail").get(), 10s);
    ADD_FAILURE() << "no error";
  } catch (const dbus::EDBusError& error) {
    EXPECT_EQ(error.Name(), "org.vantora.test.Error.Refused");
    // The text joins the member given to Call and the error's message.
    EXPECT_STREQ(error.what(), "D-Bus: Fail: not today");
    EXPECT_FALSE(error.TimedOut());
  }
  try {
    client_.Call(NewCall("Silent").get(), 200ms);
    ADD_FAILURE() << "no error";
  } catch (const dbus::EDBusError& error) {
    EXPECT_TRUE(error.TimedOut()) << error.what();
  }
}

TEST_F(Bus, TheSessionBusIsTheAddressedOneAndNoneWhereNothingListens) {
  // After BecomeSessionBus, Session reaches this daemon, as the Echo call shows.
  daemon_.BecomeSessionBus();
  std::optional<dbus::TBus> session = dbus::TBus::Session();
  ASSERT_TRUE(session.has_value());
  EXPECT_NO_THROW(session->Call(session->NewMethodCall(Service, Object, Interface, "Echo").get(), 10s));

  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir_.File("nobody-listens")).c_str(), 1);
  // The address now names a path in the temporary directory where nothing listens, so Session
  // gives no bus rather than throwing.
  EXPECT_FALSE(dbus::TBus::Session().has_value());
}

}  // namespace
