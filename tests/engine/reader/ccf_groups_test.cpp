// Common cause failure groups: how they are read, and how each parametric
// model expands them into events, gates and distributions (the expected
// probabilities are worked out by hand in the comments).

#include "reader_test_support.h"

#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"

namespace {

// A group definition over the members, with a float distribution and float
// factors at the given levels (level -1: no level attribute).
std::string Group(const char* name, const char* model, std::vector<const char*> members, const char* distribution,
                  std::vector<std::pair<int, const char*>> factors) {
  // One member list of basic-event elements goes on the second line of the XML, and the
  // distribution and the factors each get a line of their own.
  std::string xml = std::string("<define-CCF-group name=\"") + name + "\" model=\"" + model + "\">\n<members>";
  for (const char* member : members) xml += std::string("<basic-event name=\"") + member + "\"/>";
  xml += "</members>\n";
  // A null distribution leaves the distribution element out entirely.
  if (distribution != nullptr) {
    xml += std::string("<distribution><float value=\"") + distribution + "\"/></distribution>\n";
  }
  xml += "<factors>";
  for (auto& [level, value] : factors) {
    // A negative level writes the factor without a level attribute.
    xml += level < 0 ? std::string("<factor>") : std::string("<factor level=\"") + std::to_string(level) + "\">";
    xml += std::string("<float value=\"") + value + "\"/></factor>";
  }
  return xml + "</factors>\n</define-CCF-group>";
}

// ---- Reading ----------------------------------------------------------------------------------

TEST_F(ReaderTest, BetaFactorWithoutLevelStandsForTheLastLevel) {
  // A beta-factor factor given without a level is stored at level 3, the number of members, and
  // level 0 stays empty.
  ASSERT_EQ(Load(Group("G", "beta-factor", {"A", "B", "C"}, "0.01", {{-1, "0.1"}})), 0) << Errors();
  VORNCCFGroup* group = model->LookForCCFGroup("G");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetNumberOfMembers(), 3);
  EXPECT_EQ(group->GetFactor(0), nullptr);
  EXPECT_EQ(Formula(group->GetFactor(3)), "0.1");
  EXPECT_EQ(Formula(group->GetDistribution()), "0.01");
  for (const char* member : {"A", "B", "C"}) {
    EXPECT_EQ(Event(member)->GetType(), VORNEvent::BASIC_EVENT);
    EXPECT_EQ(Event(member)->GetCCFGroup(), group);
  }
}

// Which factor levels each model needs: a group is refused with the first
// missing level, and then neither joins the model nor keeps its members.
struct LevelCase {
  const char* name;
  const char* model;
  std::vector<std::pair<int, const char*>> factors;
  int missing;  // 0 when accepted
};
// Lets gtest print a case as its name.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class FactorLevelTest : public ReaderTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FactorLevelTest, RequiresEveryLevelOfTheModel) {
  const LevelCase& c = GetParam();
  // Every case uses three members, so the levels required are counted against N = 3.
  int error = Load(Group("G", c.model, {"A", "B", "C"}, "0.01", c.factors));
  std::string errors = Errors();
  if (c.missing == 0) {
    EXPECT_EQ(error, 0) << errors;
    EXPECT_NE(model->LookForCCFGroup("G"), nullptr);
    EXPECT_NE(Event("A")->GetCCFGroup(), nullptr);
  } else {
    EXPECT_EQ(error, 1);
    // The first 16 characters are the header, and the message follows the first blank line.
    EXPECT_EQ(errors.substr(0, 16), "ERROR [line 3]:\n");
    EXPECT_EQ(errors.substr(errors.find("\n\n") + 2),
              std::string("Factor of level ") + std::to_string(c.missing) + " of CCF group is missing\n\n");
    // A refused group leaves its members as plain basic events outside any group.
    EXPECT_EQ(model->LookForCCFGroup("G"), nullptr);
    EXPECT_EQ(Event("A")->GetCCFGroup(), nullptr);
    EXPECT_EQ(Event("A")->GetType(), VORNEvent::BASIC_EVENT);
  }
}

