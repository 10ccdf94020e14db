// Reading parameters and probability distributions, and the default
// distribution given to basic events by the script command.

#include "reader_test_support.h"

#include "support/core/DRUVAVLTreeCursor.h"

namespace {

// Tests how the reader turns XML into parameters and probability expressions, and how a default
// distribution reaches basic events. Each case builds a small XML text, hands it to the fixture's
// Load and then checks the model through Event, Parameter and Formula, or checks the alerts
// through Errors and Alert. The parameterized suites put one expression inside a basic event named
// B. They check either the rendered formula or whether the number of arguments is accepted. The
// last tests call the parser directly on a model that Load has already filled, so every Load must
// come before these queries.
std::string BasicEvent(const std::string& distribution) {
  return "<define-basic-event name=\"B\">\n" + distribution + "\n</define-basic-event>";
}

// ---- Expressions --------------------------------------------------------------------------

struct ExpressionCase {
  // Used both as the suffix of the test name and as what gtest prints for a failing case.
  const char* name;
  const char* xml;
  // Expected rendering of the distribution, in the form that Formula produces.
  const char* formula;
};
// Prints only the case name, so gtest shows nothing of the raw pointer fields.
void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }

class ExpressionTest : public ReaderTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(ExpressionTest, BuildsTheExpressionOfEachElement) {
  const ExpressionCase& c = GetParam();
  ASSERT_EQ(Load(BasicEvent(c.xml)), 0) << Errors();
  // The distribution is read back from event B, which BasicEvent defines around the XML.
  EXPECT_EQ(Formula(Event("B")->GetProbabilityDistribution()), c.formula);
}

// The cases show how leaves render: true becomes 1, 2.5e-3 becomes 0.0025, a parameter becomes $p,
// and false becomes 0. An XML comment inside switch adds no argument.
INSTANTIATE_TEST_SUITE_P(
    Elements, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"constants", "<add><bool value=\"true\"/><int value=\"-7\"/><float value=\"2.5e-3\"/></add>",
                       "add(1,-7,0.0025)"},
        ExpressionCase{"leaves", "<mul><pi/><mission-time/><parameter name=\"p\"/></mul>", "mul(pi,mission-time,$p)"},
        ExpressionCase{"periodic_test_4", "<periodic-test><float value=\"1\"/><float value=\"2\"/><float value=\"3\"/><mission-time/></periodic-test>",
                       "periodic-test(1,2,3,mission-time)"},
        ExpressionCase{"histogram", "<histogram><float value=\"0\"/><bin><float value=\"1\"/><float value=\"0.5\"/></bin></histogram>",
                       "histogram(0,bin(1,0.5))"},
        ExpressionCase{"switch_with_comments", "<switch><!-- c --><case><bool value=\"false\"/><float value=\"1\"/></case><float value=\"2\"/></switch>",
                       "switch(case(0,1),2)"}),
    [](const ::testing::TestParamInfo<ExpressionCase>& info) { return std::string(info.param.name); });

// Numbers of arguments, as the expression types accept them.
struct ArityCase {
  const char* functor;
  // Number of identical float arguments put inside the element.
  int arguments;
  // Whether Load should succeed (0) or report one error (1).
  bool accepted;
};
void PrintTo(const ArityCase& c, std::ostream* os) { *os << c.functor << " of " << c.arguments; }

class ArityTest : public ReaderTest, public ::testing::WithParamInterface<ArityCase> {};

TEST_P(ArityTest, ChecksTheNumberOfArguments) {
  const ArityCase& c = GetParam();
  // For example, {"mod", 3} builds <mod> with three <float value="1"/> children and then </mod>.
  std::string xml = std::string("<") + c.functor + ">";
  for (int i = 0; i < c.arguments; ++i) xml += "<float value=\"1\"/>";
  xml += std::string("</") + c.functor + ">";
  EXPECT_EQ(Load(BasicEvent(xml)), c.accepted ? 0 : 1);
  std::string errors = Errors();
  if (!c.accepted) {
    EXPECT_EQ(errors.substr(0, errors.find('\n')), "ERROR [line 4]:");
    // The message is separated from the echoed element by a blank line.
    EXPECT_NE(errors.find("\n\nWrong number of arguments\n"), std::string::npos) << errors;
  } else {
    EXPECT_EQ(errors, "");
  }
}

// periodic-test accepts 4, 5 and 11 arguments but not 6. add needs more than one argument, pi
// takes none, and switch takes at least one.
INSTANTIATE_TEST_SUITE_P(
    Types, ArityTest,
    ::testing::Values(ArityCase{"exponential", 2, true}, ArityCase{"exponential", 3, false},
                      ArityCase{"periodic-test", 4, true}, ArityCase{"periodic-test", 5, true},
                      ArityCase{"periodic-test", 6, false}, ArityCase{"periodic-test", 11, true},
                      ArityCase{"mod", 2, true}, ArityCase{"mod", 3, false}, ArityCase{"add", 1, false},
                      ArityCase{"add", 5, true}, ArityCase{"pi", 1, false}, ArityCase{"switch", 0, false},
                      ArityCase{"standby", 6, true}));

