/*
 * Writes the four kinds of GIF extension block and copies them from one frame to another.
 * SaveToStream writes the 0x21 introducer and the label together, then calls the virtual SaveBody
 * for the block's own fixed header. The text, comment and application bodies then pass their
 * variable content to WriteSubBlocks, which splits it into sub-blocks and closes it with the
 * terminator. Each CopyFor builds a new block of the same class, owned by the given image, and
 * copies every field across.
 */
#include "gif/Extensions.h"

#include "gfx/Bytes.h"
#include "gif/GIFWriter.h"

namespace gif {

void TGIFExtension::SaveToStream(gfx::TStream& stream) {
  const std::uint8_t head[2] = {Introducer, Label()};
  stream.WriteBuffer(head, sizeof head);
  // The body is responsible for its own block terminator, either written directly or added by
  // WriteSubBlocks.
  SaveBody(stream);
}

std::uint8_t TGIFGraphicControlExtension::PackedFields() const {
  // Disposal is masked to three bits, so a larger value cannot reach the reserved bits 7-5. For
  // example, dmBackground (2) with Transparent set gives (2<<2)|1 = 0x09.
  return static_cast<std::uint8_t>(((Disposal & 0x07) << 2)  // Disposal Method
                                   | (UserInput ? 0x02 : 0)  // User Input Flag
                                   | (Transparent ? 0x01 : 0));  // Transparent Color Flag
}

std::unique_ptr<TGIFExtension> TGIFGraphicControlExtension::CopyFor(TGIFImage* image) const {
  auto copy = std::make_unique<TGIFGraphicControlExtension>(image);
  copy->Disposal = Disposal;
  copy->UserInput = UserInput;
  copy->Transparent = Transparent;
  copy->Delay = Delay;
  copy->TransparentColorIndex = TransparentColorIndex;
  return copy;
}

void TGIFGraphicControlExtension::SaveBody(gfx::TStream& stream) {
  std::uint8_t body[6];
  body[0] = 4;  // Block Size
  body[1] = PackedFields();
  // Little-endian: a delay of 100 (one second) is written as 0x64 0x00.
  gfx::PutU16LE(body + 2, Delay);  // Delay Time
  body[4] = TransparentColorIndex;
  body[5] = 0;  // Block Terminator
  stream.WriteBuffer(body, sizeof body);
}

std::unique_ptr<TGIFExtension> TGIFTextExtension::CopyFor(TGIFImage* image) const {
  auto copy = std::make_unique<TGIFTextExtension>(image);
  copy->Left = Left;
  copy->Top = Top;
  copy->GridWidth = GridWidth;
  copy->GridHeight = GridHeight;
  copy->CellWidth = CellWidth;
  copy->CellHeight = CellHeight;
  copy->ForegroundColorIndex = ForegroundColorIndex;
  copy->BackgroundColorIndex = BackgroundColorIndex;
  copy->Text = Text;
  return copy;
}

void TGIFTextExtension::SaveBody(gfx::TStream& stream) {
  // Thirteen bytes: the size byte 12 followed by the 12 grid bytes it counts.
  std::uint8_t grid[13];
  grid[0] = 12;  // Block Size
  gfx::PutU16LE(grid + 1, Left);  // Text Grid Left Position
  gfx::PutU16LE(grid + 3, Top);   // Text Grid Top Position
  gfx::PutU16LE(grid + 5, GridWidth);
  gfx::PutU16LE(grid + 7, GridHeight);
  grid[9] = CellWidth;
  grid[10] = CellHeight;
  grid[11] = ForegroundColorIndex;
  grid[12] = BackgroundColorIndex;
  stream.WriteBuffer(grid, sizeof grid);
  // Empty text still produces a valid body, because WriteSubBlocks then writes only the zero
  // terminator.
  WriteSubBlocks(stream, Text.data(), Text.size());
}

std::unique_ptr<TGIFExtension> TGIFCommentExtension::CopyFor(TGIFImage* image) const {
  auto copy = std::make_unique<TGIFCommentExtension>(image);
  copy->Text = Text;
  return copy;
}

// With no text the body is a single zero byte: WriteSubBlocks writes no data block, only the
// terminator.
void TGIFCommentExtension::SaveBody(gfx::TStream& stream) { WriteSubBlocks(stream, Text.data(), Text.size()); }

std::unique_ptr<TGIFExtension> TGIFApplicationExtension::CopyFor(TGIFImage* image) const {
  auto copy = std::make_unique<TGIFApplicationExtension>(image);
  copy->Identifier = Identifier;
  copy->Authentication = Authentication;
  copy->Data = Data;
  return copy;
}

void TGIFApplicationExtension::SaveBody(gfx::TStream& stream) {
  // The size byte 11 counts the bytes after it. The two fixed-size arrays fill offsets 1-8 and
  // 9-11 exactly, with no padding.
  std::uint8_t head[12];
  head[0] = 11;  // Block Size
  std::copy(Identifier.begin(), Identifier.end(), head + 1);
  std::copy(Authentication.begin(), Authentication.end(), head + 9);
  stream.WriteBuffer(head, sizeof head);
  WriteSubBlocks(stream, Data.data(), Data.size());
}

}  // namespace gif