// Beta-factor needs level 3, and accepts level 0 for it. MGL needs levels 2 and 3 and accepts a
// level 1 besides. Alpha-factor and phi-factor need every level from 1 to 3. The last argument
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Models, FactorLevelTest,
    ::testing::Values(LevelCase{"beta_level_0", "beta-factor", {{0, "0.1"}}, 0},
                      LevelCase{"beta_level_2_only", "beta-factor", {{2, "0.1"}}, 3},
                      LevelCase{"beta_own_level_wins", "beta-factor", {{3, "0.1"}, {0, "0.2"}}, 0},
                      LevelCase{"mgl_ignores_level_1", "MGL", {{1, "0.9"}, {2, "0.1"}, {3, "0.2"}}, 0},
                      LevelCase{"mgl_without_3", "MGL", {{2, "0.1"}}, 3},
                      LevelCase{"mgl_without_2", "MGL", {{3, "0.1"}}, 2},
                      LevelCase{"alpha_without_1", "alpha-factor", {{2, "0.1"}, {3, "0.2"}}, 1},
                      LevelCase{"alpha_complete", "alpha-factor", {{1, "0.9"}, {2, "0.07"}, {3, "0.03"}}, 0},
                      LevelCase{"phi_without_3", "phi-factor", {{1, "0.9"}, {2, "0.07"}}, 3}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, LaterChildrenOfAGroupAppendOrReplace) {
  // The second members element appends C and D after A and B; the comment inside it is ignored,
  // and both basic-event and event elements are taken as members. The later distribution replaces
  // 0.25 for 0.5, the level 1 factor in factors replaces 0.5, and the label becomes a string
  // attribute.
  ASSERT_EQ(Load("<define-CCF-group name=\"G\" model=\"phi-factor\">\n"
                 "<members><event name=\"A\"/><event name=\"B\"/></members>\n"
                 "<distribution><float value=\"0.5\"/></distribution>\n"
                 "<factor level=\"1\"><float value=\"0.5\"/></factor>\n"
                 "<members><!-- more --><basic-event name=\"C\"/><event name=\"D\"/></members>\n"
                 "<distribution><float value=\"0.25\"/></distribution>\n"
                 "<factors><factor level=\"1\"><float value=\"0.9\"/></factor><factor level=\"2\"><pi/></factor>"
                 "<factor level=\"3\"><pi/></factor><factor level=\"4\"><pi/></factor></factors>\n"
                 "<label>Four of a kind</label>\n"
                 "</define-CCF-group>"),
            0)
      << Errors();
  VORNCCFGroup* group = model->LookForCCFGroup("G");
  ASSERT_EQ(group->GetNumberOfMembers(), 4);
  EXPECT_STREQ(group->GetMember(3)->GetName(), "D");
  EXPECT_EQ(Formula(group->GetDistribution()), "0.25");
  EXPECT_EQ(Formula(group->GetFactor(1)), "0.9");
  EXPECT_STREQ(group->GetAttributeAsString("label", nullptr), "Four of a kind");
}

TEST_F(ReaderTest, GroupRedefinition) {
  std::string group = Group("G", "beta-factor", {"A", "B"}, "0.01", {{-1, "0.1"}});
  ASSERT_EQ(Load(group), 0);
  // With the redefinition check on, reading the same group again fails with one error.
  EXPECT_EQ(Load(group), 1);
  std::string errors = Errors();
  EXPECT_EQ(errors.substr(errors.find("\n\n") + 2), "Already defined group G\n");

  // With the check off, the later definition replaces the former: one
  // group, the later one, whose members alone belong to it.
  UseInterpreter()->SetBooleanOption(VORNOptionCenter::CHECK_CCF_GROUP_REDEFINITION, false);
  ASSERT_EQ(Load(group), 0);
  // The later MGL group over C and A replaces the former, so B loses its group while A now belongs
  // to the later one.
  ASSERT_EQ(Load(Group("G", "MGL", {"C", "A"}, "0.02", {{2, "0.1"}})), 0) << Errors();
  EXPECT_EQ(model->GetCCFGroups()->GetNumberOfItems(), 1);
  VORNCCFGroup* later = model->LookForCCFGroup("G");
  EXPECT_EQ(later->GetType(), VORNCCFGroup::MGL);
  EXPECT_EQ(Formula(later->GetDistribution()), "0.02");
  EXPECT_EQ(later->GetMember(0), Event("C"));
  EXPECT_EQ(Event("A")->GetCCFGroup(), later);
  EXPECT_EQ(Event("B")->GetCCFGroup(), nullptr);
  // A later definition that fails leaves the group in place.
  EXPECT_EQ(Load(Group("G", "MGL", {"C", "D"}, "0.02", {})), 1);
  EXPECT_EQ(model->LookForCCFGroup("G"), later);
  EXPECT_EQ(model->GetCCFGroups()->GetNumberOfItems(), 1);
}

