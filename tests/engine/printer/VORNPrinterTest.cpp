// The printer's tables of the model and its model export, on models built
// in memory. Exports read back by the reader are exercised end to end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/VORNCCFGroup.h"
#include "engine/printer/printer_test_support.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVFileStream.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {

// Adds two helpers to the printer fixture: Export, which renders the whole model as the print
// command would, and Parameter, which declares a parameter with an optional definition.
class VORNPrinterTest : public PrinterTest {
 protected:
  // The model document as the print command writes it.
  std::string Export() {
    // The error starts at 0 so the check below shows that UploadModel itself left it unchanged.
    int error = 0;
    DRUVXMLDocument* document = nullptr;
    printer->UploadModel(error, model, document);
    EXPECT_EQ(error, 0);
    // Depth 0 makes the root element start at the left margin, as every expected export text does.
    printer->SetDepth(0);
    printer->PrintDocument(document, stream);
    // The document built by UploadModel belongs to the caller, so it is deleted once printed.
    delete document;
    return Written();
  }

  // With a null definition the parameter stays undefined, which is how several tests make
  // parameters that carry only a value or attributes.
  VORNStochasticVariable* Parameter(const char* name, VORNStochasticExpression* definition) {
    VORNStochasticVariable* parameter = model->AddParameter(name);
    parameter->SetDefinition(definition);
    return parameter;
  }

};

// The prolog that every Export text begins with.
const std::string kHeader = "<?xml version=\"1.0\"?>\n<!DOCTYPE open-psa>\n";

// Only events without a formula get a row: top (a gate) and k (defined by a constant) are absent.
// Rows come out as a, b, h, u whatever the event type. Values use six significant digits, so 0.1 +
// 0.2 shows as 0.3, and an out-of-range 2.5 is printed unchanged.
TEST_F(VORNPrinterTest, ProbabilityTableListsTheEventsWithoutFormula) {
  Define("top", Or({Ref("b"), Ref("a"), Ref("u")}));
  Event("a")->SetProbability(1e-7);
  Event("b")->SetProbability(0.1 + 0.2);
  Event("h", VORNEvent::HOUSE_EVENT)->SetProbability(1);
  Event("u", VORNEvent::UNKNOWN)->SetProbability(2.5);
  Event("k", VORNEvent::HOUSE_EVENT)->SetDefinition(model->NewConstant(true));
  // 8760 is the date written in the third column of every row.
  printer->PrintProbabilitiesOfBasicEvents(model, 8760, stream);
  EXPECT_EQ(Written(),
            "Pr\ta\t8760\t1e-07\n"
            "Pr\tb\t8760\t0.3\n"
            "Pr\th\t8760\t1\n"
            "Pr\tu\t8760\t2.5\n");
}

// Rows go by name, not by declaration order. Booleans print as 1, and a parameter never given a
// value prints as nil.
TEST_F(VORNPrinterTest, ValueTableWritesEachValueInTheFormOfItsType) {
  Parameter("real", nullptr)->GetValue()->Set(1.0 / 3);
  Parameter("integer", nullptr)->GetValue()->Set(-12);
  Parameter("flag", nullptr)->GetValue()->Set(true);
  Parameter("unset", nullptr);
  printer->PrintValuesOfParameters(model, 0.5, stream);
  EXPECT_EQ(Written(),
            "value\tflag\t0.5\t1\n"
            "value\tinteger\t0.5\t-12\n"
            "value\treal\t0.5\t0.333333\n"
            "value\tunset\t0.5\tnil\n");
}

TEST_F(VORNPrinterTest, RealsAreWrittenWithTheDigitsThatReadThemBack) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.01, "0.01"},
      {100, "100"},
      {1e-7, "1e-07"},
      {2.5e21, "2.5e+21"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {0.000123456789, "0.000123456789"},
      {-4.5, "-4.5"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    DRUVXMLNode* node = nullptr;
    int error = 0;
    // Each expression is deleted through the model after its node, so no case leaks into the next.
    VORNStochasticExpression* expression = Real(value);
    // The node comes back through the reference argument and belongs to the test.
    printer->UploadProbabilityDistribution(error, expression, node);
    EXPECT_EQ(std::string(node->GetAttributeValue("value")), text);
    EXPECT_EQ(std::strtod(node->GetAttributeValue("value"), nullptr), value);
    delete node;
    model->DeleteStochasticExpression(expression);
  }
}

