// DRUVFileStream and the stream operations built on it: escapes in written
// text, the real form, line counting on input, tracing, and the constant
// form.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core_test_support.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVString.h"

namespace {

// Everything written to the file so far.
std::string Contents(FILE* f) {
  // Flushing first is needed so that buffered writes reach the file before ftell measures its
  // size; the size then bounds the read, and fread's count trims the string if fewer bytes come
  // back.
  std::fflush(f);
  long end = std::ftell(f);
  std::string text(static_cast<size_t>(end), '\0');
  std::rewind(f);
  size_t n = std::fread(text.data(), 1, text.size(), f);
  text.resize(n);
  // Seeking back to the end lets later Put calls on the same stream continue after the text read
  // here instead of writing over it.
  std::fseek(f, 0, SEEK_END);
  return text;
}

// An output stream over a temporary file, and what it wrote.
class Output {
 public:
  // file_ is declared before stream_, so it is opened before the stream is built over it; false
  // makes the stream an output one, as the input test passes true.
  Output() : file_(std::tmpfile()), stream_(false, file_) {}
  ~Output() { std::fclose(file_); }
  DRUVFileStream& operator*() { return stream_; }
  DRUVFileStream* operator->() { return &stream_; }
  std::string Text() { return Contents(file_); }

 private:
  FILE* file_;
  DRUVFileStream stream_;
};

using FileStreamTest = BalancedTest;

// Backslash escapes in the text are turned into their characters (\n, \t, \" and \\), an unknown
// escape such as \x is written as both characters, and a lone trailing backslash is kept.
TEST_F(FileStreamTest, TextEscapes) {
  struct Case {
    const char *text, *written;
  } cases[] = {
      {"a\\nb", "a\nb"},     {"C:\\temp", "C:\temp"},
      {"q\\\"q", "q\"q"},    {"back\\\\slash", "back\\slash"},
      {"\\x", "\\x"},        {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    // A fresh Output for each case keeps the texts of earlier cases out of the comparison.
    Output out;
    out->Put(c.text);
    EXPECT_EQ(out.Text(), c.written) << c.text;
  }
}

// Doubles come out with six significant digits, so 1234567.0 becomes 1.23457e+06 and 2.5f becomes
// 2.5, while a long such as 9000000000 is written in full.
TEST_F(FileStreamTest, NumbersAndLines) {
  Output out;
  out->Put(0.1);
  out->Put(' ');
  out->Put(1234567.0);
  out->Put(' ');
  out->Put(2.5f);
  out->Put(' ');
  out->Put(-12);
  out->Put(' ');
  out->Put(9000000000L);
  out->Putln();
  out->Putln("%.3f", 3.14159);
  EXPECT_EQ(out.Text(), "0.1 1.23457e+06 2.5 -12 9000000000\n3.142\n");

  // A formatted number longer than 71 characters is cut.
  Output wide;
  // The format pads to 80 characters, yet only 71 reach the file.
  wide->Put("%080.1f", 1.0);
  EXPECT_EQ(wide.Text().size(), 71u);
}

// Each constant is written by its type: nil as "nil", true as 1, text with its escapes applied
// (a\tb gives a tab), and the pointer constant as its address in decimal.
TEST_F(FileStreamTest, WritesConstantsByType) {
  int target = 0;
  DRUVConstant nil, yes(true), integer(-7), real(0.25), text("a\\tb"),
      pointer(&target, DRUVFunction::DoNothing, 0);
  Output out;
  for (DRUVConstant* c : {&nil, &yes, &integer, &real, &text}) {
    out->Put(c);
    out->Put('|');
  }
  EXPECT_EQ(out.Text(), "nil|1|-7|0.25|a\tb|");
  Output address;
  address->Put(&pointer);
  EXPECT_EQ(address.Text(), std::to_string(reinterpret_cast<long>(&target)));
}

// GetLineNumber counts the newlines read, and UnGetChar of a newline takes one back (1 becomes 0);
// the byte 0xe9 comes back as 233 rather than a negative char, and -1 marks the end.
TEST_F(FileStreamTest, InputCountsLinesAndGivesBytesBack) {
  FILE* f = std::tmpfile();
  std::fputs("a\n\xe9", f);
  std::rewind(f);
  DRUVFileStream in(true, f);
  EXPECT_FALSE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), 'a');
  EXPECT_EQ(in.GetChar(), '\n');
  EXPECT_EQ(in.GetLineNumber(), 1);
  in.UnGetChar('\n');
  EXPECT_EQ(in.GetLineNumber(), 0);
  EXPECT_EQ(in.GetChar(), '\n');
  EXPECT_EQ(in.GetChar(), 0xe9);  // bytes are 0..255
  EXPECT_TRUE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), -1);
  in.Put("ignored");  // an input stream writes nothing
  // After Close the file is gone, reads give -1 and the line count is back to 0.
  in.Close();
  EXPECT_EQ(in.GetFile(), nullptr);
  EXPECT_EQ(in.GetChar(), -1);
  EXPECT_EQ(in.GetLineNumber(), 0);
}

// While a trace stream is set it gets the same escaped text as the main stream; after
// ResetTraceStream it gets nothing more.
TEST_F(FileStreamTest, TraceStreamReceivesACopy) {
  Output out, trace;
  out->SetTraceStream(&*trace);
  out->Putln("x\\ty");
  EXPECT_EQ(out.Text(), "x\ty\n");
  EXPECT_EQ(trace.Text(), "x\ty\n");
  out->ResetTraceStream();
  out->Put('z');
  EXPECT_EQ(trace.Text(), "x\ty\n");

  // Append returns the string to keep using, so the result of New is replaced by it.
  DRUVString* s = DRUVString::New(8, 8)->Append("str");
  out->Put(s);
  DRUVString::Delete(s);
  EXPECT_EQ(out.Text(), "x\ty\nzstr");
}

// Close drops the stream's hold on stdout, but stdout can still be flushed afterwards, so the
// standard stream itself stays open.
TEST_F(FileStreamTest, ClosingAStandardStreamLeavesItOpen) {
  DRUVFileStream out(false, stdout);
  out.Close();
  EXPECT_EQ(out.GetFile(), nullptr);
  out.Put("nothing");  // closed: does nothing
  EXPECT_NE(std::fflush(stdout), EOF);
}

}  // namespace
