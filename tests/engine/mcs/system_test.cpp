// The Boolean system and its builder: numbering of variables and equations,
// aliases, modules, occurrences, right members, the cutset valuation and the
// loading of probabilities.

#include "mcs_test_support.h"

namespace {

using Names = std::vector<std::string>;

// The builder numbers the variables in post-order from the top: a, b and d first, then G once both
// its inputs have numbers (b is not numbered twice), and top last. Only gates get equations, in
// the same order, so G's equation is 0 and top's is 1; an and of two inputs gets a min of 2 and an
// or gets 1.
TEST_F(McsTest, VariablesFollowThePostOrderOfTheConeAndTheTopComesLast) {
  // top := or(a, b, G), G := and(b, d)
  Basic("a");
  Basic("b");
  Basic("d");
  Gate("G", And({Ref("b"), Ref("d")}));
  VORNEvent* top = Gate("top", Or({Ref("a"), Ref("b"), Ref("G")}));
  VORNSystem* system = BuildSystem(top);

  EXPECT_EQ(VariableNames(system), (Names{"a", "b", "d", "G", "top"}));
  ASSERT_EQ(system->GetNumberOfEquations(), 2);
  VORNEquation* g = system->GetEquation(0);
  VORNEquation* t = system->GetEquation(1);
  EXPECT_STREQ(g->GetFanout()->GetName(), "G");
  EXPECT_EQ(g->GetMin(), 2);
  EXPECT_EQ(Literals(g), (Names{"b", "d"}));
  EXPECT_STREQ(t->GetFanout()->GetName(), "top");
  EXPECT_EQ(t->GetMin(), 1);
  EXPECT_EQ(Literals(t), (Names{"a", "b", "G"}));
  EXPECT_EQ(system->GetTopVariable(), system->GetVariable(4));
  EXPECT_EQ(system->GetNumberOfAtomicVariables(), 3);
  EXPECT_EQ(system->GetNumberOfModules(), 0);
  EXPECT_EQ(system->GetVariable("d"), system->GetVariable(2));
  EXPECT_EQ(system->GetVariable("nothing"), nullptr);
  // The five variables take indices 0 to 4, so index 5 is past the end and yields null.
  EXPECT_EQ(system->GetVariable(5), nullptr);
  EXPECT_EQ(system->GetVariable(4)->GetEvent(), top);

  // b occurs positively in both equations, in equation order; the top in none.
  VORNVariable* b = system->GetVariable("b");
  // Occurrences are kept per equation in equation order, so G's equation comes before top's.
  ASSERT_EQ(b->GetNumberOfPositiveOccurrences(), 2);
  EXPECT_EQ(b->GetPositiveOccurrence(0), g);
  EXPECT_EQ(b->GetPositiveOccurrence(1), t);
  EXPECT_EQ(b->GetNumberOfNegativeOccurrences(), 0);
  EXPECT_TRUE(system->GetTopVariable()->IsOutputVariable());
  // Events are no longer linked to variables once the build is over.
  EXPECT_EQ(top->GetVariable(), nullptr);
  EXPECT_EQ(model->LookForEvent("b")->GetVariable(), nullptr);
}

// With top := ref(G), G gets no variable of its own: top takes over G's equation, which leaves
// three variables and a single equation.
TEST_F(McsTest, AliasGatesGetNoVariable) {
  // top := ref(G), G := or(a, b): the top's equation is G's.
  Gate("G", Or({Ref("a"), Ref("b")}));
  VORNEvent* top = Gate("top", Ref("G"));
  VORNSystem* system = BuildSystem(top);
  EXPECT_EQ(VariableNames(system), (Names{"a", "b", "top"}));
  ASSERT_EQ(system->GetNumberOfEquations(), 1);
  EXPECT_EQ(Literals(system->GetEquation(0)), (Names{"a", "b"}));
  EXPECT_EQ(system->GetTopVariable()->GetEvent(), top);

  // Inside a gate, a reference to an alias A := ref(G) is a literal of G.
  Gate("A", Ref("G"));
  VORNEvent* h = Gate("H", And({Ref("c"), Ref("A")}));
  system = BuildSystem(h);
  EXPECT_EQ(VariableNames(system), (Names{"c", "a", "b", "G", "H"}));
  EXPECT_EQ(Literals(system->GetEquation(1)), (Names{"c", "G"}));
}

// A gate defined as a bare reference to a basic event still gets an equation, with one positive
// literal and a min of 1.
TEST_F(McsTest, TopDefinedAsABasicEventOrANegationGivesOneLiteral) {
  VORNEvent* top = Gate("top", Ref("b"));
  VORNSystem* system = BuildSystem(top);
  EXPECT_EQ(VariableNames(system), (Names{"b", "top"}));
  ASSERT_EQ(system->GetNumberOfEquations(), 1);
  EXPECT_EQ(Literals(system->GetEquation(0)), (Names{"b"}));
  EXPECT_EQ(system->GetEquation(0)->GetMin(), 1);

  // A negated input appears as "-b" and is counted among b's negative occurrences, not its
  // positive ones.
  VORNEvent* negated = Gate("N", Not(Ref("b")));
  system = BuildSystem(negated);
  EXPECT_EQ(Literals(system->GetEquation(0)), (Names{"-b"}));
  EXPECT_EQ(system->GetVariable("b")->GetNumberOfNegativeOccurrences(), 1);

  VORNEvent* atleast = Gate("K", AtLeast(2, {Ref("a"), Not(Ref("b")), Ref("c")}));
  system = BuildSystem(atleast);
  EXPECT_EQ(Literals(system->GetEquation(0)), (Names{"a", "-b", "c"}));
  EXPECT_EQ(system->GetEquation(0)->GetMin(), 2);
}

// With modules on, the top system treats M as a single input variable, and M's own system is
// reached through its "S" handle. N is expanded inside M's system, so N gets no handle. Top is
// marked too, but it is the system's top variable, so M is the only module counted.
TEST_F(McsTest, ModulesAreInputVariablesWithSystemsOfTheirOwn) {
  // top := and(M, x), M := or(a, N), N := and(b, c); M and N are modules.
  VORNEvent* n = Gate("N", And({Ref("b"), Ref("c")}));
  VORNEvent* m = Gate("M", Or({Ref("a"), Ref("N")}));
  VORNEvent* top = Gate("top", And({Ref("M"), Ref("x")}));
  MarkModule(n);
  MarkModule(m);
  MarkModule(top);

  VORNSystem* system = BuildSystem(top, true);
  EXPECT_EQ(VariableNames(system), (Names{"M", "x", "top"}));
  EXPECT_EQ(system->GetNumberOfModules(), 1);
  EXPECT_EQ(system->GetNumberOfAtomicVariables(), 2);
  EXPECT_TRUE(VORNSystem::IsModuleVariable(system->GetVariable("M")));

  // The nested module is expanded inside the module's system.
  ASSERT_NE(m->GetHandle("S"), nullptr);
  VORNSystem* inner = m->GetHandle("S")->GetSystem();
  EXPECT_EQ(VariableNames(inner), (Names{"a", "b", "c", "N", "M"}));
  EXPECT_EQ(inner->GetNumberOfModules(), 0);
  EXPECT_EQ(n->GetHandle("S"), nullptr);

  // Without modules, the whole cone is one system.
  system = BuildSystem(top, false);
  EXPECT_EQ(VariableNames(system), (Names{"a", "b", "c", "N", "M", "x", "top"}));
}

// Each case starts with every input possibly false. O := or(a, b) can then only be possibly false.
// N := not a becomes possibly true. K needs 4 true inputs out of 3, so it is decided false. Z
// needs 0, so it is decided true. A variable's candidate value matches its definition's.
TEST_F(McsTest, RightMembersWithEveryInputPossiblyFalse) {
  VORNEvent* top = Gate("top", And({Ref("O"), Ref("N"), Ref("K"), Ref("Z")}));
  Gate("O", Or({Ref("a"), Ref("b")}));
  Gate("N", Not(Ref("a")));
  Gate("K", AtLeast(4, {Ref("a"), Ref("b"), Ref("c")}));
  Gate("Z", AtLeast(0, {Ref("a")}));
  VORNSystem* system = BuildSystem(top);
  struct Case {
    const char* gate;
    int value;
  } cases[] = {
      {"O", VORNVariable::POSSIBLY_FALSE},
      {"N", VORNVariable::POSSIBLY_TRUE},
      {"K", VORNVariable::DECIDED_FALSE},
      {"Z", VORNVariable::DECIDED_TRUE},
  };
  for (const Case& c : cases) {
    VORNVariable* variable = system->GetVariable(c.gate);
    EXPECT_EQ(variable->GetDefinition()->GetRightMemberCandidateValue(), c.value) << c.gate;
    EXPECT_EQ(variable->GetCandidateValue(), c.value) << c.gate;
  }
  EXPECT_STREQ(VORNVariable::GetCandidateValueString(7), "<>F");
  EXPECT_STREQ(VORNVariable::GetCandidateValueString(VORNVariable::DECIDED_TRUE), "[]T");
}

// Cutset values start with every input false and change one input at a time through the system. G
// needs two of its three inputs, and top is or(G, not d).
TEST_F(McsTest, CutsetValuationFollowsTheInputsIncrementally) {
  // G := atleast 2 of (a, b, c), top := or(G, not d)
  Gate("G", AtLeast(2, {Ref("a"), Ref("b"), Ref("c")}));
  VORNEvent* top = Gate("top", Or({Ref("G"), Not(Ref("d"))}));
  VORNSystem* system = BuildSystem(top);
  VORNVariable* a = system->GetVariable("a");
  VORNVariable* b = system->GetVariable("b");
  VORNVariable* d = system->GetVariable("d");
  VORNVariable* g = system->GetVariable("G");
  VORNVariable* t = system->GetTopVariable();

  // Every input false: G false, the top true through "not d".
  EXPECT_FALSE(g->GetCutsetValue());
  EXPECT_TRUE(t->GetCutsetValue());
  // Once d is true, "not d" is false, and G is still false, so top turns false.
  system->SetVariableCutsetValue(d, true);
  EXPECT_FALSE(t->GetCutsetValue());
  // With one true input out of the two needed, G stays false.
  system->SetVariableCutsetValue(a, true);
  EXPECT_FALSE(g->GetCutsetValue());
  system->SetVariableCutsetValue(b, true);
  EXPECT_TRUE(g->GetCutsetValue());
  EXPECT_TRUE(t->GetCutsetValue());
  // After two of G's inputs are true, its count reads 0.
  EXPECT_EQ(g->GetDefinition()->GetCutsetCount(), 0);
  // Setting an already true input again changes nothing.
  b->SatisfyInCutset();
  EXPECT_EQ(g->GetDefinition()->GetCutsetCount(), 0);
  // Falsifying a leaves G one input short. Because d is true, top falls to false as well.
  a->FalsifyInCutset();
  EXPECT_FALSE(g->GetCutsetValue());
  EXPECT_FALSE(t->GetCutsetValue());
  // An internal variable is not set directly through the system.
  system->SetVariableCutsetValue(g, true);
  EXPECT_FALSE(g->GetCutsetValue());
}

// Loading sets a's probability and its highest cutset probability, both to the event's 0.25. The
// values set by hand on module M come through unchanged.
TEST_F(McsTest, LoadingProbabilitiesLeavesModulesAlone) {
  Basic("a", 0.25);
  Gate("M", Or({Ref("b"), Ref("c")}));
  VORNEvent* top = Gate("top", And({Ref("a"), Ref("M")}));
  MarkModule(model->LookForEvent("M"));
  VORNSystem* system = BuildSystem(top, true);
  VORNVariable* m = system->GetVariable("M");
  m->SetProbability(0.5);
  m->SetHighestCutsetProbability(0.4);
  builder->LoadProbabilities(model, system, 0);
  EXPECT_EQ(system->GetVariable("a")->GetProbability(), 0.25);
  EXPECT_EQ(system->GetVariable("a")->GetHighestCutsetProbability(), 0.25);
  EXPECT_EQ(m->GetProbability(), 0.5);
  EXPECT_EQ(m->GetHighestCutsetProbability(), 0.4);

  // An input variable without event counts as certain.
  VORNSystem handmade(1, 0);
  handmade.SetVariable(0, "v");
  handmade.GetVariable(0)->SetProbability(0.2);
  builder->LoadProbabilities(model, &handmade, 0);
  EXPECT_EQ(handmade.GetVariable(0)->GetProbability(), 1.0);
}

// For G := and(a, c), the result is 0.3, the larger of a's 0.2 and c's 0.3. N holds the negated
// literal of b and reaches 1.0, and top takes that 1.0 from N.
TEST_F(McsTest, HighestEventProbabilitiesBoundTheCutsetsOfEachVariable) {
  Basic("a", 0.2);
  Basic("b", 0.6);
  Basic("c", 0.3);
  Gate("G", And({Ref("a"), Ref("c")}));
  Gate("N", Or({Ref("a"), Not(Ref("b"))}));
  VORNEvent* top = Gate("top", Or({Ref("G"), Ref("N")}));
  VORNSystem* system = BuildSystem(top);
  builder->LoadProbabilities(model, system, 0);
  system->ComputeHighestEventProbabilities();
  EXPECT_DOUBLE_EQ(system->GetVariable("G")->GetHighestEventProbability(), 0.3);
  EXPECT_DOUBLE_EQ(system->GetVariable("N")->GetHighestEventProbability(), 1.0);
  EXPECT_DOUBLE_EQ(system->GetTopVariable()->GetHighestEventProbability(), 1.0);
}

// Building leaves every event flag at 0. Flags set from the top then reach every variable, as all
// of them lie in the top's cone.
TEST_F(McsTest, BuildingSystemsLeavesNoMarkOnEventsNorVariables) {
  Gate("G", Or({Ref("a"), Ref("b")}));
  Gate("H", And({Ref("G"), Ref("b")}));
  VORNEvent* top = Gate("top", Or({Ref("G"), Ref("H")}));
  VORNSystem* system = BuildSystem(top);
  for (const char* name : {"a", "b", "G", "H", "top"}) {
    EXPECT_EQ(model->LookForEvent(name)->GetFlag(), 0) << name;
  }
  system->GetTopVariable()->SetFlagsOfDescendants(3);
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    EXPECT_EQ(system->GetVariable(i)->GetFlag(), 3);
  }
  // Resetting from a reaches a's ancestors G, H and top. b is not above a, so its flag keeps 3.
  system->GetVariable("a")->SetFlagsOfAncestors(0);
  EXPECT_EQ(system->GetVariable("G")->GetFlag(), 0);
  EXPECT_EQ(system->GetVariable("H")->GetFlag(), 0);
  EXPECT_EQ(system->GetTopVariable()->GetFlag(), 0);
  EXPECT_EQ(system->GetVariable("b")->GetFlag(), 3);
}

}  // namespace
