// A portal backend for tests, driven by the real portal frontend: GlobalShortcuts without
// a dialog (the preferred trigger is taken as the key, or every binding is refused) and a
// Screenshot that hands out copies of a given PNG file (with the Access dialog the
// frontend needs beside it). A control object lets the test
// press the shortcut and change its key as a desktop's settings would.
//
//   fake-portal-backend NAME PICTURE.png SHOTS_DIR [--refuse-bindings] [--refuse-screenshots]
//                       [--bind-answers-other]
//   fake-portal-backend --screenshot-v3 PICTURE.png SHOTS_DIR
// --bind-answers-other answers an accepted binding as GNOME 48 does: code 2 ("other", as
// when its dialog is cancelled), the shortcut in the results. The second form stands in for a newer portal frontend itself (its Screenshot at version
// 3, offering the whole screen and the active window as targets), which the installed
// frontend is too old to be.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// State shared by every handler through the single global `state`. main fills the picture, the
// folder and the flags from the command line. BindShortcuts records the session and trigger that
// Activate and ChangeTrigger later need. The counters feed the control object's Status, so a test
// can see how many bindings, shots and dialogs happened.
struct State {
  std::string picture;
  std::string shotsDir;
  bool refuseBindings = false;
  bool refuseScreenshots = false;
  bool bindAnswersOther = false;
  std::string session;           // the session of the last binding
  std::string preferredTrigger;  // as the last binding asked
  unsigned bindings = 0;
  // Raised before each copy, so it also numbers the files: the first shot is shot-1.png, and a
  // copy that fails still uses up its number and is counted.
  unsigned shots = 0;
  unsigned dialogs = 0;
  std::uint32_t lastTarget = 0;  // the target option of the last screenshot (0: none)
  // Handlers reply on the bus their call came in on, but signals are emitted on this connection.
  sd_bus* bus = nullptr;
} state;

constexpr const char* ImplObject = "/org/freedesktop/portal/desktop";
constexpr const char* ShortcutsImpl = "org.freedesktop.impl.portal.GlobalShortcuts";

// Turns a path into the path part of a file URI. ASCII letters, digits and /-_.~ stay, and every
// other byte becomes %XX in upper-case hex, each byte of a multi-byte character on its own.
// Example: "/tmp/a b.png" gives "/tmp/a%20b.png".
std::string PercentEncodedPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-_.~", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble, then low: for a space, 0x20 >> 4 is 2 and 0x20 & 15 is 0, giving "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A copy of the picture in the shots folder, named by its URI.
std::string NewShot() {
  // Made on every call, so the folder may be removed between shots.
  std::filesystem::create_directories(state.shotsDir);
  const std::string shot = state.shotsDir + "/shot-" + std::to_string(++state.shots) + ".png";
  std::error_code error;
  // The error_code form keeps a failed copy (a missing picture, or a file already at that name)
  // from throwing out of a handler. The failure shows instead as an empty URI.
  std::filesystem::copy_file(state.picture, shot, error);
  return error ? std::string() : "file://" + PercentEncodedPath(shot);
}

// A portal response code with an empty results dict; the 0 is the dict's element count.
int ReplyEmpty(sd_bus_message* call, std::uint32_t response) {
  return sd_bus_reply_method_return(call, "ua{sv}", response, 0);
}

