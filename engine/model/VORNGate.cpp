/*
 * Gates are the nodes of event formulas. The factories set the type, its functor string and the
 * type's attributes (VALUE, REFERENCED_VARIABLE, MIN, MAX), and a reference node registers itself
 * as an occurrence of its event. That registration is undone by the destructor and by
 * MuteToConstant. Copy, ComputeValue and _ResetLocalReferenceCounts walk formulas with explicit
 * stacks rather than recursion. Evaluation uses three-valued logic stored in each node's value_,
 * and GetMin and GetMax give the range of true children for which a threshold-like gate is true.
 */
#include "engine/model/VORNGate.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNGate";

// Indexed by type code: GetFunctor and GetType(name) both rely on entry i naming type i.
const char* const kFunctors[VORNGate::NUMBER_OF_TYPES] = {
    "constant", "event", "and", "or",  "nand", "nor",  "atleast",
    "atmost",   "cardinality", "not", "xor", "iff", "imply",
};

// The children of a gate, copied so that the list may change meanwhile.
std::vector<VORNGate*> ChildrenOf(const VORNGate* gate) {
  std::vector<VORNGate*> children;
  for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    children.push_back(static_cast<VORNGate*>(cell->GetItem()));
  }
  return children;
}
}  // namespace

VORNGate::VORNGate(VORNModel* model, int type) : VORNBaseExpression(type), model_(model) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// A reference leaves the occurrences of its event; the base destructor then
// deletes the children.
VORNGate::~VORNGate() {
  // Only reference nodes registered an occurrence, so only they must remove one.
  if (GetType() == EVENT) {
    VORNEvent* event = GetReferencedEvent();
    if (event != nullptr) event->RemoveOccurrence(this);
  }
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// ---- Factories -----------------------------------------------------------------------------

VORNGate* VORNGate::_New(VORNModel* model, int type, DRUVContainer* list) {
  auto* gate = new VORNGate(model, type);
  // The functor comes from kFunctors, a static table that lives as long as the program.
  gate->SetStaticFunctor(GetFunctor(type));
  gate->AddChildren(list);
  return gate;
}

VORNGate* VORNGate::NewConstant(VORNModel* model, bool value) {
  VORNGate* gate = _New(model, CONSTANT, nullptr);
  gate->SetAttribute(VALUE, value);
  return gate;
}

VORNGate* VORNGate::NewEvent(VORNModel* model, VORNEvent* event) {
  VORNGate* gate = _New(model, EVENT, nullptr);
  gate->SetAttribute(REFERENCED_VARIABLE, event);
  // A null event is allowed; such a node refers to nothing and registers no occurrence.
  if (event != nullptr) event->AddOccurrence(gate);
  return gate;
}

VORNGate* VORNGate::NewAnd(VORNModel* model, DRUVContainer* list) {
  return _New(model, AND, list);
}
VORNGate* VORNGate::NewOr(VORNModel* model, DRUVContainer* list) {
  return _New(model, OR, list);
}
VORNGate* VORNGate::NewNand(VORNModel* model, DRUVContainer* list) {
  return _New(model, NAND, list);
}
VORNGate* VORNGate::NewNor(VORNModel* model, DRUVContainer* list) {
  return _New(model, NOR, list);
}

VORNGate* VORNGate::NewAtLeast(VORNModel* model, int min, DRUVContainer* list) {
  VORNGate* gate = _New(model, ATLEAST, list);
  gate->SetAttribute(MIN, min);
  return gate;
}

VORNGate* VORNGate::NewAtMost(VORNModel* model, int max, DRUVContainer* list) {
  VORNGate* gate = _New(model, ATMOST, list);
  gate->SetAttribute(MAX, max);
  return gate;
}

VORNGate* VORNGate::NewCardinality(VORNModel* model, int min, int max, DRUVContainer* list) {
  VORNGate* gate = _New(model, CARDINALITY, list);
  gate->SetAttribute(MIN, min);
  gate->SetAttribute(MAX, max);
  return gate;
}

VORNGate* VORNGate::NewNot(VORNModel* model, VORNGate* child) {
  VORNGate* gate = _New(model, NOT, nullptr);
  gate->AddChild(child);
  return gate;
}

VORNGate* VORNGate::NewXor(VORNModel* model, DRUVContainer* list) {
  return _New(model, XOR, list);
}
VORNGate* VORNGate::NewIff(VORNModel* model, DRUVContainer* list) {
  return _New(model, IFF, list);
}
VORNGate* VORNGate::NewImply(VORNModel* model, DRUVContainer* list) {
  return _New(model, IMPLY, list);
}

// One node of a copy, without its children.
static VORNGate* CopyNode(VORNModel* model, VORNGate* gate) {
  switch (gate->GetType()) {
    case VORNGate::CONSTANT:
      return VORNGate::NewConstant(model, gate->GetConstantValue());
    case VORNGate::EVENT:
      // The copy refers to the same event and so registers its own occurrence there.
      return VORNGate::NewEvent(model, gate->GetReferencedEvent());
    case VORNGate::OR:
      return VORNGate::NewOr(model, nullptr);
    case VORNGate::NAND:
      return VORNGate::NewNand(model, nullptr);
    case VORNGate::NOR:
      return VORNGate::NewNor(model, nullptr);
    case VORNGate::ATLEAST:
      return VORNGate::NewAtLeast(model, gate->GetMin(), nullptr);
    case VORNGate::ATMOST:
      return VORNGate::NewAtMost(model, gate->GetMax(), nullptr);
    case VORNGate::CARDINALITY:
      return VORNGate::NewCardinality(model, gate->GetMin(), gate->GetMax(), nullptr);
    case VORNGate::NOT:
      return VORNGate::NewNot(model, nullptr);
    case VORNGate::XOR:
      return VORNGate::NewXor(model, nullptr);
    case VORNGate::IFF:
      return VORNGate::NewIff(model, nullptr);
    case VORNGate::IMPLY:
      return VORNGate::NewImply(model, nullptr);
    // AND, and any type code not listed above, is copied as an AND node.
    default:
      return VORNGate::NewAnd(model, nullptr);
  }
}

// Node by node with a stack of (original, copy) pairs, so that formulas of any
// depth are copied; each copy receives its children's copies in order.
VORNGate* VORNGate::Copy(VORNModel* model, VORNGate* gate) {
  if (gate == nullptr) return nullptr;
  VORNGate* root = CopyNode(model, gate);
  std::vector<std::pair<VORNGate*, VORNGate*>> pending{{gate, root}};
  while (!pending.empty()) {
    // The pair is copied out before pop_back, which would otherwise invalidate a reference to it.
    auto [original, copy] = pending.back();
    pending.pop_back();
    // Children are attached when their parent's pair is popped, in list order, so each copy's
    // children keep the original order although nodes are visited depth first.
    for (VORNGate* child : ChildrenOf(original)) {
      VORNGate* childCopy = CopyNode(model, child);
      copy->AddChild(childCopy);
      pending.emplace_back(child, childCopy);
    }
  }
  return root;
}

void VORNGate::CopyChildren(VORNModel* model, VORNGate* from, VORNGate* to) {
  for (VORNGate* child : ChildrenOf(from)) to->AddChild(Copy(model, child));
}

// The model argument is ignored; deleting the gate takes its children with it.
void VORNGate::Delete(VORNModel*, VORNGate* gate) {
  delete gate;
}

void VORNGate::Delete(void* item) {
  delete static_cast<VORNGate*>(item);
}

void VORNGate::DeleteChild(VORNModel*, VORNGate* gate, VORNGate* child) {
  // The model argument is ignored; the work is done by the base-class DeleteChild.
  gate->VORNBaseExpression::DeleteChild(child);
}

// ---- Accessors ---------------------------------------------------------------------------------

int VORNGate::GetType(const char* name) {
  // -1 for a null name and for any name matching neither a functor nor an event kind.
  if (name == nullptr) return -1;
  for (int type = 0; type < NUMBER_OF_TYPES; ++type) {
    if (std::strcmp(kFunctors[type], name) == 0) return type;
  }
  // The three typed reference names all map to EVENT, for example "basic-event" gives 1.
  if (std::strcmp(name, "gate") == 0 || std::strcmp(name, "basic-event") == 0 ||
      std::strcmp(name, "house-event") == 0) {
    return EVENT;
  }
  return -1;
}

const char* VORNGate::GetFunctor(int type) {
  // Out-of-range codes give null rather than reading past the table.
  if (type < 0 || type >= NUMBER_OF_TYPES) return nullptr;
  return kFunctors[type];
}

VORNEvent* VORNGate::GetReferencedEvent() const {
  return static_cast<VORNEvent*>(GetAttributeAsVariable(REFERENCED_VARIABLE, nullptr));
}

void VORNGate::SetReferencedEvent(VORNEvent* event) {
  SetAttribute(REFERENCED_VARIABLE, event);
}

VORNEvent* VORNGate::GetDefinedEvent() const {
  return static_cast<VORNEvent*>(GetAttributeAsVariable(DEFINED_VARIABLE, nullptr));
}

void VORNGate::SetDefinedEvent(VORNEvent* event) {
  SetAttribute(DEFINED_VARIABLE, event);
}

bool VORNGate::GetConstantValue() const {
  // False for every non-constant gate, whatever attributes it carries.
  return GetType() == CONSTANT && GetAttributeAsBool(VALUE, false);
}

// The fewest true children for which the gate is true; for example AND over 3 children needs 3, OR
// needs 1.
int VORNGate::GetMin() const {
  int n = GetNumberOfChildren();
  switch (GetType()) {
    case CONSTANT:
      // A true constant gets the range 0..0 and a false one 1..1, so with no children the general
      // test in _ComputeLocalValue would give TRUE and FALSE respectively.
      return GetConstantValue() ? 0 : 1;
    case EVENT:
      return 1;
    case AND:
      return n;
    case OR:
      return 1;
    case ATLEAST:
    case CARDINALITY:
      return GetAttributeAsInt(MIN, 0);
    default:
      // For NOT this gives the range 0..0, true only when its child is false; XOR, IFF and IMPLY
      // are decided before the range is used.
      return 0;  // NAND, NOR, ATMOST, NOT, XOR, IFF, IMPLY
  }
}

int VORNGate::GetMax() const {
  int n = GetNumberOfChildren();
  switch (GetType()) {
    case CONSTANT:
      return GetConstantValue() ? 0 : 1;
    case EVENT:
      return 1;
    case AND:
    case OR:
    case ATLEAST:
      return n;
    case NAND:
      // NAND over 3 children is true with 0 to 2 true children; NOR gets the range 0..0.
      return n - 1;
    case ATMOST:
    case CARDINALITY:
      return GetAttributeAsInt(MAX, 0);
    default:
      return 0;  // NOR, NOT, XOR, IFF, IMPLY
  }
}

void VORNGate::SetMin(int min) {
  // On other types the call does nothing, since their bounds are derived from the type and the
  // child count.
  if (GetType() == ATLEAST || GetType() == CARDINALITY) SetAttribute(MIN, min);
}

void VORNGate::SetMax(int max) {
  if (GetType() == ATMOST || GetType() == CARDINALITY) SetAttribute(MAX, max);
}

// ---- Tests -------------------------------------------------------------------------------------

bool VORNGate::IsGate() const {
  // False for a non-reference node and for a reference without an event.
  VORNEvent* event = IsEvent() ? GetReferencedEvent() : nullptr;
  return event != nullptr && event->GetType() == VORNEvent::GATE;
}

bool VORNGate::IsBasicEvent() const {
  VORNEvent* event = IsEvent() ? GetReferencedEvent() : nullptr;
  return event != nullptr && event->GetType() == VORNEvent::BASIC_EVENT;
}

bool VORNGate::IsHouseEvent() const {
  VORNEvent* event = IsEvent() ? GetReferencedEvent() : nullptr;
  return event != nullptr && event->GetType() == VORNEvent::HOUSE_EVENT;
}

bool VORNGate::IsLiteral() const {
  if (IsEvent()) return true;
  if (!IsNegation()) return false;
  // Children are numbered from 1, as IMPLY also reads its premise at 1 and its conclusion at 2.
  VORNGate* child = GetChild(1);
  return child != nullptr && child->IsEvent();
}

bool VORNGate::IsNormalized() const {
  // A gate with no children passes, since no child fails the literal test.
  if (GetType() != AND && GetType() != OR && GetType() != ATLEAST) return false;
  for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    if (!static_cast<VORNGate*>(cell->GetItem())->IsLiteral()) return false;
  }
  return true;
}

