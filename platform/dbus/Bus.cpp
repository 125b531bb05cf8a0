/*
 * Wraps an sd-bus connection: opening it, building calls and sending them with or without waiting
 * for the answer, reading a u32 property, subscribing to signals, and a poll-based wait that
 * dispatches incoming messages. Handlers for async answers and signals are heap-allocated
 * std::functions whose ownership passes to the sd-bus slot, and the slot's destroy callback
 * deletes them. Negative sd-bus results become EDBusError through Check or Raise. Wait first runs
 * Dispatch, then polls the bus descriptor and an optional extra one, bounded by the caller's
 * deadline and by sd-bus's own pending deadline.
 */
#include "platform/dbus/Bus.h"

#include <poll.h>

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace dbus {

namespace {

// sd-bus reads a zero timeout as its default, so zero or negative values become 1 µs: -5 µs gives
// 1.
std::uint64_t Microseconds(std::chrono::microseconds timeout) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(timeout.count(), 1));
}

// sd-bus holds a handler as a C function and a pointer; the std::function lives on the
// heap and goes when the slot does.
int DispatchToHandler(sd_bus_message* message, void* userdata, sd_bus_error*) {
  try {
    (*static_cast<TMessageHandler*>(userdata))(message);
  } catch (...) {
    // A handler's failure belongs to its road, which records it itself; nothing may
    // unwind through sd-bus's frames.
  }
  // Returns 0 even after an exception, so sd-bus never gets an error back from a handler.
  return 0;
}

// Destroy callback of a slot: runs when sd-bus frees the slot and deletes the handler that
// AttachHandler handed over.
void DeleteHandler(void* userdata) { delete static_cast<TMessageHandler*>(userdata); }

// Called only once sd-bus has accepted the slot: until then the caller's unique_ptr owns the
// handler, so a failing Check still frees it.
void AttachHandler(sd_bus_slot* slot, TMessageHandler* handler) {
  sd_bus_slot_set_userdata(slot, handler);
  sd_bus_slot_set_destroy_callback(slot, DeleteHandler);
}

}  // namespace

std::optional<TBus> TBus::Session() {
  sd_bus* bus = nullptr;
  // A failed open gives none instead of raising.
  if (sd_bus_open_user(&bus) < 0) return std::nullopt;
  return TBus(TBusHandle(bus));
}

std::optional<TBus> TBus::AtAddress(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return std::nullopt;
  // Owned at once, so each early return below unreferences the new bus.
  TBusHandle handle(bus);
  // Marking it a bus client makes sd_bus_start greet the bus, which gives the connection its
  // unique name.
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0)
    return std::nullopt;
  return TBus(std::move(handle));
}

std::string TBus::UniqueName() const {
  const char* name = nullptr;
  Check(sd_bus_get_unique_name(bus_.get(), &name), "no unique name");
  // The name points into sd-bus's memory; it is copied into the returned string.
  return name;
}

TMessage TBus::NewMethodCall(const char* destination, const char* path, const char* interface,
                             const char* member) const {
  sd_bus_message* call = nullptr;
  Check(sd_bus_message_new_method_call(bus_.get(), &call, destination, path, interface, member), member);
  return TMessage(call);
}

TMessage TBus::Call(sd_bus_message* call, std::chrono::microseconds timeout) const {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* answer = nullptr;
  const int result = sd_bus_call(bus_.get(), call, Microseconds(timeout), &error, &answer);
  if (result < 0) {
    // The guard frees the error's strings while Raise's exception unwinds; Raise takes -result, so
    // a deadline's -ETIMEDOUT makes TimedOut() true.
    const std::unique_ptr<sd_bus_error, decltype(&sd_bus_error_free)> guard(&error, sd_bus_error_free);
    Raise(error, result, sd_bus_message_get_member(call));
  }
  return TMessage(answer);
}

TSlot TBus::CallAsync(sd_bus_message* call, TMessageHandler onAnswer, std::chrono::microseconds timeout) const {
  // handler.get() goes to sd-bus as userdata while the unique_ptr still owns it; a throwing Check
  // deletes it.
  auto handler = std::make_unique<TMessageHandler>(std::move(onAnswer));
  sd_bus_slot* slot = nullptr;
  Check(sd_bus_call_async(bus_.get(), &slot, call, DispatchToHandler, handler.get(), Microseconds(timeout)),
        sd_bus_message_get_member(call));
  AttachHandler(slot, handler.release());
  // Out now: whoever dispatches the bus next may be an event loop that only reads.
  Check(sd_bus_flush(bus_.get()), sd_bus_message_get_member(call));
  return TSlot(slot);
}

void TBus::Send(sd_bus_message* call) const {
  // With no slot requested, sd-bus tracks no reply; the flush writes the message out now instead
  // of leaving it queued.
  Check(sd_bus_send(bus_.get(), call, nullptr), sd_bus_message_get_member(call));
  Check(sd_bus_flush(bus_.get()), sd_bus_message_get_member(call));
}

