// Formula trees and the walks over the graph of variables: children,
// descendants, ancestors, visit marks, and models too deep for recursion.


#include "model_test_support.h"
#include "support/core/DRUVListCursor.h"

namespace {

// G1 = and(E1, G2), G2 = or(E1, E2).
class SharedEventModel : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    g2 = Define("G2", Or({Ref("E1"), Ref("E2")}));
    g1 = Define("G1", And({Ref("E1"), model->NewEvent(g2)}));
    e1 = model->LookForEvent("E1");
  }
  VORNEvent* g1 = nullptr;
  VORNEvent* g2 = nullptr;
  VORNEvent* e1 = nullptr;
};

TEST_F(SharedEventModel, DescendantsArePostOrderedOnceEachAndMarksAreCleared) {
  DRUVList all;
  g1->CollectDescendants(VORNBaseVariable::CompareAsAnyVariable, nullptr, &all);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"E1", "E2", "G2", "G1"}));
  EXPECT_TRUE(AllFlagsClear());

  DRUVList leaves;
  g1->CollectDescendants(VORNBaseVariable::CompareAsLeafVariable, nullptr, &leaves);
  EXPECT_EQ(Names(leaves), (std::vector<std::string>{"E1", "E2"}));
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(SharedEventModel, ChildrenStopAtTheNamedVariables) {
  DRUVList children;
  g1->CollectChildren(VORNBaseVariable::CompareAsAnyVariable, nullptr, &children);
  EXPECT_EQ(Names(children), (std::vector<std::string>{"E1", "G2"}));
  EXPECT_TRUE(AllFlagsClear());

  DRUVList none;
  e1->CollectChildren(VORNBaseVariable::CompareAsAnyVariable, nullptr, &none);
  EXPECT_EQ(none.GetNumberOfItems(), 0);
}

TEST_F(SharedEventModel, AncestorsListTheFurthestUpFirstAndTheStartLast) {
  DRUVList ancestors;
  e1->CollectAncestors(VORNBaseVariable::CompareAsAnyVariable, nullptr, &ancestors);
  EXPECT_EQ(Names(ancestors), (std::vector<std::string>{"G1", "G2", "E1"}));
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(SharedEventModel, WalksFromSeveralExpressionsClearTheirMarksOnce) {
  // From the two references to E1: E1 is listed once.
  DRUVList starts;
  e1->GetOccurrences()->CollectItems(&starts);
  DRUVList found;
  VORNBaseExpression::CollectDescendants(&starts, VORNBaseVariable::CompareAsAnyVariable, nullptr,
                                         &found);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"E1"}));
  DRUVList up;
  VORNBaseExpression::CollectAncestors(&starts, VORNBaseVariable::CompareAsAnyVariable, nullptr,
                                       &up);
  EXPECT_EQ(Names(up), (std::vector<std::string>{"G1", "G2"}));
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(SharedEventModel, ResetAttributeOfDescendantsReachesEveryDescendant) {
  for (VORNEvent* event : {g1, g2, e1, model->LookForEvent("E2")}) event->SetAttribute("x", 1);
  g2->ResetAttributeOfDescendants("x");
  EXPECT_EQ(g1->GetAttributeAsInt("x", 0), 1);
  for (const char* name : {"G2", "E1", "E2"}) {
    EXPECT_EQ(model->LookForEvent(name)->GetAttributeAsInt("x", 0), 0) << name;
  }
  e1->ResetAttributeOfAncestors("x");
  EXPECT_EQ(g1->GetAttributeAsInt("x", 0), 0);
}

TEST_F(ModelTest, AddingAChildMovesItFromItsFormerParent) {
  VORNGate* a = Ref("A");
  VORNGate* b = Ref("B");
  VORNGate* c = Ref("C");
  VORNGate* first = And({a, b, c});
  VORNGate* other = Or({});

  first->AddChild(a);  // already first of three: moves to the end
  EXPECT_EQ(first->GetChild(1), b);
  EXPECT_EQ(first->GetChild(3), a);
  EXPECT_EQ(first->GetNumberOfChildren(), 3);

  other->AddChild(b);
  EXPECT_EQ(first->GetNumberOfChildren(), 2);
  EXPECT_EQ(first->GetChild(1), c);
  EXPECT_EQ(b->GetParent(), other);

  c->SetParent(other);
  EXPECT_EQ(other->GetChild(2), c);
  EXPECT_EQ(first->GetNumberOfChildren(), 1);

  // Out of range.
  EXPECT_EQ(other->GetChild(0), nullptr);
  EXPECT_EQ(other->GetChild(3), nullptr);

  model->DeleteGate(first);
  model->DeleteGate(other);
  EXPECT_EQ(model->LookForEvent("A")->GetNumberOfOccurrences(), 0);
}

TEST_F(ModelTest, RemovingAndSubstitutingChildrenKeepsParentLinksTrue) {
  VORNGate* a = Ref("A");
  VORNGate* b = Ref("B");
  VORNGate* gate = And({a, b});
  VORNGate* stranger = Ref("C");

  gate->RemoveChild(stranger);  // not a child: nothing
  EXPECT_EQ(gate->GetNumberOfChildren(), 2);

  gate->SubstituteChild(a, stranger);
  EXPECT_EQ(gate->GetChild(1), stranger);
  EXPECT_EQ(stranger->GetParent(), gate);
  EXPECT_EQ(a->GetParent(), nullptr);

  DRUVListCursor* cursor = gate->NewCursorOnChildren();
  cursor->ResetOnLastItem();
  gate->AddChildBefore(cursor, a);
  delete cursor;
  EXPECT_EQ(gate->GetChild(2), a);
  EXPECT_EQ(gate->GetChild(3), b);

  gate->DeleteChild(b);
  EXPECT_EQ(model->LookForEvent("B")->GetNumberOfOccurrences(), 0);
  gate->RemoveChildren(nullptr);
  EXPECT_EQ(gate->GetNumberOfChildren(), 0);
  EXPECT_EQ(a->GetParent(), nullptr);

  model->DeleteGate(a);
  model->DeleteGate(stranger);
  model->DeleteGate(gate);
}

