/*
 * Exercises the stream classes against real files and test doubles: memory streams, file creation
 * modes and their errors, and the buffered writer that gathers writes into 65536-byte blocks for
 * an underlying stream. The buffered cases check the sizes each flush delivers to the target. They
 * also check that the first write failure sticks, so later calls raise it again without touching
 * the target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "gfx/BufferedWriteStream.h"
#include "gfx/Errors.h"
#include "gfx/Stream.h"
#include "tests/support/Decoders.h"
#include "tests/support/FaultStream.h"
#include "tests/support/Platform.h"
#include "tests/support/ShortStream.h"
#include "tests/support/TempDir.h"
#include "text/Catalogue.h"

using namespace gfx;

TEST(Stream, WriteBufferRaisesTheWriteErrorOnAShortWrite) {
  // The stream takes 5 bytes in all: the first 3 fit, and the second WriteBuffer finds room for
  // only 2, so it must raise rather than return a short count.
  testsupport::ShortStream s(5);
  const std::uint8_t bytes[8] = {};
  EXPECT_EQ(s.Write(bytes, 3), 3u) << "Write returns the count taken";
  try {
    s.WriteBuffer(bytes, 3);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "ストリーム書き込みエラー");
  }
}

TEST(Stream, MemoryStreamReadsSeeksAndGrows) {
  TMemoryStream s;
  s.WriteBuffer(std::span<const std::uint8_t>(std::vector<std::uint8_t>{1, 2, 3, 4}));
  // Seeking 2 bytes past the end and writing there fills the gap with zeros, giving size 7.
  s.SetPosition(6);
  s.WriteBuffer(std::span<const std::uint8_t>(std::vector<std::uint8_t>{9}));
  EXPECT_EQ(s.Size(), 7);
  EXPECT_EQ((std::vector<std::uint8_t>(s.Bytes().begin(), s.Bytes().end())),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 9}));
  s.SetPosition(2);
  std::uint8_t two[2];
  s.ReadBuffer(two, 2);
  EXPECT_EQ(two[0], 3);
  std::uint8_t many[10];
  // From position 4 only 3 bytes remain, so Read returns that short count, while ReadBuffer at the
  // end raises EReadError.
  EXPECT_EQ(s.Read(many, 10), 3u);
  EXPECT_THROW(s.ReadBuffer(many, 1), EReadError);
}

TEST(Stream, FileCreateTruncatesAndExclusiveRefusesAnyExistingName) {
  testsupport::TempDir dir;
  const std::string path = dir.File("a.bin");
  {
    TFileStream f(path, TFileMode::fmCreate);
    f.WriteBuffer("hello", 5);
  }
  {
    // A second fmCreate truncates the 5-byte file to the 1 byte just written.
    TFileStream f(path, TFileMode::fmCreate);
    f.WriteBuffer("x", 1);
  }
  EXPECT_EQ(testsupport::ReadFile(path).size(), 1u);
  // Exclusive creation: a file and a dangling link take the name; a folder refuses the file
  // as creating over it refuses it.
  std::vector<std::string> taken = {"a.bin"};
  if (!testsupport::OnWindows) {  // links are made by POSIX tests; Windows has reparse points
    std::filesystem::create_symlink(dir.File("nowhere"), dir.File("link"));
    taken.push_back("link");
  }
  // Exclusive creation refuses both names with NameTaken set, and a dangling link is not followed
  // to create its target.
  for (const std::string& name : taken) {
    try {
      TFileStream f(dir.File(name), TFileMode::fmCreateExclusive);
      ADD_FAILURE() << name << " was opened";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(e.NameTaken()) << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere"))) << "the link's target was not created";

  std::filesystem::create_directory(dir.File("folder"));
  std::string overFolder;
  try {
    // Creating over a folder fails with NameTaken unset; its message names the path, and the
    // exclusive mode gives the same text.
    TFileStream f(dir.File("folder"), TFileMode::fmCreate);
  } catch (const EFCreateError& e) {
    EXPECT_FALSE(e.NameTaken());
    overFolder = e.what();
  }
  EXPECT_TRUE(overFolder.starts_with("ファイル \"" + dir.File("folder") + "\". ")) << overFolder;
  EXPECT_TRUE(overFolder.ends_with(" を作成できません")) << overFolder;
  try {
    TFileStream f(dir.File("folder"), TFileMode::fmCreateExclusive);
    ADD_FAILURE() << "the folder was opened";
  } catch (const EFCreateError& e) {
    EXPECT_FALSE(e.NameTaken());
    EXPECT_EQ(e.what(), overFolder);
  }
  TFileStream fresh(dir.File("new.bin"), TFileMode::fmCreateExclusive);
  EXPECT_EQ(fresh.Size(), 0);
}

TEST(Stream, OpenErrorForAMissingFile) {
  EXPECT_THROW(TFileStream("/nonexistent-vantora/x", TFileMode::fmOpenRead), EFOpenError);
}

TEST(BufferedWriteStream, GathersSmallWritesAndPassesBigBlocksThrough) {
  struct Case {
    const char* name;
    std::vector<std::size_t> writes;
    std::vector<std::size_t> delivered;
  };
  // With 100 bytes waiting, a 70000-byte write tops them up to one 65536-byte block and leaves
  // 4564 for the flush. 1000 writes of 255 bytes are split across block edges: 255000 = 3 × 65536
  // + 58392.
  const std::vector<Case> cases = {
      {"small writes make one block at the flush", {100, 200, 3}, {303}},
      {"a full buffer goes at once", {65536}, {65536}},
      {"a big block with nothing waiting goes through", {60000, 10000}, {60000, 10000}},
      {"a big block tops up what waits", {100, 70000}, {65536, 4564}},
      {"and its rest goes through when big", {100, 200000}, {65536, 134564}},
      {"a block that fits is gathered", {100, 40000}, {40100}},
      {"small writes fill whole blocks", std::vector<std::size_t>(1000, 255), {65536, 65536, 65536, 58392}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FaultStream target;
    std::vector<std::uint8_t> expected;
    {
      TBufferedWriteStream stream(target);
      for (std::size_t size : c.writes) {
        std::vector<std::uint8_t> bytes(size);
        // Each byte depends on its offset in the whole stream, so a dropped, doubled or reordered
        // piece fails the comparison below.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(expected.size() + i * 7);
        EXPECT_EQ(stream.Write(bytes.data(), size), size);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
      }
      // Position counts every byte accepted, including those still in the buffer.
      EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(expected.size()));
      stream.Flush();
    }
    EXPECT_EQ(target.WriteSizes(), c.delivered);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), target.Bytes().begin(), target.Bytes().end()));
  }
}

TEST(BufferedWriteStream, TheFirstFailureIsFinal) {
  // The disk fills inside the second block; later writes and the flush raise that same error.
  testsupport::FaultStream target(70000, ENOSPC);
  // The target accepts 70000 bytes, so the first 65536-byte block lands and the second fails part
  // way with ENOSPC.
  TBufferedWriteStream stream(target);
  const std::vector<std::uint8_t> piece(1000, 1);
  int errorNumber = 0;
  try {
    for (int i = 0; i < 200; ++i) stream.WriteBuffer(piece.data(), piece.size());
  } catch (const EWriteError& e) {
    errorNumber = e.ErrorNumber();
  }
  EXPECT_EQ(errorNumber, ENOSPC);
  EXPECT_TRUE(stream.Failed());
  // Unary plus turns each captureless lambda into a function pointer, so the three share one type
  // in the list. A small write, a big write and a flush must each raise the stored ENOSPC.
  for (auto attempt : {+[](TBufferedWriteStream& s) { s.Write("x", 1); },
                       +[](TBufferedWriteStream& s) { s.Write(std::vector<std::uint8_t>(50000).data(), 50000); },
                       +[](TBufferedWriteStream& s) { s.Flush(); }}) {
    try {
      attempt(stream);
      ADD_FAILURE() << "no error after the failure";
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.ErrorNumber(), ENOSPC) << "not the first error";
    }
  }
  // None of them reaches the target, which keeps the 70000 bytes it took.
  EXPECT_EQ(target.WritesAfterFailure(), 0u);
  EXPECT_EQ(target.Size(), 70000);
}

TEST(BufferedWriteStream, UnflushedBytesAreDroppedNotWrittenByTheDestructor) {
  testsupport::FaultStream target;
  {
    TBufferedWriteStream stream(target);
    // Three bytes wait in the buffer, and leaving scope without Flush delivers nothing.
    stream.WriteBuffer("abc", 3);
  }
  EXPECT_TRUE(target.WriteSizes().empty());
}

TEST(Stream, AFullDeviceGivesTheWriteErrorWithTheSystemsReason) {
  if (testsupport::OnWindows) GTEST_SKIP() << "a device that is always full is a POSIX device (/dev/full)";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFileStream file("/dev/full", TFileMode::fmCreate);
  TBufferedWriteStream stream(file);
  // The 3 bytes stay buffered, so the device's refusal surfaces at Flush. what() stays the plain
  // message, while MessageWithReason appends the system's text in parentheses.
  stream.WriteBuffer("abc", 3);
  try {
    stream.Flush();
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "ストリーム書き込みエラー");
    EXPECT_EQ(MessageWithReason(e), "ストリーム書き込みエラー (" + SystemErrorText(ENOSPC) + ")");
  }
}

// Windows refuses a protected folder (controlled folder access) with a plain "access
// denied": that refusal says where to allow the program; other refusals, and every
// refusal elsewhere, carry the system's text alone.
TEST(Stream, ACreationRefusedForAccessSaysWhereToAllowTheProgramOnWindows) {
  // English messages, so the hint can be matched in its English wording.
  text::LanguageScope english("en");
  const std::string where = "Ransomware protection > Allow an app through Controlled folder access";
  // The systems' codes for "access denied" and "no such folder".
  const int denied = testsupport::OnWindows ? 5 : EACCES;
  const int missing = testsupport::OnWindows ? 3 : ENOENT;
  // The path need not exist: only the error's message is built here.
  const std::string deniedMessage = gfx::EFCreateError("C:/x/1-.png", denied).what();
  EXPECT_EQ(deniedMessage.find(where) != std::string::npos, testsupport::OnWindows) << deniedMessage;
  EXPECT_EQ(std::string(gfx::EFCreateError("C:/x/1-.png", missing).what()).find(where), std::string::npos);
}