// A gate, basic or unknown event with neither formula nor attribute produces no definition, yet
// references to it stay. "named" is defined only because of its label. A house event is still
// defined with no content.
TEST_F(VORNPrinterTest, DefinitionsThatWouldSayNothingMoreAreLeftOut) {
  Event("pending", VORNEvent::GATE);
  // The label's trailing spaces do not reach the output, which prints "Pump room".
  Event("named", VORNEvent::GATE)->SetAttribute("label", "Pump room  ");
  Event("bare", VORNEvent::BASIC_EVENT);
  Event("later", VORNEvent::UNKNOWN);
  Define("top", Or({Ref("pending"), Ref("bare"), Ref("named"), Ref("later")}));
  Event("house", VORNEvent::HOUSE_EVENT);
  // "ghost" is only referred to, never declared, so there is a parameter reference but no
  // define-parameter for it.
  Event("basic", VORNEvent::BASIC_EVENT)->SetProbabilityDistribution(Param("ghost"));
  Parameter("noted", nullptr)->SetAttribute("label", "to be measured");
  Parameter("sized", Int(3))->SetAttribute("unit", "m");
  EXPECT_EQ(Export(), kHeader +
                          "<open-psa >\n"
                          "  <define-gate name=\"named\" >\n"
                          "    <label >\n"
                          "Pump room\n"
                          "    </label>\n"
                          "  </define-gate>\n"
                          "  <define-gate name=\"top\" >\n"
                          "    <or >\n"
                          "      <gate name=\"pending\" />\n"
                          "      <basic-event name=\"bare\" />\n"
                          "      <gate name=\"named\" />\n"
                          "      <event name=\"later\" />\n"
                          "    </or>\n"
                          "  </define-gate>\n"
                          "  <define-basic-event name=\"basic\" >\n"
                          "    <parameter name=\"ghost\" />\n"
                          "  </define-basic-event>\n"
                          "  <define-house-event name=\"house\" />\n"
                          "  <define-parameter name=\"noted\" >\n"
                          "    <label >\n"
                          "to be measured\n"
                          "    </label>\n"
                          "  </define-parameter>\n"
                          "  <define-parameter name=\"sized\" unit=\"m\" >\n"
                          "    <int value=\"3\" />\n"
                          "  </define-parameter>\n"
                          "</open-psa>\n");
}

// "xor", "iff", "imply" and the system mission time are written as they
// were read, not as what the rewriting makes of them.
TEST_F(VORNPrinterTest, ConnectivesAndNamesAreWrittenAsRead) {
  // Connectives are built empty and filled by AddChild, and the export keeps the order of the
  // children.
  VORNGate* xorGate = model->NewXor(nullptr);
  xorGate->AddChild(Ref("a"));
  xorGate->AddChild(model->NewNot(Ref("b")));
  VORNGate* implyGate = model->NewImply(nullptr);
  implyGate->AddChild(xorGate);
  implyGate->AddChild(Ref("c"));
  VORNGate* iffGate = model->NewIff(nullptr);
  iffGate->AddChild(implyGate);
  iffGate->AddChild(model->NewConstant(true));
  Define("top", iffGate);
  VORNStochasticExpression* time = Time();
  // With the system-mission-time functor this leaf prints as system-mission-time, while the plain
  // Time() given to b prints as mission-time.
  time->SetAttribute(VORNStochasticExpression::FUNCTOR, VORNStochasticExpression::SYSTEM_MISSION_TIME);
  Event("a")->SetProbabilityDistribution(Expr(VORNStochasticExpression::EXPONENTIAL, {Real(0.5), time}));
  Event("b")->SetProbabilityDistribution(Expr(VORNStochasticExpression::EXPONENTIAL, {Real(0.5), Time()}));
  EXPECT_EQ(Export(), kHeader +
                          "<open-psa >\n"
                          "  <define-gate name=\"top\" >\n"
                          "    <iff >\n"
                          "      <imply >\n"
                          "        <xor >\n"
                          "          <basic-event name=\"a\" />\n"
                          "          <not >\n"
                          "            <basic-event name=\"b\" />\n"
                          "          </not>\n"
                          "        </xor>\n"
                          "        <basic-event name=\"c\" />\n"
                          "      </imply>\n"
                          "      <constant value=\"true\" />\n"
                          "    </iff>\n"
                          "  </define-gate>\n"
                          "  <define-basic-event name=\"a\" >\n"
                          "    <exponential >\n"
                          "      <float value=\"0.5\" />\n"
                          "      <system-mission-time />\n"
                          "    </exponential>\n"
                          "  </define-basic-event>\n"
                          "  <define-basic-event name=\"b\" >\n"
                          "    <exponential >\n"
                          "      <float value=\"0.5\" />\n"
                          "      <mission-time />\n"
                          "    </exponential>\n"
                          "  </define-basic-event>\n"
                          "</open-psa>\n");
}