class GroupMessageTest : public MessageCaseTest {};

TEST_P(GroupMessageTest, WritesHeaderElementAndMessage) {
  ExpectTheAlert();
  // A group refused on an error does not join the model.
  EXPECT_EQ(model->GetCCFGroups()->GetNumberOfItems(), 0);
}

// Each case gives its input, the line the error is reported at, the offending element as it is
// echoed back, and the message.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupMessageTest,
    ::testing::Values(
        MessageCase{"no_name", "<define-CCF-group model=\"MGL\"/>", 3, "<define-CCF-group model=\"MGL\" />\n", "No attribute \"name\""},
        MessageCase{"no_model", "<define-CCF-group name=\"G\"/>", 3, "<define-CCF-group name=\"G\" />\n", "No attribute \"model\""},
        MessageCase{"unknown_model", "<define-CCF-group name=\"G\" model=\"beta\"/>", 3,
                    "<define-CCF-group name=\"G\" model=\"beta\" />\n", "Unknown CCF model"},
        MessageCase{"unknown_option", "<define-CCF-group name=\"G\" model=\"MGL\">\n<member/>\n</define-CCF-group>", 3,
                    "<define-CCF-group name=\"G\" model=\"MGL\" >\n  <member />\n</define-CCF-group>\n", "Unknown CCF group option"},
        MessageCase{"one_member", "<define-CCF-group name=\"G\" model=\"MGL\">\n<members><event name=\"A\"/></members>\n</define-CCF-group>", 4,
                    "<members >\n  <event name=\"A\" />\n</members>\n", "Too few CCF group members"},
        MessageCase{"text_in_members", "<define-CCF-group name=\"G\" model=\"MGL\">\n<members>A B</members>\n</define-CCF-group>", 4,
                    "<members >\nA B\n</members>\n", "Syntax error"},
        MessageCase{"gate_member", "<define-CCF-group name=\"G\" model=\"MGL\">\n<members>\n<gate name=\"A\"/>\n</members>\n</define-CCF-group>", 5,
                    "<gate name=\"A\" />\n", "Ill formed CCF group member"},
        MessageCase{"member_defined_as_gate",
                    "<define-gate name=\"A\"><and/></define-gate><define-CCF-group name=\"G\" model=\"MGL\">\n<members>\n<event name=\"A\"/>\n</members>\n</define-CCF-group>",
                    5, "<event name=\"A\" />\n", "Event A already used/declared as a gate"},
        MessageCase{"member_house_event",
                    "<define-house-event name=\"A\"/><define-CCF-group name=\"G\" model=\"MGL\">\n<members>\n<basic-event name=\"A\"/>\n</members>\n</define-CCF-group>",
                    5, "<basic-event name=\"A\" />\n", "Event A already used/declared as a house event"},
        MessageCase{"text_in_distribution", "<define-CCF-group name=\"G\" model=\"MGL\">\n<distribution>0.1</distribution>\n</define-CCF-group>", 4,
                    "<distribution >\n0.1\n</distribution>\n", "Syntax error"},
        MessageCase{"other_in_factors", "<define-CCF-group name=\"G\" model=\"MGL\">\n<factors><float value=\"1\"/></factors>\n</define-CCF-group>", 4,
                    "<factors >\n  <float value=\"1\" />\n</factors>\n", "Syntax error"},
        MessageCase{"empty_factor", "<define-CCF-group name=\"G\" model=\"MGL\">\n<factor level=\"2\"><!-- none --></factor>\n</define-CCF-group>", 4,
                    "<factor level=\"2\" >\n  <!-- none -->\n</factor>\n", "A probability distribution was expected\n"}),
    MessageCaseName);