// Appends [("capture", {description, trigger_description})] for the bound shortcut.
int AppendShortcuts(sd_bus_message* m, const std::string& trigger) {
  // Each step runs only if every step before it succeeded. The first negative sd-bus result is
  // carried to the end and returned, leaving the containers unclosed.
  int r = sd_bus_message_open_container(m, 'a', "(sa{sv})");
  r = r < 0 ? r : sd_bus_message_open_container(m, 'r', "sa{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "s", "capture");
  // The 2 counts the dict entries that follow as key, type and value triples.
  r = r < 0 ? r : sd_bus_message_append(m, "a{sv}", 2, "description", "s", "capture", "trigger_description", "s",
                                        trigger.c_str());
  r = r < 0 ? r : sd_bus_message_close_container(m);
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// The handles and app id are read only to check the call; the session is recorded only when
// shortcuts are bound.
int CreateSession(sd_bus_message* call, void*, sd_bus_error*) {
  const char *handle, *session, *appId;
  int r = sd_bus_message_read(call, "oos", &handle, &session, &appId);
  if (r < 0) return r;
  return ReplyEmpty(call, 0);
}

// Walks every requested shortcut and keeps the preferred_trigger of the last one that has one;
// every other key's variant is skipped, whatever it holds. With no preferred_trigger anywhere, the
// trigger stays empty, and that empty trigger is recorded and answered.
int BindShortcuts(sd_bus_message* call, void*, sd_bus_error*) {
  const char *handle, *session;
  int r = sd_bus_message_read(call, "oo", &handle, &session);
  if (r < 0) return r;
  std::string trigger;
  if ((r = sd_bus_message_enter_container(call, 'a', "(sa{sv})")) < 0) return r;
  while ((r = sd_bus_message_enter_container(call, 'r', "sa{sv}")) > 0) {
    const char* id;
    if ((r = sd_bus_message_read(call, "s", &id)) < 0) return r;
    if ((r = sd_bus_message_enter_container(call, 'a', "{sv}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(call, 'e', "sv")) > 0) {
      const char* key;
      if ((r = sd_bus_message_read(call, "s", &key)) < 0) return r;
      if (std::strcmp(key, "preferred_trigger") == 0) {
        const char* value;
        // Fails when the variant holds anything but a string, and the failure ends the call as an
        // error.
        if ((r = sd_bus_message_read(call, "v", "s", &value)) < 0) return r;
        trigger = value;
      } else if ((r = sd_bus_message_skip(call, "v")) < 0) {
        return r;
      }
      sd_bus_message_exit_container(call);
    }
    // The first exit leaves the options dict and the second leaves the (sa{sv}) struct, so the
    // loop can enter the next struct.
    sd_bus_message_exit_container(call);
    sd_bus_message_exit_container(call);
  }
  sd_bus_message_exit_container(call);
  // Counted and recorded before the refusal check, so Status reports refused bindings too. The
  // session, though, is kept only when the binding is accepted.
  ++state.bindings;
  state.preferredTrigger = trigger;
  if (state.refuseBindings) return ReplyEmpty(call, 2);
  state.session = session;

  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  // With --bind-answers-other the code is 2, but the results still carry the shortcut.
  r = r < 0 ? r : sd_bus_message_append(reply, "u", state.bindAnswersOther ? 2u : 0u);
  // Builds {"shortcuts": <a(sa{sv})>}. The three closes below undo the variant, the entry and the
  // dict, innermost first.
  r = r < 0 ? r : sd_bus_message_open_container(reply, 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_open_container(reply, 'e', "sv");
  r = r < 0 ? r : sd_bus_message_append(reply, "s", "shortcuts");
  r = r < 0 ? r : sd_bus_message_open_container(reply, 'v', "a(sa{sv})");
  r = r < 0 ? r : AppendShortcuts(reply, trigger);
  r = r < 0 ? r : sd_bus_message_close_container(reply);
  r = r < 0 ? r : sd_bus_message_close_container(reply);
  r = r < 0 ? r : sd_bus_message_close_container(reply);
  r = r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
  // The reply is released whether or not it was sent.
  sd_bus_message_unref(reply);
  return r;
}

// Answers with no shortcuts, whatever was bound.
int ListShortcuts(sd_bus_message* call, void*, sd_bus_error*) { return ReplyEmpty(call, 0); }

int Screenshot(sd_bus_message* call, void*, sd_bus_error*) {
  // A refusal answers 1 before any copy is made, so refused shots leave the shots count unchanged;
  // a failed copy answers 2.
  if (state.refuseScreenshots) return ReplyEmpty(call, 1);
  const std::string uri = NewShot();
  if (uri.empty()) return ReplyEmpty(call, 2);
  // Code 0, then a results dict of one entry, the uri.
  return sd_bus_reply_method_return(call, "ua{sv}", 0u, 1, "uri", "s", uri.c_str());
}

// The access dialog the frontend shows before a screenshot the user has not allowed yet:
// the tests store the permission beforehand, so a dialog here is refused.
int AccessDialog(sd_bus_message* call, void*, sd_bus_error*) {
  // Counted so a test can see that the frontend asked, that is, that no permission was stored for
  // the caller.
  ++state.dialogs;
  return ReplyEmpty(call, 2);
}

int SessionClose(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, ""); }

int Activate(sd_bus_message* call, void*, sd_bus_error* error) {
  // Fails until a binding has been accepted; the D-Bus error goes back to the test that called.
  if (state.session.empty()) return sd_bus_error_set(error, "org.vantora.test.NoSession", "nothing bound");
  // Carries the bound session, the shortcut id "capture", a timestamp of 1 and no options (the 0
  // is that dict's count).
  const int r = sd_bus_emit_signal(state.bus, ImplObject, ShortcutsImpl, "Activated", "osta{sv}",
                                   state.session.c_str(), "capture", std::uint64_t{1}, 0);
  return r < 0 ? r : sd_bus_reply_method_return(call, "");
}

// Announces a new trigger for "capture" as ShortcutsChanged. preferredTrigger keeps what the last
// binding asked, so Status does not show the change.
int ChangeTrigger(sd_bus_message* call, void*, sd_bus_error* error) {
  const char* trigger;
  int r = sd_bus_message_read(call, "s", &trigger);
  if (r < 0) return r;
  if (state.session.empty()) return sd_bus_error_set(error, "org.vantora.test.NoSession", "nothing bound");
  sd_bus_message* signal = nullptr;
  r = sd_bus_message_new_signal(state.bus, &signal, ImplObject, ShortcutsImpl, "ShortcutsChanged");
  r = r < 0 ? r : sd_bus_message_append(signal, "o", state.session.c_str());
  r = r < 0 ? r : AppendShortcuts(signal, trigger);
  r = r < 0 ? r : sd_bus_send(nullptr, signal, nullptr);
  sd_bus_message_unref(signal);
  return r < 0 ? r : sd_bus_reply_method_return(call, "");
}

// The frontend's Screenshot, version 3: answers through a Request object at the path the
// caller predicts from its unique name and handle_token.
int FrontendScreenshot(sd_bus_message* call, void*, sd_bus_error*) {
  const char* parent;
  int r = sd_bus_message_read(call, "s", &parent);
  if (r < 0) return r;
  // The token used when the caller gives no handle_token.
  std::string token = "t";
  // Reset on every call, so a call without a target reports 0 and not the previous call's target.
  state.lastTarget = 0;
  if ((r = sd_bus_message_enter_container(call, 'a', "{sv}")) < 0) return r;
  while ((r = sd_bus_message_enter_container(call, 'e', "sv")) > 0) {
    const char* key;
    if ((r = sd_bus_message_read(call, "s", &key)) < 0) return r;
    if (std::strcmp(key, "handle_token") == 0) {
      const char* value;
      if ((r = sd_bus_message_read(call, "v", "s", &value)) < 0) return r;
      token = value;
    } else if (std::strcmp(key, "target") == 0) {
      if ((r = sd_bus_message_read(call, "v", "u", &state.lastTarget)) < 0) return r;
    } else if ((r = sd_bus_message_skip(call, "v")) < 0) {
      return r;
    }
    sd_bus_message_exit_container(call);
  }
  sd_bus_message_exit_container(call);

  // Example: sender ":1.42" becomes "1_42", so with token "t" the handle is
  // /org/freedesktop/portal/desktop/request/1_42/t.
  std::string sender = sd_bus_message_get_sender(call) + 1;  // without the ':'
  for (char& c : sender)
    if (c == '.') c = '_';
  const std::string handle = std::string(ImplObject) + "/request/" + sender + "/" + token;
  // The handle is replied before Response is emitted, so a caller subscribed at the predicted path
  // receives the reply first.
  if ((r = sd_bus_reply_method_return(call, "o", handle.c_str())) < 0) return r;
  const std::string uri = NewShot();
  // A failed copy still sends Response, with code 2 and an empty uri.
  return sd_bus_emit_signal(state.bus, handle.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                            uri.empty() ? 2u : 0u, 1, "uri", "s", uri.c_str());
}

int Targets(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "u", 1u | 8u);  // the screen, the active window
}

int Version3(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "u", 3u);
}

const sd_bus_vtable FrontendScreenshotVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Screenshot", "sa{sv}", "o", FrontendScreenshot, 0),
    SD_BUS_PROPERTY("version", "u", Version3, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AvailableTargets", "u", Targets, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// In order: bindings, the last preferred trigger, shots, dialogs and the last target.
int Status(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "usuuu", state.bindings, state.preferredTrigger.c_str(), state.shots,
                                    state.dialogs, state.lastTarget);
}

// Version 1, shared by the GlobalShortcuts and Screenshot backend interfaces.
int Version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "u", 1u);
}

