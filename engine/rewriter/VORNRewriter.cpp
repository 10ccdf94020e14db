#include "engine/rewriter/VORNRewriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/rewriter/VORNJustificationNode.h"
#include "engine/rewriter/VORNJustificationTree.h"
#include "engine/rewriter/VORNModuleRecord.h"
#include "engine/rewriter/VORNPTManager.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVStream.h"
#include "support/core/DRUVTrace.h"

namespace {
const char* const kClassName = "VORNRewriter";

// Generated names are short: a prefix and a number.
constexpr int kNameLength = 256;

// The flag value of an event entered by a walk, and of an event already
// met among the children of one gate while duplicates are removed.
constexpr int kMarked = 1;
// Flag bits of coalescing: an event found in the cone, one met in the
// definition being treated, a merged gate whose merged children are all
// references.
constexpr int kQueued = 2;
constexpr int kSeen = 4;
constexpr int kPure = 8;

// One pending step of a walk over events and formulas: enter an event,
// leave it (its definition done), or enter a formula node.
struct Step {
  enum Kind { kEnterEvent, kLeaveEvent, kEnterGate } kind;
  VORNEvent* event;
  VORNGate* gate;
};

VORNGate* FirstChild(VORNGate* gate) { return gate->GetChild(1); }

// Pushed last child first, so that the first child is popped first.
template <typename Push>
void PushChildrenReversed(VORNGate* gate, Push push) {
  for (DRUVListCell* cell = gate->GetChildren()->GetLastCell(); cell != nullptr;
       cell = cell->GetPreviousCell()) {
    push(static_cast<VORNGate*>(cell->GetItem()));
  }
}

// Changes the connective of a node in place, with its name.
void SetKind(VORNGate* gate, int type) {
  gate->SetType(type);
  gate->SetStaticFunctor(VORNGate::GetFunctor(type));
}

// The empty node that gathers some children of a node of that connective
// under a new gate: the connective itself for "and" and "or"; for "nand"
// and "nor" the "and" and the "or" that they negate, since
// nand(x, and(a, b)) = nand(x, a, b) while nand(x, nand(a, b)) is another
// function.
VORNGate* NewGatheringConnective(VORNModel* model, int type) {
  if (type == VORNGate::OR || type == VORNGate::NOR) return model->NewOr(nullptr);
  return model->NewAnd(nullptr);
}

bool IsAndOr(const VORNGate* gate) {
  return gate->GetType() == VORNGate::AND || gate->GetType() == VORNGate::OR;
}

bool IsAssociativeType(int type) {
  return type == VORNGate::AND || type == VORNGate::OR || type == VORNGate::NAND ||
         type == VORNGate::NOR;
}

// The event of a literal (a reference or a "not" over one); null otherwise.
VORNEvent* LiteralEvent(VORNGate* gate) {
  if (gate->IsEvent()) return gate->GetReferencedEvent();
  if (gate->IsNegation() && gate->GetNumberOfChildren() == 1 && FirstChild(gate)->IsEvent()) {
    return FirstChild(gate)->GetReferencedEvent();
  }
  return nullptr;
}

// The negation of a constant or a literal, as a new node: the inverted
// constant, the reference under a "not", or the reference a "not" holds.
VORNGate* Negation(VORNModel* model, VORNGate* literal) {
  if (literal->IsConstant()) return model->NewConstant(!literal->GetConstantValue());
  if (literal->IsNegation()) return model->CopyGate(FirstChild(literal));
  return model->NewNot(model->CopyGate(literal));
}

// After constant propagation, an "and", "or" or "atleast" left with a single
// child is one that gives way to that child.
bool GivesWayToItsChild(const VORNGate* gate) {
  int type = gate->GetType();
  return (type == VORNGate::AND || type == VORNGate::OR || type == VORNGate::ATLEAST) &&
         gate->GetNumberOfChildren() == 1;
}
}  // namespace

VORNRewriter::VORNRewriter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNRewriter::~VORNRewriter() { DRUVMemoryManager::TraceDelete(this, kClassName); }

// ---- Walks of the cone -----------------------------------------------------------------------

// Marks: every event entered gets flag kMarked and is entered once; all of
// them end up in the list, whose flags are cleared before returning. Only
// reference nodes lead to events: a reference turned into a constant keeps
// the attribute naming its former event, and that event is no longer part of
// the cone.
void VORNRewriter::CollectCone(VORNEvent* top, std::vector<VORNEvent*>& events) {
  size_t start = events.size();
  std::vector<Step> stack{{Step::kEnterEvent, top, nullptr}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::kEnterEvent:
        if (step.event->GetFlag() == kMarked) break;
        step.event->SetFlag(kMarked);
        stack.push_back({Step::kLeaveEvent, step.event, nullptr});
        if (step.event->GetDefinition() != nullptr) {
          stack.push_back({Step::kEnterGate, nullptr, step.event->GetDefinition()});
        }
        break;
      case Step::kLeaveEvent:
        events.push_back(step.event);
        break;
      case Step::kEnterGate:
        if (step.gate->IsEvent()) {
          VORNEvent* event = step.gate->GetReferencedEvent();
          if (event != nullptr && event->GetFlag() != kMarked) {
            stack.push_back({Step::kEnterEvent, event, nullptr});
          }
        } else {
          PushChildrenReversed(step.gate, [&stack](VORNGate* child) {
            stack.push_back({Step::kEnterGate, nullptr, child});
          });
        }
        break;
    }
  }
  for (size_t i = start; i < events.size(); ++i) events[i]->SetFlag(0);
}

