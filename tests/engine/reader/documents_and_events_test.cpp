// Reading model documents: roots, files, fault trees, model data, events,
// gates and their formulas, event kinds, redefinitions, and every message
// of these elements in the exact form the user sees.

#include "reader_test_support.h"

namespace {

// ---- Roots and files ----------------------------------------------------------------------

struct RootCase {
  // Name of the element wrapped around the document.
  const char* root;
  // Whether a document with that root is read into the model.
  bool accepted;
  // What model->GetFormat() reports after the load. The synonyms of open-psa report "open-psa",
  // and only the riskspectrum root reports its own name.
  const char* format;
};
// gtest uses this overload to print the parameter in test names and failures, instead of dumping
// the struct's bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.root; }

class RootTest : public ReaderTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootTest, AcceptsTheModelRootsAndSetsTheFormatOfTheLastOne) {
  const RootCase& c = GetParam();
  std::string root = c.root;
  // LoadText takes the whole text, declaration included, so the root element can be chosen here.
  int error = LoadText("<?xml version=\"1.0\"?>\n<" + root + ">\n<define-gate name=\"G\">\n" +
                       "<basic-event name=\"A\"/>\n</define-gate>\n</" + root + ">\n");
  if (c.accepted) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Errors(), "");
    ASSERT_NE(Event("G"), nullptr);
    EXPECT_EQ(Formula(Event("G")->GetDefinition()), "A");
  } else {
    EXPECT_EQ(error, 1);
    // A rejected root gives one error with no location in its header and leaves no event in the
    // model.
    EXPECT_EQ(Errors(), "ERROR :\nNo root element \"open-psa\".\n\n");
    EXPECT_EQ(model->GetNumberOfEvents(), 0);
  }
  EXPECT_STREQ(model->GetFormat(), c.format);
}

// Root names are compared exactly: "Open-PSA", differing from "open-psa" only in case, is rejected
// like an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Roots, RootTest,
    ::testing::Values(RootCase{"open-psa", true, "open-psa"}, RootCase{"srf-psa", true, "open-psa"},
                      RootCase{"opsa-mef", true, "open-psa"},
                      RootCase{"riskspectrum:opsa-mef", true, "riskspectrum:opsa-mef"},
                      RootCase{"vorn", false, "open-psa"}, RootCase{"Open-PSA", false, "open-psa"}));

TEST_F(ReaderTest, ReportsMissingAndUnreadableFilesWithoutElement) {
  int error = 0;
  // The cast makes the null pointer pick the overload that takes a file name; error is an
  // out-parameter that the call sets to 1.
  parser->DownloadModel(error, static_cast<const char*>(nullptr), model);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(Errors(), "ERROR :\nNo file name\n\n");
  // error is reset so that the next check sees only the second call's result.
  error = 0;
  parser->DownloadModel(error, "/nonexistent/model.xml", model);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(Errors(), "ERROR :\nUnable to open file /nonexistent/model.xml\n\n");
}

// A model read from a named file: its gates keep where they were defined,
// and its errors name it, syntax errors included; what is reported once the
// file is read names it no more.
TEST_F(ReaderTest, AFileReadByNameIsNamedInItsAlertsAndItsGates) {
  int error = 0;
  // VORN_FIXTURES_DIR is a string literal macro, pasted in front of the relative path at compile
  // time.
  const char* cooling = VORN_FIXTURES_DIR "/reader/cooling.xml";
  parser->DownloadModel(error, cooling, model);
  ASSERT_EQ(error, 0) << Errors();
  EXPECT_STREQ(Event("top")->GetDefinitionFile(), cooling);
  // These are the lines of the definitions in the fixture file.
  EXPECT_EQ(Event("top")->GetDefinitionLine(), 5);
  EXPECT_EQ(Event("trains")->GetDefinitionLine(), 16);
  // EXPECT_EQ on const char* compares pointers, so both gates hold the very same file-name string.
  EXPECT_EQ(Event("trains")->GetDefinitionFile(), Event("top")->GetDefinitionFile());
  EXPECT_EQ(Event("pump-1")->GetDefinitionLine(), 0);

  std::string path = testing::TempDir() + "reader-named.xml";
  // Each case pairs the text written to the file with the exact error output. The header carries
  // the path, and also the line when an element is known.
  const struct {
    std::string text;
    std::string errors;
  } cases[] = {
      {Document("<define-gate name=\"G\">\n<basic-event name=\"a\"/>\n</define-gate>\n<bogus/>"),
       "ERROR [" + path + ", line 6]:\n<bogus />\n\nUnknown construct.\n\n"},
      {"<?xml version=\"1.0\"?>\n<model/>\n", "ERROR [" + path + "]:\nNo root element \"open-psa\".\n\n"},
      {Document("<define-gate name=\"G\">"),
       "SYNTAX ERROR [" + path + ", line 4]:\nOpen and close tags do not correspond\n\n"
       "ERROR [" + path + "]:\nNo root element \"open-psa\".\n\n"},
  };
  // The same path is rewritten for each case, so every header names the same file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(c.text.c_str(), file);
    std::fclose(file);
    error = 0;
    parser->DownloadModel(error, path.c_str(), model);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(Errors(), c.errors);
  }
  std::remove(path.c_str());
  // Once reading is over, a raised error has no file in its header, and this message with no
  // element ends with a single newline.
  parser->RaiseError("After", nullptr);
  EXPECT_EQ(Errors(), "ERROR :\nAfter\n");
}

