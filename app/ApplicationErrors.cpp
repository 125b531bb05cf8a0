#include "app/ApplicationErrors.h"

#include <exception>
#include <new>

#include "gfx/PathDelimiters.h"
#include "gfx/Errors.h"

namespace app {
namespace {

// Shown for an error that carries no text of its own.
constexpr text::Text UnknownErrorText{"error.unexpected"};

}  // namespace

std::string ErrorBoxMessage(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes: a multi-byte character's bytes all sort after ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
  return text;
}

std::string ErrorBoxCaption(std::string_view programFileName) {
  const std::size_t slash = programFileName.find_last_of(gfx::NameDelimiters);
  std::string_view name = slash == std::string_view::npos ? programFileName : programFileName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  std::string caption(name);
  for (std::size_t i = 1; i < caption.size(); ++i)
    if (caption[i] >= 'A' && caption[i] <= 'Z') caption[i] = static_cast<char>(caption[i] - 'A' + 'a');
  return caption;
}

void THandlerErrors::Run(const std::function<void()>& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = gfx::Msg::OutOfMemory.Str();
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = UnknownErrorText.Str();
  }
  if (boxOpen_) {
    desktop_.MessageBeep();
    return;
  }
  // Shown outside the catch blocks: the box runs its own event loop, and handlers run
  // from there must not find this exception still in flight.
  boxOpen_ = true;
  struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{boxOpen_};
  box_.ShowErrorBox(ErrorBoxCaption(shell_.ProgramFileName()), ErrorBoxMessage(message));
}

}  // namespace app