void VORNRewriter::_CollectDefinedCone(VORNEvent* top, std::vector<VORNEvent*>& events) {
  CollectCone(top, events);
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](VORNEvent* event) { return event->GetDefinition() == nullptr; }),
               events.end());
}

// ---- The sequence of the normalize command ----------------------------------------------------

void VORNRewriter::Normalize(int& error, VORNModel* model, VORNEvent* top, bool trace,
                             std::vector<VORNModel::UndefinedName>* completed) {
  if (error != 0) return;
  auto say = [trace](const char* line) {
    if (trace) DRUVTrace::Write(line);
  };
  model->Complete(completed);
  say("Model completed\n");
  model->ExpandCCFGroups();
  say("CCF groups expanded\n");
  NormalizeConnectives(error, model, top);
  say("Connective normalized\n");
  PropagateConstants(error, model, top);
  say("Constants propagated\n");
  DereferenceVariables(error, model, top);
  say("Variable dereferenced\n");
  ModularizeSingletons(error, model, top);
  say("Singletons modularized\n");
  CoalesceGatesWithoutDuplicates(error, model, top);
  say("Gates coalesced\n");
  say("Duplicated children removed\n");
}

// ---- Normalization of connectives --------------------------------------------------------------

void VORNRewriter::NormalizeConnectives(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  _CollectDefinedCone(top, events);
  for (VORNEvent* event : events) _NormalizeConnectives(model, event->GetDefinition());
}

// Every node after its children (post-order on an explicit stack, so that
// formulas of any depth are handled). A node changes only its own children
// and connective, never its place under its parent. Marks: none (a formula
// is a tree).
void VORNRewriter::_NormalizeConnectives(VORNModel* model, VORNGate* root) {
  frames_.clear();
  frames_.emplace_back(root, false);
  while (!frames_.empty()) {
    auto [node, childrenDone] = frames_.back();
    frames_.pop_back();
    if (childrenDone) {
      _NormalizeNode(model, node);
      continue;
    }
    if (node->IsConstant() || node->IsEvent()) continue;
    frames_.emplace_back(node, true);
    PushChildrenReversed(node, [this](VORNGate* child) { frames_.emplace_back(child, false); });
  }
}

void VORNRewriter::_NormalizeNode(VORNModel* model, VORNGate* node) {
  switch (node->GetType()) {
    case VORNGate::NAND:
      _NegateChildren(model, node);
      SetKind(node, VORNGate::OR);
      break;
    case VORNGate::NOR:
      _NegateChildren(model, node);
      SetKind(node, VORNGate::AND);
      break;
    case VORNGate::ATMOST: {
      // At most k of n true is at least n - k of n false.
      int min = node->GetNumberOfChildren() - node->GetMax();
      _NegateChildren(model, node);
      node->ResetAttribute(VORNGate::MAX);
      SetKind(node, VORNGate::ATLEAST);
      node->SetMin(min);
      break;
    }
    case VORNGate::CARDINALITY:
      _NormalizeCardinality(model, node);
      break;
    case VORNGate::XOR:
    case VORNGate::IFF:
      _NormalizeEquivalence(model, node);
      break;
    case VORNGate::IMPLY:
      _NormalizeImplication(model, node);
      break;
    default:
      break;
  }
}

// Between a and b of n true: at least a true, and at least n - b false.
void VORNRewriter::_NormalizeCardinality(VORNModel* model, VORNGate* node) {
  int min = node->GetMin();
  int max = node->GetMax();
  int n = node->GetNumberOfChildren();
  _DetachChildren(node);
  node->ResetAttribute(VORNGate::MIN);
  node->ResetAttribute(VORNGate::MAX);
  SetKind(node, VORNGate::AND);
  VORNEvent* atLeast = GenerateGate(model);
  VORNEvent* atMost = GenerateGate(model);
  node->AddChild(model->NewEvent(atLeast));
  node->AddChild(model->NewEvent(atMost));
  VORNGate* atLeastDefinition = model->NewAtLeast(min, nullptr);
  VORNGate* atMostDefinition = model->NewAtLeast(n - max, nullptr);
  for (VORNGate* child : children_) {
    atMostDefinition->AddChild(model->NewNot(model->CopyGate(child)));
    atLeastDefinition->AddChild(child);
  }
  atLeast->SetDefinition(atLeastDefinition);
  atMost->SetDefinition(atMostDefinition);
}

// In place, child by child: the children keep their positions.
void VORNRewriter::_NegateChildren(VORNModel* model, VORNGate* node) {
  DRUVListCursor cursor(node->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    _NegateChild(model, node, cursor);
  }
}

void VORNRewriter::_NegateChild(VORNModel* model, VORNGate* node, DRUVListCursor& cursor) {
  auto* child = static_cast<VORNGate*>(cursor.GetItem());
  if (child->IsConstant()) {
    child->SetAttribute(VORNGate::VALUE, !child->GetConstantValue());
  } else if (child->IsNegation() && child->GetNumberOfChildren() == 1) {
    VORNGate* negated = FirstChild(child);
    child->RemoveChild(negated);
    node->SubstituteChild(&cursor, negated);
    delete child;
  } else {
    VORNGate* negation = model->NewNot(nullptr);
    node->SubstituteChild(&cursor, negation);
    negation->AddChild(child);
  }
}