// Groups come out by name (beta, mgl, phi) rather than in the order they were added. MGL factors
// are listed by level (1, 2, 3) although set as 1, 3, 2. The beta group writes only its level-2
// factor, 0.2, and not 0.7. A group with no factors writes an empty factors element.
TEST_F(VORNPrinterTest, GroupsWriteTheFactorsTheirModelReads) {
  // Each group is handed to the model through AddCCFGroup and is not deleted by the test.
  auto* mgl = new VORNCCFGroup(model, VORNCCFGroup::MGL, "mgl");
  for (const char* name : {"a", "b", "c"}) mgl->AddMember(Event(name));
  mgl->SetFactor(1, Real(0.5));
  mgl->SetFactor(3, Param("rho3"));
  mgl->SetFactor(2, Real(0.1));
  mgl->SetAttribute("label", "three pumps");
  model->AddCCFGroup(mgl);
  auto* beta = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "beta");
  for (const char* name : {"d", "e"}) beta->AddMember(Event(name));
  beta->SetFactor(1, Real(0.7));
  beta->SetFactor(2, Real(0.2));
  beta->SetDistribution(Real(0.001));
  model->AddCCFGroup(beta);
  auto* phi = new VORNCCFGroup(model, VORNCCFGroup::PHI_FACTOR, "phi");
  for (const char* name : {"f", "g"}) phi->AddMember(Event(name));
  model->AddCCFGroup(phi);

  DRUVXMLDocument* document = nullptr;
  int error = 0;
  printer->UploadModel(error, model, document);
  printer->SetDepth(0);
  // Nothing but the groups says anything about these events and parameters.
  for (DRUVXMLNode* node = document->GetFirstRoot()->GetFirstChild(); node != nullptr;
       node = node->GetNextSibling()) {
    // Printing the root's children one by one leaves out the prolog and root element, so only the
    // group definitions are compared.
    printer->PrintNode(node, stream);
  }
  EXPECT_EQ(Written(),
            "<define-CCF-group name=\"beta\" model=\"beta-factor\" >\n"
            "  <members >\n"
            "    <basic-event name=\"d\" />\n"
            "    <basic-event name=\"e\" />\n"
            "  </members>\n"
            "  <factor >\n"
            "    <float value=\"0.2\" />\n"
            "  </factor>\n"
            "  <distribution >\n"
            "    <float value=\"0.001\" />\n"
            "  </distribution>\n"
            "</define-CCF-group>\n"
            "<define-CCF-group name=\"mgl\" model=\"MGL\" >\n"
            "  <label >\n"
            "three pumps\n"
            "  </label>\n"
            "  <members >\n"
            "    <basic-event name=\"a\" />\n"
            "    <basic-event name=\"b\" />\n"
            "    <basic-event name=\"c\" />\n"
            "  </members>\n"
            "  <factors >\n"
            "    <factor level=\"1\" >\n"
            "      <float value=\"0.5\" />\n"
            "    </factor>\n"
            "    <factor level=\"2\" >\n"
            "      <float value=\"0.1\" />\n"
            "    </factor>\n"
            "    <factor level=\"3\" >\n"
            "      <parameter name=\"rho3\" />\n"
            "    </factor>\n"
            "  </factors>\n"
            "</define-CCF-group>\n"
            "<define-CCF-group name=\"phi\" model=\"phi-factor\" >\n"
            "  <members >\n"
            "    <basic-event name=\"f\" />\n"
            "    <basic-event name=\"g\" />\n"
            "  </members>\n"
            "  <factors />\n"
            "</define-CCF-group>\n");
  // The document was built here rather than through Export, so it is freed here.
  delete document;
}

