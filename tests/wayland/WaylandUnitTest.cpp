// The wlroots road's pieces that need no compositor: reading sway's tree and Hyprland's
// client objects, buffer rows into bitmaps, pieces pasted at another scale, and
// the binding line the hotkey field shows.
#include <gtest/gtest.h>

#include <wayland-client-protocol.h>

#include <optional>

#include "platform/wayland/HyprlandIpc.h"
#include "platform/wayland/OutputLayout.h"
#include "platform/wayland/ShmPicture.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandTexts.h"
#include "text/Catalogue.h"

namespace {

using wayland::TIpcWindowInfo;

// An output with a workspace holding a stacked container of two windows and a focused
// floating one; the workspace itself carries "focused": false, the root has an id of 1.
// As sway reports them, each rect leaves out the title bars drawn above it (18 pixels
// each), deco_rect is relative to the parent, window_rect to rect.
const char* const Tree = R"({"id":1,"type":"root","rect":{"x":0,"y":0,"width":1664,"height":768},"nodes":[
  {"id":3,"type":"output","name":"HEADLESS-1","rect":{"x":0,"y":0,"width":1024,"height":768},"nodes":[
    {"id":4,"type":"workspace","name":"1","focused":false,"rect":{"x":0,"y":0,"width":1024,"height":768},
     "nodes":[{"id":8,"type":"con","layout":"stacked","focused":false,"name":null,
               "rect":{"x":0,"y":0,"width":1024,"height":768},"deco_rect":{"x":0,"y":0,"width":0,"height":0},
               "nodes":[{"id":5,"type":"con","name":"tiled","focused":false,
                         "rect":{"x":0,"y":36,"width":1024,"height":732},
                         "window_rect":{"x":2,"y":0,"width":1020,"height":730},"deco_rect":{"x":0,"y":0,"width":1024,"height":18}},
                        {"id":6,"type":"con","name":"below","focused":false,
                         "rect":{"x":0,"y":36,"width":1024,"height":732},
                         "window_rect":{"x":2,"y":0,"width":1020,"height":730},"deco_rect":{"x":0,"y":18,"width":1024,"height":18}}]}],
     "floating_nodes":[{"id":7,"type":"floating_con","name":"テスト窓","focused":true,
               "rect":{"x":100,"y":68,"width":324,"height":242},
               "window_rect":{"x":2,"y":0,"width":320,"height":240},"deco_rect":{"x":100,"y":50,"width":324,"height":18}}]}]}]})";

TEST(SwayTree, FocusedOrByIdFrameAndClientAndTitle) {
  const std::optional<TIpcWindowInfo> focused = wayland::WindowInSwayTree(Tree, std::nullopt);
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->token, 7u);
  EXPECT_EQ(focused->frame, (gfx::TRect{100, 50, 424, 310})) << "its title bar above rect";
  EXPECT_EQ(focused->client, (gfx::TRect{102, 68, 422, 308})) << "window_rect is relative to rect";
  EXPECT_EQ(focused->title, "テスト窓");

  const std::optional<TIpcWindowInfo> tiled = wayland::WindowInSwayTree(Tree, 5);
  ASSERT_TRUE(tiled);
  EXPECT_EQ(tiled->title, "tiled");
  EXPECT_EQ(tiled->frame, (gfx::TRect{0, 0, 1024, 768})) << "both stacked title bars above each";
  EXPECT_EQ(tiled->client, (gfx::TRect{2, 36, 1022, 766}));
  EXPECT_FALSE(wayland::WindowInSwayTree(Tree, 9)) << "a window that is gone";
  EXPECT_FALSE(wayland::WindowInSwayTree(Tree, 4)) << "a workspace is no window";
  EXPECT_EQ(wayland::WindowInSwayTree(Tree, 8)->frame, (gfx::TRect{0, 0, 1024, 768})) << "a container without title bar";
  EXPECT_FALSE(wayland::WindowInSwayTree(Tree, 1)) << "nor is the root";
  // An empty workspace has the focus: no window.
  EXPECT_FALSE(wayland::WindowInSwayTree(R"({"id":1,"type":"root","nodes":[{"id":4,"type":"workspace","focused":true}]})",
                                         std::nullopt));
  EXPECT_THROW(wayland::WindowInSwayTree("not json", std::nullopt), wayland::EWaylandError);
}

TEST(HyprlandClient, ClientAtSizeFrameWithTheBorder) {
  const auto info = wayland::HyprlandWindow(
      R"({"address":"0x5a1b2c","at":[10,40],"size":[300,200],"title":"テスト窓"})", 2);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->token, 0x5a1b2cu);
  EXPECT_EQ(info->client, (gfx::TRect{10, 40, 310, 240}));
  EXPECT_EQ(info->frame, (gfx::TRect{8, 38, 312, 242}));
  EXPECT_EQ(info->title, "テスト窓");
  EXPECT_FALSE(wayland::HyprlandWindow("{}", 2)) << "no active window";
  EXPECT_THROW(wayland::HyprlandWindow("[", 2), wayland::EWaylandError);
}