// a implies b is (not a) or b. Another number of arguments than two is
// left as it is, for the normal-form check to name.
void VORNRewriter::_NormalizeImplication(VORNModel* model, VORNGate* node) {
  if (node->GetNumberOfChildren() != 2) return;
  DRUVListCursor cursor(node->GetChildren());
  cursor.ResetOnFirstItem();
  _NegateChild(model, node, cursor);
  SetKind(node, VORNGate::OR);
}

// a xor b is (a and not b) or (not a and b); a iff b is (a and b) or
// (not a and not b). The node becomes the "or" of two generated gates
// defined by the two "and" terms, so that over literals the result is
// flat. Each argument is needed twice: a literal or a constant is copied,
// anything else first becomes the definition of a generated gate that both
// terms refer to, which keeps the rewriting linear in the size of the
// formula however deeply these connectives nest. Generated in this order:
// the gates of the arguments that need one, first argument first, then the
// gates of the two terms. Another number of arguments than two is left as
// it is, for the normal-form check to name.
void VORNRewriter::_NormalizeEquivalence(VORNModel* model, VORNGate* node) {
  if (node->GetNumberOfChildren() != 2) return;
  bool equivalence = node->GetType() == VORNGate::IFF;
  VORNGate* a = _ShareArgument(model, node, FirstChild(node));
  VORNGate* b = _ShareArgument(model, node, node->GetChild(2));
  node->RemoveChildren(nullptr);
  SetKind(node, VORNGate::OR);
  VORNEvent* firstTerm = GenerateGate(model);
  VORNEvent* secondTerm = GenerateGate(model);
  node->AddChild(model->NewEvent(firstTerm));
  node->AddChild(model->NewEvent(secondTerm));
  VORNGate* notA = Negation(model, a);
  VORNGate* notB = Negation(model, b);
  VORNGate* first = model->NewAnd(nullptr);
  VORNGate* second = model->NewAnd(nullptr);
  first->AddChild(a);
  if (equivalence) {
    first->AddChild(b);
    second->AddChild(notA);
    second->AddChild(notB);
  } else {
    first->AddChild(notB);
    second->AddChild(notA);
    second->AddChild(b);
  }
  firstTerm->SetDefinition(first);
  secondTerm->SetDefinition(second);
}

// A child that is neither a constant nor a literal moves to the definition
// of a generated gate, and a reference to that gate takes its place.
VORNGate* VORNRewriter::_ShareArgument(VORNModel* model, VORNGate* node, VORNGate* child) {
  if (child->IsConstant() || child->IsLiteral()) return child;
  VORNEvent* shared = GenerateGate(model);
  VORNGate* reference = model->NewEvent(shared);
  node->SubstituteChild(child, reference);
  shared->SetDefinition(child);
  return reference;
}

// ---- Propagation of constants --------------------------------------------------------------------

void VORNRewriter::PropagateConstants(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  _CollectDefinedCone(top, events);
  for (VORNEvent* event : events) _PropagateConstants(event->GetDefinition());
}

// Post-order on an explicit stack. Events are treated after the events they
// refer to, so a reference to an event defined by a constant meets the
// constant already simplified: constants climb the whole cone in one pass.
// Marks: none.
void VORNRewriter::_PropagateConstants(VORNGate* root) {
  frames_.clear();
  frames_.emplace_back(root, false);
  while (!frames_.empty()) {
    auto [node, childrenDone] = frames_.back();
    frames_.pop_back();
    if (childrenDone) {
      _PropagateConstantsInNode(node);
      continue;
    }
    switch (node->GetType()) {
      case VORNGate::EVENT: {
        VORNEvent* event = node->GetReferencedEvent();
        VORNGate* definition = event != nullptr ? event->GetDefinition() : nullptr;
        if (definition != nullptr && definition->IsConstant()) {
          node->MuteToConstant(definition->GetConstantValue());
        }
        break;
      }
      case VORNGate::AND:
      case VORNGate::OR:
      case VORNGate::ATLEAST:
      case VORNGate::NOT:
        frames_.emplace_back(node, true);
        PushChildrenReversed(node, [this](VORNGate* child) { frames_.emplace_back(child, false); });
        break;
      default:
        break;
    }
  }
}

void VORNRewriter::_PropagateConstantsInNode(VORNGate* node) {
  int trueCount = 0;
  int falseCount = 0;
  _DeleteConstantChildren(node, trueCount, falseCount);
  int m = node->GetNumberOfChildren();
  switch (node->GetType()) {
    case VORNGate::AND:
      if (falseCount > 0) {
        node->MuteToConstant(false);
      } else if (m == 0) {
        node->MuteToConstant(true);
      } else if (m == 1) {
        _SubstituteUniqueChildForGate(node);
      }
      break;
    case VORNGate::OR:
      if (trueCount > 0) {
        node->MuteToConstant(true);
      } else if (m == 0) {
        node->MuteToConstant(false);
      } else if (m == 1) {
        _SubstituteUniqueChildForGate(node);
      }
      break;
    case VORNGate::ATLEAST: {
      int min = node->GetMin() - trueCount;
      node->SetMin(min);
      if (min <= 0) {
        node->MuteToConstant(true);
      } else if (m < min) {
        node->MuteToConstant(false);
      } else if (m == 1) {
        _SubstituteUniqueChildForGate(node);
      }
      break;
    }
    case VORNGate::NOT:
      if (trueCount == 1) {
        node->MuteToConstant(false);
      } else if (falseCount == 1) {
        node->MuteToConstant(true);
      }
      break;
    default:
      break;
  }
}

