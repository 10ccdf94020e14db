// Reading what other Open-PSA tools write beyond the core of the format:
// "xor", "iff" and "imply", the system mission time, components with
// private and public elements and the names they give, labels and
// attributes of containers and definitions, and references that say the
// kind of their event with a "type" attribute.

#include <cmath>

#include "reader_test_support.h"
#include "support/core/DRUVAttributeList.h"

namespace components_and_connectives_test {

// ---- Connectives and the system mission time ------------------------------------------------

TEST_F(ReaderTest, XorIffAndImplyAreReadWithTheirTwoFormulas) {
  // The third gate wraps imply in an or and gives imply a one-child and as its second formula; the
  // expected strings show that such single-child connectives are kept as written and not folded
  // into their child.
  ASSERT_EQ(Load("<define-gate name=\"X\"><xor><basic-event name=\"a\"/><not><event name=\"b\"/></not></xor></define-gate>\n"
                 "<define-gate name=\"I\"><iff><gate name=\"X\"/><constant value=\"true\"/></iff></define-gate>\n"
                 "<define-gate name=\"M\"><or><imply><event name=\"b\"/><and><event name=\"a\"/></and></imply></or>"
                 "</define-gate>"),
            0)
      << Errors();
  // The expected strings show each connective by its name with its children in document order
  // inside parentheses, and each reference by the name it resolves to.
  EXPECT_EQ(Formula(Event("X")->GetDefinition()), "xor(a,not(b))");
  EXPECT_EQ(Event("X")->GetDefinition()->GetType(), VORNGate::XOR);
  // "X" here is the xor gate defined just above, reached through a gate reference; the constant
  // prints as "true".
  EXPECT_EQ(Formula(Event("I")->GetDefinition()), "iff(X,true)");
  EXPECT_EQ(Event("I")->GetDefinition()->GetType(), VORNGate::IFF);
  EXPECT_EQ(Formula(Event("M")->GetDefinition()), "or(imply(b,and(a)))");
  // Children are numbered from 1, so child 1 of the or is its only formula, the imply.
  EXPECT_EQ(Event("M")->GetDefinition()->GetChild(1)->GetType(), VORNGate::IMPLY);
}

// Wherever an expression may stand; its "unit" is not read.
TEST_F(ReaderTest, TheSystemMissionTimeIsTheMissionTimeUnderItsOwnName) {
  // The first system-mission-time carries a unit to show that the attribute is accepted; the
  // second stands alone as the whole definition of a parameter.
  ASSERT_EQ(Load("<define-basic-event name=\"B\"><exponential><float value=\"0.001\"/>"
                 "<system-mission-time unit=\"hours\"/></exponential></define-basic-event>\n"
                 "<define-parameter name=\"T\"><system-mission-time/></define-parameter>"),
            0)
      << Errors();
  VORNStochasticExpression* law = Event("B")->GetProbabilityDistribution();
  EXPECT_EQ(Formula(law), "exponential(0.001,system-mission-time)");
  // Child 2 of the exponential is its second argument. It has the same node type as a plain
  // mission time, although Formula prints it under its own name.
  EXPECT_EQ(law->GetChild(2)->GetType(), VORNStochasticExpression::MISSION_TIME);
  EXPECT_EQ(Parameter("T")->GetDefinition()->GetType(), VORNStochasticExpression::MISSION_TIME);
  // Worked number: with rate 0.001 and a mission time of 1000 passed as the first argument, the
  // value is 1 - exp(-0.001 * 1000) = 1 - exp(-1), about 0.632.
  EXPECT_DOUBLE_EQ(law->ComputeValueAsProbability(1000, true), 1 - std::exp(-1.0));
}

// ---- Names of components --------------------------------------------------------------------

// FT holds the private component A (whose nested component inner is
// private by default) and the public component B; both components define a
// private gate G. References come before and after the definitions they
// name, by name, by path from the fault tree and by full path.
const char* const kComponents =
    "<define-fault-tree name=\"FT\">\n"
    "<define-gate name=\"top\"><or><gate name=\"A.G\"/><gate name=\"FT.B.G\"/><gate name=\"shared\"/>"
    "<basic-event name=\"e\"/></or></define-gate>\n"
    "<define-component name=\"A\" role=\"private\">\n"
    "  <define-gate name=\"G\"><and><gate name=\"inner.H\"/><basic-event name=\"e\"/></and></define-gate>\n"
    "  <define-basic-event name=\"e\" role=\"public\"><parameter name=\"rate\"/></define-basic-event>\n"
    "  <define-parameter name=\"rate\"><float value=\"0.1\"/></define-parameter>\n"
    "  <define-component name=\"inner\">\n"
    "    <define-gate name=\"H\"><or><basic-event name=\"x\"/><basic-event name=\"z\"/></or></define-gate>\n"
    "    <define-basic-event name=\"z\"><parameter name=\"rate\"/></define-basic-event>\n"
    "  </define-component>\n"
    "</define-component>\n"
    "<define-component name=\"B\">\n"
    "  <define-gate name=\"G\" role=\"private\"><and><gate name=\"shared\"/><basic-event name=\"y\"/></and></define-gate>\n"
    "  <define-gate name=\"shared\"><basic-event name=\"x\"/></define-gate>\n"
    "</define-component>\n"
    "</define-fault-tree>";

// A definition or nested component without a role takes the role of its container. G, H and z in A
// and inner are private and get full paths. The public e keeps its bare name. In B, shared has no
// role and stays bare, while G there is private.
TEST_F(ReaderTest, PrivateElementsAreNamedByTheirFullPaths) {
  ASSERT_EQ(Load(kComponents), 0) << Errors();
  // Inside FT, "A.G" resolves to FT.A.G although the reference comes before the component that
  // defines it; "FT.B.G" is already a full path.
  EXPECT_EQ(Formula(Event("top")->GetDefinition()), "or(FT.A.G,FT.B.G,shared,e)");
  // Inside A, "inner.H" resolves relative to A and becomes FT.A.inner.H.
  EXPECT_EQ(Formula(Event("FT.A.G")->GetDefinition()), "and(FT.A.inner.H,e)");
  // x is never defined, so it keeps the name it was referred to by; z is defined in the private
  // inner and takes its full path.
  EXPECT_EQ(Formula(Event("FT.A.inner.H")->GetDefinition()), "or(x,FT.A.inner.z)");
  EXPECT_EQ(Formula(Event("FT.B.G")->GetDefinition()), "and(shared,y)");
  EXPECT_EQ(Formula(Event("shared")->GetDefinition()), "x");
  // The public basic event and the private parameter it uses, which the
  // nested component sees too.
  EXPECT_EQ(Formula(Event("e")->GetProbabilityDistribution()), "$FT.A.rate");
  EXPECT_EQ(Formula(Event("FT.A.inner.z")->GetProbabilityDistribution()), "$FT.A.rate");
  EXPECT_EQ(Formula(Parameter("FT.A.rate")->GetDefinition()), "0.1");
  // A private element is found only by its full path. Partial paths, bare names, and public names
  // given a container prefix ("FT.e", "FT.shared") all find nothing.
  for (const char* name : {"G", "H", "z", "A.G", "inner.H", "FT.e", "FT.shared"}) {
    EXPECT_EQ(Event(name), nullptr) << name;
  }
  // The private parameter has no bare-name entry either.
  EXPECT_EQ(Parameter("rate"), nullptr);
  // Nine events: top, FT.A.G, FT.B.G, shared, e, FT.A.inner.H, x, FT.A.inner.z and y. Parameters
  // are not counted here.
  EXPECT_EQ(model->GetNumberOfEvents(), 9);
}

// Without containers, names with dots are names like the others.
TEST_F(ReaderTest, DotsOutsideComponentsAreOrdinaryCharacters) {
  // With no fault tree or component around them, "FT.A.G" and "FT.B" are stored exactly as written
  // and are not resolved as paths.
  ASSERT_EQ(Load("<define-gate name=\"FT.A.G\"><gate name=\"FT.B\"/></define-gate>"), 0) << Errors();
  EXPECT_EQ(Formula(Event("FT.A.G")->GetDefinition()), "FT.B");
}

// A public element that an earlier document gave the model is what a name
// means outside the container of a private element of that name.
TEST_F(ReaderTest, ANameOfAnEarlierDocumentIsNotHiddenByAPrivateOne) {
  // This first document gives the model a public basic event G.
  ASSERT_EQ(Load("<define-basic-event name=\"G\"><float value=\"0.5\"/></define-basic-event>"), 0);
  // Inside FT, the bare "G" in top must bind to the earlier basic event, while A's private gate is
  // reached only through "A.G".
  ASSERT_EQ(Load("<define-fault-tree name=\"FT\"><define-gate name=\"top\"><or><gate name=\"A.G\"/>"
                 "<basic-event name=\"G\"/></or></define-gate>\n"
                 "<define-component name=\"A\"><define-gate name=\"G\" role=\"private\"><basic-event name=\"x\"/>"
                 "</define-gate></define-component></define-fault-tree>"),
            0)
      << Errors();
  EXPECT_EQ(Formula(Event("top")->GetDefinition()), "or(FT.A.G,G)");
  // The kind confirms that the bare name bound to the earlier basic event and not to the private
  // gate.
  EXPECT_EQ(Event("G")->GetType(), VORNEvent::BASIC_EVENT);
}

// Labels and attributes of fault trees and components describe nothing of
// the model; those of definitions become string attributes of what they
// define, except the names the engine gives a meaning of its own.
TEST_F(ReaderTest, AttributesOfDefinitionsAreKeptAndThoseOfContainersSkipped) {
  // The gate's attribute named "label" must not replace the text of its label element. The XML
  // comment inside attributes is skipped, and type="string" is accepted. The zone attributes sit
  // only on the two containers.
  ASSERT_EQ(
      Load("<define-fault-tree name=\"FT\">\n"
           "<label>The plant</label><attributes><attribute name=\"zone\" value=\"north\"/></attributes>\n"
           "<define-component name=\"A\"><label>A train</label>\n"
           "<attributes><attribute name=\"zone\" value=\"south\"/></attributes>\n"
           "  <define-gate name=\"G\"><label>Train A fails</label>\n"
           "    <attributes><!-- c --><attribute name=\"owner\" value=\"ops\" type=\"string\"/>"
           "<attribute name=\"label\" value=\"other\"/>"
           "<attribute name=\"__functor__\" value=\"or\"/><attribute name=\"PTMIXED\" value=\"true\"/></attributes>\n"
           "    <and><basic-event name=\"a\"/><basic-event name=\"b\"/></and></define-gate>\n"
           "  <define-basic-event name=\"a\"><attributes><attribute name=\"mode\" value=\"run\"/></attributes>"
           "<float value=\"0.1\"/></define-basic-event>\n"
           "  <define-house-event name=\"h\"><attributes><attribute name=\"mode\" value=\"test\"/></attributes>"
           "</define-house-event>\n"
           "  <define-parameter name=\"p\"><attributes><attribute name=\"source\" value=\"data\"/></attributes>"
           "<float value=\"1\"/></define-parameter>\n"
           "  <define-CCF-group name=\"C\" model=\"beta-factor\"><attributes><attribute name=\"kind\" value=\"pumps\"/>"
           "</attributes><members><basic-event name=\"a\"/><basic-event name=\"b\"/></members>"
           "<factor><float value=\"0.1\"/></factor></define-CCF-group>\n"
           "</define-component>\n"
           "</define-fault-tree>"),
      0)
      << Errors();
  // G has no role and A none either, so the gate is public and found by its bare name.
  VORNEvent* gate = Event("G");
  EXPECT_STREQ(gate->GetAttributeAsString("owner", nullptr), "ops");
  // The label element wins over the later attribute that is also named "label".
  EXPECT_STREQ(gate->GetAttributeAsString("label", nullptr), "Train A fails");
  EXPECT_FALSE(gate->GetAttributes()->HasAttribute("PTMIXED"));
  EXPECT_FALSE(gate->GetAttributes()->HasAttribute("__functor__"));
  // zone belonged only to the fault tree and the component, so nothing of it reaches the gate.
  EXPECT_FALSE(gate->GetAttributes()->HasAttribute("zone"));
  EXPECT_STREQ(Event("a")->GetAttributeAsString("mode", nullptr), "run");
  EXPECT_STREQ(Event("h")->GetAttributeAsString("mode", nullptr), "test");
  EXPECT_STREQ(Parameter("p")->GetAttributeAsString("source", nullptr), "data");
  // CCF groups are looked up through their own table, and their attributes are kept like those of
  // events.
  EXPECT_STREQ(model->LookForCCFGroup("C")->GetAttributeAsString("kind", nullptr), "pumps");
}

// ---- Messages -------------------------------------------------------------------------------

class ComponentMessageTest : public MessageCaseTest {};

// Each case's name, body, line, echoed element and message are checked by the shared
// MessageCaseTest fixture.
TEST_P(ComponentMessageTest, WritesHeaderElementAndMessage) {
  ExpectTheAlert();
}

INSTANTIATE_TEST_SUITE_P(
    ComponentsAndConnectives, ComponentMessageTest,
    ::testing::Values(
        MessageCase{"xor_of_one", "<define-gate name=\"G\">\n<xor><event name=\"A\"/></xor>\n</define-gate>", 4,
                    "<xor >\n  <event name=\"A\" />\n</xor>\n", "Wrong number of children: \"xor\" takes exactly two formulas"},
        MessageCase{"iff_of_three",
                    "<define-gate name=\"G\">\n<and>\n<iff><event name=\"A\"/><event name=\"B\"/><event name=\"C\"/></iff>\n</and>\n"
                    "</define-gate>",
                    5, "<iff >\n  <event name=\"A\" />\n  <event name=\"B\" />\n  <event name=\"C\" />\n</iff>\n",
                    "Wrong number of children: \"iff\" takes exactly two formulas"},
        MessageCase{"imply_of_none", "<define-gate name=\"G\">\n<imply/>\n</define-gate>", 4, "<imply />\n",
                    "Wrong number of children: \"imply\" takes exactly two formulas"},
        MessageCase{"private_gate_from_a_sibling",
                    "<define-fault-tree name=\"FT\">\n"
                    "<define-component name=\"A\" role=\"private\"><define-gate name=\"G\"><event name=\"x\"/></define-gate>"
                    "</define-component>\n"
                    "<define-component name=\"B\"><define-gate name=\"K\">\n<or><gate name=\"G\"/><event name=\"y\"/></or>\n"
                    "</define-gate></define-component>\n"
                    "</define-fault-tree>",
                    6, "<gate name=\"G\" />\n", "Event G is private to FT.A: refer to it here by its path FT.A.G"},
        MessageCase{"private_gates_of_two_components",
                    "<define-fault-tree name=\"FT\">\n"
                    "<define-gate name=\"top\">\n<gate name=\"G\"/>\n</define-gate>\n"
                    "<define-component name=\"A\"><define-gate name=\"G\" role=\"private\"><event name=\"x\"/></define-gate>"
                    "</define-component>\n"
                    "<define-component name=\"B\" role=\"private\"><define-component name=\"C\">"
                    "<define-gate name=\"G\"><event name=\"y\"/></define-gate></define-component></define-component>\n"
                    "</define-fault-tree>",
                    5, "<gate name=\"G\" />\n",
                    "Event G is private to FT.A or FT.B.C: refer to it here by its path FT.A.G or FT.B.C.G"},
        MessageCase{"private_of_a_nested_component_from_its_parent",
                    "<define-fault-tree name=\"FT\"><define-component name=\"A\">\n"
                    "<define-gate name=\"G\">\n<event name=\"H\"/>\n</define-gate>\n"
                    "<define-component name=\"B\" role=\"private\"><define-gate name=\"H\"><event name=\"x\"/></define-gate>"
                    "</define-component>\n"
                    "</define-component></define-fault-tree>",
                    5, "<event name=\"H\" />\n", "Event H is private to FT.A.B: refer to it here by its path FT.A.B.H"},
        MessageCase{"private_parameter_from_outside",
                    "<define-fault-tree name=\"FT\">\n"
                    "<define-basic-event name=\"b\">\n<parameter name=\"rate\"/>\n</define-basic-event>\n"
                    "<define-component name=\"A\"><define-parameter name=\"rate\" role=\"private\"><float value=\"1\"/>"
                    "</define-parameter></define-component>\n"
                    "</define-fault-tree>",
                    5, "<parameter name=\"rate\" />\n", "Parameter rate is private to FT.A: refer to it here by its path FT.A.rate"},
        MessageCase{"private_member_of_a_group",
                    "<define-fault-tree name=\"FT\">\n"
                    "<define-CCF-group name=\"C\" model=\"beta-factor\"><members>\n<basic-event name=\"a\"/>"
                    "<basic-event name=\"b\"/></members></define-CCF-group>\n"
                    "<define-component name=\"A\" role=\"private\"><define-basic-event name=\"a\"><float value=\"0.1\"/>"
                    "</define-basic-event></define-component>\n"
                    "</define-fault-tree>",
                    5, "<basic-event name=\"a\" />\n", "Event a is private to FT.A: refer to it here by its path FT.A.a"},
        MessageCase{"unknown_role_of_a_component",
                    "<define-fault-tree name=\"FT\">\n<define-component name=\"A\" role=\"hidden\"/>\n</define-fault-tree>", 4,
                    "<define-component name=\"A\" role=\"hidden\" />\n",
                    "Unknown role \"hidden\": \"public\" or \"private\" expected"},
        MessageCase{"unknown_role_of_a_definition",
                    "<define-fault-tree name=\"FT\">\n<define-house-event name=\"h\" role=\"Private\"/>\n</define-fault-tree>", 4,
                    "<define-house-event name=\"h\" role=\"Private\" />\n",
                    "Unknown role \"Private\": \"public\" or \"private\" expected"},
        MessageCase{"component_without_name",
                    "<define-fault-tree name=\"FT\">\n<define-component role=\"private\"/>\n</define-fault-tree>", 4,
                    "<define-component role=\"private\" />\n", "No attribute \"name\""},
        MessageCase{"component_under_the_root", "<define-component name=\"A\"/>", 3, "<define-component name=\"A\" />\n",
                    "Unknown construct.\n"},
        MessageCase{"component_in_model_data", "<model-data>\n<define-component name=\"A\"/>\n</model-data>", 4,
                    "<define-component name=\"A\" />\n", "Unknown construct.\n"},
        MessageCase{"label_in_model_data", "<model-data>\n<label>data</label>\n</model-data>", 4,
                    "<label >\ndata\n</label>\n", "Unknown construct.\n"},
        MessageCase{"attributes_holding_another_element",
                    "<define-gate name=\"G\"><attributes>\n<label>x</label>\n</attributes><event name=\"x\"/></define-gate>", 4,
                    "<label >\nx\n</label>\n", "Unknown structure"},
        MessageCase{"attribute_without_value",
                    "<define-gate name=\"G\"><attributes>\n<attribute name=\"owner\"/>\n</attributes>"
                    "<event name=\"x\"/></define-gate>",
                    4, "<attribute name=\"owner\" />\n", "No attribute \"value\""}),
    MessageCaseName);

}  // namespace components_and_connectives_test