std::uint32_t TBus::GetPropertyU32(const char* destination, const char* path, const char* interface,
                                   const char* name, std::chrono::microseconds timeout) const {
  TMessage call = NewMethodCall(destination, path, "org.freedesktop.DBus.Properties", "Get");
  Check(sd_bus_message_append(call.get(), "ss", interface, name), "Get");
  TMessage answer = Call(call.get(), timeout);
  std::uint32_t value = 0;
  // The answer holds one variant; reading it as "u" fails, and Check raises, when the variant
  // carries any other type.
  Check(sd_bus_message_read(answer.get(), "v", "u", &value), name);
  return value;
}

TSlot TBus::MatchSignal(const char* sender, const char* path, const char* interface, const char* member,
                        TMessageHandler onSignal) const {
  auto handler = std::make_unique<TMessageHandler>(std::move(onSignal));
  sd_bus_slot* slot = nullptr;
  // Like CallAsync: the handler is released to the slot only after the match is accepted.
  Check(sd_bus_match_signal(bus_.get(), &slot, sender, path, interface, member, DispatchToHandler,
                            handler.get()),
        "cannot subscribe to a signal");
  AttachHandler(slot, handler.release());
  return TSlot(slot);
}

bool TBus::Dispatch() const {
  // sd-bus counts the pass that ends a call at its deadline (its handler runs with the
  // time-out error) as idle: a deadline already due counts as dispatched here.
  const auto due = UntilBusDeadline();
  bool dispatched = due && due->count() == 0;
  while (Check(sd_bus_process(bus_.get(), nullptr), "cannot read from the bus") > 0) dispatched = true;
  return dispatched;
}

std::optional<std::chrono::milliseconds> TBus::UntilBusDeadline() const {
  std::uint64_t deadline = UINT64_MAX;  // CLOCK_MONOTONIC, in microseconds
  // sd-bus gives an absolute CLOCK_MONOTONIC deadline; UINT64_MAX or a result of 0 means no
  // deadline.
  if (sd_bus_get_timeout(bus_.get(), &deadline) <= 0 || deadline == UINT64_MAX) return std::nullopt;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  // Rounded up: a deadline 2500 µs ahead gives (2500 + 999) / 1000 = 3 ms; one already past gives
  // 0.
  const std::uint64_t leftMs = deadline > nowUs ? (deadline - nowUs + 999) / 1000 : 0;
  // Capped at INT32_MAX so Wait's cast to int cannot overflow.
  return std::chrono::milliseconds(std::min<std::uint64_t>(leftMs, INT32_MAX));
}

bool TBus::Wait(TClock::time_point deadline, int watchFd) const {
  // Messages sd-bus already read into its buffer leave the socket quiet, so they are dispatched
  // before polling; when any were, the poll only checks without sleeping.
  const bool dispatched = Dispatch();
  // The bus entry asks for what sd-bus wants now (reading, and writing while output is queued).
  pollfd fds[2] = {{sd_bus_get_fd(bus_.get()), static_cast<short>(Check(sd_bus_get_events(bus_.get()), "poll")), 0},
                   {watchFd, POLLIN, 0}};
  int timeoutMs = 0;
  if (!dispatched) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
    // Capped at one minute per wait; a deadline 1.2 ms ahead waits ceil to 2 ms.
    timeoutMs = static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000 * 60));
    // sd-bus's own deadlines (a pending call's timeout) wake us too.
    if (const auto bus = UntilBusDeadline()) timeoutMs = std::min(timeoutMs, static_cast<int>(bus->count()));
  }
  // A negative watchFd leaves only the bus entry in the poll.
  const int ready = ::poll(fds, watchFd >= 0 ? 2 : 1, timeoutMs);
  // EINTR counts as an early wake with nothing to report.
  if (ready < 0 && errno != EINTR) Check(-errno, "poll");
  // A hang-up or error on watchFd counts as readable, so the end of a pipe also wakes the caller.
  return watchFd >= 0 && ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool TBus::WaitUntil(const std::function<bool()>& done, TClock::time_point deadline) const {
  // done is checked before each wait; each Wait sleeps at most to the deadline, so the loop ends
  // with false once it passes.
  while (!done()) {
    if (TClock::now() >= deadline) return false;
    Wait(deadline);
  }
  return true;
}

void ThrowIfError(sd_bus_message* answer, const char* what) {
  const sd_bus_error* error = sd_bus_message_get_error(answer);
  // sd_bus_message_get_errno is positive; it is negated into Raise's negative-result form, so a
  // made-up time-out answer keeps ETIMEDOUT.
  if (error) Raise(*error, -sd_bus_message_get_errno(answer), what);
}

}  // namespace dbus