TEST_F(ModelTest, SetDefinitionReplacesAndDeletesTheFormerTree) {
  VORNEvent* g = Define("G", And({Ref("A"), Ref("B")}));
  VORNGate* first = g->GetDefinition();
  EXPECT_EQ(first->GetDefinedEvent(), g);

  g->SetDefinition(Or({Ref("C")}));
  EXPECT_EQ(model->LookForEvent("A")->GetNumberOfOccurrences(), 0);
  EXPECT_EQ(g->GetDefinition()->GetType(), VORNGate::OR);
  EXPECT_EQ(g->GetDefinition()->GetDefinedEvent(), g);

  g->VORNBaseVariable::SetDefinition(nullptr);
  EXPECT_EQ(g->GetDefinition(), nullptr);
  EXPECT_TRUE(g->IsLeafVariable());
  EXPECT_EQ(model->LookForEvent("C")->GetNumberOfOccurrences(), 0);
}

// A chain G0 = and(G1, E), G1 = and(G2, E), ... ending in the basic event B:
// every walk goes as deep as the chain is long.
TEST_F(ModelTest, ChainsFarDeeperThanTheCallStackAreWalked) {
  constexpr int kLength = 100000;
  std::vector<std::string> names;
  for (int i = 0; i < kLength; ++i) names.push_back("G" + std::to_string(i));
  VORNEvent* previous = Event("B");
  for (int i = kLength - 1; i >= 0; --i) {
    previous = Define(names[i].c_str(), And({model->NewEvent(previous), Ref("E")}));
  }
  VORNEvent* top = previous;
  VORNEvent* bottom = model->LookForEvent("B");

  DRUVList descendants;
  top->CollectDescendants(VORNBaseVariable::CompareAsAnyVariable, nullptr, &descendants);
  EXPECT_EQ(descendants.GetNumberOfItems(), kLength + 2);
  EXPECT_EQ(descendants.GetFirstItem(), bottom);
  EXPECT_EQ(descendants.GetLastItem(), top);

  DRUVList ancestors;
  bottom->CollectAncestors(VORNBaseVariable::CompareAsInternalVariable, nullptr, &ancestors);
  EXPECT_EQ(ancestors.GetNumberOfItems(), kLength);
  EXPECT_EQ(ancestors.GetFirstItem(), top);
  EXPECT_TRUE(AllFlagsClear());

  DRUVList ordered;
  model->BuildPostOrderedListOfEvents(VORNBaseVariable::CompareAsAnyVariable, nullptr, &ordered);
  EXPECT_EQ(ordered.GetNumberOfItems(), kLength + 2);
  EXPECT_EQ(ordered.GetLastItem(), top);

  model->Complete();
  model->ResetValues(VORNEvent::VALUE_TRUE, VORNEvent::VALUE_UNDETERMINED);
  model->ComputeValues();
  EXPECT_EQ(top->GetValue(), VORNEvent::VALUE_TRUE);

  top->ResetLocalReferenceCounts();
  EXPECT_EQ(model->LookForEvent("E")->GetLocalReferenceCount(), kLength);
  EXPECT_EQ(bottom->GetLocalReferenceCount(), 1);
  EXPECT_TRUE(AllFlagsClear());
}

// Formulas nested to any depth are evaluated, copied and deleted without
// recursion.
TEST_F(ModelTest, DeepFormulasAreEvaluatedCopiedAndDeleted) {
  constexpr int kDepth = 100000;
  VORNGate* formula = Ref("A");
  for (int i = 0; i < kDepth; ++i) formula = model->NewNot(formula);
  VORNEvent* g = Define("G", formula);
  model->LookForEvent("A")->SetValue(VORNEvent::VALUE_TRUE);
  EXPECT_EQ(g->ComputeValue(), VORNEvent::VALUE_TRUE);  // an even number of negations

  VORNGate* copy = model->CopyGate(formula);
  EXPECT_EQ(model->LookForEvent("A")->GetNumberOfOccurrences(), 2);
  model->DeleteGate(copy);
  EXPECT_EQ(model->LookForEvent("A")->GetNumberOfOccurrences(), 1);
}

// An event and a parameter referred to 100,000 times, their references
// deleted in the reverse of their registration order: were each reference to
// search the occurrence list for itself, deleting the model would take
// billions of steps.
// An event and a parameter referred to 100,000 times each: deleting the model
// must not search each occurrence list once per reference (that took minutes).
TEST_F(ModelTest, DeletingAWidelyReferencedModel) {
  constexpr int kWidth = 100000;
  DRUVList references;
  for (int i = 0; i < kWidth; ++i) references.Push(Ref("S"));
  Define("W", model->NewOr(&references));
  EXPECT_EQ(model->LookForEvent("S")->GetNumberOfOccurrences(), kWidth);
  DRUVList arguments;
  for (int i = 0; i < kWidth; ++i) arguments.Push(Param("p"));
  Event("B")->SetProbabilityDistribution(
      model->NewStochasticExpression(VORNStochasticExpression::ADD, &arguments));

  delete model;
  model = new VORNModel();
}

}  // namespace