// ---- Expansion --------------------------------------------------------------------------------

class ExpansionTest : public ReaderTest {
 protected:
  // The probability that the event's distribution gives (the groups' tests
  // use constants only).
  double P(const char* name) {
    VORNEvent* event = Event(name);
    EXPECT_NE(event, nullptr) << name;
    // Returns -1 when the event is missing or has no distribution, so such a case fails the
    // comparison instead of crashing.
    if (event == nullptr || event->GetProbabilityDistribution() == nullptr) return -1;
    // The value is taken at time 0.
    return event->GetProbabilityDistribution()->ComputeValue(0, false)->ToDouble();
  }
  std::string Definition(const char* name) { return Formula(Event(name)->GetDefinition()); }
};

// Q = 0.01, beta = 0.1: independent failures (1 - 0.1) * 0.01 = 0.009, the
// common failure 0.1 * 0.01 = 0.001.
TEST_F(ExpansionTest, BetaFactor) {
  ASSERT_EQ(Load("<define-gate name=\"top\"><and><basic-event name=\"A\"/><basic-event name=\"B\"/></and></define-gate>\n" +
                 Group("G", "beta-factor", {"A", "B"}, "0.01", {{2, "0.1"}})),
            0);
  // The pointer is kept to show that the object once named A survives the expansion.
  VORNEvent* memberA = Event("A");
  // Expansion turns each member's object into a gate G-<member>, an or of a new basic event under
  // the member's name and the common failures. References to the member, as in top, now reach that
  // gate.
  model->ExpandCCFGroups();
  EXPECT_EQ(Definition("G-A"), "or(A,G-11)");
  EXPECT_EQ(Definition("G-B"), "or(B,G-11)");
  EXPECT_EQ(Definition("top"), "and(G-A,G-B)");
  EXPECT_EQ(Event("G-A"), memberA);
  EXPECT_EQ(memberA->GetType(), VORNEvent::GATE);
  EXPECT_EQ(memberA->GetCCFGroup(), nullptr);
  VORNCCFGroup* group = model->LookForCCFGroup("G");
  EXPECT_EQ(group->GetMember(0), Event("A"));
  EXPECT_EQ(Event("A")->GetCCFGroup(), group);
  EXPECT_EQ(Event("A")->GetType(), VORNEvent::BASIC_EVENT);
  // The independent part is (1 - beta) * Q = 0.9 * 0.01.
  EXPECT_EQ(Formula(Event("A")->GetProbabilityDistribution()), "mul(sub(1,0.1),0.01)");
  EXPECT_DOUBLE_EQ(P("A"), 0.009);
  EXPECT_DOUBLE_EQ(P("B"), 0.009);
  // The combination event's name has one digit per member, 1 for each member it takes.
  EXPECT_EQ(Formula(Event("G-11")->GetProbabilityDistribution()), "mul(0.1,0.01)");
  EXPECT_DOUBLE_EQ(P("G-11"), 0.001);
  // The 6 events are top, G-A, G-B, A, B and G-11.
  EXPECT_EQ(model->GetNumberOfEvents(), 6);
  // The group keeps its own expressions.
  EXPECT_EQ(Formula(group->GetFactor(2)), "0.1");
  EXPECT_EQ(Formula(group->GetDistribution()), "0.01");
}