class ExpressionMessageTest : public MessageCaseTest {};

TEST_P(ExpressionMessageTest, WritesHeaderElementAndMessage) {
  // Each MessageCase gives the XML, the line of the element that fails, its echo as the reader
  // writes it back, and the message.
  ExpectTheAlert();
}

// The echo rewrites empty elements with a space before "/>". The line reported is that of the
// offending child, not of define-parameter. The one exception is a parameter with no child at all,
// where define-parameter itself is reported.
INSTANTIATE_TEST_SUITE_P(
    ParametersAndExpressions, ExpressionMessageTest,
    ::testing::Values(
        MessageCase{"int_not_integer", "<define-parameter name=\"p\">\n<int value=\"2.5\"/>\n</define-parameter>", 4,
                    "<int value=\"2.5\" />\n", "Not an integer \"2.5\""},
        MessageCase{"float_not_real", "<define-parameter name=\"p\">\n<float value=\"0,5\"/>\n</define-parameter>", 4,
                    "<float value=\"0,5\" />\n", "Not a real \"0,5\""},
        MessageCase{"bool_not_boolean", "<define-parameter name=\"p\">\n<bool value=\"yes\"/>\n</define-parameter>", 4,
                    "<bool value=\"yes\" />\n", "Not a Boolean value \"yes\""},
        MessageCase{"float_without_value", "<define-parameter name=\"p\">\n<float/>\n</define-parameter>", 4, "<float />\n",
                    "No attribute \"value\""},
        MessageCase{"parameter_without_name", "<define-parameter name=\"p\">\n<parameter/>\n</define-parameter>", 4,
                    "<parameter />\n", "No attribute \"name\""},
        MessageCase{"parameter_without_children", "<define-parameter name=\"p\"/>", 3, "<define-parameter name=\"p\" />\n",
                    "Missing parameter definition"},
        MessageCase{"parameter_two_definitions", "<define-parameter name=\"p\">\n<pi/>\n<pi/>\n</define-parameter>", 5, "<pi />\n",
                    "Multiple definitions"},
        MessageCase{"parameter_unknown_child", "<define-parameter name=\"p\">\n<pi/>\n<gate name=\"G\"/>\n</define-parameter>", 5,
                    "<gate name=\"G\" />\n", "Unknown structure"},
        MessageCase{"unknown_argument",
                    "<define-parameter name=\"p\">\n<add><pi/><pi/>\n<gate name=\"G\"/>\n</add>\n</define-parameter>", 5,
                    "<gate name=\"G\" />\n", "Unknow construct"},
        MessageCase{"factor_not_an_expression",
                    "<define-CCF-group name=\"G\" model=\"beta-factor\">\n<factor>\n<gate name=\"A\"/>\n</factor>\n</define-CCF-group>", 5,
                    "<gate name=\"A\" />\n", "Not a probability distribution"}),
    MessageCaseName);

// An argument that fails still counts, and the count is judged after the
// arguments, also when an error stopped them: the expression then reports
// its own count as well.
TEST_F(ReaderTest, ArgumentErrorAlsoReportsTheCountOfTheExpression) {
  // Load returns 1 here even though two alerts are written.
  EXPECT_EQ(Load(BasicEvent("<exponential>\n<float value=\"x\"/>\n<mission-time/>\n</exponential>")), 1);
  std::string errors = Errors();
  // In the echo of an element with children, each child is indented by two spaces and a space
  // follows the tag name.
  const std::string exponential =
      "<exponential >\n  <float value=\"x\" />\n  <mission-time />\n</exponential>\n";
  // The alert of the bad argument comes before the alert of the count, which is judged after all
  // arguments are read.
  EXPECT_EQ(errors, Alert(5, "<float value=\"x\" />\n", "Not a real \"x\"") +
                        Alert(4, exponential, "Wrong number of arguments"));
  // What was read stays attached to the event.
  EXPECT_EQ(Formula(Event("B")->GetProbabilityDistribution()), "exponential");
}

// ---- Parameters ----------------------------------------------------------------------------

TEST_F(ReaderTest, ParameterReferredToBeforeItsDefinition) {
  // The reference comes first and the definition follows. The reader must attach the later
  // definition to the variable that the reference created.
  ASSERT_EQ(Load(BasicEvent("<exponential><parameter name=\"lambda\"/><mission-time/></exponential>") +
                 "\n<define-parameter name=\"lambda\" unit=\"1/h\"><float value=\"1e-3\"/></define-parameter>"),
            0)
      << Errors();
  VORNStochasticVariable* lambda = Parameter("lambda");
  EXPECT_EQ(Formula(lambda->GetDefinition()), "0.001");
  // The single occurrence is the reference inside the exponential.
  EXPECT_EQ(lambda->GetNumberOfOccurrences(), 1);
  EXPECT_STREQ(lambda->GetAttributeAsString("unit", nullptr), "1/h");
  // The reference and the definition give one parameter, not two.
  EXPECT_EQ(model->GetNumberOfParameters(), 1);
}

