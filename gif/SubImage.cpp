#include "gif/SubImage.h"
#include "colorreduce/ReduceBitmapColors.h"
#include "colorreduce/DIB.h"
#include <utility>
#include <cstring>
#include <array>

#include <string>

#include "gfx/Bytes.h"
#include "gif/GIFException.h"
#include "gif/GIFImage.h"
#include "gif/LZWEncoder.h"
#include "gif/Messages.h"

namespace gif {

namespace {
constexpr int MaxDimension = 0xFFFF;  // GIF stores sizes and positions in 16 bits
}  // namespace

void TGIFImageDescriptor::Encode(std::uint8_t* out) const {
  out[0] = Separator;               // Image Separator
  gfx::PutU16LE(out + 1, Left);     // Image Left Position
  gfx::PutU16LE(out + 3, Top);      // Image Top Position
  gfx::PutU16LE(out + 5, Width);    // Image Width
  gfx::PutU16LE(out + 7, Height);   // Image Height
  out[9] = PackedFields;            // Local Color Table Flag, Interlace, Sort, Reserved, Size
}

TGIFSubImage::TGIFSubImage(TGIFImage* image)
    : TGIFItem(image), localColors_(std::make_unique<TGIFLocalColorMap>(this)), extensionBlocks_(image) {}

TGIFSubImage::~TGIFSubImage() = default;

void TGIFSubImage::Clear() {
  extensionBlocks_.Clear();
  controlExtension_ = nullptr;
  localColors_->Reset();
  palette_.reset();
  FreePixelStore();
  SetFrameBounds(Left(), Top(), Width(), 0);
  SetFrameBounds(Left(), Top(), 0, 0);
  hasTransparency_ = false;
  cachedBitmap_.reset();
}

void TGIFSubImage::SetFrameBounds(int left, int top, int width, int height) {
  if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > MaxDimension ||
      top + height > MaxDimension)
    throw GIFException(std::string(Msg::TooLarge));
  const bool resized = width != Descriptor.Width || height != Descriptor.Height;
  Descriptor.Left = static_cast<std::uint16_t>(left);
  Descriptor.Top = static_cast<std::uint16_t>(top);
  Descriptor.Width = static_cast<std::uint16_t>(width);
  Descriptor.Height = static_cast<std::uint16_t>(height);
  if (resized) {
    cachedBitmap_.reset();
    AllocPixelStore();
  }

  TGIFImage* image = Image();
  if (image == nullptr) return;
  bool exceeded = false;
  if (image->Width() < left + width) {
    if (image->Width() > 0) {
      ReportWarning(gsWarning, Msg::WidthTooSmall);
      exceeded = true;
    }
    image->SetWidth(left + width);
  }
  if (image->Height() < top + height) {
    if (image->Height() > 0) {
      ReportWarning(gsWarning, Msg::HeightTooSmall);
      exceeded = true;
    }
    image->SetHeight(top + height);
  }
  if (exceeded) ReportWarning(gsWarning, Msg::ExceedsScreen);
}

void TGIFSubImage::SetInterlaced(bool value) {
  if (value)
    Descriptor.PackedFields |= TGIFImageDescriptor::InterlaceFlag;
  else
    Descriptor.PackedFields &= static_cast<std::uint8_t>(~TGIFImageDescriptor::InterlaceFlag);
}

void TGIFSubImage::AllocPixelStore() {
  const std::uint32_t size = static_cast<std::uint32_t>(Descriptor.Width) * Descriptor.Height;
  // A store of this size that nothing has written to yet is already a new, zero-filled store;
  // keeping it saves a large allocation (the bitmap import sizes the frame, then allocates).
  if (storeUntouched_ && pixelData_.Data() != nullptr && pixelDataSize_ == size) return;
  FreePixelStore();
  if (size != 0) {
    pixelData_ = gfx::PixelBuffer::Zeroed(size);
    storeUntouched_ = true;
  }
  pixelDataSize_ = size;
}