// The node's children move to children_, in order, and the node keeps
// none.
void VORNRewriter::_DetachChildren(VORNGate* node) {
  children_.clear();
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    children_.push_back(static_cast<VORNGate*>(cell->GetItem()));
  }
  node->RemoveChildren(nullptr);
}

// One pass with a cursor over the children, which were all treated before:
// constants are deleted and counted, and a child that gives way to its
// single child (see _SubstituteUniqueChildForGate) leaves its place, its
// child going to the end of the children, in the order of the children that
// gave way.
void VORNRewriter::_DeleteConstantChildren(VORNGate* node, int& trueCount, int& falseCount) {
  children_.clear();
  DRUVListCursor cursor(node->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem();) {
    auto* child = static_cast<VORNGate*>(cursor.GetItem());
    if (child->IsConstant()) {
      (child->GetConstantValue() ? trueCount : falseCount) += 1;
      cursor.RemoveItemAndIncrement();
      delete child;
    } else if (GivesWayToItsChild(child)) {
      VORNGate* only = FirstChild(child);
      child->RemoveChild(only);
      children_.push_back(only);
      cursor.RemoveItemAndIncrement();
      delete child;
    } else {
      cursor.Increment();
    }
  }
  for (VORNGate* only : children_) node->AddChild(only);
}

// A node under another node is left as it is: its parent, treated next,
// moves the child up (see _DeleteConstantChildren), which keeps that move a
// constant-time step however many children the parent has. A definition
// gives way at once: the child becomes the event's definition.
void VORNRewriter::_SubstituteUniqueChildForGate(VORNGate* node) {
  if (node->GetParent() != nullptr) return;
  VORNEvent* event = node->GetDefinedEvent();
  if (event == nullptr) return;
  VORNGate* child = FirstChild(node);
  node->RemoveChild(child);
  event->SetDefinition(child);
}

// ---- Dereferencing ---------------------------------------------------------------------------------

void VORNRewriter::DereferenceVariables(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  _CollectDefinedCone(top, events);
  for (VORNEvent* event : events) _DereferenceVariables(event->GetDefinition());
}

// Marks: none; the walk does not enter negations, and each reference
// follows its own chain of definitions.
void VORNRewriter::_DereferenceVariables(VORNGate* root) {
  nodes_.clear();
  nodes_.push_back(root);
  while (!nodes_.empty()) {
    VORNGate* node = nodes_.back();
    nodes_.pop_back();
    switch (node->GetType()) {
      case VORNGate::CONSTANT:
      case VORNGate::NOT:
        break;
      case VORNGate::EVENT:
        _DereferenceEvent(node);
        break;
      default:
        PushChildrenReversed(node, [this](VORNGate* child) { nodes_.push_back(child); });
        break;
    }
  }
}

void VORNRewriter::_DereferenceEvent(VORNGate* reference) {
  VORNEvent* start = reference->GetReferencedEvent();
  if (start == nullptr) return;
  VORNEvent* end = start;
  bool positive = true;
  for (;;) {
    VORNGate* definition = end->GetDefinition();
    if (definition == nullptr) break;
    if (definition->IsEvent() && definition->GetReferencedEvent() != nullptr) {
      end = definition->GetReferencedEvent();
    } else if (definition->IsNegation()) {
      VORNGate* negated = FirstChild(definition);
      if (negated == nullptr || !negated->IsEvent() || negated->GetReferencedEvent() == nullptr) {
        return;  // a negation of a formula: the reference stays
      }
      end = negated->GetReferencedEvent();
      positive = !positive;
    } else {
      break;
    }
  }
  if (end == start) return;
  start->RemoveOccurrence(reference);
  if (positive) {
    reference->SetReferencedEvent(end);
    end->AddOccurrence(reference);
    return;
  }
  reference->ResetAttribute(VORNGate::REFERENCED_VARIABLE);
  SetKind(reference, VORNGate::NOT);
  reference->AddChild(reference->GetModel()->NewEvent(end));
}

// ---- Singleton modularization -------------------------------------------------------------------

// Marks: the counting walk and the listing of the cone each use the visit
// marks and clear them; the treatment of the list uses none.
void VORNRewriter::ModularizeSingletons(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  SetGeneratedGatePrefix(MODULE_PREFIX);
  top->ResetLocalReferenceCounts();
  std::vector<VORNEvent*> events;
  CollectCone(top, events);
  for (VORNEvent* event : events) _ModularizeSingletons(model, event);
  SetGeneratedGatePrefix(DEFAULT_PREFIX);
}

void VORNRewriter::_ModularizeSingletons(VORNModel* model, VORNEvent* event) {
  VORNGate* definition = event->GetDefinition();
  if (definition == nullptr || _IsSingleton(definition)) {
    event->SetSingleton(event->GetLocalReferenceCount() == 1);
    return;
  }
  event->SetSingleton(false);
  _GatherSingletons(model, definition);
}

// Every event the formula refers to is a singleton (constants count as
// singletons, and so does a node without children). Marks: none.
bool VORNRewriter::_IsSingleton(VORNGate* node) {
  nodes_.clear();
  nodes_.push_back(node);
  while (!nodes_.empty()) {
    VORNGate* gate = nodes_.back();
    nodes_.pop_back();
    if (gate->IsConstant()) continue;
    if (gate->IsEvent()) {
      VORNEvent* event = gate->GetReferencedEvent();
      if (event == nullptr || !event->IsSingleton()) return false;
      continue;
    }
    PushChildrenReversed(gate, [this](VORNGate* child) { nodes_.push_back(child); });
  }
  return true;
}