// Q = 0.01, rho2 = 0.2, rho3 = 0.5, N = 3:
//   k = 1: (1 - 0.2) * 0.01                 = 0.008
//   k = 2: (1/2) * 0.2 * (1 - 0.5) * 0.01   = 0.0005
//   k = 3: 0.2 * 0.5 * 0.01                 = 0.001
TEST_F(ExpansionTest, MultipleGreekLetters) {
  ASSERT_EQ(Load(Group("G", "MGL", {"A", "B", "C"}, "0.01", {{2, "0.2"}, {3, "0.5"}})), 0);
  model->ExpandCCFGroups();
  // Each gate lists its combinations in increasing order of the pattern, read with the first digit
  // as the lowest bit: 110, 101, 111.
  EXPECT_EQ(Definition("G-A"), "or(A,G-110,G-101,G-111)");
  EXPECT_EQ(Definition("G-B"), "or(B,G-110,G-011,G-111)");
  EXPECT_EQ(Definition("G-C"), "or(C,G-101,G-011,G-111)");
  EXPECT_EQ(Formula(Event("B")->GetProbabilityDistribution()), "mul(1,sub(1,0.2),0.01)");
  // The pair's coefficient is 1 / (N - 1 choose k - 1) = 1/2; singles and the triple get 1.
  EXPECT_EQ(Formula(Event("G-110")->GetProbabilityDistribution()), "mul(0.5,0.2,sub(1,0.5),0.01)");
  EXPECT_EQ(Formula(Event("G-111")->GetProbabilityDistribution()), "mul(1,0.2,0.5,0.01)");
  for (const char* single : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(P(single), 0.008);
  for (const char* pair : {"G-110", "G-101", "G-011"}) EXPECT_DOUBLE_EQ(P(pair), 0.0005);
  EXPECT_DOUBLE_EQ(P("G-111"), 0.001);
  // The count is 3 gates, 3 singles and 4 combinations (3 pairs and the triple).
  EXPECT_EQ(model->GetNumberOfEvents(), 3 + 3 + 4);
}

// Q = 0.01, alpha = (0.9, 0.07, 0.03), sum 1:
//   k = 1: 0.9 * 0.01 = 0.009; k = 2: (1/2) * 0.07 * 0.01 = 0.00035;
//   k = 3: 0.03 * 0.01 = 0.0003.
TEST_F(ExpansionTest, AlphaFactor) {
  ASSERT_EQ(Load(Group("G", "alpha-factor", {"A", "B", "C"}, "0.01", {{1, "0.9"}, {2, "0.07"}, {3, "0.03"}})), 0);
  model->ExpandCCFGroups();
  // Each alpha is divided by the sum of all alphas, here 1, and the pair keeps the coefficient
  // 1/2.
  EXPECT_EQ(Formula(Event("G-011")->GetProbabilityDistribution()), "mul(0.5,div(0.07,add(0.9,0.07,0.03)),0.01)");
  EXPECT_DOUBLE_EQ(P("A"), 0.009);
  EXPECT_DOUBLE_EQ(P("G-011"), 0.00035);
  EXPECT_DOUBLE_EQ(P("G-111"), 0.0003);
}

// Q = 0.01, phi = (0.95, 0.03, 0.02) over four members, phi4 = 0.01:
// every combination of k members gets phi_k * Q, whatever C.
TEST_F(ExpansionTest, PhiFactor) {
  ASSERT_EQ(Load(Group("G", "phi-factor", {"A", "B", "C", "D"}, "0.01",
                       {{1, "0.95"}, {2, "0.03"}, {3, "0.02"}, {4, "0.01"}})),
            0);
  model->ExpandCCFGroups();
  // D's gate lists the 7 combinations that contain D, patterns 9 to 15 read with the first digit
  // as the lowest bit.
  EXPECT_EQ(Definition("G-D"), "or(D,G-1001,G-0101,G-1101,G-0011,G-1011,G-0111,G-1111)");
  // Phi-factor applies no coefficient, so a pair is 0.03 * 0.01 = 0.0003.
  EXPECT_EQ(Formula(Event("G-1100")->GetProbabilityDistribution()), "mul(0.03,0.01)");
  EXPECT_DOUBLE_EQ(P("D"), 0.0095);
  EXPECT_DOUBLE_EQ(P("G-0101"), 0.0003);
  EXPECT_DOUBLE_EQ(P("G-1011"), 0.0002);
  EXPECT_DOUBLE_EQ(P("G-1111"), 0.0001);
  // The count is 4 gates, 4 singles and 11 combinations: 6 pairs, 4 triples and the quadruple.
  EXPECT_EQ(model->GetNumberOfEvents(), 4 + 4 + 11);
}

TEST_F(ExpansionTest, HappensOncePerGroup) {
  ASSERT_EQ(Load(Group("H", "beta-factor", {"C", "D"}, "0.02", {{-1, "0.5"}}) + "\n" +
                 Group("G", "beta-factor", {"A", "B"}, "0.01", {{-1, "0.1"}})),
            0);
  model->ExpandCCFGroups();
  int events = model->GetNumberOfEvents();
  std::string definition = Definition("H-C");
  EXPECT_TRUE(model->LookForCCFGroup("G")->IsExpanded());
  // Expanding the model again, or H alone, must change neither the event count nor the
  // definitions.
  model->ExpandCCFGroups();
  model->LookForCCFGroup("H")->Expand();
  EXPECT_EQ(model->GetNumberOfEvents(), events);
  EXPECT_EQ(Definition("H-C"), definition);
  // Nothing refers to the gate H-C, while C is referred to once, by H-C. H-11 = 0.5 * 0.02 = 0.01.
  EXPECT_EQ(Event("H-C")->GetNumberOfOccurrences(), 0);
  EXPECT_EQ(Event("C")->GetNumberOfOccurrences(), 1);
  EXPECT_DOUBLE_EQ(P("H-11"), 0.01);
}

// Read again after its expansion (the redefinition check off), a group takes
// over what the former one made: the same gates and events, carrying the
// later values only, from the reading on, and again at the expansion over a
// value given in between (here a definition of A read since). Former: Q =
// 0.003, beta = 0.05; later: Q = 0.01, beta = 0.2, so A and B (1 - 0.2) *
// 0.01 = 0.008 and G-11 0.2 * 0.01 = 0.002.
TEST_F(ExpansionTest, ALaterGroupTakesOverTheFormerExpansion) {
  VORNOptionCenter* options = UseInterpreter();
  ASSERT_EQ(Load("<define-gate name=\"top\"><and><basic-event name=\"A\"/><basic-event name=\"B\"/></and></define-gate>\n" +
                 Group("G", "beta-factor", {"A", "B"}, "0.003", {{2, "0.05"}})),
            0);
  model->ExpandCCFGroups();
  // The gate and the event count are kept so the later expansion can be shown to reuse both.
  VORNEvent* gate = Event("G-A");
  int events = model->GetNumberOfEvents();
  options->SetBooleanOption(VORNOptionCenter::CHECK_CCF_GROUP_REDEFINITION, false);
  // Read twice before the next expansion: the second takes over what the
  // first took over.
  ASSERT_EQ(Load(Group("G", "beta-factor", {"A", "B"}, "0.5", {{2, "0.5"}})), 0) << Errors();
  ASSERT_EQ(Load(Group("G", "beta-factor", {"A", "B"}, "0.01", {{2, "0.2"}})), 0) << Errors();
  // The later values apply as soon as the group is read, before any expansion.
  EXPECT_DOUBLE_EQ(P("A"), 0.008);
  EXPECT_DOUBLE_EQ(P("G-11"), 0.002);
  // Setting A to 0.5 here is overridden when the group is expanded again.
  Event("A")->SetProbabilityDistribution(model->NewStochasticExpression(0.5));
  model->Complete();
  model->ExpandCCFGroups();
  EXPECT_EQ(model->GetNumberOfEvents(), events);
  EXPECT_EQ(Event("G-A"), gate);
  EXPECT_EQ(Definition("G-A"), "or(A,G-11)");
  EXPECT_EQ(Definition("top"), "and(G-A,G-B)");
  EXPECT_DOUBLE_EQ(P("A"), 0.008);
  EXPECT_DOUBLE_EQ(P("B"), 0.008);
  EXPECT_DOUBLE_EQ(P("G-11"), 0.002);
  // A is still referred to once, by G-A, so the takeover added no second reference.
  EXPECT_EQ(Event("A")->GetNumberOfOccurrences(), 1);
}

// A later group of another model and one member more: A and B stay under
// their gates, C is split as usual, and G-11, which the later group does not
// make, keeps no value. Q = 0.01, rho2 = 0.2, rho3 = 0.5: the independent
// failures 0.008, the pairs (1/2) * 0.2 * (1 - 0.5) * 0.01 = 0.0005.
TEST_F(ExpansionTest, ALaterGroupOfOtherMembersLeavesNoFormerValue) {
  VORNOptionCenter* options = UseInterpreter();
  ASSERT_EQ(Load(Group("G", "beta-factor", {"A", "B"}, "0.003", {{2, "0.05"}})), 0);
  model->ExpandCCFGroups();
  VORNEvent* gate = Event("G-B");
  options->SetBooleanOption(VORNOptionCenter::CHECK_CCF_GROUP_REDEFINITION, false);
  ASSERT_EQ(Load(Group("G", "MGL", {"A", "B", "C"}, "0.01", {{2, "0.2"}, {3, "0.5"}})), 0)
      << Errors();
  model->ExpandCCFGroups();
  // The former gate object is reused, now as an or over the MGL combinations.
  EXPECT_EQ(Event("G-B"), gate);
  EXPECT_EQ(Definition("G-B"), "or(B,G-110,G-011,G-111)");
  EXPECT_EQ(Definition("G-C"), "or(C,G-101,G-011,G-111)");
  for (const char* single : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(P(single), 0.008);
  EXPECT_DOUBLE_EQ(P("G-110"), 0.0005);
  // The beta pair G-11 is left in the model but without a distribution.
  EXPECT_EQ(Event("G-11")->GetProbabilityDistribution(), nullptr);
}

// Without distribution the same events and gates come, without
// distributions; a combination event that already has one keeps it.
TEST_F(ExpansionTest, OnlyEventsWithoutDistributionReceiveOne) {
  // G has no distribution. K-11 is defined ahead of the expansion with 0.5.
  ASSERT_EQ(Load(Group("G", "MGL", {"A", "B"}, nullptr, {{2, "0.1"}}) + "\n" +
                 Group("K", "MGL", {"C", "D"}, "0.01", {{2, "0.1"}}) +
                 "\n<define-basic-event name=\"K-11\"><float value=\"0.5\"/></define-basic-event>"),
            0)
      << Errors();
  model->ExpandCCFGroups();
  EXPECT_EQ(Definition("G-A"), "or(A,G-11)");
  EXPECT_EQ(Event("A")->GetProbabilityDistribution(), nullptr);
  EXPECT_EQ(Event("G-11")->GetProbabilityDistribution(), nullptr);
  // K-11 keeps its own 0.5, while C receives (1 - 0.1) * 0.01 = 0.009.
  EXPECT_DOUBLE_EQ(P("K-11"), 0.5);
  EXPECT_DOUBLE_EQ(P("C"), 0.009);
}

// The copies refer to the group's parameters like the group does.
TEST_F(ExpansionTest, CopiesReferToTheSameParameters) {
  ASSERT_EQ(Load("<define-CCF-group name=\"G\" model=\"beta-factor\">"
                 "<members><event name=\"A\"/><event name=\"B\"/></members>"
                 "<distribution><parameter name=\"q\"/></distribution>"
                 "<factor><parameter name=\"beta\"/></factor></define-CCF-group>"),
            0);
  model->ExpandCCFGroups();
  EXPECT_EQ(Formula(Event("G-11")->GetProbabilityDistribution()), "mul($beta,$q)");
  // Each parameter is counted once for the group and three times for the copies in A, B and G-11.
  EXPECT_EQ(Parameter("q")->GetNumberOfOccurrences(), 1 + 3);
  EXPECT_EQ(Parameter("beta")->GetNumberOfOccurrences(), 1 + 3);
}

}  // namespace