// ---- Evaluation --------------------------------------------------------------------------------

int VORNGate::_ComputeLocalValue() {
  switch (GetType()) {
    case CONSTANT:
      value_ = GetConstantValue() ? VORNEvent::VALUE_TRUE : VORNEvent::VALUE_FALSE;
      return value_;
    case EVENT: {
      VORNEvent* event = GetReferencedEvent();
      // Reads the event's stored value; the event's own definition is not evaluated here.
      value_ = event != nullptr ? event->GetValue() : VORNEvent::VALUE_FALSE;
      return value_;
    }
    default:
      break;
  }
  int trueCount = 0;      // children certainly true
  int possibleCount = 0;  // children true or undetermined
  for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    // Reads the stored value_ of each child, so children must be evaluated first; ComputeValue
    // guarantees that order.
    int value = static_cast<VORNGate*>(cell->GetItem())->value_;
    if (value == VORNEvent::VALUE_TRUE) ++trueCount;
    if (value == VORNEvent::VALUE_TRUE || value == VORNEvent::VALUE_UNDETERMINED) ++possibleCount;
  }
  switch (GetType()) {
    case XOR:
    case IFF: {
      // Any undetermined child leaves XOR and IFF undetermined.
      if (possibleCount != trueCount) {
        value_ = VORNEvent::VALUE_UNDETERMINED;
        return value_;
      }
      int falseCount = GetNumberOfChildren() - trueCount;
      // XOR of (T, T, F) has 2 true children, so it is false; IFF of (T, F) has 1 false child, an
      // odd count, so it is false.
      bool value = GetType() == XOR ? trueCount % 2 == 1 : falseCount % 2 == 0;
      value_ = value ? VORNEvent::VALUE_TRUE : VORNEvent::VALUE_FALSE;
      return value_;
    }
    case IMPLY: {
      // A missing child reads as false.
      VORNGate* premise = GetChild(1);
      VORNGate* conclusion = GetChild(2);
      int p = premise != nullptr ? premise->value_ : VORNEvent::VALUE_FALSE;
      int q = conclusion != nullptr ? conclusion->value_ : VORNEvent::VALUE_FALSE;
      // False premise or true conclusion gives true; only true-then-false gives false; every other
      // mix is undetermined.
      if (p == VORNEvent::VALUE_FALSE || q == VORNEvent::VALUE_TRUE) {
        value_ = VORNEvent::VALUE_TRUE;
      } else if (p == VORNEvent::VALUE_TRUE && q == VORNEvent::VALUE_FALSE) {
        value_ = VORNEvent::VALUE_FALSE;
      } else {
        value_ = VORNEvent::VALUE_UNDETERMINED;
      }
      return value_;
    }
    default:
      break;
  }
  int min = GetMin();
  int max = GetMax();
  // OR over (T, U, F): trueCount 1 ≥ min 1 and possibleCount 2 ≤ max 3, so TRUE. AND over (T, U):
  // 1 < 2 and neither false test holds, so UNDETERMINED.
  if (trueCount >= min && possibleCount <= max) {
    value_ = VORNEvent::VALUE_TRUE;
  } else if (trueCount > max || possibleCount < min) {
    value_ = VORNEvent::VALUE_FALSE;
  } else {
    value_ = VORNEvent::VALUE_UNDETERMINED;
  }
  return value_;
}