bool VORNRewriter::_IsSingletonLiteral(VORNGate* child) {
  VORNEvent* event = LiteralEvent(child);
  return event != nullptr && event->IsSingleton();
}

// The children are set aside and dealt again, in order, between the node
// and the new one: a pass that keeps the work linear in the children.
void VORNRewriter::_GatherSingletons(VORNModel* model, VORNGate* node) {
  if (!IsAssociativeType(node->GetType())) return;
  int literals = 0;
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    if (_IsSingletonLiteral(static_cast<VORNGate*>(cell->GetItem()))) ++literals;
  }
  if (literals < 2) return;
  VORNGate* gathered = NewGatheringConnective(model, node->GetType());
  _DetachChildren(node);
  for (VORNGate* child : children_) {
    (_IsSingletonLiteral(child) ? gathered : node)->AddChild(child);
  }
  VORNEvent* module = GenerateGate(model);
  module->SetSingleton(true);
  module->SetLocalReferenceCount(1);
  node->AddChild(model->NewEvent(module));
  module->SetDefinition(gathered);
}

// ---- Coalescing ------------------------------------------------------------------------------------

void VORNRewriter::CoalesceGates(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  _CoalesceCone(top, false);
}

void VORNRewriter::CoalesceGatesWithoutDuplicates(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  _CoalesceCone(top, true);
}

// The definitions are treated from the top down, each reaching the gates it
// merges through their definitions as they are: merging a gate's children
// into a parent is merging, recursively, the children of the gates it
// merges itself, in the same order. A gate that only merging parents refer
// to leaves the cone; its definition is left as it is. Treating the cone
// from the bottom up instead wrote the whole merged list into every gate on
// the way: a chain of n gates over a shared event made lists of n, n - 1,
// ... 1 children, quadratic in time and memory, all but the top's dropped.
//
// Marks: kQueued on every event of the cone as it is found, kSeen on the
// events met in the definition being treated (cleared after it), kPure on
// the merged gates whose merged children are all references; every flag is
// 0 again on return.
void VORNRewriter::_CoalesceCone(VORNEvent* top, bool removeDuplicates) {
  std::vector<VORNEvent*> queued{top};
  std::vector<VORNEvent*> pending{top};
  top->SetFlag(top->GetFlag() | kQueued);
  std::vector<VORNEvent*> marked;
  while (!pending.empty()) {
    VORNEvent* event = pending.back();
    pending.pop_back();
    VORNGate* definition = event->GetDefinition();
    if (definition == nullptr) continue;
    if (IsAndOr(definition)) _CoalesceGate(definition, removeDuplicates, marked);
    // The events the definition now refers to are the cone below it.
    nodes_.clear();
    nodes_.push_back(definition);
    while (!nodes_.empty()) {
      VORNGate* node = nodes_.back();
      nodes_.pop_back();
      if (node->IsEvent()) {
        VORNEvent* referenced = node->GetReferencedEvent();
        if (referenced != nullptr && (referenced->GetFlag() & kQueued) == 0) {
          referenced->SetFlag(referenced->GetFlag() | kQueued);
          queued.push_back(referenced);
          pending.push_back(referenced);
        }
      } else {
        PushChildrenReversed(node, [this](VORNGate* child) { nodes_.push_back(child); });
      }
    }
  }
  for (VORNEvent* event : queued) event->SetFlag(0);
  for (VORNEvent* event : marked) event->SetFlag(0);
}

// The children are set aside and dealt again: each one that refers to a
// gate to merge is replaced by that gate's children, merged the same way
// (an explicit stack of definitions being read); the others stay, and the
// children of merged gates come in as copies.
//
// Removing duplicates on the way gives what removing them afterwards from
// the merged list gives: the first reference to each event stays, and the
// references that a merged list repeats are already repeated before. A gate
// merged a second time whose merged children are all references (kPure)
// adds nothing then and is not read again; one with other children (a
// negation, a nested formula) is, since those are never removed.
void VORNRewriter::_CoalesceGate(VORNGate* node, bool removeDuplicates,
                                 std::vector<VORNEvent*>& marked) {
  VORNModel* model = node->GetModel();
  int type = node->GetType();
  auto merged = [type](VORNGate* child) -> VORNEvent* {
    VORNEvent* event = child->IsEvent() ? child->GetReferencedEvent() : nullptr;
    VORNGate* definition = event != nullptr ? event->GetDefinition() : nullptr;
    if (definition == nullptr || event->GetType() != VORNEvent::GATE ||
        definition->GetType() != type || event->IsSingleton()) {
      return nullptr;
    }
    return event;
  };
  size_t seenFrom = marked.size();
  // Every event marked here is listed, for kSeen to go at the end.
  auto mark = [&marked](VORNEvent* event, int flag) {
    marked.push_back(event);
    event->SetFlag(event->GetFlag() | flag);
  };
  long others = 0;  // children placed that are not references
  // Places a child: the original itself, or a copy of a merged gate's.
  auto place = [&](VORNGate* child, bool original) {
    VORNEvent* event = child->IsEvent() ? child->GetReferencedEvent() : nullptr;
    if (event == nullptr) {
      ++others;
    } else if (removeDuplicates) {
      if ((event->GetFlag() & kSeen) != 0) {
        if (original) delete child;
        return;
      }
      mark(event, kSeen);
    }
    node->AddChild(original ? child : model->CopyGate(child));
  };
  std::vector<CoalesceFrame>& frames = coalesceFrames_;
  frames.clear();
  auto enter = [&](VORNEvent* gate) {
    if (removeDuplicates) {
      int flag = gate->GetFlag();
      if ((flag & kSeen) != 0 && (flag & kPure) != 0) return;
      mark(gate, kSeen);
    }
    frames.push_back({gate, gate->GetDefinition()->GetChildren()->GetFirstCell(), others});
  };

  _DetachChildren(node);
  for (VORNGate* child : children_) {
    VORNEvent* gate = merged(child);
    if (gate == nullptr) {
      place(child, true);
      continue;
    }
    delete child;
    enter(gate);
    while (!frames.empty()) {
      DRUVListCell* cell = frames.back().next;
      if (cell == nullptr) {
        if (removeDuplicates && others == frames.back().othersBefore) mark(frames.back().gate, kPure);
        frames.pop_back();
        continue;
      }
      frames.back().next = cell->GetNextCell();
      auto* grandchild = static_cast<VORNGate*>(cell->GetItem());
      VORNEvent* inner = merged(grandchild);
      if (inner != nullptr) {
        enter(inner);
      } else {
        place(grandchild, false);
      }
    }
  }
  // The marks of this definition go; kPure stays with its gates, listed
  // once more for the end of the pass.
  size_t kept = seenFrom;
  for (size_t i = seenFrom; i < marked.size(); ++i) {
    VORNEvent* event = marked[i];
    if ((event->GetFlag() & kSeen) == 0) continue;
    event->SetFlag(event->GetFlag() & ~kSeen);
    if ((event->GetFlag() & kPure) != 0) marked[kept++] = event;
  }
  marked.resize(kept);
}