TEST_F(ReaderTest, ParameterRedefinition) {
  const char* first = "<define-parameter name=\"p\"><float value=\"1\"/></define-parameter>";
  const char* second = "<define-parameter name=\"p\"><float value=\"2\"/></define-parameter>";
  ASSERT_EQ(Load(first), 0);
  // The second Load reports one error for the repeated name.
  EXPECT_EQ(Load(second), 1);
  EXPECT_EQ(Errors(), Alert(3, "<define-parameter name=\"p\" >\n  <float value=\"2\" />\n</define-parameter>\n",
                            "Parameter p is already defined."));
  // After a rejected redefinition, the first definition stays in force.
  EXPECT_EQ(Formula(Parameter("p")->GetDefinition()), "1");
}

TEST_F(ReaderTest, ParameterRedefinitionReplacesWithTheCheckOff) {
  // The option must be set before the loads it should affect.
  UseInterpreter()->SetBooleanOption(VORNOptionCenter::CHECK_PARAMETER_REDEFINITION, false);
  ASSERT_EQ(Load("<define-parameter name=\"p\"><float value=\"1\"/></define-parameter>"), 0);
  ASSERT_EQ(Load("<define-parameter name=\"p\" riskspectrum:type=\"frequency\"><float value=\"2\"/></define-parameter>"), 0);
  EXPECT_EQ(Formula(Parameter("p")->GetDefinition()), "2");
  // The attributes of the second definition replace those of the first, together with its formula.
  EXPECT_STREQ(Parameter("p")->GetAttributeAsString("riskspectrum:type", nullptr), "frequency");
  EXPECT_EQ(model->GetNumberOfParameters(), 1);
}

// ---- Default distribution ------------------------------------------------------------------

TEST_F(ReaderTest, DefaultDistributionGivesEachBasicEventItsOwnCopy) {
  // Within G, A and D are basic events, U is a plain event, H is a gate and K is a house event.
  // Only D gets its own distribution.
  ASSERT_EQ(Load("<define-gate name=\"G\"><or><basic-event name=\"A\"/><event name=\"U\"/><gate name=\"H\"/>"
                 "<house-event name=\"K\"/><basic-event name=\"D\"/></or></define-gate>\n"
                 "<define-basic-event name=\"D\"><float value=\"0.5\"/></define-basic-event>"),
            0);
  VORNStochasticExpression* own = Event("D")->GetProbabilityDistribution();
  int error = 0;
  // Errors come back through the error argument, not a return value. The model must already be
  // loaded.
  parser->DownloadDefaultProbabilityDistributionOfBasicEvents(
      error, Element("<exponential><parameter name=\"rate\"/><mission-time/></exponential>"), model);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Formula(Event("A")->GetProbabilityDistribution()), "exponential($rate,mission-time)");
  EXPECT_EQ(Formula(Event("U")->GetProbabilityDistribution()), "exponential($rate,mission-time)");
  // Each event receives a separate copy, not a shared expression.
  EXPECT_NE(Event("A")->GetProbabilityDistribution(), Event("U")->GetProbabilityDistribution());
  // The plain event U is turned into a basic event when it receives the default.
  EXPECT_EQ(Event("U")->GetType(), VORNEvent::BASIC_EVENT);
  // D keeps the very same distribution object it had before the call.
  EXPECT_EQ(Event("D")->GetProbabilityDistribution(), own);
  EXPECT_EQ(Event("H")->GetProbabilityDistribution(), nullptr);
  EXPECT_EQ(Event("K")->GetProbabilityDistribution(), nullptr);
  EXPECT_EQ(Event("G")->GetProbabilityDistribution(), nullptr);
  // Two copies, one for A and one for U, count as two occurrences of rate.
  EXPECT_EQ(Parameter("rate")->GetNumberOfOccurrences(), 2);
}

TEST_F(ReaderTest, DefaultDistributionStopsAtItsFirstError) {
  ASSERT_EQ(Load("<define-gate name=\"G\"><or><basic-event name=\"A\"/><basic-event name=\"B\"/></or></define-gate>"), 0);
  int error = 0;
  parser->DownloadDefaultProbabilityDistributionOfBasicEvents(error, Element("<float value=\"high\"/>"), model);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(Errors(), Alert(2, "<float value=\"high\" />\n", "Not a real \"high\""));
  // After the error, neither event is given a distribution.
  EXPECT_EQ(Event("A")->GetProbabilityDistribution(), nullptr);
  EXPECT_EQ(Event("B")->GetProbabilityDistribution(), nullptr);
}

}  // namespace
