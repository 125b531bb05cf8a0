/*
 * Holds a whole GIF picture: a header with the logical screen and global colour table, an owning
 * list of frames, and the settings the frames consult when saving. Frames enter through AddFrame,
 * which drops the cached composite bitmap. Changes to the screen size are checked against every
 * frame's extent. SaveToStream writes the header, then each frame in order, then the trailer. It
 * reports progress as a start, one step per frame and an end; the end carries 0 when the save
 * fails.
 */
#include "gif/GIFImage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "gif/GIFException.h"
#include "gif/Messages.h"

namespace gif {

namespace {
constexpr int MaxDimension = 0xFFFF;  // GIF stores sizes and positions in 16 bits

// Refuses a screen side that cannot hold every frame along it (extent: a frame's position
// plus its size on that side). Below zero no frame fits, whether or not there is one yet.
template <class Extent>
void CheckScreenSide(const TGIFImageList& frames, int value, Extent extent, std::string_view tooSmall) {
  // Oversize is checked first. Then, for example, a frame at Left 10 with width 50 has extent 60:
  // width 59 is refused and 60 accepted.
  if (value > MaxDimension) throw GIFException(std::string(Msg::TooLarge));
  bool fits = value >= 0;
  for (int i = 0; fits && i < frames.Count(); ++i) fits = value >= extent(*frames.SubImages(i));
  if (!fits) throw GIFException(std::string(tooSmall));
}
}  // namespace

// ---- TGIFScreenDescriptor ----

void TGIFScreenDescriptor::Encode(std::uint8_t* out) const {
  gfx::PutU16LE(out + 0, ScreenWidth);   // Logical Screen Width
  gfx::PutU16LE(out + 2, ScreenHeight);  // Logical Screen Height
  out[4] = PackedFields;                 // Global Color Table Flag, Color Resolution, Sort Flag, Size
  out[5] = BackgroundColorIndex;
  out[6] = AspectRatio;                  // Pixel Aspect Ratio
}

// ---- TGIFHeader ----

TGIFHeader::TGIFHeader(TGIFImage* image) : TGIFItem(image), globalColors_(std::make_unique<TGIFGlobalColorMap>(this)) {}

// Self-assignment is skipped before any copy, because the global table would otherwise be assigned
// from itself.
void TGIFHeader::Assign(gfx::TPersistent* source) {
  if (auto* other = dynamic_cast<TGIFHeader*>(source)) {
    if (other == this) return;
    ScreenDescriptor = other->ScreenDescriptor;
    globalColors_->Assign(other->globalColors_.get());
    return;
  }
  TGIFItem::Assign(source);
}

// Rebuilt before each save so that the packed byte matches the current colour tables.
void TGIFHeader::PrepareScreenDescriptor() {
  int packed = 0;
  if (globalColors_->EntryCount() > 0) {
    packed = TGIFScreenDescriptor::GlobalColorTableFlag;
    if (globalColors_->Sorted()) packed |= TGIFScreenDescriptor::SortFlag;
  }
  // Only the masked bits count: an image without colours gives resolution -1 and size -1.
  const int resolution = Image() != nullptr ? Image()->ImageColorResolution() : globalColors_->BitsNeeded() - 1;
  const int bitsPerPixel = Image() != nullptr ? Image()->ImageBitsPerPixel() : globalColors_->BitsNeeded();
  // Multiplying by 16 moves the resolution up four bits, so a resolution of 7 gives 0x70 before
  // masking.
  packed |= (resolution * 16) & TGIFScreenDescriptor::ColorResolutionMask;
  packed |= (bitsPerPixel - 1) & TGIFScreenDescriptor::ColorTableSizeMask;
  ScreenDescriptor.PackedFields = static_cast<std::uint8_t>(packed);
}

void TGIFHeader::SaveToStream(gfx::TStream& stream) {
  // An image with no frames yields gvUnknown, so saving it is refused here before any byte is
  // written.
  const TGIFVersion version = Image() != nullptr ? Image()->RequiredVersion() : gvUnknown;
  if (version == gvUnknown) throw GIFException(std::string(Msg::UnsupportedVersion));
  PrepareScreenDescriptor();

  std::uint8_t signature[6] = {'G', 'I', 'F', 0, 0, 0};
  const std::string_view text = GIFVersionText(version);  // always three letters here
  std::copy_n(text.data(), std::min<std::size_t>(text.size(), 3), signature + 3);
  stream.WriteBuffer(signature, sizeof signature);

  std::uint8_t descriptor[TGIFScreenDescriptor::Size];
  ScreenDescriptor.Encode(descriptor);
  stream.WriteBuffer(descriptor, sizeof descriptor);

  // The flag is set only when the global table has entries, so an empty table is never written.
  if (ScreenDescriptor.PackedFields & TGIFScreenDescriptor::GlobalColorTableFlag) globalColors_->WriteTable(stream);
}

// ---- TGIFTrailer ----

void TGIFTrailer::SaveToStream(gfx::TStream& stream) { stream.WriteBuffer(&TrailerByte, 1); }

// ---- TGIFImage ----

TGIFImage::TGIFImage() : frames_(this), header_(std::make_unique<TGIFHeader>(this)) { Reset(); }

// The frames are released first, while the header still exists.
TGIFImage::~TGIFImage() { frames_.Clear(); }

// Leaves an empty 0x0 screen whose packed byte is recomputed for no colours, and drops every
// cached bitmap and palette.
void TGIFImage::Reset() {
  compositeBitmap_.reset();
  frames_.Clear();
  header_->GlobalColors().Reset();
  header_->ScreenDescriptor.ScreenWidth = 0;
  header_->ScreenDescriptor.ScreenHeight = 0;
  header_->PrepareScreenDescriptor();
  globalPalette_.reset();
}

// A null source empties the image. A TGIFImage is copied whole. Anything else becomes the only
// frame, after the image has been reset.
void TGIFImage::Assign(gfx::TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    Reset();
    return;
  }
  if (auto* other = dynamic_cast<TGIFImage*>(source)) {
    CopyImage(*other);
    return;
  }
  Reset();
  auto frame = std::make_unique<TGIFSubImage>(this);
  try {
    frame->Assign(source);
  } catch (const gfx::EConvertError&) {
    // This source cannot become a frame: the generic assignment names both classes.
    frame.reset();
    // The reset has already happened, so the image stays empty whatever this call does.
    gfx::TGraphic::Assign(source);
    return;
  }
  AddFrame(std::move(frame));
}