// ---- Removal of duplicated children ----------------------------------------------------------------

void VORNRewriter::RemoveDuplicatedChildren(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  _CollectDefinedCone(top, events);
  for (VORNEvent* event : events) _RemoveDuplicatedChildren(event->GetDefinition());
}

// Marks: the event of each reference child gets flag kMarked when first
// met; a reference to a marked event is deleted. The second pass clears the
// marks of the remaining references' events.
void VORNRewriter::_RemoveDuplicatedChildren(VORNGate* node) {
  if (!IsAndOr(node)) return;
  DRUVListCursor cursor(node->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem();) {
    auto* child = static_cast<VORNGate*>(cursor.GetItem());
    VORNEvent* event = child->IsEvent() ? child->GetReferencedEvent() : nullptr;
    if (event == nullptr) {
      cursor.Increment();
    } else if (event->GetFlag() == kMarked) {
      cursor.RemoveItemAndIncrement();
      delete child;
    } else {
      event->SetFlag(kMarked);
      cursor.Increment();
    }
  }
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* child = static_cast<VORNGate*>(cell->GetItem());
    if (child->IsEvent() && child->GetReferencedEvent() != nullptr) {
      child->GetReferencedEvent()->SetFlag(0);
    }
  }
}

// ---- Module detection ------------------------------------------------------------------------------

VORNModuleRecord* VORNRewriter::_GetModuleRecord(VORNEvent* event) {
  VORNModuleRecord* record = VORNModuleRecord::GetRecord(event);
  if (record != nullptr) return record;
  record = new VORNModuleRecord();
  event->SetAttribute(VORNEvent::MODULE_RECORD, record, VORNModuleRecord::Delete);
  return record;
}

bool VORNRewriter::_IsModule(VORNEvent* event) {
  return event->GetDefinition() != nullptr && _GetModuleRecord(event)->IsModule();
}

void VORNRewriter::DetectModules(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  CollectCone(top, events);
  for (VORNEvent* event : events) _GetModuleRecord(event)->Reset();
  _InheritModuleDates(top);
  _SynthesizeModuleDates(top);
}

// The dating walk: the records themselves mark the events (a dated record is
// a visited event), so no flag is used. Every record of the cone was reset
// before.
void VORNRewriter::_InheritModuleDates(VORNEvent* top) {
  int date = 0;
  std::vector<Step> stack{{Step::kEnterEvent, top, nullptr}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::kEnterEvent: {
        VORNModuleRecord* record = _GetModuleRecord(step.event);
        if (record->IsDated()) {
          record->SetLastDate(++date);
          break;
        }
        record->SetFirstDate(++date);
        stack.push_back({Step::kLeaveEvent, step.event, nullptr});
        if (step.event->GetDefinition() != nullptr) {
          stack.push_back({Step::kEnterGate, nullptr, step.event->GetDefinition()});
        }
        break;
      }
      case Step::kLeaveEvent: {
        VORNModuleRecord* record = _GetModuleRecord(step.event);
        record->SetSecondDate(++date);
        record->SetLastDate(date);
        break;
      }
      case Step::kEnterGate:
        if (step.gate->IsEvent()) {
          if (step.gate->GetReferencedEvent() != nullptr) {
            stack.push_back({Step::kEnterEvent, step.gate->GetReferencedEvent(), nullptr});
          }
        } else {
          PushChildrenReversed(step.gate, [&stack](VORNGate* child) {
            stack.push_back({Step::kEnterGate, nullptr, child});
          });
        }
        break;
    }
  }
}