void TGIFSubImage::FreePixelStore() {
  pixelData_ = gfx::PixelBuffer();
  pixelDataSize_ = 0;
  storeUntouched_ = false;
}

std::uint8_t* TGIFSubImage::WritablePixels() {
  storeUntouched_ = false;
  return pixelData_.Data();
}

bool TGIFSubImage::IsEmpty() const {
  return pixelData_.Data() == nullptr || pixelDataSize_ == 0 || Descriptor.Height == 0 || Descriptor.Width == 0;
}

std::uint8_t* TGIFSubImage::RowAddress(int y) {
  if (pixelData_.Data() == nullptr) AllocPixelStore();
  if (pixelData_.Data() == nullptr) throw GIFException(std::string(Msg::ImageEmpty));
  if (y < 0 || y >= Height()) throw GIFException(std::string(Msg::InvalidPixelCoordinates));
  return WritablePixels() + static_cast<std::size_t>(y) * Width();
}

std::uint8_t TGIFSubImage::Pixels(int x, int y) {
  std::uint8_t* row = RowAddress(y);
  if (x < 0 || x >= Width()) throw GIFException(std::string(Msg::InvalidPixelCoordinates));
  return row[x];
}

void TGIFSubImage::SetPixels(int x, int y, std::uint8_t index) {
  std::uint8_t* row = RowAddress(y);
  if (x < 0 || x >= Width()) throw GIFException(std::string(Msg::InvalidPixelCoordinates));
  row[x] = index;
}

const TGIFColorMap& TGIFSubImage::ActiveColorMap() const {
  if (localColors_->EntryCount() > 0) return *localColors_;
  if (Image() != nullptr && Image()->Header().GlobalColors().EntryCount() > 0) return Image()->Header().GlobalColors();
  return *localColors_;
}

int TGIFSubImage::AddExtension(std::unique_ptr<TGIFExtension> extension) {
  auto* control = dynamic_cast<TGIFGraphicControlExtension*>(extension.get());
  const int index = extensionBlocks_.Add(std::move(extension));
  if (control != nullptr && controlExtension_ == nullptr) controlExtension_ = control;
  return index;
}

gfx::HPALETTE TGIFSubImage::Palette() {
  if (!palette_) palette_ = ActiveColorMap().MakePaletteHandle();
  return palette_;
}

void TGIFSubImage::LocalColorsChanged() {
  if (!palette_) return;
  palette_.reset();
  if (cachedBitmap_ && !cachedBitmap_->ColorTable().empty()) {
    cachedBitmap_.reset();
    if (Image() != nullptr) Image()->NotifyChanged();
  }
}

TGIFVersion TGIFSubImage::RequiredVersion() const {
  if (localColors_->Sorted()) return gv89a;
  return extensionBlocks_.Count() > 0 ? gv89a : gv87a;
}

void TGIFSubImage::PrepareDescriptor() {
  if (localColors_->EntryCount() > 0) {
    int packed = TGIFImageDescriptor::LocalColorTableFlag;
    if (localColors_->Sorted()) packed |= TGIFImageDescriptor::SortFlag;
    packed |= (localColors_->BitsNeeded() - 1) & TGIFImageDescriptor::ColorTableSizeMask;
    Descriptor.PackedFields = static_cast<std::uint8_t>(packed);  // not interlaced, reserved bits 0
  } else {
    // No local table: keep only the interlace flag and the reserved bits.
    Descriptor.PackedFields &= 0x58;
  }
}

void TGIFSubImage::EncodePixels(gfx::TStream& stream) {
  int minCodeSize;
  int colorLimit;
  if (localColors_->EntryCount() > 0) {
    minCodeSize = localColors_->BitsNeeded();
    colorLimit = localColors_->EntryCount();
  } else {
    minCodeSize = Image() != nullptr ? Image()->ImageBitsPerPixel() : 0;
    colorLimit = 1 << minCodeSize;
  }
  const std::unique_ptr<TGIFEncoder> encoder = NewEncoder(Image() != nullptr ? Image()->Encoding : enLZW);
  encoder->Encode(stream, minCodeSize, Width(), Height(), Interlaced(), pixelData_.Data(), colorLimit);
}