// The settings are copied only after every frame has succeeded. A failure ends progress at 0 and
// leaves the frames copied so far in place.
void TGIFImage::CopyImage(TGIFImage& source) {
  Reset();
  ReportProgress(gfx::psStarting, 0, Msg::Copying);
  try {
    header_->Assign(&source.Header());
    const int count = source.Frames().Count();
    for (int i = 0; i < count; ++i) {
      auto frame = std::make_unique<TGIFSubImage>(this);
      frame->Assign(source.Frames().SubImages(i));
      AddFrame(std::move(frame));
      ReportProgress(gfx::psRunning, RoundedPercent(i + 1, count), Msg::Copying);
    }
    ReductionMethod = source.ReductionMethod;
    PaletteBits = source.PaletteBits;
    DitherKind = source.DitherKind;
    Encoding = source.Encoding;
    WarningHandler = source.WarningHandler;
    DrawOptions = source.DrawOptions;
    ThreadPriority = source.ThreadPriority;
    AnimationSpeed = source.AnimationSpeed;
    ForceFrame = source.ForceFrame;
    DrawBackgroundColor = source.DrawBackgroundColor;
  } catch (...) {
    ReportProgress(gfx::psEnding, 0, Msg::Copying);
    throw;
  }
  ReportProgress(gfx::psEnding, 100, Msg::Copying);
}

// The item is copied into a new frame and is not taken over. The caller keeps it.
int TGIFImage::AddFrame(gfx::TPersistent* item) {
  if (dynamic_cast<gfx::TGraphic*>(item) == nullptr && dynamic_cast<TGIFSubImage*>(item) == nullptr)
    throw GIFException(std::string(Msg::ObjectNotSupported));
  auto frame = std::make_unique<TGIFSubImage>(this);
  frame->Assign(item);  // a failure frees the new frame
  return AddFrame(std::move(frame));
}