// The synthesis walk: an event yields (lo, hi), the lowest first date and the
// highest last date of its cone; a synthesized record (IsUpdated) stands for
// its cone, so each definition is walked once. Each event being synthesized
// has an accumulator on `sums`, into which the pairs of the references of
// its definition (through nested nodes; a definition that is itself a
// reference counts as one) are folded. Records mark the events; no flag is
// used.
void VORNRewriter::_SynthesizeModuleDates(VORNEvent* top) {
  struct Sum {
    int lo;
    int hi;
  };
  std::vector<Sum> sums;
  auto fold = [&sums](int lo, int hi) {
    if (sums.empty()) return;
    sums.back().lo = std::min(sums.back().lo, lo);
    sums.back().hi = std::max(sums.back().hi, hi);
  };
  std::vector<Step> stack{{Step::kEnterEvent, top, nullptr}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::kEnterEvent: {
        VORNModuleRecord* record = _GetModuleRecord(step.event);
        if (record->IsUpdated()) {
          fold(record->GetLowestDate(), std::max(record->GetHighestDate(), record->GetLastDate()));
        } else if (step.event->GetDefinition() == nullptr) {
          record->SetLowestDate(record->GetFirstDate());
          record->SetHighestDate(record->GetSecondDate());
          fold(record->GetFirstDate(), record->GetLastDate());
        } else {
          stack.push_back({Step::kLeaveEvent, step.event, nullptr});
          sums.push_back({INT_MAX, 0});
          stack.push_back({Step::kEnterGate, nullptr, step.event->GetDefinition()});
        }
        break;
      }
      case Step::kLeaveEvent: {
        VORNModuleRecord* record = _GetModuleRecord(step.event);
        Sum sum = sums.back();
        sums.pop_back();
        int lo = std::min(sum.lo, record->GetFirstDate());
        record->SetLowestDate(lo);
        record->SetHighestDate(sum.hi);
        fold(lo, std::max(sum.hi, record->GetLastDate()));
        break;
      }
      case Step::kEnterGate:
        if (step.gate->IsEvent()) {
          if (step.gate->GetReferencedEvent() != nullptr) {
            stack.push_back({Step::kEnterEvent, step.gate->GetReferencedEvent(), nullptr});
          }
        } else {
          PushChildrenReversed(step.gate, [&stack](VORNGate* child) {
            stack.push_back({Step::kEnterGate, nullptr, child});
          });
        }
        break;
    }
  }
}

void VORNRewriter::Modularize(int& error, VORNModel* model, VORNEvent* top) {
  DetectModules(error, model, top);
  if (error != 0) return;
  std::vector<VORNEvent*> events;
  CollectCone(top, events);
  for (VORNEvent* event : events) {
    if (event->GetType() != VORNEvent::GATE || event->GetDefinition() == nullptr) continue;
    if (_IsModule(event)) continue;
    _GatherModules(model, event->GetDefinition());
  }
}

bool VORNRewriter::_IsModularizable(VORNGate* child) {
  VORNEvent* event = LiteralEvent(child);
  if (event == nullptr) return false;
  if (event->GetDefinition() == nullptr) return event->GetNumberOfOccurrences() == 1;
  return _IsModule(event);
}

void VORNRewriter::_GatherModules(VORNModel* model, VORNGate* node) {
  if (!IsAssociativeType(node->GetType())) return;
  int modularizable = 0;
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    if (_IsModularizable(static_cast<VORNGate*>(cell->GetItem()))) ++modularizable;
  }
  if (modularizable < 2) return;
  VORNEvent* gate = GenerateGate(model);
  VORNGate* gathered = NewGatheringConnective(model, node->GetType());
  _DetachChildren(node);
  for (VORNGate* child : children_) (_IsModularizable(child) ? gathered : node)->AddChild(child);
  node->AddChild(model->NewEvent(gate));
  gate->SetDefinition(gathered);
}

// Marks: none on events; the cone comes from CollectCone, which clears its
// own.
void VORNRewriter::PrintModules(VORNEvent* top, DRUVStream* stream) {
  std::vector<VORNEvent*> events;
  CollectCone(top, events);
  int basicEvents = 0;
  int gates = 0;
  int modules = 0;
  std::vector<VORNEvent*> inner;
  for (VORNEvent* event : events) {
    VORNGate* definition = event->GetDefinition();
    ++(definition == nullptr ? basicEvents : gates);
    VORNModuleRecord* record = VORNModuleRecord::GetRecord(event);
    if (record == nullptr || definition == nullptr) continue;
    if (record->IsModule()) {
      if (event == top) continue;
      ++modules;
      stream->Put("module\t");
      stream->Put(event->GetName());
      for (int date : {record->GetFirstDate(), record->GetSecondDate(), record->GetLastDate(),
                       record->GetLowestDate(), record->GetHighestDate(),
                       record->GetSecondDate() - record->GetFirstDate() + 1}) {
        stream->Put("\t");
        stream->Put(date);
      }
      stream->Putln();
      continue;
    }
    if (!IsAndOr(definition)) continue;
    inner.clear();
    for (DRUVListCell* cell = definition->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      auto* child = static_cast<VORNGate*>(cell->GetItem());
      VORNEvent* childEvent = child->IsEvent() ? child->GetReferencedEvent() : nullptr;
      VORNModuleRecord* childRecord =
          childEvent != nullptr ? VORNModuleRecord::GetRecord(childEvent) : nullptr;
      if (childRecord == nullptr) continue;
      if (childRecord->GetLowestDate() > record->GetFirstDate() &&
          childRecord->GetHighestDate() <= record->GetSecondDate() &&
          childRecord->GetLastDate() <= record->GetSecondDate()) {
        inner.push_back(childEvent);
      }
    }
    if (inner.size() < 2) continue;
    stream->Put("parent\t");
    stream->Put(event->GetName());
    stream->Put("\t");
    stream->Put(static_cast<int>(inner.size()));
    stream->Put("\t");
    stream->Put(definition->GetNumberOfChildren());
    stream->Putln();
    stream->Put("--");
    for (VORNEvent* child : inner) {
      stream->Put("\t");
      stream->Put(child->GetName());
    }
    stream->Putln();
  }
  stream->Put("basic-events\t");
  stream->Putln(basicEvents);
  stream->Put("gates\t");
  stream->Putln(gates);
  stream->Put("modules\t");
  stream->Putln(modules);
}