// Every node is evaluated after its children without recursion: the nodes
// are listed in pre-order (a parent before its subtree) and evaluated in the
// reverse of that order. A gate over leaves only, the usual shape of
// normalized formulas, skips the list.
int VORNGate::ComputeValue() {
  // Stops at the first child that has children; a gate with no children counts as flat.
  bool flat = true;
  for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr && flat;
       cell = cell->GetNextCell()) {
    flat = static_cast<VORNGate*>(cell->GetItem())->GetNumberOfChildren() == 0;
  }
  if (flat) {
    for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      static_cast<VORNGate*>(cell->GetItem())->_ComputeLocalValue();
    }
    return _ComputeLocalValue();
  }
  std::vector<VORNGate*> preorder;
  std::vector<VORNGate*> pending{this};
  while (!pending.empty()) {
    VORNGate* gate = pending.back();
    pending.pop_back();
    preorder.push_back(gate);
    for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      // Each node enters preorder before any node of its subtree, so the reversed order evaluates
      // every child before its parent.
      pending.push_back(static_cast<VORNGate*>(cell->GetItem()));
    }
  }
  // The root is last in the reversed order, so value_ is already its result.
  for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) (*it)->_ComputeLocalValue();
  return value_;
}

void VORNGate::MuteToConstant(bool value) {
  switch (GetType()) {
    case EVENT: {
      // The attribute stays: only the occurrence goes.
      VORNEvent* event = GetReferencedEvent();
      if (event != nullptr) event->RemoveOccurrence(this);
      break;
    }
    case ATLEAST:
      // Thresholds are dropped because a constant does not use them.
      ResetAttribute(MIN);
      break;
    case ATMOST:
      ResetAttribute(MAX);
      break;
    case CARDINALITY:
      ResetAttribute(MIN);
      ResetAttribute(MAX);
      break;
    default:
      break;
  }
  // The children are taken out of the list before deletion; deleting each one takes its subtree
  // and removes its occurrences.
  std::vector<VORNGate*> children = ChildrenOf(this);
  RemoveChildren(nullptr);
  for (VORNGate* child : children) delete child;
  // The type changes only after the children are gone, and the value attribute is set last so the
  // node reads as a constant of that value.
  SetType(CONSTANT);
  SetStaticFunctor(GetFunctor(CONSTANT));
  SetAttribute(VALUE, value);
}