// Once expanded, the group itself is not written. Each member becomes a gate or-ing the original
// event with the shared event G-11, and top refers to those gates instead of to a and b.
TEST_F(VORNPrinterTest, AnExpandedGroupIsWrittenAsWhatItBecame) {
  Define("top", Or({Ref("a"), Ref("b")}));
  auto* group = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "G");
  group->AddMember(Event("a"));
  group->AddMember(Event("b"));
  group->SetFactor(2, Real(0.25));
  model->AddCCFGroup(group);
  // Expand runs before UploadModel, so the export sees the rewritten model.
  group->Expand();
  EXPECT_EQ(Export(), kHeader +
                          "<open-psa >\n"
                          "  <define-gate name=\"G-a\" >\n"
                          "    <or >\n"
                          "      <basic-event name=\"a\" />\n"
                          "      <basic-event name=\"G-11\" />\n"
                          "    </or>\n"
                          "  </define-gate>\n"
                          "  <define-gate name=\"G-b\" >\n"
                          "    <or >\n"
                          "      <basic-event name=\"b\" />\n"
                          "      <basic-event name=\"G-11\" />\n"
                          "    </or>\n"
                          "  </define-gate>\n"
                          "  <define-gate name=\"top\" >\n"
                          "    <or >\n"
                          "      <gate name=\"G-a\" />\n"
                          "      <gate name=\"G-b\" />\n"
                          "    </or>\n"
                          "  </define-gate>\n"
                          "</open-psa>\n");
}

// The gate formula and the distribution are each nested 100000 levels deep. The uploaded tree is
// checked by an iterative walk instead of being printed.
TEST_F(VORNPrinterTest, FormulasOfAnyDepth) {
  const int n = 100000;
  VORNGate* formula = Ref("x");
  for (int i = 0; i < n; ++i) formula = model->NewNot(formula);
  Define("deep", formula);
  VORNStochasticExpression* expression = Real(0.5);
  for (int i = 0; i < n; ++i) expression = Expr(VORNStochasticExpression::NEG, {expression});
  Event("x")->SetProbabilityDistribution(expression);

  DRUVXMLDocument* document = nullptr;
  int error = 0;
  printer->UploadModel(error, model, document);
  // Down the single chain of each definition to its leaf.
  std::vector<std::string> leaves;
  // Definitions come in the order the expected leaves assume: the gate "deep" first, then the
  // basic event "x" with its distribution.
  for (DRUVXMLNode* definition = document->GetFirstRoot()->GetFirstChild(); definition != nullptr;
       definition = definition->GetNextSibling()) {
    int depth = 0;
    DRUVXMLNode* node = definition->GetFirstChild();
    // The loop follows first children down to a node without one. Depth counts the steps from the
    // definition's first child: 100000 not elements end at basic-event, and 100000 neg elements
    // end at float.
    for (; node->GetFirstChild() != nullptr; node = node->GetFirstChild()) ++depth;
    EXPECT_EQ(depth, n);
    leaves.push_back(node->GetName());
  }
  EXPECT_EQ(leaves, (std::vector<std::string>{"basic-event", "float"}));
  delete document;
}

}  // namespace