// ---- Children grouping -------------------------------------------------------------------------

void VORNRewriter::GroupChildren(int& error, VORNModel* model, VORNEvent* top) {
  if (error != 0) return;
  VORNPTManager manager(this, model, top);
  manager.BuildParentLists(error);
  if (error == 0) manager.GroupChildren();
}

// ---- Other operations --------------------------------------------------------------------------

void VORNRewriter::Substitute(VORNModel* model, VORNEvent* event, VORNEvent* replacement) {
  if (event == replacement) return;
  for (DRUVListCell* cell = event->GetOccurrences()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* reference = static_cast<VORNGate*>(cell->GetItem());
    reference->SetReferencedEvent(replacement);
    replacement->AddOccurrence(reference);
  }
  event->RemoveOccurrences();
}

VORNEvent* VORNRewriter::GenerateGate(VORNModel* model) {
  char name[kNameLength];
  do {
    ++number_;
    std::snprintf(name, sizeof name, "%s%d", prefix_, number_);
  } while (model->LookForEvent(name) != nullptr);
  return model->AddEvent(name, VORNEvent::GATE);
}

void VORNRewriter::SetGeneratedGatePrefix(const char* prefix) {
  prefix_ = prefix;
  number_ = 0;
}

// ---- Justification trees -----------------------------------------------------------------------

// Nodes wait on a pending list to be developed. Developing them in any order
// gives the same tree: a node's children are the events that its own
// formula selects, in the formula's order, whoever develops it first.
VORNJustificationTree* VORNRewriter::BuildJustificationTree(int& error, VORNModel* model,
                                                            VORNEvent* top) {
  model->ComputeValues();
  auto* tree = new VORNJustificationTree(model, top, top->GetValue());
  std::vector<VORNJustificationNode*> pending{tree->GetTopNode()};
  while (!pending.empty()) {
    VORNJustificationNode* node = pending.back();
    pending.pop_back();
    _BuildJustificationNode(tree, node, pending);
  }
  return tree;
}

void VORNRewriter::_BuildJustificationNode(VORNJustificationTree* tree, VORNJustificationNode* node,
                                           std::vector<VORNJustificationNode*>& pending) {
  VORNEvent* event = node->GetEvent();
  if (event->GetType() != VORNEvent::GATE || event->GetDefinition() == nullptr) return;
  _BuildJustificationNode(tree, node, event->GetDefinition(), pending);
}

// Marks: while the node is developed its children carry flag kMarked, so
// that an event met twice is listed once without scanning the children;
// the flags are back at 0 before returning. Formulas are walked depth first
// on an explicit stack, selected children in order.
void VORNRewriter::_BuildJustificationNode(VORNJustificationTree* tree,
                                           VORNJustificationNode* node, VORNGate* formula,
                                           std::vector<VORNJustificationNode*>& pending) {
  nodes_.clear();
  nodes_.push_back(formula);
  while (!nodes_.empty()) {
    VORNGate* gate = nodes_.back();
    nodes_.pop_back();
    if (gate->IsConstant()) continue;
    if (gate->IsEvent()) {
      VORNEvent* event = gate->GetReferencedEvent();
      if (event == nullptr) continue;
      VORNJustificationNode* child = tree->FindNode(event);
      if (child == nullptr) {
        child = tree->AddNode(event, event->GetValue());
        pending.push_back(child);
      } else if (child->GetFlag() == kMarked) {
        continue;
      }
      node->AddChild(child);
      child->SetFlag(kMarked);
      continue;
    }
    // Which children make the value what it is.
    int n = gate->GetNumberOfChildren();
    int min = gate->GetMin();
    int max = gate->GetMax();
    int trueCount = 0;
    int possibleCount = 0;
    for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      int value = static_cast<VORNGate*>(cell->GetItem())->GetValue();
      if (value == VORNEvent::VALUE_TRUE) ++trueCount;
      if (value != VORNEvent::VALUE_FALSE) ++possibleCount;
    }
    bool falseOnes = false;
    bool trueOnes = false;
    bool undeterminedOnes = false;
    switch (gate->GetValue()) {
      case VORNEvent::VALUE_TRUE:
        falseOnes = max < n;
        trueOnes = min > 0;
        break;
      case VORNEvent::VALUE_FALSE:
        falseOnes = possibleCount < min;
        trueOnes = trueCount > max;
        break;
      default:
        undeterminedOnes = true;
        break;
    }
    PushChildrenReversed(gate, [&](VORNGate* child) {
      int value = child->GetValue();
      if ((value == VORNEvent::VALUE_FALSE && falseOnes) ||
          (value == VORNEvent::VALUE_TRUE && trueOnes) ||
          (value == VORNEvent::VALUE_UNDETERMINED && undeterminedOnes)) {
        nodes_.push_back(child);
      }
    });
  }
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    static_cast<VORNJustificationNode*>(cell->GetItem())->SetFlag(0);
  }
}