TEST_F(ReaderTest, FileWithSyntaxErrorFailsForWantOfRoot) {
  // Without a file name, the XML reader writes its syntax error to stderr and not to Errors().
  // Capturing it keeps it out of the test output and lets the test check it.
  testing::internal::CaptureStderr();  // the XML reader's own syntax error
  int error = LoadText("<?xml version=\"1.0\"?>\n<open-psa>\n<define-gate name=\"G\">\n</open-psa>\n");
  std::string syntax = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error, 1);
  EXPECT_NE(syntax.find("SYNTAX ERROR"), std::string::npos);
  // The unclosed define-gate leaves the parse with no root, so the only reported error is the
  // missing root and no gate is kept.
  EXPECT_EQ(Errors(), "ERROR :\nNo root element \"open-psa\".\n\n");
}

// A realistic model read from a file: every construct lands where it should.
TEST_F(ReaderTest, ReadsACompleteModelFile) {
  int error = 0;
  parser->DownloadModel(error, VORN_FIXTURES_DIR "/reader/cooling.xml", model);
  ASSERT_EQ(error, 0) << Errors();

  EXPECT_EQ(Formula(Event("top")->GetDefinition()),
            "or(trains,exchanger-plugged,and(maintenance,operator-error))");
  // A threshold connective shows its bound in brackets: at least 2 of the 3.
  EXPECT_EQ(Formula(Event("trains")->GetDefinition()), "atleast[2](train-1,train-2,power)");
  EXPECT_EQ(Formula(Event("train-1")->GetDefinition()), "or(pump-1,valve-1,not(true))");
  EXPECT_EQ(Formula(Event("train-2")->GetDefinition()),
            "cardinality[1,2](pump-2,valve-2,nand(atmost[0](power)),nor)");
  // A gate's label element is stored as its "label" attribute.
  EXPECT_STREQ(Event("top")->GetAttributeAsString("label", nullptr), "No flow at the heat exchanger");

  // Kinds: a defined house event is a gate-type event defined by its constant;
  // events only referred to as "event" stay unknown.
  EXPECT_EQ(Event("maintenance")->GetType(), VORNEvent::GATE);
  // The house event's constant false is its definition as a gate-type event.
  EXPECT_EQ(Formula(Event("maintenance")->GetDefinition()), "false");
  EXPECT_EQ(Event("operator-error")->GetType(), VORNEvent::UNKNOWN);
  EXPECT_EQ(Event("power")->GetType(), VORNEvent::UNKNOWN);
  EXPECT_EQ(Event("pump-1")->GetType(), VORNEvent::BASIC_EVENT);
  EXPECT_EQ(model->GetNumberOfEvents(), 12);

  EXPECT_EQ(Formula(Event("valve-1")->GetProbabilityDistribution()), "0.001");
  EXPECT_EQ(Formula(Event("exchanger-plugged")->GetProbabilityDistribution()), "mul($plugging-rate,24)");
  // The riskspectrum:model value "probability" is kept as a string attribute.
  // ModelKindMustBeProbability shows that another value is rejected and not stored.
  EXPECT_STREQ(Event("valve-2")->GetAttributeAsString("riskspectrum:model", nullptr), "probability");
  EXPECT_STREQ(Event("valve-2")->GetAttributeAsString("label", nullptr), "Valve of train 2");
  // pump-1 has no distribution of its own; the pumps group below carries one for its members.
  EXPECT_EQ(Event("pump-1")->GetProbabilityDistribution(), nullptr);

  VORNStochasticVariable* lambda = Parameter("lambda-pump");
  ASSERT_NE(lambda, nullptr);
  EXPECT_EQ(Formula(lambda->GetDefinition()), "lognormal-deviate(0.0001,3,0.9)");
  // unit is kept as an ordinary attribute of the parameter. This differs from system-mission-time,
  // whose unit is not read.
  EXPECT_STREQ(lambda->GetAttributeAsString("unit", nullptr), "1/h");
  EXPECT_STREQ(lambda->GetAttributeAsString("riskspectrum:type", nullptr), "rate");
  EXPECT_STREQ(lambda->GetAttributeAsString("label", nullptr), "Failure rate of a pump");
  // Two parameters: lambda-pump and plugging-rate, the only ones the shown formulas refer to.
  EXPECT_EQ(model->GetNumberOfParameters(), 2);

  VORNCCFGroup* pumps = model->LookForCCFGroup("pumps");
  ASSERT_NE(pumps, nullptr);
  EXPECT_EQ(pumps->GetType(), VORNCCFGroup::BETA_FACTOR);
  ASSERT_EQ(pumps->GetNumberOfMembers(), 2);
  EXPECT_EQ(pumps->GetMember(0), Event("pump-1"));
  EXPECT_EQ(pumps->GetMember(1), Event("pump-2"));
  EXPECT_EQ(Event("pump-1")->GetCCFGroup(), pumps);
  // GetFactor is indexed by level. The beta-factor group has nothing at 0 and its one factor at 2.
  EXPECT_EQ(pumps->GetFactor(0), nullptr);
  EXPECT_EQ(Formula(pumps->GetFactor(2)), "0.1");
  // The plain mission time prints as "mission-time".
  EXPECT_EQ(Formula(pumps->GetDistribution()), "exponential($lambda-pump,mission-time)");
  EXPECT_STREQ(pumps->GetAttributeAsString("label", nullptr), "Pumps of the same make");
}

