// Gates (three-valued evaluation, thresholds, copies, muting), events and the
// model's dictionaries, completion and quantities.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "engine/model/VORNCCFGroup.h"
#include "engine/quantification/VORNHandle.h"
#include "model_test_support.h"

namespace {

// Short aliases for the three evaluation values, used both as the children's values and as the
// expected gate value so each case fits on one line.
constexpr int F = VORNEvent::VALUE_FALSE;
constexpr int T = VORNEvent::VALUE_TRUE;
constexpr int U = VORNEvent::VALUE_UNDETERMINED;

// One row of the connective table: the name becomes the test's suffix, the type picks the factory
// in the switch below, the threshold is read only by the ATLEAST and ATMOST factories, and each
// child value goes to a fresh event, in order.
struct ValueCase {
  const char* name;
  int type;
  int threshold;  // "__min__" of atleast, "__max__" of atmost
  std::vector<int> children;
  int expected;
};

class GateValueTest : public ModelTest, public ::testing::WithParamInterface<ValueCase> {};

// Each child becomes a new event named E0, E1 and so on, given its value and wrapped by NewEvent
// into a reference gate, so the gate under test sees the values through references.
TEST_P(GateValueTest, CountsTrueAndPossibleChildren) {
  const ValueCase& c = GetParam();
  DRUVList children;
  for (size_t i = 0; i < c.children.size(); ++i) {
    VORNEvent* event = Event(("E" + std::to_string(i)).c_str());
    event->SetValue(c.children[i]);
    children.InsertItem(model->NewEvent(event));
  }
  // AND and any type not listed fall to the default branch; NOT takes only the first child, so its
  // cases list exactly one value.
  VORNGate* gate = nullptr;
  switch (c.type) {
    case VORNGate::ATLEAST:
      gate = model->NewAtLeast(c.threshold, &children);
      break;
    case VORNGate::ATMOST:
      gate = model->NewAtMost(c.threshold, &children);
      break;
    case VORNGate::NOT:
      gate = model->NewNot(static_cast<VORNGate*>(children.GetFirstItem()));
      break;
    case VORNGate::OR:
      gate = model->NewOr(&children);
      break;
    case VORNGate::NAND:
      gate = model->NewNand(&children);
      break;
    case VORNGate::NOR:
      gate = model->NewNor(&children);
      break;
    case VORNGate::XOR:
      gate = model->NewXor(&children);
      break;
    case VORNGate::IFF:
      gate = model->NewIff(&children);
      break;
    case VORNGate::IMPLY:
      gate = model->NewImply(&children);
      break;
    default:
      gate = model->NewAnd(&children);
      break;
  }
  // Checking GetValue after ComputeValue shows that the computed value is also stored on the gate.
  EXPECT_EQ(gate->ComputeValue(), c.expected);
  EXPECT_EQ(gate->GetValue(), c.expected);
  // The fixture's teardown deletes the model and checks the allocation balance, so the gate is
  // deleted here.
  model->DeleteGate(gate);
}

// The expected values follow from counting sure and possible true children, for example
// atleast_open with threshold 2 over {T, U, F} has one sure true and at most two possible, so it
// stays U; atmost_held with threshold 1 over {F, U, F} has at most one possible true, so it holds
// as T.
INSTANTIATE_TEST_SUITE_P(
    Connectives, GateValueTest,
    ::testing::Values(ValueCase{"and_undetermined", VORNGate::AND, 0, {T, U, T}, U},
                      ValueCase{"and_false", VORNGate::AND, 0, {T, F, U}, F},
                      ValueCase{"or_undetermined", VORNGate::OR, 0, {F, U}, U},
                      ValueCase{"or_true", VORNGate::OR, 0, {F, T}, T},
                      ValueCase{"nand_all_true", VORNGate::NAND, 0, {T, T, T}, F},
                      ValueCase{"nand_one_false", VORNGate::NAND, 0, {T, F, U}, T},
                      ValueCase{"nor_all_false", VORNGate::NOR, 0, {F, F}, T},
                      ValueCase{"not_undetermined", VORNGate::NOT, 0, {U}, U},
                      ValueCase{"not_true", VORNGate::NOT, 0, {T}, F},
                      ValueCase{"atleast_open", VORNGate::ATLEAST, 2, {T, U, F}, U},
                      ValueCase{"atleast_reached", VORNGate::ATLEAST, 2, {T, T, U}, T},
                      ValueCase{"atmost_exceeded", VORNGate::ATMOST, 1, {T, T, F}, F},
                      ValueCase{"atmost_held", VORNGate::ATMOST, 1, {F, U, F}, T},
                      // Not counts: decided by which children are true.
                      ValueCase{"xor_one_true", VORNGate::XOR, 0, {F, T}, T},
                      ValueCase{"xor_both_true", VORNGate::XOR, 0, {T, T}, F},
                      ValueCase{"xor_undetermined", VORNGate::XOR, 0, {T, U}, U},
                      ValueCase{"iff_both_false", VORNGate::IFF, 0, {F, F}, T},
                      ValueCase{"iff_one_true", VORNGate::IFF, 0, {T, F}, F},
                      ValueCase{"iff_undetermined", VORNGate::IFF, 0, {U, F}, U},
                      ValueCase{"imply_false_premise", VORNGate::IMPLY, 0, {F, U}, T},
                      ValueCase{"imply_true_conclusion", VORNGate::IMPLY, 0, {U, T}, T},
                      ValueCase{"imply_broken", VORNGate::IMPLY, 0, {T, F}, F},
                      ValueCase{"imply_open", VORNGate::IMPLY, 0, {T, U}, U}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// The false constant is expected to carry min 1 and max 1, while the true constant has min 0, and
// their values are F and T respectively.
TEST_F(ModelTest, ThresholdsFollowTheTypeTable) {
  VORNGate* no = model->NewConstant(false);
  VORNGate* yes = model->NewConstant(true);
  EXPECT_EQ(no->GetMin(), 1);
  EXPECT_EQ(no->GetMax(), 1);
  EXPECT_EQ(no->ComputeValue(), F);
  EXPECT_EQ(yes->GetMin(), 0);
  EXPECT_EQ(yes->ComputeValue(), T);

  VORNGate* atMost = model->NewAtMost(2, nullptr);
  atMost->SetMin(5);  // not a bound of this type
  EXPECT_FALSE(atMost->GetAttributes()->HasAttribute(VORNGate::MIN));
  // An ATMOST gate keeps no MIN attribute after SetMin, and GetMin reports 0, so only its max
  // bound is read.
  EXPECT_EQ(atMost->GetMin(), 0);
  EXPECT_EQ(atMost->GetMax(), 2);

  // With three children a NAND is expected to read min 0 and max 2, that is at most one fewer than
  // its children may be true.
  VORNGate* nand = Connective(VORNGate::NAND, {Ref("A"), Ref("B"), Ref("C")});
  EXPECT_EQ(nand->GetMin(), 0);
  EXPECT_EQ(nand->GetMax(), 2);

  for (VORNGate* gate : {no, yes, atMost, nand}) model->DeleteGate(gate);
}

TEST_F(ModelTest, FunctorNamesAndShapeTests) {
  // GetType maps a functor string to its type and gives -1 for a name it does not know; GetFunctor
  // maps back.
  EXPECT_EQ(VORNGate::GetType("cardinality"), VORNGate::CARDINALITY);
  EXPECT_EQ(VORNGate::GetType("basic-event"), VORNGate::EVENT);
  EXPECT_EQ(VORNGate::GetType("xor"), VORNGate::XOR);
  EXPECT_EQ(VORNGate::GetType("imply"), VORNGate::IMPLY);
  EXPECT_EQ(VORNGate::GetType("inhibit"), -1);
  EXPECT_STREQ(VORNGate::GetFunctor(VORNGate::NOT), "not");

  // G must be a defined event so that NOT over a reference to G yields a literal whose child is a
  // gate; H is a house event, so the normalized AND mixes a basic event, a literal and a house
  // event, with children indexed from 1.
  Define("G", And({Ref("A")}));
  Event("H", VORNEvent::HOUSE_EVENT);
  VORNGate* normal = And({Ref("A"), model->NewNot(Ref("G")), Ref("H")});
  EXPECT_TRUE(normal->IsNormalized());
  EXPECT_TRUE(normal->GetChild(1)->IsBasicEvent());
  EXPECT_TRUE(normal->GetChild(2)->IsLiteral());
  EXPECT_TRUE(normal->GetChild(2)->GetChild(1)->IsGate());
  EXPECT_TRUE(normal->GetChild(3)->IsHouseEvent());
  EXPECT_STREQ(normal->GetAttributeAsString(VORNGate::FUNCTOR, nullptr), "and");
  // An AND nested directly under an OR is what makes this gate not normalized.
  VORNGate* nested = Or({And({Ref("A")})});
  EXPECT_FALSE(nested->IsNormalized());
  model->DeleteGate(normal);
  model->DeleteGate(nested);
}

// Cardinality bounds survive the copy but the free "label" attribute does not; each reference
// child is a new gate that points to the same event, so A's occurrences rise from 1 to 2, and
// nested children get the copy as parent.
TEST_F(ModelTest, CopiesAreDeepWithNewReferences) {
  VORNGate* original = model->NewCardinality(1, 2, nullptr);
  original->AddChild(Ref("A"));
  original->AddChild(model->NewNot(model->NewConstant(true)));
  original->SetAttribute("label", "dropped");

  VORNGate* copy = model->CopyGate(original);
  EXPECT_EQ(copy->GetType(), VORNGate::CARDINALITY);
  EXPECT_EQ(copy->GetMin(), 1);
  EXPECT_EQ(copy->GetMax(), 2);
  EXPECT_FALSE(copy->GetAttributes()->HasAttribute("label"));
  ASSERT_EQ(copy->GetNumberOfChildren(), 2);
  EXPECT_NE(copy->GetChild(1), original->GetChild(1));
  EXPECT_EQ(copy->GetChild(1)->GetReferencedEvent(), model->LookForEvent("A"));
  EXPECT_EQ(model->LookForEvent("A")->GetNumberOfOccurrences(), 2);
  EXPECT_TRUE(copy->GetChild(2)->GetChild(1)->IsConstantTrue());
  EXPECT_EQ(copy->GetChild(2)->GetParent(), copy);

  model->DeleteGate(copy);
  model->DeleteGate(original);
}

// The connectives that are not counts keep their kind and their order.
TEST_F(ModelTest, CopiesKeepTheConnectivesThatAreNotCounts) {
  // The XOR child gets B and an empty IFF after construction, so the copy's second child's second
  // child must be the IFF; an IMPLY keeps min and max at 0.
  DRUVList children;
  children.InsertItem(Ref("A"));
  children.InsertItem(model->NewXor(nullptr));
  VORNGate* original = model->NewImply(&children);
  original->GetChild(2)->AddChild(Ref("B"));
  original->GetChild(2)->AddChild(model->NewIff(nullptr));

  VORNGate* copy = model->CopyGate(original);
  EXPECT_EQ(copy->GetType(), VORNGate::IMPLY);
  EXPECT_STREQ(copy->GetAttributeAsString(VORNGate::FUNCTOR, nullptr), "imply");
  ASSERT_EQ(copy->GetNumberOfChildren(), 2);
  EXPECT_EQ(copy->GetChild(1)->GetReferencedEvent(), model->LookForEvent("A"));
  EXPECT_EQ(copy->GetChild(2)->GetType(), VORNGate::XOR);
  EXPECT_EQ(copy->GetChild(2)->GetChild(2)->GetType(), VORNGate::IFF);
  EXPECT_EQ(copy->GetMin(), 0);
  EXPECT_EQ(copy->GetMax(), 0);

  model->DeleteGate(copy);
  model->DeleteGate(original);
}

TEST_F(ModelTest, MutingTurnsAGateIntoAConstantInPlace) {
  // Z is referred to only by this reference, so muting it to a constant drops Z's occurrence count
  // to 0.
  VORNGate* reference = Ref("Z");
  VORNGate* gate = model->NewAtLeast(1, nullptr);
  gate->AddChild(reference);
  gate->AddChild(Ref("B"));
  VORNEvent* g = Define("G", gate);

  reference->MuteToConstant(true);
  EXPECT_TRUE(reference->IsConstantTrue());
  EXPECT_EQ(model->LookForEvent("Z")->GetNumberOfOccurrences(), 0);
  // The former reference keeps its attribute, which the post-ordered list
  // does not follow.
  EXPECT_EQ(reference->GetReferencedEvent(), model->LookForEvent("Z"));
  // B comes before G because G's definition still refers to B; Z is still listed as an event of
  // the model.
  DRUVList ordered;
  model->BuildPostOrderedListOfEvents(VORNBaseVariable::CompareAsAnyVariable, nullptr, &ordered);
  EXPECT_EQ(Names(ordered), (std::vector<std::string>{"B", "G", "Z"}));

  // Muting the whole gate removes its children and its MIN bound and turns its functor into
  // "constant"; G, defined by it, then evaluates to F, and B loses its only occurrence.
  gate->MuteToConstant(false);
  EXPECT_EQ(gate->GetNumberOfChildren(), 0);
  EXPECT_FALSE(gate->GetAttributes()->HasAttribute(VORNGate::MIN));
  EXPECT_STREQ(gate->GetAttributeAsString(VORNGate::FUNCTOR, nullptr), "constant");
  EXPECT_EQ(g->ComputeValue(), F);
  EXPECT_EQ(model->LookForEvent("B")->GetNumberOfOccurrences(), 0);
}

TEST_F(ModelTest, ComputeValuesEvaluatesEventsAfterThoseTheyReferTo) {
  // Names chosen so that name order is the wrong evaluation order.
  Define("A", And({Ref("B"), Ref("Z")}));
  // Once X and Z are T, B = X or Y = T or U = T, and A = B and Z = T and T = T; if A were
  // evaluated before B in name order, B would still be U and A would come out U.
  Define("B", Or({Ref("X"), Ref("Y")}));
  model->ResetValues(F, U);
  model->LookForEvent("X")->SetValue(T);
  model->LookForEvent("Z")->SetValue(T);
  model->ComputeValues();
  EXPECT_EQ(model->LookForEvent("B")->GetValue(), T);
  EXPECT_EQ(model->LookForEvent("A")->GetValue(), T);
  // Any traversal marks set while ordering the evaluation must be cleared afterwards.
  EXPECT_TRUE(AllFlagsClear());
}

// G1 = AND(E1, G2, G2) and G2 = OR(E1, E2); counting from G1 gives G1 one (the start), G2 two (two
// references from G1) and E2 one.
TEST_F(ModelTest, LocalReferenceCountsCountReferencesBelowTheStart) {
  Define("G2", Or({Ref("E1"), Ref("E2")}));
  VORNEvent* g1 = Define("G1", And({Ref("E1"), Ref("G2"), Ref("G2")}));
  model->LookForEvent("E1")->SetSingleton(true);
  g1->ResetLocalReferenceCounts();
  EXPECT_EQ(g1->GetLocalReferenceCount(), 1);
  EXPECT_EQ(model->LookForEvent("G2")->GetLocalReferenceCount(), 2);
  // G2's definition is walked once: E1 is counted from G1 and from G2 once.
  EXPECT_EQ(model->LookForEvent("E1")->GetLocalReferenceCount(), 2);
  EXPECT_EQ(model->LookForEvent("E2")->GetLocalReferenceCount(), 1);
  // The singleton mark set just before the reset is expected to be cleared by it.
  EXPECT_FALSE(model->LookForEvent("E1")->IsSingleton());
  EXPECT_TRUE(AllFlagsClear());
}

// Completion turns the unknown event into a basic event, gives the undefined gate and the house
// event a constant false definition (the house event becoming a gate), and gives every
// undistributed basic event and undefined parameter a zero.
TEST_F(ModelTest, CompletionLeavesNoEventWithoutContent) {
  Event("U", VORNEvent::UNKNOWN);
  Event("H", VORNEvent::HOUSE_EVENT);
  Event("G", VORNEvent::GATE);
  Define("TOP", Or({Ref("U"), Ref("H"), Ref("G")}));
  VORNEvent* basic = Event("B");
  model->AddParameter("p");

  model->Complete();

  EXPECT_EQ(model->LookForEvent("U")->GetType(), VORNEvent::BASIC_EVENT);
  EXPECT_TRUE(model->LookForEvent("G")->GetDefinition()->IsConstantFalse());
  VORNEvent* house = model->LookForEvent("H");
  EXPECT_EQ(house->GetType(), VORNEvent::GATE);
  EXPECT_TRUE(house->GetDefinition()->IsConstantFalse());
  for (VORNEvent* event : {basic, model->LookForEvent("U")}) {
    ASSERT_NE(event->GetProbabilityDistribution(), nullptr);
    EXPECT_EQ(event->GetProbabilityDistribution()->GetType(), VORNStochasticExpression::FLOAT);
    EXPECT_EQ(event->GetProbabilityDistribution()->GetValueAsDouble(), 0.0);
  }
  ASSERT_NE(model->LookForParameter("p")->GetDefinition(), nullptr);
  EXPECT_EQ(model->LookForParameter("p")->GetDefinition()->GetValueAsDouble(), 0.0);
}

// The completion names what it fills in, by kind, events then parameters,
// each in name order; a defined event and a member of a common cause
// group (whose group gives it its probability) are not named, and a second
// completion has nothing left to name.
TEST_F(ModelTest, CompletionNamesWhatItFillsIn) {
  // D has a distribution and TOP a definition, so neither is named; the expected list shows events
  // in name order across their kinds (B, G, H, U) before parameters.
  Define("TOP", Or({Ref("U"), Ref("H"), Ref("G"), Ref("M"), Ref("D")}));
  model->LookForEvent("U")->SetType(VORNEvent::UNKNOWN);
  model->LookForEvent("H")->SetType(VORNEvent::HOUSE_EVENT);
  model->LookForEvent("G")->SetType(VORNEvent::GATE);
  model->LookForEvent("D")->SetProbabilityDistribution(Real(0.1));
  auto* group = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "K");
  group->AddMember(model->LookForEvent("M"));
  model->AddCCFGroup(group);
  Event("B");
  model->AddParameter("q");
  model->AddParameter("p");
  model->AddParameter("defined")->SetDefinition(Real(1));

  std::vector<VORNModel::UndefinedName> completed;
  model->Complete(&completed);

  std::vector<std::pair<int, std::string>> named;
  for (const auto& name : completed) named.emplace_back(name.kind, name.name);
  const std::vector<std::pair<int, std::string>> expected = {
      {VORNModel::UNDEFINED_BASIC_EVENT, "B"}, {VORNModel::UNDEFINED_GATE, "G"},
      {VORNModel::UNDEFINED_HOUSE_EVENT, "H"}, {VORNModel::UNDEFINED_BASIC_EVENT, "U"},
      {VORNModel::UNDEFINED_PARAMETER, "p"},   {VORNModel::UNDEFINED_PARAMETER, "q"}};
  EXPECT_EQ(named, expected);
  // Clearing first ensures the emptiness check sees only what the second completion reports.
  completed.clear();
  model->Complete(&completed);
  EXPECT_TRUE(completed.empty());
}

TEST_F(ModelTest, BasicEventProbabilitiesAreStoredUnclampedAndParametersComputedFirst) {
  // "a" refers to "c", which comes later in name order: the model's
  // post-order computes "c" first.
  VORNStochasticVariable* a = model->AddParameter("a");
  a->SetDefinition(Expr(VORNStochasticExpression::MUL, {Param("c"), Real(0.1)}));
  model->LookForParameter("c")->SetDefinition(Real(4));
  Event("A")->SetProbabilityDistribution(Param("a"));
  Event("B")->SetProbabilityDistribution(Real(1.5));
  Event("C");  // no distribution
  Define("G", And({Ref("A")}));

  // a = c × 0.1 = 4 × 0.1 = 0.4 reaches A; B keeps 1.5 unclamped; C, with no distribution, reads
  // 1.0; the mission time 24 is recorded on the model.
  model->ComputeProbabilitiesOfBasicEvents(24);
  EXPECT_DOUBLE_EQ(model->LookForEvent("A")->GetProbability(), 0.4);
  EXPECT_DOUBLE_EQ(model->LookForEvent("B")->GetProbability(), 1.5);
  EXPECT_DOUBLE_EQ(model->LookForEvent("C")->GetProbability(), 1.0);
  EXPECT_DOUBLE_EQ(model->GetMissionTime(), 24);
  EXPECT_TRUE(AllFlagsClear());

  // The per-event form clamps into [0, 1] and computes the intensity.
  VORNEvent* b = model->LookForEvent("B");
  b->ComputeProbabilityAndUnconditionalFailureIntensityOfBasicEvent(24);
  // 1.5 clamped into [0, 1] gives 1.0, and a plain constant distribution gives an intensity of 0.
  EXPECT_DOUBLE_EQ(b->GetProbability(), 1.0);
  EXPECT_DOUBLE_EQ(b->GetUnconditionalFailureIntensity(), 0.0);
}

TEST_F(ModelTest, RenamedEventsAreFoundUnderTheNewNameOnly) {
  VORNEvent* x = Event("X");
  Event("A");
  Event("Z");
  // Renaming moves X in the name index and adds nothing, so the old name finds nothing and the
  // count stays 3.
  model->RenameEvent(x, "M");
  EXPECT_EQ(model->LookForEvent("X"), nullptr);
  EXPECT_EQ(model->LookForEvent("M"), x);
  EXPECT_STREQ(x->GetName(), "M");
  EXPECT_EQ(model->GetNumberOfEvents(), 3);

  // Among events of one name, the one renamed is the one that moves.
  VORNEvent* first = Event("D");
  // AddEvent is called directly because the Event helper would return the existing D rather than
  // add a second one.
  VORNEvent* second = model->AddEvent("D", VORNEvent::BASIC_EVENT);
  model->RenameEvent(second, "E");
  EXPECT_EQ(model->LookForEvent("D"), first);
  EXPECT_EQ(model->LookForEvent("E"), second);
}

// Thousands of names, so that the name index grows several times and its
// probe runs collide, and renames that take entries out of the middle of
// those runs: every name answers its event, and no old name answers.
TEST_F(ModelTest, ThousandsOfEventsAndRenamesAreFoundByName) {
  std::map<std::string, VORNEvent*> expected;
  // A fixed seed makes the renames and their order the same on every run.
  std::mt19937 random(1217);
  for (int i = 0; i < 5000; ++i) {
    std::string name = "E" + std::to_string(i);
    expected[name] = model->AddEvent(name.c_str(), VORNEvent::BASIC_EVENT);
  }
  for (int round = 0; round < 3000; ++round) {
    auto it = expected.begin();
    std::advance(it, std::uniform_int_distribution<int>(0, int(expected.size()) - 1)(random));
    // The round number in the new name keeps every new name unique, even when an event is renamed
    // again.
    std::string renamed = "R" + std::to_string(round) + it->first;
    VORNEvent* event = it->second;
    model->RenameEvent(event, renamed.c_str());
    // The old name must stop answering at once, not only at the end.
    EXPECT_EQ(model->LookForEvent(it->first.c_str()), nullptr) << it->first;
    expected.erase(it);
    expected[renamed] = event;
  }
  for (const auto& [name, event] : expected) {
    ASSERT_EQ(model->LookForEvent(name.c_str()), event) << name;
  }
  // Names run from E0 to E4999, so E5000 was never added; renames leave the count at 5000.
  EXPECT_EQ(model->LookForEvent("E5000"), nullptr);
  EXPECT_EQ(model->GetNumberOfEvents(), 5000);
}

// Names that share their first eight bytes or differ only beyond them,
// names of one byte, repeated names, and high bytes; events added in bursts
// between walks (so each walk merges new events into those in order) and
// renamed: every walk gives the name order, events of one name in the order
// they were added (a renamed event counts as added when renamed).
TEST_F(ModelTest, EventsAreWalkedInNameOrderAsAddedAndRenamed) {
  const std::vector<std::string> stems = {"PUMP-TRAIN-A", "PUMP-TRAIN-B", "PUMP-TRA", "P",
                                          "\xc3\xa9vent", "Z9", "PUMP-TRAIN-A1"};
  std::mt19937 random(1117);
  std::vector<std::pair<std::string, VORNEvent*>> added;  // in the order added
  // std::string comparison orders bytes as unsigned, so the high-byte names sort after the ASCII
  // ones; stable_sort keeps equal names in the order they were added, which is the rule the walk
  // must match.
  auto expectOrder = [&] {
    std::vector<std::pair<std::string, VORNEvent*>> expected = added;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<VORNEvent*>& walked = model->GetEventsInNameOrder();
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < walked.size(); ++i) {
      ASSERT_EQ(walked[i], expected[i].second) << i << " " << expected[i].first;
    }
  };
  for (int burst = 0; burst < 40; ++burst) {
    int count = std::uniform_int_distribution<int>(0, 30)(random);
    for (int i = 0; i < count; ++i) {
      const std::string& stem = stems[random() % stems.size()];
      // A name is the bare stem one time in three, otherwise the stem plus a number from 0 to 19,
      // so names repeat often.
      std::string name = stem + (random() % 3 == 0 ? "" : std::to_string(random() % 20));
      added.emplace_back(name, model->AddEvent(name.c_str(), VORNEvent::BASIC_EVENT));
    }
    // Every third burst renames one event and moves it to the end of the added list, since it now
    // counts as added last.
    if (burst % 3 == 0 && !added.empty()) {
      std::size_t k = random() % added.size();
      auto [name, event] = added[k];
      added.erase(added.begin() + static_cast<std::ptrdiff_t>(k));
      std::string renamed = stems[random() % stems.size()] + "-R";
      model->RenameEvent(event, renamed.c_str());
      added.emplace_back(renamed, event);
    }
    expectOrder();
  }
  // The first of a repeated name answers once names repeat.
  VORNEvent* first = nullptr;
  // If no bare "P" was ever added, first stays null and the lookup must return null as well.
  for (const auto& [name, event] : added) {
    if (name == "P") {
      first = event;
      break;
    }
  }
  EXPECT_EQ(model->LookForEvent("P"), first);
}

TEST_F(ModelTest, RootsAreTheEventsNoFormulaRefersTo) {
  Define("TOP", Or({Ref("A"), Ref("G")}));
  Define("G", And({Ref("A")}));
  Event("LONE");
  DRUVList roots;
  // TOP and LONE are the roots because no formula refers to them; G and A are both referred to.
  model->CollectEvents(VORNBaseVariable::CompareAsRootVariable, nullptr, &roots);
  EXPECT_EQ(Names(roots), (std::vector<std::string>{"LONE", "TOP"}));
  int basic = VORNEvent::BASIC_EVENT;
  DRUVList basics;
  // CompareType receives a pointer to the wanted type, here selecting only the basic events.
  model->CollectEvents(VORNEvent::CompareType, &basic, &basics);
  EXPECT_EQ(Names(basics), (std::vector<std::string>{"A", "LONE"}));
}

TEST_F(ModelTest, NewHandleReplacesTheHandleOfTheSameName) {
  VORNEvent* top = Event("TOP", VORNEvent::GATE);
  VORNHandle* first = top->NewHandle("h", static_cast<VORNSystem*>(nullptr));
  top->NewHandle("other", static_cast<VORNSystem*>(nullptr));
  // A second handle named "h" replaces the first, so two handles remain; passing a VORNMCSSet
  // pointer gives the MINIMAL_CUTSETS type.
  VORNHandle* second = top->NewHandle("h", static_cast<VORNMCSSet*>(nullptr));
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(top->GetHandle("h"), second);
  EXPECT_EQ(second->GetType(), VORNHandle::MINIMAL_CUTSETS);
  EXPECT_EQ(top->GetHandles()->GetNumberOfItems(), 2);
  top->DeleteHandle("other");
  EXPECT_EQ(top->GetHandle("other"), nullptr);
  // Looking up a deleted handle and a name never used both return null.
  EXPECT_EQ(top->GetHandle("absent"), nullptr);
}

// SetDefinition turns both a house event and a basic event into gates, and the basic event keeps
// its distribution attached.
TEST_F(ModelTest, SetDefinitionMakesAnyEventAGate) {
  VORNEvent* house = Event("H", VORNEvent::HOUSE_EVENT);
  house->SetDefinition(model->NewConstant(true));
  EXPECT_EQ(house->GetType(), VORNEvent::GATE);

  VORNEvent* basic = Event("B");
  basic->SetProbabilityDistribution(Real(0.1));
  basic->SetProbabilityDistribution(Real(0.2));  // the first one is deleted
  basic->SetDefinition(Or({Ref("C")}));
  EXPECT_EQ(basic->GetType(), VORNEvent::GATE);
  EXPECT_NE(basic->GetProbabilityDistribution(), nullptr);  // stays attached
}

TEST_F(ModelTest, GroupsAreKeptByNameAndExpandedOnce) {
  auto* kept = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "K");
  kept->AddMember(Event("A"));
  kept->AddMember(Event("B"));
  kept->SetFactor(2, Real(0.1));
  model->AddCCFGroup(kept);
  auto* taken = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "T");
  model->AddCCFGroup(taken);
  EXPECT_EQ(model->LookForCCFGroup("K"), kept);
  EXPECT_EQ(model->LookForCCFGroup("X"), nullptr);

  // The group is detached and deleted by the test itself, so the allocation balance still holds at
  // teardown.
  model->DeleteCCFGroup(taken);  // taken out, not deleted
  EXPECT_EQ(model->LookForCCFGroup("T"), nullptr);
  EXPECT_EQ(model->GetCCFGroups()->GetNumberOfItems(), 1);
  delete taken;

  // Expansion creates the gate K-A for member A; a second expansion adds no events, since the
  // group is already marked expanded.
  model->ExpandCCFGroups();
  EXPECT_TRUE(kept->IsExpanded());
  ASSERT_NE(model->LookForEvent("K-A"), nullptr);
  EXPECT_EQ(model->LookForEvent("K-A")->GetType(), VORNEvent::GATE);
  int events = model->GetNumberOfEvents();
  model->ExpandCCFGroups();
  EXPECT_EQ(model->GetNumberOfEvents(), events);
}

// A new model reports "open-psa" until SetFormat stores another string.
TEST_F(ModelTest, FormatDefaultsToOpenPsa) {
  EXPECT_STREQ(model->GetFormat(), "open-psa");
  model->SetFormat("riskspectrum:opsa-mef");
  EXPECT_STREQ(model->GetFormat(), "riskspectrum:opsa-mef");
}

}  // namespace