void TGIFSubImage::SaveToStream(gfx::TStream& stream) {
  extensionBlocks_.SaveToStream(stream);
  if (IsEmpty()) return;
  PrepareDescriptor();
  std::uint8_t descriptor[TGIFImageDescriptor::Size];
  Descriptor.Encode(descriptor);
  stream.WriteBuffer(descriptor, sizeof descriptor);
  localColors_->WriteTable(stream);
  EncodePixels(stream);
}

// ---- Bitmap import: a bitmap becomes a frame with at most 256 colours in the local colour
// table and one index byte per pixel. 1-, 4- and 8-bit bitmaps keep their colour tables;
// deeper ones are reduced first.

void TGIFSubImage::Assign(gfx::TPersistent* source) {
  if (source == this) return;
  if (auto* bitmap = dynamic_cast<gfx::TBitmap*>(source)) {
    AssignBitmap(*bitmap);
    return;
  }
  if (auto* frame = dynamic_cast<TGIFSubImage*>(source)) {
    AssignSubImage(*frame);
    return;
  }
  if (auto* graphic = dynamic_cast<gfx::TGraphic*>(source)) {
    // Any other graphic goes through a bitmap; one that cannot become a bitmap raises the
    // conversion error.
    gfx::TBitmap bitmap;
    bitmap.Assign(graphic);
    AssignBitmap(bitmap);
    return;
  }
  TGIFItem::Assign(source);
}

void TGIFSubImage::AssignSubImage(const TGIFSubImage& source) {
  Clear();
  SetFrameBounds(source.Left(), source.Top(), source.Width(), source.Height());
  localColors_->Assign(source.localColors_.get());
  if (pixelData_.Data() != nullptr && source.pixelData_.Data() != nullptr)
    std::memcpy(WritablePixels(), source.pixelData_.Data(), pixelDataSize_);
  Descriptor.PackedFields = source.Descriptor.PackedFields;
  hasTransparency_ = source.hasTransparency_;
  // The extension blocks travel with the frame: a graphic control block keeps its place
  // in front of the image descriptor and the copy still needs 89a.
  const TGIFExtensionList& blocks = source.extensionBlocks_;
  for (int i = 0; i < blocks.Count(); ++i) AddExtension(blocks.Extensions(i)->CopyFor(Image()));
}

void TGIFSubImage::AssignBitmap(gfx::TBitmap& source) {
  Clear();
  if (source.Empty()) return;
  // Sizes beyond what the file can hold are refused here, before any work is done.
  SetWidth(source.Width());
  SetHeight(source.Height());

  gfx::TPixelFormat format = source.PixelFormat();
  if (gfx::IsIndexed(format)) {
    cachedBitmap_ = std::make_unique<gfx::TBitmap>();
    cachedBitmap_->Assign(&source);  // shares the pixels; they are only read
  } else {
    TGIFImage* image = Image();
    cachedBitmap_ = colorreduce::ReduceBitmapColors(
        source, image ? image->ReductionMethod : TGIFImageDefaults::ReductionMethod,
        image ? image->DitherKind : TGIFImageDefaults::DitherKind,
        image ? image->PaletteBits : TGIFImageDefaults::PaletteBits, nullptr);
    format = cachedBitmap_->PixelFormat();
    // A reduction that gave no picture (an unknown method or dither kind, a palette
    // without colours) leaves nothing to import.
    if (cachedBitmap_->Width() != Width() || cachedBitmap_->Height() != Height())
      throw GIFException(std::string(Msg::ImageEmpty));
  }

  AllocPixelStore();
  TGIFImage* image = Image();
  if (image) image->ReportProgress(gfx::psStarting, 0, Msg::Converting);
  try {
    ImportRows(format);
  } catch (...) {
    if (image) image->ReportProgress(gfx::psEnding, 0, Msg::Converting);
    throw;
  }
  if (image) image->ReportProgress(gfx::psEnding, 100, Msg::Converting);
}