TEST(ScreenBuffer, FormatsRowOrderAndChannelOrder) {
  struct Case {
    std::uint32_t format;
    std::optional<gfx::TSourceLayout> layout;
  };
  for (const Case& c : {Case{WL_SHM_FORMAT_XRGB8888, gfx::slBGRX}, Case{WL_SHM_FORMAT_ARGB8888, gfx::slPremultipliedARGB},
                        Case{WL_SHM_FORMAT_XBGR8888, gfx::slRGBX}, Case{WL_SHM_FORMAT_ABGR8888, gfx::slRGBX},
                        Case{WL_SHM_FORMAT_RGB565, gfx::slRGB565}, Case{WL_SHM_FORMAT_XRGB1555, gfx::slRGB555},
                        Case{WL_SHM_FORMAT_NV12, std::nullopt}}) {
    EXPECT_EQ(wayland::LayoutOf(c.format), c.layout) << c.format;
  }

  // Two rows of two pixels, padded to a stride of 12: red, green / blue, white, as R G B X bytes.
  const std::uint8_t rows[] = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 9, 9, 9, 9, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 9, 9, 9, 9};
  gfx::TBitmap bitmap;
  bitmap.SetPixelFormat(gfx::pf24bit);
  bitmap.SetSize(2, 2);
  wayland::Paste({rows, 12, *wayland::LayoutOf(WL_SHM_FORMAT_XBGR8888), 2, 2, /*yInvert=*/true}, bitmap, {0, 0, 2, 2});
  // Row 0 is the buffer's last row; bytes come out blue, green, red.
  EXPECT_EQ(bitmap.ScanLine(0)[0], 0xFF) << "blue first";
  EXPECT_EQ(bitmap.ScanLine(0)[2], 0);
  EXPECT_EQ(bitmap.ScanLine(0)[3], 0xFF) << "white";
  EXPECT_EQ(bitmap.ScanLine(1)[2], 0xFF) << "then the red pixel";
  EXPECT_EQ(bitmap.ScanLine(1)[0], 0);
  EXPECT_EQ(bitmap.ScanLine(1)[4], 0xFF) << "green stays";
  EXPECT_EQ(bitmap.ScanLine(1)[5], 0);
}

TEST(OutputLayout, PiecesAtAnotherScaleAndTheDesktopBounds) {
  // A 2x2 piece of blue, green, red, x pixels drawn into 4x4 of a 5x4 canvas: each pixel
  // becomes a 2x2 block; a piece reaching past the canvas's edge is cut there.
  std::uint8_t piece[2][8] = {};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) piece[y][4 * x] = static_cast<std::uint8_t>(10 * (2 * y + x + 1));
  gfx::TBitmap canvas;
  canvas.SetPixelFormat(gfx::pf24bit);
  canvas.SetSize(5, 4);
  wayland::Paste({piece[0], 8, gfx::slBGRX, 2, 2, false}, canvas, {1, 0, 5, 4});
  wayland::Paste({piece[0], 8, gfx::slBGRX, 2, 2, false}, canvas, {4, 3, 6, 5});
  const int want[4][5] = {{0, 10, 10, 20, 20}, {0, 10, 10, 20, 20}, {0, 30, 30, 40, 40}, {0, 30, 30, 40, 10}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.ScanLine(y)[3 * x], want[y][x]) << x << "," << y;

  std::vector<std::unique_ptr<wayland::TOutput>> outputs;
  outputs.push_back(std::make_unique<wayland::TOutput>());
  outputs.back()->modeWidth = 2048, outputs.back()->modeHeight = 1536, outputs.back()->scale = 2;  // no xdg-output
  outputs.push_back(std::make_unique<wayland::TOutput>());
  auto& second = *outputs.back();
  second.hasLogicalPosition = second.hasLogicalSize = true;
  second.logicalX = 1024, second.logicalY = -100, second.logicalWidth = 640, second.logicalHeight = 480;
  EXPECT_EQ(outputs[0]->Logical(), (gfx::TRect{0, 0, 1024, 768})) << "the mode divided by the scale";
  EXPECT_EQ(wayland::DesktopBounds(outputs), (gfx::TRect{0, -100, 1664, 768}));
}

TEST(BindingHelp, TheLineForTheWindowsCombination) {
  struct Case {
    unsigned modifiers;
    std::uint8_t key;
    const char* sway;
    const char* hyprland;
  };
  for (const Case& c : {Case{2 | 4, 'W', "bindsym Ctrl+Shift+w exec vantora-shot --area window",
                             "bind = CTRL SHIFT, w, exec, vantora-shot --area window"},
                        Case{1 | 8, '5', "bindsym Mod1+Mod4+5 exec", "bind = ALT SUPER, 5, exec"}}) {
    EXPECT_NE(wayland::SwayBindingHelp(c.modifiers, c.key).find(c.sway), std::string::npos) << c.sway;
    {
      const text::LanguageScope english("en");
      EXPECT_NE(wayland::SwayBindingHelp(c.modifiers, c.key).find(c.sway), std::string::npos) << c.sway;
    }
    EXPECT_NE(wayland::HyprlandBindingHelp(c.modifiers, c.key).find(c.hyprland), std::string::npos) << c.hyprland;
  }
}

}  // namespace