TEST_F(ReaderTest, SeveralDocumentsAddToOneModel) {
  // X is first only referred to as a generic event, so its kind stays open until the second
  // document.
  ASSERT_EQ(Load("<define-gate name=\"G\"><event name=\"X\"/></define-gate>"), 0);
  ASSERT_EQ(Load("<define-basic-event name=\"X\"><float value=\"0.5\"/></define-basic-event>"), 0);
  EXPECT_EQ(Event("X")->GetType(), VORNEvent::BASIC_EVENT);
  // The gate's reference node points at the very object that the second document then defined, not
  // at a copy.
  EXPECT_EQ(static_cast<VORNGate*>(Event("G")->GetDefinition())->GetReferencedEvent(), Event("X"));
  // The definition does not add an occurrence; only the reference in G counts.
  EXPECT_EQ(Event("X")->GetNumberOfOccurrences(), 1);
}

// ---- Event kinds ----------------------------------------------------------------------------

// A sequence of definitions and references, in document order, and what it
// leaves: the kind of X, or the message (raised on the last element).
struct KindCase {
  // Test name shown by gtest.
  const char* name;
  // Body given to Load, in document order.
  const char* body;
  int type;             // of X, when accepted
  const char* message;  // null when accepted
};
// Lets gtest print the case by its name.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class EventKindTest : public ReaderTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EventKindTest, FirstSayingDecidesAndReferencesNeverContradict) {
  const KindCase& c = GetParam();
  int error = Load(c.body);
  std::string errors = Errors();
  if (c.message == nullptr) {
    EXPECT_EQ(error, 0) << errors;
    ASSERT_NE(Event("X"), nullptr);
    EXPECT_EQ(Event("X")->GetType(), c.type);
  } else {
    EXPECT_EQ(error, 1);
    // Guards the substr below: errors.size() - strlen - 2 is unsigned and would wrap if the output
    // were shorter than the message. The 2 is the newline before the message and the one after it.
    ASSERT_GE(errors.size(), std::strlen(c.message) + 2);
    // Only the tail is compared, because the header and the echoed element before it differ from
    // case to case.
    EXPECT_EQ(errors.substr(errors.size() - std::strlen(c.message) - 2), std::string("\n") + c.message + "\n");
  }
}

// REF pastes kind into the tag text, so kind may carry attributes, as in event type="gate". REF2
// uses a second gate S so that a second reference does not redefine R.
#define REF(kind) "<define-gate name=\"R\"><" kind " name=\"X\"/></define-gate>"
#define REF2(kind) "<define-gate name=\"S\"><" kind " name=\"X\"/></define-gate>"
// Definitions of X as each kind, for use in the cases below.
const char* const kBasicX = "<define-basic-event name=\"X\"><float value=\"0.1\"/></define-basic-event>";
const char* const kGateX = "<define-gate name=\"X\"><and/></define-gate>";
const char* const kHouseX = "<define-house-event name=\"X\"><constant value=\"true\"/></define-house-event>";