// Returns the frame's index in the list, which equals the frame count before the add.
int TGIFImage::AddFrame(std::unique_ptr<TGIFSubImage> frame) {
  const int index = frames_.Add(std::move(frame));
  compositeBitmap_.reset();
  Changed();
  return index;
}

void TGIFImage::SetWidth(int value) {
  // Checked before the equality test, so an invalid value is refused even when it equals the
  // current width.
  CheckScreenSide(frames_, value, [](const TGIFSubImage& f) { return f.Left() + f.Width(); }, Msg::WidthTooSmall);
  if (value == Width()) return;
  header_->ScreenDescriptor.ScreenWidth = static_cast<std::uint16_t>(value);
  compositeBitmap_.reset();
  Changed();
}

void TGIFImage::SetHeight(int value) {
  CheckScreenSide(frames_, value, [](const TGIFSubImage& f) { return f.Top() + f.Height(); }, Msg::HeightTooSmall);
  if (value == Height()) return;
  header_->ScreenDescriptor.ScreenHeight = static_cast<std::uint16_t>(value);
  compositeBitmap_.reset();
  Changed();
}

gfx::HPALETTE TGIFImage::Palette() const {
  // Built lazily from the global colours and kept until GlobalColorsChanged or Reset drops it.
  if (!globalPalette_) globalPalette_ = header_->GlobalColors().MakePaletteHandle();
  return globalPalette_;
}

void TGIFImage::GlobalColorsChanged() {
  // If no handle was ever built, it returns without dropping the composite bitmap or signalling a
  // change.
  if (!globalPalette_) return;
  globalPalette_.reset();
  compositeBitmap_.reset();
  Changed();
}

TGIFVersion TGIFImage::RequiredVersion() const {
  TGIFVersion version = gvUnknown;
  // The loop stops once 89a is reached, since no frame can need more. With zero frames the result
  // stays gvUnknown.
  for (int i = 0; i < frames_.Count() && version < gv89a; ++i)
    version = std::max(version, frames_.SubImages(i)->RequiredVersion());
  return version;
}

int TGIFImage::ImageColorResolution() const {
  int result = header_->GlobalColors().BitsNeeded() - 1;
  for (int i = 0; i < frames_.Count(); ++i)
    result = std::max(result, frames_.SubImages(i)->LocalColors().BitsNeeded() - 1);
  return result;
}

int TGIFImage::ImageBitsPerPixel() const {
  int result = header_->GlobalColors().BitsNeeded();
  for (int i = 0; i < frames_.Count(); ++i) result = std::max(result, frames_.SubImages(i)->LocalColors().BitsNeeded());
  return result;
}

void TGIFImage::ReportWarning(gfx::TPersistent*, TGIFSeverity severity, std::string_view message) {
  // The source item is ignored. Without a handler the warning is silently dropped.
  if (WarningHandler) WarningHandler(severity, std::string(message));
}

void TGIFImage::ReportProgress(gfx::TProgressStage stage, int percent, std::string_view message) {
  // Clamping keeps the byte cast from wrapping: 130 becomes 100 and -5 becomes 0.
  Progress(this, stage, static_cast<std::uint8_t>(std::clamp(percent, 0, 100)), false, gfx::TRect{},
           std::string(message));
}

void TGIFImage::SaveToStream(gfx::TStream& stream) {
  ReportProgress(gfx::psStarting, 0, Msg::Saving);
  try {
    header_->SaveToStream(stream);
    const int count = frames_.Count();
    for (int i = 0; i < count; ++i) {
      frames_.SubImages(i)->SaveToStream(stream);
      ReportProgress(gfx::psRunning, RoundedPercent(i + 1, count), Msg::Saving);
    }
    // The trailer is a temporary item and is never added to the frame list.
    TGIFTrailer trailer(this);
    trailer.SaveToStream(stream);
  } catch (...) {
    ReportProgress(gfx::psEnding, 0, Msg::Saving);
    throw;
  }
  ReportProgress(gfx::psEnding, 100, Msg::Saving);
}

}  // namespace gif
