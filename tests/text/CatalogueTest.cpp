// The catalogues: every text in both languages, the Japanese ones the window's design
// byte for byte; the choice of language from what the system says of its user.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "text/Catalogue.h"
#include "text/Language.h"

namespace {

// The Japanese catalogue's texts: the design's, and the messages of the programs.
const std::map<std::string, std::string> Japanese = {
    {"window.Label1", "ホットキー"},
    {"window.radioSave", "保存の方法"},
    {"window.radioSave.desktop", "デスクトップへ保存（ウィンドウの名前で）"},
    {"window.radioSave.folder", "指定フォルダへ保存"},
    {"window.radioArea", "キャプチャ範囲"},
    {"window.radioArea.window", "アクティブなウィンドウ"},
    {"window.radioArea.client", "アクティブなウィンドウのクライアント"},
    {"window.radioArea.desktop", "デスクトップ全体"},
    {"window.radioFormat", "保存形式"},
    {"window.btnStart", "開始(&S)"},
    {"window.edtHot.refused",
     "このホットキーは登録できません。他のプログラムが使っているか、このキーボードにないキーです。"
     "別の組み合わせを選んでください。"},
    {"window.edtHot.waiting", "デスクトップがこのホットキーを登録するのを待っています（確認を求められている場合があります）。"},
    {"hotkey.noKey", "この文字に当たるキーはありません。英字（A～Z）、数字、キーボードの記号のどれかを入力してください。"},
    {"window.folderChooser", "保存フォルダの選択"},
    {"capture.desktopName", "デスクトップ"},
    {"error.unexpected", "予期しないエラーが発生しました"},
    {"kwin.noActiveWindow", "キャプチャするアクティブなウィンドウがありません。保存していません"},
    {"kwin.noAnswer", "KWin がキャプチャに応答しませんでした。保存していません"},
    {"kwin.notAuthorized", "KWin がキャプチャを許可しませんでした。vantora のデスクトップファイル（X-KDE-DBUS-Restricted-Interfaces）がインストールされていません。保存していません"},
    {"kwin.captureFailed", "KWin でキャプチャできませんでした（%1）。保存していません"},
    {"kwin.unsupportedFormat", "KWin から読めない形式の画像が届きました（QImage の形式 %1）。保存していません"},
    {"kwin.incompletePicture", "KWin から届いた画像が不完全です。保存していません"},
    {"portal.activeWindowUnavailable", "このデスクトップではアクティブなウィンドウをキャプチャできません。保存していません"},
    {"portal.clientAreaUnavailable", "このデスクトップではウィンドウのクライアント領域をキャプチャできません。保存していません"},
    {"portal.screenshotUnavailable", "デスクトップのスクリーンショット機能を利用できません（%1）。保存していません"},
    {"portal.screenshotRefused", "デスクトップがスクリーンショットを許可しませんでした。保存していません"},
    {"portal.screenshotTimedOut", "デスクトップがスクリーンショットの要求に応答しませんでした。保存していません"},
    {"portal.hotkeyBoundAs", "デスクトップがホットキーを割り当てました: "},
    {"portal.hotkeyBoundPending", "デスクトップがホットキーを受け付けました。キーはデスクトップのショートカット設定で確認してください"},
    {"portal.hotkeyRefused", "デスクトップがホットキーを拒否しました。デスクトップのキーボード設定で vantora-shot を割り当ててください（GNOME: 設定 > キーボード > カスタムショートカット、KDE: システム設定 > ショートカット > コマンドを追加）"},
    {"portal.hotkeyFailed", "デスクトップのショートカット機能でエラーが起きました（%1）。デスクトップのキーボード設定で vantora-shot を割り当ててください（GNOME: 設定 > キーボード > カスタムショートカット、KDE: システム設定 > ショートカット > コマンドを追加）"},
    {"portal.hotkeyUnavailable", "このデスクトップはプログラムにグローバルホットキーを提供していません。デスクトップのキーボード設定で vantora-shot を割り当ててください（GNOME: 設定 > キーボード > カスタムショートカット、KDE: システム設定 > ショートカット > コマンドを追加）"},
    {"portal.shortcutDescription", "Vantora: キャプチャ"},
    {"wayland.noWindowInfo", "コンポジタからアクティブなウィンドウを取得できませんでした。保存していません"},
    {"wayland.swayBindingHelp", "sway ではプログラムがホットキーを登録できません。~/.config/sway/config に次の行を書いてください\n%1\n（--area は window、client、desktop のどれか、--format は bmp、png、gif、jpg のどれか）"},
    {"wayland.hyprlandBindingHelp", "Hyprland ではプログラムがホットキーを登録できません。~/.config/hypr/hyprland.conf に次の行を書いてください\n%1\n（--area は window、client、desktop のどれか、--format は bmp、png、gif、jpg のどれか）"},
    {"wayland.roadNotice", "vantora: %1 の Wayland セッションです。デスクトップ、アクティブウィンドウとそのクライアント領域は %2 と %1 の IPC でキャプチャします。ここではプログラムはホットキーを登録できません。%1 の設定で vantora-shot を割り当ててください（ホットキー欄のツールチップに書く行があります）。"},
    {"wayland.roadNoticePortalHotkey", "vantora: %1 の Wayland セッションです。デスクトップ、アクティブウィンドウとそのクライアント領域は %2 と %1 の IPC でキャプチャします。ホットキーはデスクトップのポータルのグローバルショートカットで登録します（デスクトップが別のキーを選ぶことがあります。ホットキー欄のツールチップに出ます）。"},
    {"kwin.roadNotice", "vantora: KDE Plasma (KWin) です。キャプチャは KWin のスクリーンショットサービスを通します。"},
    {"wayland.x11Only", "vantora: Wayland セッションです。XWayland 経由の X11 ウィンドウにだけ使えます。ネイティブの Wayland ウィンドウにフォーカスがある間はホットキーが働かず、ネイティブの Wayland ウィンドウはキャプチャされません（黒く写ります）。"},
    {"road.forcedUnavailable", "VANTORA_DESKTOP=%1: このセッションではそのバックエンドを使えません"},
    {"road.unknownForced", "VANTORA_DESKTOP=%1 というバックエンドはありません。バックエンドは %2 です"},
    {"screen.readFailed", "画面を読み取れませんでした。保存していません"},
    {"screen.windowVanished", "キャプチャ中にウィンドウが閉じられました。保存していません"},
    {"screen.depthUnsupported",
     "この画面の色数 (%1 ビット) ではキャプチャできません。24 ビットまたは 16 ビットの画面でお使いください"},
    {"gfx.writeError", "ストリーム書き込みエラー"},
    {"gfx.readError", "ストリーム読み込みエラー"},
    {"gfx.invalidSeek", "シーク位置が無効です"},
    {"gfx.invalidStreamSize", "ストリームのサイズが無効です"},
    {"gfx.scanLineOutOfRange", "スキャンラインのインデックスが範囲外です"},
    {"gfx.outOfResources", "システム リソースが足りません"},
    {"gfx.outOfMemory", "メモリが足りません"},
    {"gfx.invalidPixelFormat", "ピクセル形式が無効です"},
    {"gfx.invalidBitmapSize", "ビットマップのサイズが無効です"},
    {"gfx.invalidBitmap", "ビットマップ イメージが無効です"},
    {"gfx.invalidPalette", "パレットが無効です"},
    {"win32.controlledFolderAccess",
     "Windows セキュリティのコントロールされたフォルダー アクセスがこのフォルダを保護している場合は、Windows セキュリティ > "
     "ウイルスと脅威の防止 > ランサムウェア防止 > コントロールされたフォルダー アクセスによるアプリの許可 で Vantora "
     "を許可するか、別のフォルダに保存してください。"},
    {"win32.f12Reserved", "Windows は F12 をデバッガー用に取っておくため、ホットキーにはできません。別のキーを選んでください"},
    {"win32.printScreenNote",
     "Windows 11 では、「Print Screen キーを使用して画面キャプチャを開く」がオフでないと、Print Screen でシステムの "
     "Snipping Tool が開きます (設定 > アクセシビリティ > キーボード)"},
    {"win32.folderNotSpelled",
     "フォルダ \"%1\" の名前には、このシステムのコードページで表せない文字があります。表せる名前のフォルダを選ぶか入力してください"},
    {"gfx.cannotCreateFile", "ファイル \"%1\". %2 を作成できません"},
    {"gfx.cannotOpenFile", "ファイル \"%1\" を開けません. %2"},
    {"gfx.cannotAssign", "%1 を %2 に代入できません"},
    {"gfx.cannotRead", "%1 は読み込みに対応していません"},
    {"bmp.maskNotContiguous", "ビット フィールドのマスクが連続していません"},
    {"bmp.truncated", "ファイルが途中で切れています"},
    {"bmp.planesNotOne", "プレーン数が 1 ではありません"},
    {"bmp.headerSize", "情報ヘッダーのサイズに対応していません"},
    {"bmp.notRegularFile", "通常のファイルではありません"},
    {"bmp.notBMP", "BMP ファイルではありません"},
    {"bmp.sizeNotPositive", "幅または高さが 0 以下です"},
    {"bmp.bitCount", "このビット数には対応していません"},
    {"bmp.bitFieldsDepth", "ビット フィールドは 16 ビットと 32 ビットだけです"},
    {"bmp.compressed", "圧縮された BMP には対応していません"},
    {"bmp.colorTableTooLong", "カラー テーブルの項目が多すぎます"},
    {"bmp.tooLarge", "幅または高さが大きすぎます"},
    {"bmp.pixelOffset", "画素データの位置が不正です"},
    {"jpeg.error", "JPEG エラー #%1"},
    {"jpeg.cannotResize", "JPEG イメージのサイズは変更できません"},
    {"list.separator", "、"},
    {"list.lastSeparator", "、または "},
    {"save.usage",
     "使い方: vantora-save IN.bmp OUT.ext\n"
     "        vantora-save -h | -V\n"
     "IN (1、4、8、16、24、32 ビットの無圧縮 BMP) を読み込み、OUT の拡張子 (%2) で\n"
     "選んだ形式 (%1) で OUT に書き出します。\n"
     "  -h, --help     この説明を表示して終了します\n"
     "  -V, --version  バージョンを表示して終了します\n"
     "終了ステータス: 0 書き出した、1 ファイルを読めないか書けない、2 使い方の誤り。"},
    {"save.unknownFormat", "出力形式がわかりません (%1 を使ってください)"},
    {"cli.usage.window",
     "使い方: vantora [--hotkey COMBINATION] [-a AREA] [-f FORMAT] [--save desktop|folder]\n"
     "                [--folder DIR] [--start]\n"
     "        vantora -h | -V\n"
     "既定値の代わりにこれらの設定で Vantora のウィンドウを開きます。設定は保存しません。\n"
     "  --hotkey COMBINATION  Ctrl、Shift、Alt、Win と 1 つのキーを \"+\" でつなげます\n"
     "                        (例: Ctrl+Shift+P、既定は Ctrl+Shift+W)\n"
     "  -a, --area AREA       window: アクティブなウィンドウを枠ごと (既定)、\n"
     "                        client: 枠なし、desktop: デスクトップ全体\n"
     "  -f, --format FORMAT   %2\n"
     "      --save METHOD     desktop: デスクトップにウィンドウの名前で保存 (既定)、\n"
     "                        folder: --folder のフォルダに保存\n"
     "      --folder DIR      DIR に 1-.png、2-.png、... として保存します (--save folder を含みます)\n"
     "      --start           開始ボタンを押します: ホットキーを登録してウィンドウを最小化します\n"
     "  -h, --help            この説明を表示して終了します\n"
     "  -V, --version         バージョンを表示して終了します\n"
     "終了ステータス: 使い方の誤りは 2 (ウィンドウは開きません)。"},
    {"cli.usage.shot",
     "使い方: vantora-shot [-a AREA] [-f FORMAT] [--save desktop|folder] [--folder DIR | -o FILE]\n"
     "                     [-d SECONDS] [--beep]\n"
     "        vantora-shot -h | -V\n"
     "1 回キャプチャし、Vantora のホットキーと同じように保存します。書き出したファイルの\n"
     "パスを表示します。\n"
     "  -a, --area AREA       window: アクティブなウィンドウを枠ごと (既定)、\n"
     "                        client: 枠なし、desktop: デスクトップ全体\n"
     "  -f, --format FORMAT   %2\n"
     "      --save METHOD     desktop: デスクトップにウィンドウの名前で保存 (1-Title.png、既定)、\n"
     "                        folder: --folder のフォルダに保存 (1-.png)\n"
     "      --folder DIR      DIR に 1-.png、2-.png、... として保存します (--save folder を含みます)\n"
     "  -o, --output FILE     代わりに FILE に書き出し、置き換えます (形式は --format がなければ\n"
     "                        拡張子で決まります)。\"-\" は画像を標準出力に書き出します\n"
     "  -d, --delay SECONDS   キャプチャの前に待ちます\n"
     "      --beep            ホットキーと同じように、先にベルを鳴らします\n"
     "  -h, --help            この説明を表示して終了します\n"
     "  -V, --version         バージョンを表示して終了します\n"
     "終了ステータス: 0 保存した、1 キャプチャか保存に失敗した、2 使い方の誤り。"},
    {"cli.default", " (既定)"},
    {"cli.takes", "%1 には %2 を指定してください (\"%3\" は使えません)"},
    {"cli.needsValue", "%1 には値が必要です (--help を参照)"},
    {"cli.takesNoValue", "%1 は値をとりません"},
    {"cli.needsFolder", "--folder にはフォルダを指定してください"},
    {"cli.needsFile", "-o にはファイル名を指定してください (標準出力なら -)"},
    {"cli.unknownArgument", "不明な引数 \"%1\" (--help を参照)"},
    {"cli.folderWithDesktop", "--folder は --save desktop とは使えません (--save folder と使います)"},
    {"cli.outputWithSave", "-o はファイルそのものを指定します。--save や --folder とは使えません"},
    {"cli.unknownExtension", "\"%1\" の拡張子から形式がわかりません (%2)。--format を指定してください"},
    {"cli.delay", "--delay には 0 から 86400 までの秒数を指定してください (\"%1\" は使えません)"},
    {"cli.hotkey", "--hotkey には Ctrl、Shift、Alt、Win と 1 つのキーを \"+\" でつなげて指定してください (例: Ctrl+Shift+P。\"%1\" は使えません)"},
    {"shot.allTaken", "1 から 9999 までの番号がすべて使われています"},
    {"shot.stdoutFailed", "標準出力に書けません"},
};

// The placeholders a text holds, in order of number: a translation must keep them all.
std::string Placeholders(std::string_view text) {
  // Collects the digit after each '%' that is followed by 1 to 9, keeping repeats. For example,
  // "wayland.roadNotice" holds %1, %2, %1 and %1, which gives "1112". The bound i + 1 < size means
  // a '%' in the last place is never read past the end, and an empty text gives an empty string.
  std::string found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.push_back(text[i + 1]);
  // Sorting lets a translation put its placeholders in another order. Each number must still
  // appear as many times as in the Japanese text.
  std::sort(found.begin(), found.end());
  return found;
}

// std::map iterates its keys in sorted order, so designed is sorted. Keys must return exactly that
// list, in that order, for Japanese and for every other language. The Japanese texts must also
// match the table byte for byte.
TEST(Catalogue, JapaneseIsTheDesignAndEveryLanguageHasEveryKey) {
  std::vector<std::string_view> designed;
  for (const auto& [key, text] : Japanese) designed.push_back(key);
  EXPECT_EQ(text::Keys("ja"), designed);
  // Streaming the key names the entry that differs when a comparison fails.
  for (const auto& [key, japanese] : Japanese) EXPECT_EQ(text::Lookup("ja", key), japanese) << key;

  // At least two languages are required, so the loop below checks more than the Japanese catalogue
  // against itself.
  ASSERT_GE(text::Languages().size(), 2u);
  for (std::string_view language : text::Languages()) {
    SCOPED_TRACE(std::string(language));
    EXPECT_EQ(text::Keys(language), designed);
    for (const auto& [key, japanese] : Japanese) {
      const std::string_view translated = text::Lookup(language, key);
      // A translation must not be empty, and it must keep the same multiset of placeholders as the
      // Japanese text, or Format would leave a %N unfilled or lose an argument.
      EXPECT_FALSE(translated.empty()) << key;
      EXPECT_EQ(Placeholders(translated), Placeholders(japanese)) << key;
    }
  }
}

// Every byte of each English text must be below 0x80. A Japanese text left untranslated in the
// English catalogue fails here, since its UTF-8 bytes are all 0x80 or above.
TEST(Catalogue, EnglishReadsAsEnglish) {
  for (const auto& [key, japanese] : Japanese) {
    const std::string_view english = text::Lookup("en", key);
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << key << ": " << english;
  }
  // The access key stays on Start.
  EXPECT_NE(text::Lookup("en", "window.btnStart").find("&S"), std::string_view::npos);
}

// A text::Text is resolved in whatever language is current when it is compared. The same desktop
// object therefore reads as Japanese, then English, then Japanese again.
TEST(Catalogue, TextsFollowTheLanguageAndFormatFillsPlaceholders) {
  const text::Text desktop{"capture.desktopName"};
  // With no language set, the current language is Japanese.
  EXPECT_EQ(text::Language(), "ja");  // until told otherwise: the design's language
  EXPECT_EQ(desktop, "デスクトップ");
  {
    // LanguageScope restores the earlier language when the block ends. It does so even after
    // SetLanguage changed the language inside the block, which is why the check after the block
    // sees Japanese.
    text::LanguageScope english("en");
    EXPECT_EQ(desktop, "Desktop");
    // A language with no catalogue falls back to English rather than keeping Japanese.
    text::SetLanguage("xx");  // no such catalogue: English
    EXPECT_EQ(text::Language(), "en");
  }
  EXPECT_EQ(desktop, "デスクトップ");
  // A key found in no catalogue reads as the key itself.
  EXPECT_EQ(text::Text("no.such.key").View(), "no.such.key");

  // Format replaces %N with the Nth argument, counting from 1. A number may repeat, and a '%' not
  // followed by a digit, as in the trailing "100%", stays as it is.
  EXPECT_EQ(text::Format("%2 before %1, %1 again; 100%", {"a", "b"}), "b before a, a again; 100%");
  // A placeholder with no matching argument is left in the text unchanged.
  EXPECT_EQ(text::Format("%3 has no argument", {"a"}), "%3 has no argument");
  // This scope lasts to the end of the test, so the English catalogue supplies the pattern that
  // Format fills.
  text::LanguageScope english("en");
  EXPECT_EQ(text::Format(text::Text("gfx.cannotCreateFile"), {"/x/1-.png", "Permission denied"}),
            "Cannot create file \"/x/1-.png\". Permission denied");
}

// ChooseLanguage takes the first wanted entry whose language part has a catalogue. The region and
// encoding after '_', '-' or '.' are ignored. "jam" shows that a mere prefix does not match "ja".
// ("fr", "ja_JP") gives Japanese because French has no catalogue. ("en_GB", "ja_JP") gives English
// because the first available entry wins. German and an empty list both fall back to English.
TEST(Language, FirstOfTheUsersLanguagesWeHaveElseEnglish) {
  struct Case {
    std::vector<std::string> wanted;
    std::string_view chosen;
  };
  for (const Case& c : {Case{{"ja_JP.UTF-8"}, "ja"}, Case{{"ja-JP"}, "ja"}, Case{{"ja"}, "ja"},
                        Case{{"en_US.UTF-8"}, "en"}, Case{{"de_DE.UTF-8"}, "en"}, Case{{"fr", "ja_JP"}, "ja"},
                        Case{{"en_GB", "ja_JP"}, "en"}, Case{{"jam"}, "en"}, Case{{}, "en"}}) {
    // The message shows the first wanted entry, or "-" when the list is empty, so that front() is
    // never called on an empty vector.
    EXPECT_EQ(text::ChooseLanguage(c.wanted), c.chosen) << (c.wanted.empty() ? "-" : c.wanted.front());
  }
}

// The environment as getenv would read it.
std::map<std::string, std::string> environment;
// FakeGetenv looks names up in the global map, so each case sets the map before calling. Like
// getenv, it returns nullptr for a name that is not set. The returned pointer stays valid until
// the map is next assigned.
const char* FakeGetenv(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.c_str();
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE's colon-separated entries come
// before the locale, and empty entries such as the one in "fr:ja::de" are dropped. A variable set
// to an empty value counts as unset. A C, C.UTF-8 or POSIX locale gives only English and ignores
// LANGUAGE. An empty environment also gives English.
TEST(Language, EnvironmentInTheUsualOrder) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:ja::de"}}, {"fr", "ja", "de", "en_US.UTF-8"}},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},  // set but empty counts as unset
      // The C locale speaks English, whatever LANGUAGE says.
      {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, {"en"}},
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, {"en"}},
      {{{"LANG", "POSIX"}}, {"en"}},
      {{}, {"en"}},
  };
  for (const Case& c : cases) {
    // The whole map is replaced, so no variable from the previous case leaks into this one.
    environment = c.variables;
    // Each case expects at least one language, so front() in the message is always valid.
    EXPECT_EQ(text::UserLanguagesFromEnvironment(&FakeGetenv), c.languages) << c.languages.front();
  }
  // An end-to-end check: LANGUAGE puts ja_JP ahead of LANG's de_DE, so the chosen catalogue is
  // Japanese. German has no catalogue in any case.
  environment = {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja_JP"}};
  EXPECT_EQ(text::ChooseLanguage(text::UserLanguagesFromEnvironment(&FakeGetenv)), "ja");
}

}  // namespace