void TGIFSubImage::ImportRows(gfx::TPixelFormat format) {
  WritablePixels();  // every routine below fills the whole store
  switch (format) {
    case gfx::pf1bit: ExpandOneBitRows(); break;
    case gfx::pf4bit: ExpandFourBitRows(); break;
    case gfx::pf8bit: CopyIndexedRows(); break;
    default: IndexTrueColorRows(); break;  // every other format is read as 24 bits
  }
}

void TGIFSubImage::ReportRowProgress(int y) {
  if (y % 32 == 0 && Image() != nullptr)
    Image()->ReportProgress(gfx::psRunning, RoundedPercent(y, Height()), Msg::Converting);
}

void TGIFSubImage::ExpandOneBitRows() {
  localColors_->LoadFromPaletteHandle(cachedBitmap_->Palette());
  const colorreduce::TDIBReader reader(*cachedBitmap_, gfx::pf1bit);
  const int width = Width();
  for (int y = 0; y < Height(); ++y) {
    ReportRowProgress(y);
    const std::uint8_t* src = reader.RowPointer(y);
    std::uint8_t* dst = pixelData_.Data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

void TGIFSubImage::ExpandFourBitRows() {
  localColors_->LoadFromPaletteHandle(cachedBitmap_->Palette());
  const colorreduce::TDIBReader reader(*cachedBitmap_, gfx::pf4bit);
  const int width = Width();
  for (int y = 0; y < Height(); ++y) {
    ReportRowProgress(y);
    const std::uint8_t* src = reader.RowPointer(y);
    std::uint8_t* dst = pixelData_.Data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
  }
}

void TGIFSubImage::CopyIndexedRows() {
  if (cachedBitmap_->HandleType() == gfx::TBitmapHandleType::bmDIB)
    localColors_->LoadFromDIBSection(*cachedBitmap_);
  else
    localColors_->LoadFromPaletteHandle(cachedBitmap_->Palette());
  const colorreduce::TDIBReader reader(*cachedBitmap_, gfx::pf8bit);
  const int width = Width();
  for (int y = 0; y < Height(); ++y) {
    ReportRowProgress(y);
    std::memcpy(pixelData_.Data() + static_cast<std::size_t>(y) * width, reader.RowPointer(y),
                static_cast<std::size_t>(width));
  }
}

void TGIFSubImage::IndexTrueColorRows() {
  localColors_->Reset();
  // The colours seen last, searched before the colour table: a picture of at most 256
  // colours mostly repeats the few it has just used.
  struct CacheEntry {
    gfx::TColor color = 0;
    int index = -1;  // -1: unused
  };
  std::array<CacheEntry, 8> cache{};
  int mostRecent = 7;  // the first colour goes to entry 0

  const colorreduce::TDIBReader reader(*cachedBitmap_, gfx::pf24bit);
  const int width = Width();
  for (int y = 0; y < Height(); ++y) {
    ReportRowProgress(y);
    const std::uint8_t* src = reader.RowPointer(y);
    std::uint8_t* dst = pixelData_.Data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, src += 3) {
      const gfx::TColor color = gfx::RGBColor(src[2], src[1], src[0]);
      int index = -1;
      for (int n = 0, e = mostRecent; n < 8 && cache[e].index >= 0; ++n, e = (e + 7) & 7) {
        if (cache[e].color == color) {
          index = cache[e].index;
          mostRecent = e;
          break;
        }
      }
      if (index < 0) {
        index = localColors_->FindOrAppendColor(color);
        mostRecent = (mostRecent + 1) & 7;
        cache[mostRecent] = {color, index};
      }
      dst[x] = static_cast<std::uint8_t>(index);
    }
  }
}

}  // namespace gif
