#pragma once
// TJPEGImage: baseline JPEG through libjpeg (quality 90, floating-point DCT).
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Errors.h"
#include "gfx/Graphic.h"
#include "gfx/Stream.h"

namespace output {

// A fatal libjpeg error: "JPEG エラー #<message code>".
class EJPEG : public gfx::EInvalidGraphic {
 public:
  explicit EJPEG(int messageCode);
  int MessageCode() const { return messageCode_; }

 private:
  int messageCode_;
};

class TJPEGImage : public gfx::TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  std::string_view ClassName() const override { return "TJPEGImage"; }

  bool Empty() const override { return bitmap_.Empty(); }
  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  void SetWidth(int) override;
  void SetHeight(int) override;

  int CompressionQuality = 90;

  // Takes a share of a bitmap's pixels (no copy).
  void Assign(gfx::TPersistent* source) override;
  // Compresses the picture, which must be pf24bit, straight onto stream: libjpeg's output
  // buffer goes to the stream each time it fills and at the end. A picture of zero width
  // or height writes nothing. An error of the stream (a full disk, no memory) is raised as
  // it was raised; a libjpeg error as EJPEG.
  void SaveToStream(gfx::TStream& stream) override;

 private:
  gfx::TBitmap bitmap_;
};

}  // namespace output