// Marks: each event reached for the first time gets flag 1 (left set; the
// caller clears them). Constants lead nowhere, references to their event,
// other nodes to their children.
void VORNGate::_ResetLocalReferenceCounts() {
  std::vector<VORNGate*> pending{this};
  while (!pending.empty()) {
    VORNGate* gate = pending.back();
    pending.pop_back();
    if (gate->GetType() == CONSTANT) continue;
    if (gate->GetType() == EVENT) {
      VORNEvent* event = gate->GetReferencedEvent();
      if (event == nullptr) continue;
      // An event already flagged in this walk, including the root flagged by
      // VORNEvent::ResetLocalReferenceCounts, only gains a count, so each definition is walked
      // once.
      if (event->GetFlag() == 1) {
        event->SetLocalReferenceCount(event->GetLocalReferenceCount() + 1);
        continue;
      }
      event->SetFlag(1);
      // First reach: the count starts at 1, the singleton flag is cleared, and the definition, if
      // any, is queued.
      event->SetLocalReferenceCount(1);
      event->SetSingleton(false);
      if (event->GetDefinition() != nullptr) pending.push_back(event->GetDefinition());
      continue;
    }
    for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      // Operator nodes lead on to all their children; their own reference counts are not kept.
      pending.push_back(static_cast<VORNGate*>(cell->GetItem()));
    }
  }
}
