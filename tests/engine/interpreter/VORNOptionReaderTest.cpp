/*
 * Tests the interpreter's option readers by calling them directly on XML elements built from text.
 * Each test builds an element with Element, passes it to a reader through a thin wrapper that
 * shares the fixture's error_ flag, and then compares what the reader wrote to a temporary file,
 * read back with Errors. The tests cover several behaviours: which source wins between attributes,
 * option children and the option center; typed conversion and range checks; cutoffs, top events,
 * source handles and output streams; and the formatting of errors and traces. TearDown compares
 * the memory manager's allocation balance with the value taken in SetUp, so each test must delete
 * every object it creates.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/interpreter/VORNOptionDefinition.h"
#include "engine/mcs/VORNCutoff.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/reader/VORNParser.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

// Drives the interpreter's option readers directly; errors are captured
// from the reader's error stream.
class VORNOptionReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before anything is allocated, so the comparison in TearDown counts only what this test
    // created and failed to delete.
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    interpreter_ = new VORNInterpreter();
    errors_ = std::tmpfile();
    errorStream_ = new DRUVFileStream(false, errors_);
    // Redirects the parser's messages into the temporary file, which is where Errors reads them
    // back from.
    interpreter_->GetParser()->SetErrorStream(errorStream_);
  }
  void TearDown() override {
    delete document_;
    delete interpreter_;
    // The stream is deleted before the file it writes to is closed.
    delete errorStream_;
    std::fclose(errors_);
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance_);
  }

  // The root element of the text, read as the second line of a file.
  DRUVXMLNode* Element(const std::string& xml) {
    std::string text = "<?xml version=\"1.0\"?>\n" + xml + "\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    // The previous document is freed here, so an element returned by an earlier call must not be
    // used after the next call.
    delete document_;
    document_ = new DRUVXMLDocument();
    document_->Load(file);
    std::fclose(file);
    return document_->GetFirstRoot();
  }

  // Everything written to the error stream since the last call.
  std::string Errors() {
    std::fflush(errors_);
    // Only writes have happened since the last rewind, so the position equals the number of new
    // bytes.
    long size = std::ftell(errors_);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(errors_);
    size_t read = std::fread(text.data(), 1, text.size(), errors_);
    text.resize(read);
    // The next message overwrites the file from its start. For example, after 40 bytes are read
    // and the file is rewound, a new 10-byte message leaves ftell at 10, so only those 10 bytes
    // are returned even though older bytes remain after them.
    std::rewind(errors_);
    return text;
  }

  // These wrappers return true when the value came from the element (an attribute or an option
  // child) and false when it came from the option center, as the precedence cases check.
  bool String(DRUVXMLNode* e, const char* name, const char*& value) {
    return interpreter_->_DownloadStringOption(error_, e, name, value);
  }
  bool Real(DRUVXMLNode* e, const char* name, double& value) {
    return interpreter_->_DownloadRealOption(error_, e, name, value);
  }
  bool Integer(DRUVXMLNode* e, const char* name, int& value) {
    return interpreter_->_DownloadIntegerOption(error_, e, name, value);
  }
  bool Boolean(DRUVXMLNode* e, const char* name, bool& value) {
    return interpreter_->_DownloadBooleanOption(error_, e, name, value);
  }
  bool InChildren(DRUVXMLNode* e, const char* name, const char*& value) {
    return interpreter_->_DownloadOptionInChildren(error_, e, name, value);
  }
  void Format(DRUVXMLNode* e, const char*& format) {
    interpreter_->_DownloadOptionFormat(error_, e, format);
  }
  // Reads an option of the table with the reader of its type that holds it
  // to its range.
  void InRange(DRUVXMLNode* e, const char* name) {
    // The reader is chosen by the option's declared type. Its result is discarded, because the
    // tests only look at error_ and the message.
    int integer = 0;
    double real = 0;
    const char* text = nullptr;
    switch (VORNOptionDefinition::Find(name)->type) {
      case VORNOptionDefinition::INTEGER:
        interpreter_->_DownloadOptionInRange(error_, e, name, integer);
        break;
      case VORNOptionDefinition::REAL:
        interpreter_->_DownloadOptionInRange(error_, e, name, real);
        break;
      default:
        interpreter_->_DownloadOptionInRange(error_, e, name, text);
        break;
    }
  }
  // The option is parsed as its own document, which replaces the one held in document_.
  void Set(const std::string& option) {
    interpreter_->_DownloadCommandSetOption(error_, Element(option));
  }
  void Cutoff(DRUVXMLNode* e, VORNCutoff*& cutoff) {
    interpreter_->_DownloadOptionCutoff(error_, e, cutoff);
  }
  void TopEvent(DRUVXMLNode* e, VORNEvent*& event) {
    interpreter_->_DownloadOptionTopEvent(error_, e, event);
  }
  void Handle(DRUVXMLNode* e, VORNHandle::Type kind, VORNHandle*& handle) {
    interpreter_->_DownloadOptionSourceHandle(error_, e, kind, handle);
  }
  void Open(DRUVXMLNode* e, DRUVStream*& stream) {
    interpreter_->_OpenOutputStream(error_, e, stream);
  }
  void Close(DRUVStream*& stream) { interpreter_->_CloseOutputStream(error_, stream); }

  // G = A or B; the only event that no gate refers to is G.
  void BuildModel() {
    VORNModel* model = interpreter_->GetModel();
    VORNEvent* g = model->AddEvent("G", VORNEvent::GATE);
    VORNEvent* a = model->AddEvent("A", VORNEvent::BASIC_EVENT);
    VORNEvent* b = model->AddEvent("B", VORNEvent::BASIC_EVENT);
    auto* children = new DRUVList();
    children->InsertItem(model->NewEvent(a));
    children->InsertItem(model->NewEvent(b));
    g->SetDefinition(model->NewOr(children));
    delete children;
  }

  long balance_ = 0;
  // Readers set this to 1 on failure and never clear it. Later reports still raise it only to 1,
  // and TopEvent reads nothing while it is set.
  int error_ = 0;
  VORNInterpreter* interpreter_ = nullptr;
  FILE* errors_ = nullptr;
  DRUVFileStream* errorStream_ = nullptr;
  DRUVXMLDocument* document_ = nullptr;
};

namespace {

struct PrecedenceCase {
  const char* xml;
  const char* expected;
  // Whether the reader is expected to return true, meaning the value was found on the element.
  bool fromElement;
};

TEST_F(VORNOptionReaderTest, AttributeThenFirstOptionChildThenCenter) {
  // Cases, in order: an attribute beats an option child; of two equal attributes the first wins;
  // option children with other names are skipped; the first child with the name but no value stops
  // the search, so the center's default is used; elements not named option are ignored; an empty
  // value still counts as found.
  const PrecedenceCase cases[] = {
      {"<c output=\"a\"><option name=\"output\" value=\"b\"/></c>", "a", true},
      {"<c output=\"a\" output=\"b\"/>", "a", true},
      {"<c><option name=\"other\" value=\"x\"/><option name=\"output\" value=\"b\"/>"
       "<option name=\"output\" value=\"c\"/></c>",
       "b", true},
      // The first child of the name ends the search, even without a value.
      {"<c><option name=\"output\"/><option name=\"output\" value=\"c\"/></c>", "results.txt", false},
      {"<c><setting name=\"output\" value=\"x\"/></c>", "results.txt", false},
      {"<c><option name=\"output\" value=\"\"/></c>", "", true},
  };
  for (const PrecedenceCase& c : cases) {
    const char* value = "unset";
    EXPECT_EQ(String(Element(c.xml), VORNOptionCenter::OUTPUT_FILE, value), c.fromElement) << c.xml;
    EXPECT_STREQ(value, c.expected) << c.xml;
  }
  const char* value = nullptr;
  // InChildren looks only at option children. A child without a value makes it return false and
  // sets the value to null.
  EXPECT_TRUE(InChildren(Element("<c><option name=\"mode\" value=\"append\"/></c>"), "mode", value));
  EXPECT_STREQ(value, "append");
  EXPECT_FALSE(InChildren(Element("<c><option name=\"mode\"/></c>"), "mode", value));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(Errors(), "");
}

TEST_F(VORNOptionReaderTest, TypedReadersConvertTheElementsText) {
  double real = 0;
  // Scientific notation is accepted, so "1e3" becomes 1000.
  EXPECT_TRUE(Real(Element("<c mission-time=\"1e3\"/>"), "mission-time", real));
  EXPECT_EQ(real, 1000.0);
  int integer = 0;
  EXPECT_TRUE(Integer(Element("<c><option name=\"number-of-bins\" value=\"-12\"/></c>"),
                      "number-of-bins", integer));
  EXPECT_EQ(integer, -12);
  bool flag = true;
  // Booleans are written as on/off.
  EXPECT_TRUE(Boolean(Element("<c print-mean=\"off\"/>"), "print-mean", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(Boolean(Element("<c print-mean=\"on\"/>"), "print-mean", flag));
  EXPECT_TRUE(flag);

  // From the center, whatever its content: no test is made there.
  interpreter_->GetOptionCenter()->SetRealOption(VORNOptionCenter::MISSION_TIME, 2.5);
  // Values from the center are returned as they are, with no check. maximum-order defaults to
  // INT_MAX.
  EXPECT_FALSE(Real(Element("<c/>"), "mission-time", real));
  EXPECT_EQ(real, 2.5);
  EXPECT_FALSE(Integer(Element("<c/>"), "maximum-order", integer));
  EXPECT_EQ(integer, 2147483647);
  EXPECT_FALSE(Boolean(Element("<c/>"), "print-Fussel-Vesely-importance-factor", flag));
  EXPECT_FALSE(flag);
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(Errors(), "");
}

// A failed conversion sets error_ to 1, leaves the caller's value unchanged, and reports the line,
// the element written back and the offending text.
TEST_F(VORNOptionReaderTest, AFailedConversionReportsTheTextAndKeepsTheValue) {
  double real = 42;
  EXPECT_TRUE(Real(Element("<c mission-time=\"10h\"/>"), "mission-time", real));
  EXPECT_EQ(error_, 1);
  EXPECT_EQ(real, 42);
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n<c mission-time=\"10h\" />\n\nA real was expected: 10h\n\n");

  int integer = 42;
  Integer(Element("<c>\n<option name=\"maximum-order\" value=\"2.0\"/></c>"), "maximum-order",
          integer);
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(Errors(),
            "ERROR [line 2]:\n<c >\n  <option name=\"maximum-order\" value=\"2.0\" />\n</c>\n\n"
            "An integer was expected: 2.0\n\n");
  // A leading plus sign is refused for integers.
  Integer(Element("<c number-of-tries=\"+3\"/>"), "number-of-tries", integer);
  EXPECT_EQ(integer, 42);

  bool flag = true;
  // Only on/off is accepted, so "true" is reported and the flag keeps its old value.
  Boolean(Element("<c print-mean=\"true\"/>"), "print-mean", flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(Errors(),
            "ERROR [line 2]:\n<c number-of-tries=\"+3\" />\n\nAn integer was expected: +3\n\n"
            "ERROR [line 2]:\n<c print-mean=\"true\" />\n\nOn/off value was expected: true\n\n");
  EXPECT_EQ(error_, 1);
}

// A missing format falls back to "open-psa". An unknown one yields null and an error.
TEST_F(VORNOptionReaderTest, FormatIsOneOfThree) {
  for (const char* known : {"open-psa", "excel", "varlo"}) {
    const char* format = nullptr;
    Format(Element(std::string("<c format=\"") + known + "\"/>"), format);
    EXPECT_STREQ(format, known);
  }
  const char* format = "unset";
  Format(Element("<c/>"), format);
  EXPECT_STREQ(format, "open-psa");
  EXPECT_EQ(error_, 0);
  Format(Element("<c format=\"pdf\"/>"), format);
  EXPECT_EQ(format, nullptr);
  EXPECT_EQ(error_, 1);
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n<c format=\"pdf\" />\n\nUnknown format pdf\n\n");
}

struct RangeCase {
  const char* set;      // a set option element run first, or null
  const char* element;  // the element read
  const char* name;
  const char* message;  // "" when the value is admitted
};

// The bounds belong to the ranges. A value set before is not refused by
// set, but by the reader, on the reading element; the message then shows
// the value, or the name where the value would read no better (an
// infinity), since no text was written on the element.
TEST_F(VORNOptionReaderTest, ARangedOptionIsRefusedWhereverItsValueComesFrom) {
  // The bounds are inclusive: 10000 and 0 pass and 10001 fails. "-1e999" overflows to an infinity
  // and is refused with its text shown. "1e400" comes from the center, so there is no text on the
  // element and its name is shown instead.
  const RangeCase cases[] = {
      {nullptr, "<c number-of-bins=\"10000\"/>", "number-of-bins", ""},
      {nullptr, "<c number-of-quantiles=\"0\"/>", "number-of-quantiles", ""},
      {nullptr, "<c maximum-order=\"0\"/>", "maximum-order", ""},
      {nullptr, "<c first-date=\"-5\"/>", "first-date", ""},
      {nullptr, "<c number-of-bins=\"10001\"/>", "number-of-bins",
       "Out of range: number-of-bins must lie between 0 and 10000: 10001"},
      {"<option name=\"number-of-quantiles\" value=\"-1\"/>", "<c/>", "number-of-quantiles",
       "Out of range: number-of-quantiles must lie between 0 and 10000: -1"},
      {nullptr, "<c step=\"-1e999\"/>", "step", "A finite number was expected: -1e999"},
      {"<option name=\"last-date\" value=\"1e400\"/>", "<c/>", "last-date",
       "A finite number was expected: last-date"},
      {"<option name=\"format\" value=\"pdf\"/>", "<c/>", "format", "Unknown format pdf"},
      // A word option set to nothing has no word to show: the message
      // says so, rather than the command failing without one.
      {"<option name=\"format\"/>", "<c/>", "format", "Option format has no value"},
  };
  for (const RangeCase& c : cases) {
    // A fresh interpreter for each case keeps a value set by one case out of the next. The
    // captured error stream has to be attached again.
    delete interpreter_;
    interpreter_ = new VORNInterpreter();
    interpreter_->GetParser()->SetErrorStream(errorStream_);
    error_ = 0;
    if (c.set != nullptr) {
      Set(c.set);
      ASSERT_EQ(error_, 0) << c.set;
    }
    InRange(Element(c.element), c.name);
    std::string errors = Errors();
    if (*c.message == '\0') {
      EXPECT_EQ(error_, 0) << c.element;
      EXPECT_EQ(errors, "") << c.element;
      continue;
    }
    EXPECT_EQ(error_, 1) << c.element;
    // The header and the element written back, then the message.
    std::string message = std::string("\n\n") + c.message + "\n\n";
    // An rfind at position 0 tests whether the messages start with the header.
    EXPECT_EQ(errors.rfind("ERROR [line 2]:\n<c ", 0), 0u) << errors;
    ASSERT_GE(errors.size(), message.size()) << errors;
    // Only the tail is compared, because the way the element is written back differs from case to
    // case.
    EXPECT_EQ(errors.substr(errors.size() - message.size()), message) << c.element;
  }
}

// A missing minimum-contribution reads as 0.0. When some readings fail, each failure is reported,
// the valid one is still applied and the cutoff is still created.
TEST_F(VORNOptionReaderTest, CutoffReadsAllThreeOptionsEvenAfterAFailure) {
  VORNCutoff* cutoff = nullptr;
  Cutoff(Element("<c maximum-order=\"3\"><option name=\"minimum-probability\" value=\"1e-9\"/></c>"),
         cutoff);
  ASSERT_NE(cutoff, nullptr);
  EXPECT_EQ(cutoff->GetMaximumOrder(), 3);
  EXPECT_EQ(cutoff->GetMinimumProbability(), 1e-9);
  EXPECT_EQ(cutoff->GetMinimumContribution(), 0.0);
  delete cutoff;
  EXPECT_EQ(error_, 0);

  Cutoff(Element("<c minimum-probability=\"x\" minimum-contribution=\"0.5\" maximum-order=\"y\"/>"),
         cutoff);
  ASSERT_NE(cutoff, nullptr);
  EXPECT_EQ(cutoff->GetMinimumContribution(), 0.5);
  delete cutoff;
  EXPECT_EQ(error_, 1);
  std::string shown = "<c minimum-probability=\"x\" minimum-contribution=\"0.5\" maximum-order=\"y\" />\n\n";
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n" + shown + "A real was expected: x\n\n" +
                          "ERROR [line 2]:\n" + shown + "An integer was expected: y\n\n");
}

TEST_F(VORNOptionReaderTest, TopEventByNameOrAsTheOnlyRoot) {
  BuildModel();
  VORNEvent* event = nullptr;
  TopEvent(Element("<c top-event=\"A\"/>"), event);
  ASSERT_NE(event, nullptr);
  EXPECT_STREQ(event->GetName(), "A");

  // Cleared so that the bare element falls back to the single root instead of a name held in the
  // center.
  interpreter_->GetOptionCenter()->SetStringOption(VORNOptionCenter::TOP_EVENT, nullptr);
  TopEvent(Element("<c/>"), event);
  ASSERT_NE(event, nullptr);
  EXPECT_STREQ(event->GetName(), "G");
  EXPECT_EQ(error_, 0);

  // An unknown name yields null and raises the flag.
  TopEvent(Element("<c top-event=\"X\"/>"), event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n<c top-event=\"X\" />\n\nNo event X\n\n");

  // Once the flag is set nothing more is read or reported.
  TopEvent(Element("<c top-event=\"A\"/>"), event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(Errors(), "");

  error_ = 0;
  // H is referred to by no gate, so there are now two roots and no top event can be chosen.
  interpreter_->GetModel()->AddEvent("H", VORNEvent::GATE);  // a second root
  TopEvent(Element("<c/>"), event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(error_, 1);
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n<c />\n\nUndefined top event.\n\n");
}

TEST_F(VORNOptionReaderTest, SourceHandleOfTheRequiredKind) {
  BuildModel();
  VORNEvent* g = interpreter_->GetModel()->LookForEvent("G");
  // A handle made with a system counts as the SYSTEM kind, so asking for MINIMAL_CUTSETS below is
  // refused as unsuitable.
  g->NewHandle("S", static_cast<VORNSystem*>(nullptr));
  VORNHandle* handle = nullptr;
  Handle(Element("<c top-event=\"G\" handle=\"S\"/>"), VORNHandle::SYSTEM, handle);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(handle->GetName(), "S");
  EXPECT_EQ(error_, 0);

  Handle(Element("<c top-event=\"G\"><option name=\"handle\" value=\"S\"/></c>"),
         VORNHandle::MINIMAL_CUTSETS, handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(Errors(),
            "ERROR [line 2]:\n<c top-event=\"G\" >\n  <option name=\"handle\" value=\"S\" />\n</c>\n\n"
            "Unsuitable handle S\n\n");

  error_ = 0;
  // With no handle option, the name MCS is looked up by default, and G has no handle of that name.
  Handle(Element("<c top-event=\"G\"/>"), VORNHandle::SYSTEM, handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(error_, 1);
  EXPECT_EQ(Errors(), "ERROR [line 2]:\n<c top-event=\"G\" />\n\nNo handle MCS\n\n");
}

TEST_F(VORNOptionReaderTest, OutputStreamAppendsOrTruncates) {
  // The process id keeps test runs that happen at the same time from sharing one file.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vorn-output-" + std::to_string(::getpid()) + ".txt"))
                         .string();
  auto write = [&](const std::string& mode, const char* text) {
    DRUVStream* stream = nullptr;
    Open(Element("<c output=\"" + path + "\" mode=\"" + mode + "\"/>"), stream);
    ASSERT_NE(stream, nullptr);
    stream->Put(text);
    Close(stream);
    EXPECT_EQ(stream, nullptr);
  };
  auto content = [&]() {
    FILE* file = std::fopen(path.c_str(), "r");
    char buffer[64] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return std::string(buffer, n);
  };
  write("write", "one;");
  write("append", "two;");
  EXPECT_EQ(content(), "one;two;");
  // The mode is compared exactly, so "Append" truncates the file.
  write("Append", "three;");  // any other mode truncates
  EXPECT_EQ(content(), "three;");
  std::remove(path.c_str());
  EXPECT_EQ(error_, 0);

  DRUVStream* stream = nullptr;
  Open(Element("<c output=\"/no/such/dir/x.txt\"/>"), stream);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(error_, 1);
  // Failing to open the file writes no element and no line number, only the bare header.
  EXPECT_EQ(Errors(), "ERROR :\nUnable to open file '/no/such/dir/x.txt'\n\n");
}

TEST_F(VORNOptionReaderTest, FormattedErrorsAreCutAndNeedAnArgument) {
  std::string longText(2000, 'x');
  // The formatted text is cut to 1023 characters, which drops the trailing "!" along with the
  // rest.
  interpreter_->RaiseError("%s!", longText.c_str(), nullptr);
  EXPECT_EQ(Errors(), "ERROR :\n" + std::string(1023, 'x') + "\n");
  // A null argument for %s, or a null format, writes nothing at all.
  interpreter_->RaiseError("No event %s\n", nullptr, nullptr);
  interpreter_->RaiseError(nullptr, "x", nullptr);
  EXPECT_EQ(Errors(), "");
}

TEST_F(VORNOptionReaderTest, TraceWritesOnlyWhenAFileIsSet) {
  // The trace file is shared by all interpreters, so it is saved and restored to leave other tests
  // unaffected.
  FILE* saved = VORNInterpreter::GetTraceFile();
  FILE* trace = std::tmpfile();
  VORNInterpreter::SetTraceFile(nullptr);
  // Nothing is written while no trace file is set.
  VORNInterpreter::Trace("lost");
  VORNInterpreter::SetTraceFile(trace);
  // Numbers are written with no separator, so 1.5 and then 3 give "1.53".
  VORNInterpreter::Trace(1.5);
  VORNInterpreter::Trace(3);
  // A single string argument is written as it is, not used as a format, so "%d" stays in the
  // output.
  VORNInterpreter::Trace(" 100%d ");
  VORNInterpreter::Trace("<%g>", 2.0);
  VORNInterpreter::Trace("[%d]", 4);
  VORNInterpreter::Trace("{%s}\n", "x");
  VORNInterpreter::SetTraceFile(saved);
  std::rewind(trace);
  char buffer[64] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, trace);
  std::fclose(trace);
  EXPECT_EQ(std::string(buffer, n), "1.53 100%d <2>[4]{x}\n");
}

}  // namespace