// A house event defined with a constant becomes a gate, so a later house-event reference
// contradicts it. A "type" on event acts like the named element, but "parameter" leaves X unknown.
// A gate definition after a basic-event typed reference gives the redefinition message, not the
// reference message.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EventKindTest,
    ::testing::Values(
        KindCase{"event_leaves_unknown", REF("event"), VORNEvent::UNKNOWN, nullptr},
        KindCase{"event_then_basic_definition", REF("event") "\n<define-fault-tree>" "<define-basic-event name=\"X\"><float value=\"0.1\"/></define-basic-event></define-fault-tree>", VORNEvent::BASIC_EVENT, nullptr},
        KindCase{"event_then_basic_reference", REF("event") REF2("basic-event"), VORNEvent::BASIC_EVENT, nullptr},
        KindCase{"gate_reference_then_event", REF("gate") REF2("event"), VORNEvent::GATE, nullptr},
        KindCase{"house_reference_then_definition", REF("house-event") "<define-house-event name=\"X\"/>", VORNEvent::HOUSE_EVENT, nullptr},
        KindCase{"house_reference_before_constant", REF("house-event") "\n<model-data><define-house-event name=\"X\"><constant value=\"true\"/></define-house-event></model-data>", VORNEvent::GATE, nullptr},
        KindCase{"basic_as_gate_reference", REF("basic-event") REF2("gate"), 0, "Event X already used/declared as a basic event"},
        KindCase{"gate_definition_then_basic_reference", "<define-fault-tree>" "<define-gate name=\"X\"><and/></define-gate>" REF("basic-event") "</define-fault-tree>", 0, "Event X already used/declared as a gate"},
        KindCase{"basic_definition_then_house_reference", "<define-basic-event name=\"X\"><float value=\"0.1\"/></define-basic-event>" REF("house-event"), 0, "Event X already used/declared as a basic event"},
        KindCase{"defined_house_then_house_reference", "<define-house-event name=\"X\"><constant value=\"true\"/></define-house-event>" "\n<define-fault-tree>" REF("house-event") "</define-fault-tree>", 0, "Event X already used/declared as a gate"},
        KindCase{"house_reference_then_gate_reference", REF("house-event") REF2("gate"), 0, "Event X already used/declared as a house event"},
        // An "event" with a "type" says what that element would; another type says nothing.
        KindCase{"event_of_type_gate", REF("event type=\"gate\""), VORNEvent::GATE, nullptr},
        KindCase{"event_of_type_house_then_definition", REF("event type=\"house-event\"") "<define-house-event name=\"X\"/>", VORNEvent::HOUSE_EVENT, nullptr},
        KindCase{"event_of_type_basic_then_gate_definition", REF("event type=\"basic-event\"") "\n" "<define-gate name=\"X\"><and/></define-gate>", 0, "Event X declared as a gate but used as a Basic Event."},
        KindCase{"gate_then_event_of_type_basic", "<define-gate name=\"X\"><and/></define-gate>" REF("event type=\"basic-event\""), 0, "Event X already used/declared as a gate"},
        KindCase{"event_of_another_type", REF("event type=\"parameter\""), VORNEvent::UNKNOWN, nullptr}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Redefinitions --------------------------------------------------------------------------

// A first text, then a second one that redefines X: with the check on, the
// message; with the check off, what X became.
struct RedefinitionCase {
  const char* name;
  const char* first;
  const char* second;
  // Expected tail of the output when the check is on.
  const char* message;
  int type;             // of X with the check off
  const char* formula;  // definition of X with the check off ("" for none)
  const char* distribution;  // distribution of X with the check off ("" for none)
};
void PrintTo(const RedefinitionCase& c, std::ostream* os) { *os << c.name; }

class RedefinitionTest : public ReaderTest, public ::testing::WithParamInterface<RedefinitionCase> {
 protected:
  // Maps a missing node to "" so that cases can state "none" as an empty string.
  static std::string FormulaOrEmpty(VORNBaseExpression* node) {
    return node != nullptr ? Formula(node) : "";
  }
};

TEST_P(RedefinitionTest, IsAnErrorWithTheCheckOn) {
  const RedefinitionCase& c = GetParam();
  // The first text must load cleanly, so any error belongs to the redefinition.
  ASSERT_EQ(Load(c.first), 0) << Errors();
  EXPECT_EQ(Load(c.second), 1);
  std::string errors = Errors();
  // The alert is the header and echoed element, a blank line, then the message and one newline.
  // Splitting at the first blank line leaves the message, provided the echoed element holds no
  // blank line of its own.
  EXPECT_EQ(errors.substr(errors.find("\n\n") + 2), std::string(c.message) + "\n");
  EXPECT_EQ(errors.rfind("ERROR [line 3]:\n", 0), 0u) << errors;
}

TEST_P(RedefinitionTest, ReplacesWithTheCheckOff) {
  const RedefinitionCase& c = GetParam();
  VORNOptionCenter* options = UseInterpreter();
  // With this option off, a second definition replaces the first instead of failing.
  options->SetBooleanOption(VORNOptionCenter::CHECK_EVENT_REDEFINITION, false);
  ASSERT_EQ(Load(c.first), 0) << Errors();
  ASSERT_EQ(Load(c.second), 0) << Errors();
  // Replacement keeps what the new definition does not touch. In basic_over_gate, X stays a gate
  // with formula "and" and gains the distribution 0.25. In gate_over_basic, it keeps 0.5 beside
  // its new formula.
  EXPECT_EQ(Event("X")->GetType(), c.type);
  EXPECT_EQ(FormulaOrEmpty(Event("X")->GetDefinition()), c.formula);
  EXPECT_EQ(FormulaOrEmpty(Event("X")->GetProbabilityDistribution()), c.distribution);
}

// BASIC, GATE and HOUSE build definitions of X with the value or formula pasted in.
#define BASIC(value) "<define-basic-event name=\"X\"><float value=\"" value "\"/></define-basic-event>"
#define GATE(formula) "<define-gate name=\"X\">" formula "</define-gate>"
#define HOUSE(value) "<define-house-event name=\"X\"><constant value=\"" value "\"/></define-house-event>"

// house_twice is reported with the gate message because the first house definition with a constant
// made X a gate. Likewise, house_over_gate and house_over_basic leave X a gate once the check is
// off.
INSTANTIATE_TEST_SUITE_P(
    Definitions, RedefinitionTest,
    ::testing::Values(
        RedefinitionCase{"gate_twice", GATE("<and><event name=\"A\"/></and>"), GATE("<or><event name=\"B\"/></or>"),
                         "Gate X is already defined.", VORNEvent::GATE, "or(B)", ""},
        RedefinitionCase{"gate_over_basic", BASIC("0.5"), GATE("<and/>"),
                         "Event X declared as a gate but used as a Basic Event.", VORNEvent::GATE, "and", "0.5"},
        RedefinitionCase{"gate_over_house", "<define-house-event name=\"X\"/>", GATE("<and/>"),
                         "Event X declared as a gate but used as a House Event.", VORNEvent::GATE, "and", ""},
        RedefinitionCase{"basic_twice", BASIC("0.5"), BASIC("0.25"),
                         "Basic Event X is already defined.", VORNEvent::BASIC_EVENT, "", "0.25"},
        RedefinitionCase{"basic_over_gate", GATE("<and/>"), BASIC("0.25"),
                         "Event X declared as a Basic Event but used as a gate.", VORNEvent::GATE, "and", "0.25"},
        RedefinitionCase{"basic_over_house", "<define-house-event name=\"X\"/>", BASIC("0.25"),
                         "Event X declared as a Basic Event but used as a House Event.", VORNEvent::HOUSE_EVENT, "", "0.25"},
        RedefinitionCase{"house_over_gate", GATE("<and/>"), HOUSE("true"),
                         "Event X declared as a House Event but used as a gate.", VORNEvent::GATE, "true", ""},
        RedefinitionCase{"house_twice", HOUSE("true"), HOUSE("false"),
                         "Event X declared as a House Event but used as a gate.", VORNEvent::GATE, "false", ""},
        RedefinitionCase{"house_over_basic", BASIC("0.5"), HOUSE("true"),
                         "Event X declared as a House Event but used as a Basic Event.", VORNEvent::GATE, "true", "0.5"}),
    [](const ::testing::TestParamInfo<RedefinitionCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, UndefinedGateMayBeDefinedOnceWhateverTheCheck) {
  // A gate that was only referred to has no definition yet, so its first definition is no
  // redefinition, whatever the check's value.
  ASSERT_EQ(Load(REF("gate") GATE("<and/>")), 0) << Errors();
  EXPECT_EQ(Formula(Event("X")->GetDefinition()), "and");
}

TEST_F(ReaderTest, ContradictingReferenceIsAnErrorWithTheCheckOff) {
  UseInterpreter()->SetBooleanOption(VORNOptionCenter::CHECK_EVENT_REDEFINITION, false);
  // The check governs only definitions; a reference of another kind after the gate's definition
  // fails even with the check off.
  EXPECT_EQ(Load(GATE("<and/>") REF("basic-event")), 1);
  EXPECT_NE(Errors().find("Event X already used/declared as a gate\n"), std::string::npos);
}

// ---- Messages -----------------------------------------------------------------------------

// Events and gates whose reading fails with one alert (see MessageCase).
class MessageTest : public MessageCaseTest {};

TEST_P(MessageTest, WritesHeaderElementAndMessage) {
  ExpectTheAlert();
}

INSTANTIATE_TEST_SUITE_P(
    EventsAndGates, MessageTest,
    ::testing::Values(
        MessageCase{"unknown_root_child", "<define-event name=\"A\"/>", 3, "<define-event name=\"A\" />\n", "Unknown construct.\n"},
        MessageCase{"include_in_fault_tree", "<define-fault-tree name=\"T\">\n<include file=\"more.xml\"/>\n</define-fault-tree>", 4,
                    "<include file=\"more.xml\" />\n", "Unknown construct.\n"},
        MessageCase{"gate_in_model_data", "<model-data>\n<define-gate name=\"G\"><and/></define-gate>\n</model-data>", 4,
                    "<define-gate name=\"G\" >\n  <and />\n</define-gate>\n", "Unknown construct.\n"},
        MessageCase{"text_under_root", "stray text", 3, "stray text \n", "Unknown construct.\n"},
        MessageCase{"gate_without_name", "<define-gate><and/></define-gate>", 3, "<define-gate >\n  <and />\n</define-gate>\n",
                    "No attribute \"name\""},
        MessageCase{"gate_without_children", "<define-gate name=\"G\"/>", 3, "<define-gate name=\"G\" />\n", "Missing gate definition"},
        MessageCase{"two_formulas", "<define-gate name=\"G\">\n<and/>\n<or/>\n</define-gate>", 5, "<or />\n", "Multiple definitions"},
        MessageCase{"unknown_gate_child", "<define-gate name=\"G\">\n<and/>\n<float value=\"1\"/>\n</define-gate>", 5,
                    "<float value=\"1\" />\n", "Unknown structure"},
        MessageCase{"text_in_gate", "<define-gate name=\"G\">oops</define-gate>", 3, "oops\n", "Unknown structure"},
        MessageCase{"unknown_connective_child", "<define-gate name=\"G\">\n<and>\n<inhibit/>\n</and>\n</define-gate>", 5, "<inhibit />\n",
                    "Unknow construct"},
        MessageCase{"not_with_two", "<define-gate name=\"G\">\n<not><event name=\"A\"/><event name=\"B\"/></not>\n</define-gate>", 4,
                    "<not >\n  <event name=\"A\" />\n  <event name=\"B\" />\n</not>\n", "Wrong number of children"},
        MessageCase{"not_empty", "<define-gate name=\"G\">\n<not/>\n</define-gate>", 4, "<not />\n", "Wrong number of children"},
        MessageCase{"atleast_without_min", "<define-gate name=\"G\">\n<atleast><event name=\"A\"/></atleast>\n</define-gate>", 4,
                    "<atleast >\n  <event name=\"A\" />\n</atleast>\n", "No attribute \"min\""},
        MessageCase{"atmost_real_max", "<define-gate name=\"G\">\n<atmost max=\"1.5\"/>\n</define-gate>", 4, "<atmost max=\"1.5\" />\n",
                    "Not an integer \"1.5\""},
        MessageCase{"cardinality_without_max", "<define-gate name=\"G\">\n<cardinality min=\"1\"/>\n</define-gate>", 4,
                    "<cardinality min=\"1\" />\n", "No attribute \"max\""},
        MessageCase{"constant_not_boolean", "<define-gate name=\"G\">\n<constant value=\"1\"/>\n</define-gate>", 4,
                    "<constant value=\"1\" />\n", "Not a Boolean value \"1\""},
        MessageCase{"reference_without_name", "<define-gate name=\"G\">\n<gate/>\n</define-gate>", 4, "<gate />\n", "No attribute \"name\""},
        MessageCase{"basic_event_unknown_child", "<define-basic-event name=\"B\">\n<float value=\"0.1\"/>\n<gate name=\"G\"/>\n</define-basic-event>", 5,
                    "<gate name=\"G\" />\n", "Unknown structure"},
        MessageCase{"house_event_two_constants", "<define-house-event name=\"H\">\n<constant value=\"true\"/>\n<constant value=\"false\"/>\n</define-house-event>", 3,
                    "<define-house-event name=\"H\" >\n  <constant value=\"true\" />\n  <constant value=\"false\" />\n</define-house-event>\n",
                    "Multiple definitions"},
        MessageCase{"house_event_unknown_child", "<define-house-event name=\"H\">\n<float value=\"1\"/>\n</define-house-event>", 4,
                    "<float value=\"1\" />\n", "Unknown structure"}),
    MessageCaseName);

// A basic event's distributions are judged after its children, also when an
// error stopped them, so such a definition reports its count as well.
TEST_F(ReaderTest, BasicEventWithoutExactlyOneDistributionKeepsNone) {
  // The whole element as the alert echoes it, with both floats.
  const std::string element =
      "<define-basic-event name=\"B\" >\n  <float value=\"0.1\" />\n  <float value=\"0.2\" />\n</define-basic-event>\n";
  EXPECT_EQ(Load("<define-basic-event name=\"B\">\n<float value=\"0.1\"/>\n<float value=\"0.2\"/>\n</define-basic-event>"), 1);
  EXPECT_EQ(Errors(), Alert(3, element, "Wrong number of parameters"));
  EXPECT_EQ(Event("B")->GetProbabilityDistribution(), nullptr);

  EXPECT_EQ(Load("<define-basic-event name=\"C\"><label>no value</label></define-basic-event>"), 1);
  // Only the message is searched for, since the header and the echoed element are not restated
  // here.
  EXPECT_NE(Errors().find("\n\nWrong number of parameters\n"), std::string::npos);
  EXPECT_EQ(Event("C")->GetProbabilityDistribution(), nullptr);
  // Without any value, C still becomes a basic event.
  EXPECT_EQ(Event("C")->GetType(), VORNEvent::BASIC_EVENT);
}

TEST_F(ReaderTest, ModelKindMustBeProbability) {
  const std::string element =
      "<define-basic-event name=\"B\" riskspectrum:model=\"rate\" >\n  <float value=\"0.1\" />\n</define-basic-event>\n";
  EXPECT_EQ(Load("<define-basic-event name=\"B\" riskspectrum:model=\"rate\"><float value=\"0.1\"/></define-basic-event>"), 1);
  // Two alerts on the same element: the unknown model stops reading the children, and the count
  // check then runs and finds no distribution, although a float was written.
  EXPECT_EQ(Errors(), Alert(3, element, "Unknown RiskSpectum Model") + Alert(3, element, "Wrong number of parameters"));
  EXPECT_EQ(Event("B")->GetProbabilityDistribution(), nullptr);
  // The rejected model value is not stored as an attribute.
  EXPECT_EQ(Event("B")->GetAttributeAsString("riskspectrum:model", nullptr), nullptr);
}

// Reading stops at the first error; what was built before it stays.
TEST_F(ReaderTest, StopsAtFirstErrorAndKeepsWhatWasRead) {
  EXPECT_EQ(Load("<define-gate name=\"G\"><and><event name=\"A\"/><inhibit/><event name=\"B\"/></and></define-gate>\n"
                 "<define-gate name=\"H\"><and/></define-gate>"),
            1);
  // The unknown inhibit stops reading inside the and: A was already added, B is never read, and
  // neither is the second gate H.
  EXPECT_EQ(Formula(Event("G")->GetDefinition()), "and(A)");
  EXPECT_EQ(Event("B"), nullptr);
  EXPECT_EQ(Event("H"), nullptr);
}

TEST_F(ReaderTest, ThresholdErrorCreatesNoGate) {
  EXPECT_EQ(Load("<define-gate name=\"G\"><atleast><event name=\"A\"/></atleast></define-gate>"), 1);
  // The threshold error leaves G with no definition, and its child A is never registered.
  EXPECT_EQ(Event("G")->GetDefinition(), nullptr);
  EXPECT_EQ(Event("A"), nullptr);
}

TEST_F(ReaderTest, EmptyConnectivesAndCommentsAreAccepted) {
  ASSERT_EQ(Load("<!-- c --><define-gate name=\"G\"><!-- c --><and><!-- c --></and><label><!-- c --></label></define-gate>"), 0)
      << Errors();
  EXPECT_EQ(Formula(Event("G")->GetDefinition()), "and");
  // An empty label leaves no label attribute at all, rather than an empty string.
  EXPECT_EQ(Event("G")->GetAttributeAsString("label", nullptr), nullptr);
}

// ---- Robustness -----------------------------------------------------------------------------

// Gates that refer to each other are read as written; nothing walks them.
TEST_F(ReaderTest, CyclicDefinitionsAreReadAsWritten) {
  ASSERT_EQ(Load("<define-gate name=\"A\"><gate name=\"B\"/></define-gate>\n"
                 "<define-gate name=\"B\"><or><gate name=\"A\"/><gate name=\"B\"/></or></define-gate>\n"
                 "<define-parameter name=\"p\"><parameter name=\"p\"/></define-parameter>"),
            0)
      << Errors();
  // Definitions are stored as written. Neither a gate cycle nor a parameter defined by itself is
  // rejected.
  EXPECT_EQ(Formula(Event("A")->GetDefinition()), "B");
  EXPECT_EQ(Formula(Event("B")->GetDefinition()), "or(A,B)");
  EXPECT_EQ(Formula(Parameter("p")->GetDefinition()), "$p");
}

TEST_F(ReaderTest, DeepFormulasAreReadUpToTheNestingOfTheXMLReader) {
  // Three stack levels go to the document, the root and define-gate; the formula takes the rest,
  // as depth - 1 nots and the reference.
  const int depth = DRUVXMLParser::STACK_SIZE - 3;  // under the document, the root and define-gate
  std::string body = "<define-gate name=\"G\">";
  for (int i = 0; i < depth - 1; ++i) body += "<not>";
  body += "<event name=\"A\"/>";
  for (int i = 0; i < depth - 1; ++i) body += "</not>";
  body += "</define-gate>";
  ASSERT_EQ(Load(body), 0) << Errors();
  int levels = 0;
  // Each not's child 1 is the next not. The walk stops at the reference to A, which is a gate node
  // but not a negation.
  for (VORNGate* gate = Event("G")->GetDefinition(); gate->IsNegation(); gate = gate->GetChild(1)) ++levels;
  EXPECT_EQ(levels, depth - 1);

  std::string deeper = "<define-gate name=\"D\">";
  // 2 * depth nested ands go past the XML reader's stack, so the parse fails and the model reports
  // the missing root.
  for (int i = 0; i < 2 * depth; ++i) deeper += "<and>";
  for (int i = 0; i < 2 * depth; ++i) deeper += "</and>";
  deeper += "</define-gate>";
  testing::internal::CaptureStderr();  // deeper: a syntax error of the XML reader
  EXPECT_EQ(Load(deeper), 1);
  // The captured syntax message is discarded; only the model's own error is checked.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Errors(), "ERROR :\nNo root element \"open-psa\".\n\n");
}

// Garbage of every kind fails cleanly (the fixture checks that every object
// made is deleted with the model).
struct GarbageCase {
  const char* name;
  const char* body;
  // Value Load must return: 1 for rejected input, 0 for input read without error.
  int error;
};
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class GarbageTest : public ReaderTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageTest, FailsOrPassesWithoutHarm) {
  const GarbageCase& c = GetParam();
  // Stderr is captured because the unreadable cases make the XML reader write syntax messages
  // there.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load(c.body), c.error) << Errors();
  testing::internal::GetCapturedStderr();
}

// A min of 99999999999999999999 fails while -2147483648 is accepted, and an int value of
// 2147483648 fails. A nan real fails. 1e999999, out-of-range factor levels, and empty names are
// all read without error. A bad float deep inside nested expressions still fails the whole load.
INSTANTIATE_TEST_SUITE_P(
    Inputs, GarbageTest,
    ::testing::Values(
        GarbageCase{"huge_min", "<define-gate name=\"G\"><atleast min=\"99999999999999999999\"/></define-gate>", 1},
        GarbageCase{"extreme_min", "<define-gate name=\"G\"><atleast min=\"-2147483648\"><event name=\"A\"/></atleast></define-gate>", 0},
        GarbageCase{"huge_real", "<define-basic-event name=\"B\"><float value=\"1e999999\"/></define-basic-event>", 0},
        GarbageCase{"huge_int", "<define-basic-event name=\"B\"><int value=\"2147483648\"/></define-basic-event>", 1},
        GarbageCase{"nan_real", "<define-basic-event name=\"B\"><float value=\"nan\"/></define-basic-event>", 1},
        GarbageCase{"huge_factor_level",
                    "<define-CCF-group name=\"G\" model=\"beta-factor\"><members><event name=\"A\"/><event name=\"B\"/></members>"
                    "<factor level=\"99999999999\"><float value=\"0.1\"/></factor><factor><float value=\"0.1\"/></factor></define-CCF-group>",
                    0},
        GarbageCase{"negative_factor_level",
                    "<define-CCF-group name=\"G\" model=\"MGL\"><members><event name=\"A\"/><event name=\"B\"/></members>"
                    "<factors><factor level=\"-5\"><float value=\"0.1\"/></factor><factor level=\"2\"><float value=\"0.1\"/></factor></factors>"
                    "</define-CCF-group>",
                    0},
        GarbageCase{"unclosed", "<define-gate name=\"G\"><and>", 1},
        GarbageCase{"binary", "\x01\x02<\xff\xfe>", 1},
        GarbageCase{"empty_name", "<define-gate name=\"\"><gate name=\"\"/></define-gate>", 0},
        GarbageCase{"self_and_empty_everything",
                    "<define-gate name=\"G\"><gate name=\"G\"/></define-gate><define-house-event name=\"H\"/>"
                    "<define-parameter name=\"p\"><label/></define-parameter><model-data/><define-fault-tree/>",
                    0},
        GarbageCase{"error_deep_inside",
                    "<define-basic-event name=\"B\"><mul><add><float value=\"1\"/><exponential><float value=\"x\"/>"
                    "<mission-time/></exponential></add><float value=\"2\"/></mul></define-basic-event>",
                    1}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

}  // namespace