const sd_bus_vtable ShortcutsVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("CreateSession", "oosa{sv}", "ua{sv}", CreateSession, 0),
    SD_BUS_METHOD("BindShortcuts", "ooa(sa{sv})sa{sv}", "ua{sv}", BindShortcuts, 0),
    SD_BUS_METHOD("ListShortcuts", "oo", "ua{sv}", ListShortcuts, 0),
    SD_BUS_SIGNAL("Activated", "osta{sv}", 0),
    SD_BUS_SIGNAL("Deactivated", "osta{sv}", 0),
    SD_BUS_SIGNAL("ShortcutsChanged", "oa(sa{sv})", 0),
    SD_BUS_PROPERTY("version", "u", Version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

const sd_bus_vtable ScreenshotVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Screenshot", "ossa{sv}", "ua{sv}", Screenshot, 0),
    SD_BUS_PROPERTY("version", "u", Version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

const sd_bus_vtable AccessVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("AccessDialog", "osssssa{sv}", "ua{sv}", AccessDialog, 0),
    SD_BUS_VTABLE_END};

// A fallback, so every object under the session prefix answers Close; Close only replies, and
// Closed is never emitted.
const sd_bus_vtable SessionVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", SessionClose, 0),
    SD_BUS_SIGNAL("Closed", "", 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable ControlVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Activate", "", "", Activate, 0),
    SD_BUS_METHOD("ChangeTrigger", "s", "", ChangeTrigger, 0),
    SD_BUS_METHOD("Status", "", "usuuu", Status, 0),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
  // Options after the third argument may come in any order; unknown ones are ignored.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s NAME|--screenshot-v3 PICTURE.png SHOTS_DIR [--refuse-bindings] [--refuse-screenshots]\n",
                 argv[0]);
    return 2;
  }
  state.picture = argv[2];
  state.shotsDir = argv[3];
  for (int i = 4; i < argc; ++i) {
    state.refuseBindings |= std::strcmp(argv[i], "--refuse-bindings") == 0;
    state.refuseScreenshots |= std::strcmp(argv[i], "--refuse-screenshots") == 0;
    state.bindAnswersOther |= std::strcmp(argv[i], "--bind-answers-other") == 0;
  }
  // The bus named by the process's session bus address, which the test sets up.
  int r = sd_bus_open_user(&state.bus);
  if (r < 0) return std::fprintf(stderr, "fake backend: no session bus: %s\n", std::strerror(-r)), 1;
  // This form registers no GlobalShortcuts backend, so no session is ever bound there, and
  // Activate and ChangeTrigger always answer NoSession.
  const bool frontendV3 = std::strcmp(argv[1], "--screenshot-v3") == 0;
  if (frontendV3) {
    r = sd_bus_add_object_vtable(state.bus, nullptr, ImplObject, "org.freedesktop.portal.Screenshot",
                                 FrontendScreenshotVtable, nullptr);
    r = r < 0 ? r : sd_bus_add_object_vtable(state.bus, nullptr, "/org/vantora/test", "org.vantora.test.Backend",
                                             ControlVtable, nullptr);
    r = r < 0 ? r : sd_bus_request_name(state.bus, "org.freedesktop.portal.Desktop", 0);
  } else {
    r = sd_bus_add_object_vtable(state.bus, nullptr, ImplObject, ShortcutsImpl, ShortcutsVtable, nullptr);
    r = r < 0 ? r : sd_bus_add_object_vtable(state.bus, nullptr, ImplObject, "org.freedesktop.impl.portal.Screenshot",
                                             ScreenshotVtable, nullptr);
    r = r < 0 ? r : sd_bus_add_object_vtable(state.bus, nullptr, ImplObject, "org.freedesktop.impl.portal.Access",
                                             AccessVtable, nullptr);
    r = r < 0 ? r : sd_bus_add_fallback_vtable(state.bus, nullptr, "/org/freedesktop/portal/desktop/session",
                                               "org.freedesktop.impl.portal.Session", SessionVtable, nullptr, nullptr);
    r = r < 0 ? r : sd_bus_add_object_vtable(state.bus, nullptr, "/org/vantora/test", "org.vantora.test.Backend",
                                             ControlVtable, nullptr);
    // With no flags, the request fails if another connection already owns the name, and the
    // backend then exits with status 1.
    r = r < 0 ? r : sd_bus_request_name(state.bus, argv[1], 0);
  }
  if (r < 0) return std::fprintf(stderr, "fake backend: cannot serve: %s\n", std::strerror(-r)), 1;
  // Handles every pending message, then sleeps with no timeout until the bus has more.
  for (;;) {
    r = sd_bus_process(state.bus, nullptr);
    // Either failure ends the backend with status 0.
    if (r < 0) return 0;  // the bus went away: the test is over
    if (r == 0 && sd_bus_wait(state.bus, UINT64_MAX) < 0) return 0;
  }
}
