/*
 * Gives GIF items and item lists their shared behaviour: version names, forwarding of warnings to
 * the owning image, and an owning list whose items are written in insertion order. Loading is
 * refused at both levels with an error that names the class.
 */
#include "gif/GIFItem.h"

#include <stdexcept>
#include <string>

#include "gfx/Errors.h"
#include "gif/GIFImage.h"

namespace gif {

std::string_view GIFVersionText(TGIFVersion version) {
  static constexpr std::string_view texts[] = {"", "87a", "89a"};
  // A version with no name maps to the empty first entry, and any value past gv89a also gives an
  // empty view.
  return version <= gv89a ? texts[version] : std::string_view();
}

void TGIFItem::ReportWarning(TGIFSeverity severity, std::string_view message) {
  if (image_ != nullptr) image_->ReportWarning(this, severity, message);
}

void TGIFItem::LoadFromStream(gfx::TStream&) {
  throw gfx::EInvalidGraphicOperation(text::Format(gfx::Msg::CannotRead, {ClassName()}));
}

void TGIFList::Delete(int index) {
  // The list owns its items, so erasing one destroys it, and later indices shift down by one.
  if (index < 0 || index >= Count()) throw std::out_of_range("TGIFList::Delete: index out of range");
  items_.erase(items_.begin() + index);
}

int TGIFList::IndexOf(const TGIFItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

int TGIFList::AddItem(std::unique_ptr<TGIFItem> item) {
  items_.push_back(std::move(item));
  return Count() - 1;
}

void TGIFList::ReportWarning(TGIFSeverity severity, std::string_view message) {
  if (image_ != nullptr) image_->ReportWarning(this, severity, message);
}

void TGIFList::SaveToStream(gfx::TStream& stream) {
  for (const auto& item : items_) item->SaveToStream(stream);
}

void TGIFList::LoadFromStream(gfx::TStream&) {
  throw gfx::EInvalidGraphicOperation(text::Format(gfx::Msg::CannotRead, {ClassName()}));
}

}  // namespace gif
