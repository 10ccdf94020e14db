#include "engine/model/VORNBaseExpression.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/VORNBaseVariable.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNBaseExpression";

// Pointer attributes carry no particular code.
constexpr int kVariableCode = 0;

// The items of a container, copied so that the container may change while
// they are handled.
std::vector<void*> ItemsOf(DRUVContainer* container) {
  std::vector<void*> items;
  DRUVCursor* cursor = container->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    items.push_back(cursor->GetItem());
  }
  delete cursor;
  return items;
}
}  // namespace

VORNBaseExpression::VORNBaseExpression(int type)
    : type_(type) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// The subtree is deleted without recursion, so that formulas of any depth can
// be deleted: before a node is deleted its own children are moved onto the
// pending stack, and its destructor then finds none. Subclass destructors
// (which leave the occurrences of referenced variables) still run for every
// node. First children are deleted first.
VORNBaseExpression::~VORNBaseExpression() {
  delete attributes_;
  _ReleaseFunctor();
  std::vector<VORNBaseExpression*> pending;
  auto takeChildren = [&pending](DRUVList* children) {
    size_t at = pending.size();
    for (DRUVListCell* cell = children->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      auto* child = static_cast<VORNBaseExpression*>(cell->GetItem());
      child->parent_ = nullptr;
      pending.push_back(child);
    }
    children->RemoveItems();
    // Reverse the new segment so that the first child is popped first.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
  };
  takeChildren(&children_);
  while (!pending.empty()) {
    VORNBaseExpression* node = pending.back();
    pending.pop_back();
    takeChildren(&node->children_);
    delete node;
  }
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNBaseExpression::Delete(void* item) {
  delete static_cast<VORNBaseExpression*>(item);
}

// ---- Tree structure ------------------------------------------------------------------

void VORNBaseExpression::ResetParent() {
  if (parent_ == nullptr) return;
  parent_->children_.RemoveItem(this);
  parent_ = nullptr;
}

int VORNBaseExpression::GetNumberOfChildren() const {
  return children_.GetNumberOfItems();
}

VORNBaseExpression* VORNBaseExpression::GetChild(int n) const {
  return static_cast<VORNBaseExpression*>(children_.GetNthItem(n));
}

DRUVListCursor* VORNBaseExpression::NewCursorOnChildren() const {
  return children_.NewCursor();
}

void VORNBaseExpression::CollectChildren(DRUVContainer* target) const {
  for (DRUVListCell* cell = children_.GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    target->InsertItem(cell->GetItem());
  }
}

void VORNBaseExpression::_Adopt(VORNBaseExpression* child) {
  child->ResetParent();
  child->parent_ = this;
}

void VORNBaseExpression::AddChild(VORNBaseExpression* child) {
  if (child == nullptr) return;
  _Adopt(child);
  children_.InsertItemLast(child);
}

void VORNBaseExpression::AddChildAfter(DRUVListCursor* cursor, VORNBaseExpression* child) {
  if (child == nullptr) return;
  _Adopt(child);
  cursor->InsertItemAfter(child);
}

void VORNBaseExpression::AddChildBefore(DRUVListCursor* cursor, VORNBaseExpression* child) {
  if (child == nullptr) return;
  _Adopt(child);
  cursor->InsertItemBefore(child);
}

void VORNBaseExpression::AddChildren(DRUVContainer* container) {
  if (container == nullptr) return;
  for (void* item : ItemsOf(container)) AddChild(static_cast<VORNBaseExpression*>(item));
}

void VORNBaseExpression::SetParent(VORNBaseExpression* parent) {
  if (parent == nullptr) {
    ResetParent();
    return;
  }
  parent->AddChild(this);
}

// The parent link tells membership (a node is in its parent's list exactly
// when its parent field names that parent), which spares a scan of the list
// for nodes that are not children.
void VORNBaseExpression::RemoveChild(VORNBaseExpression* child) {
  if (child == nullptr || child->parent_ != this) return;
  children_.RemoveItem(child);
  child->parent_ = nullptr;
}

void VORNBaseExpression::DeleteChild(VORNBaseExpression* child) {
  if (child == nullptr || child->parent_ != this) return;
  RemoveChild(child);
  delete child;
}

void VORNBaseExpression::RemoveChildren(DRUVContainer* container) {
  if (container == nullptr) {
    for (DRUVListCell* cell = children_.GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      static_cast<VORNBaseExpression*>(cell->GetItem())->parent_ = nullptr;
    }
    children_.RemoveItems();
    return;
  }
  for (void* item : ItemsOf(container)) RemoveChild(static_cast<VORNBaseExpression*>(item));
}

void VORNBaseExpression::SubstituteChild(DRUVListCursor* cursor, VORNBaseExpression* replacement) {
  auto* old = static_cast<VORNBaseExpression*>(cursor->SubstituteItemForItem(replacement));
  if (old == nullptr) return;
  old->parent_ = nullptr;
  replacement->parent_ = this;
}

void VORNBaseExpression::SubstituteChild(VORNBaseExpression* old, VORNBaseExpression* replacement) {
  if (old == nullptr || old->parent_ != this) return;
  DRUVListCursor* cursor = children_.NewCursor();
  cursor->ResetOnItem(old);
  SubstituteChild(cursor, replacement);
  delete cursor;
}

// ---- Attributes ------------------------------------------------------------------------

// Every node is made with a functor, every reference with its variable,
// and the rewriting reads them at each step: a list of attributes searched
// by name, made for each of the millions of nodes of a large model, cost
// several allocations per node and a string comparison per read.
// The names are compared by address first: callers pass the constants.
namespace {
bool IsNamed(const char* name, const char* constant) {
  return name == constant || (name != nullptr && std::strcmp(name, constant) == 0);
}
}  // namespace

bool VORNBaseExpression::_IsFunctor(const char* name) { return IsNamed(name, FUNCTOR); }

VORNBaseVariable* const* VORNBaseExpression::_VariableField(const char* name) const {
  if (IsNamed(name, REFERENCED_VARIABLE)) return &referencedVariable_;
  if (IsNamed(name, DEFINED_VARIABLE)) return &definedVariable_;
  return nullptr;
}

VORNBaseVariable** VORNBaseExpression::_VariableField(const char* name) {
  return const_cast<VORNBaseVariable**>(std::as_const(*this)._VariableField(name));
}

void VORNBaseExpression::_ReleaseFunctor() {
  if (functorOwned_) DRUVRawString::Delete(const_cast<char*>(functor_));
  functor_ = nullptr;
  functorOwned_ = false;
}

DRUVAttributeList* VORNBaseExpression::GetAttributes() const {
  if (attributes_ == nullptr) attributes_ = new DRUVAttributeList();
  return attributes_;
}

void VORNBaseExpression::SetStaticFunctor(const char* functor) {
  _ReleaseFunctor();
  functor_ = functor;
}

void VORNBaseExpression::ResetAttribute(const char* name) {
  if (_IsFunctor(name)) {
    _ReleaseFunctor();
  } else if (VORNBaseVariable** field = _VariableField(name)) {
    *field = nullptr;
  } else if (attributes_ != nullptr) {
    attributes_->ResetValueOfAttribute(name);
  }
}

void VORNBaseExpression::SetAttribute(const char* name, VORNBaseVariable* variable) {
  if (VORNBaseVariable** field = _VariableField(name)) {
    *field = variable;
    return;
  }
  GetAttributes()->SetValueOfAttribute(name, static_cast<void*>(variable), DRUVFunction::DoNothing,
                                       kVariableCode);
}

void VORNBaseExpression::SetAttribute(const char* name, double value) {
  GetAttributes()->SetValueOfAttribute(name, value);
}

void VORNBaseExpression::SetAttribute(const char* name, int value) {
  GetAttributes()->SetValueOfAttribute(name, value);
}

void VORNBaseExpression::SetAttribute(const char* name, bool value) {
  GetAttributes()->SetValueOfAttribute(name, value);
}

void VORNBaseExpression::SetAttribute(const char* name, const char* value) {
  if (_IsFunctor(name)) {
    // Copied first: the value may be the functor being replaced.
    char* copy = DRUVRawString::Copy(value);
    _ReleaseFunctor();
    functor_ = copy;
    functorOwned_ = copy != nullptr;
    return;
  }
  GetAttributes()->SetValueOfAttribute(name, value);
}

VORNBaseVariable* VORNBaseExpression::GetAttributeAsVariable(const char* name,
                                                             VORNBaseVariable* defaultValue) const {
  if (VORNBaseVariable* const* field = _VariableField(name)) {
    return *field != nullptr ? *field : defaultValue;
  }
  if (attributes_ == nullptr) return defaultValue;
  return static_cast<VORNBaseVariable*>(
      attributes_->GetValueOfAttributeAsPointer(name, defaultValue));
}

double VORNBaseExpression::GetAttributeAsDouble(const char* name, double defaultValue) const {
  if (attributes_ == nullptr) return defaultValue;
  return attributes_->GetValueOfAttributeAsDouble(name, defaultValue);
}

int VORNBaseExpression::GetAttributeAsInt(const char* name, int defaultValue) const {
  if (attributes_ == nullptr) return defaultValue;
  return attributes_->GetValueOfAttributeAsInt(name, defaultValue);
}

bool VORNBaseExpression::GetAttributeAsBool(const char* name, bool defaultValue) const {
  if (attributes_ == nullptr) return defaultValue;
  return attributes_->GetValueOfAttributeAsBool(name, defaultValue);
}

const char* VORNBaseExpression::GetAttributeAsString(const char* name,
                                                     const char* defaultValue) const {
  if (_IsFunctor(name)) return functor_ != nullptr ? functor_ : defaultValue;
  if (attributes_ == nullptr) return defaultValue;
  return attributes_->GetValueOfAttributeAsString(name, defaultValue);
}

// ---- Walks (the engines live in VORNBaseVariable) ------------------------------------------

void VORNBaseExpression::_CollectChildren(DRUVCompareFunction filter, void* data,
                                          DRUVContainer* target) {
  VORNBaseVariable::_WalkChildren(this, filter, data, target);
}

void VORNBaseExpression::_CollectDescendants(DRUVCompareFunction filter, void* data,
                                             DRUVContainer* target) {
  VORNBaseVariable::_WalkDescendants(nullptr, this, filter, data, target);
}

void VORNBaseExpression::_CollectAncestors(DRUVCompareFunction filter, void* data,
                                           DRUVContainer* target) {
  VORNBaseVariable::_WalkAncestors(nullptr, this, filter, data, target);
}

void VORNBaseExpression::SetFlagsOfDescendants(int flag) {
  VORNBaseVariable::_SetFlagsDownwards(nullptr, this, flag);
}

void VORNBaseExpression::SetFlagsOfAncestors(int flag) {
  VORNBaseVariable::_SetFlagsUpwards(nullptr, this, flag);
}

// Marks: set by the walk, cleared by the second pass from the same start.
void VORNBaseExpression::CollectDescendants(DRUVCompareFunction filter, void* data,
                                            DRUVContainer* target) {
  _CollectDescendants(filter, data, target);
  SetFlagsOfDescendants(0);
}

// Marks: set by the walk, cleared by the second pass from the same start.
void VORNBaseExpression::CollectAncestors(DRUVCompareFunction filter, void* data,
                                          DRUVContainer* target) {
  _CollectAncestors(filter, data, target);
  SetFlagsOfAncestors(0);
}

// Marks: kept across the starts, so a variable shared by several starts is
// inserted once; cleared once at the end from every start.
void VORNBaseExpression::CollectDescendants(DRUVContainer* starts, DRUVCompareFunction filter,
                                            void* data, DRUVContainer* target) {
  for (void* item : ItemsOf(starts)) {
    static_cast<VORNBaseExpression*>(item)->_CollectDescendants(filter, data, target);
  }
  SetFlagsOfDescendants(starts, 0);
}

// Marks: as CollectDescendants over several starts.
void VORNBaseExpression::CollectAncestors(DRUVContainer* starts, DRUVCompareFunction filter,
                                          void* data, DRUVContainer* target) {
  for (void* item : ItemsOf(starts)) {
    static_cast<VORNBaseExpression*>(item)->_CollectAncestors(filter, data, target);
  }
  SetFlagsOfAncestors(starts, 0);
}

void VORNBaseExpression::SetFlagsOfDescendants(DRUVContainer* starts, int flag) {
  for (void* item : ItemsOf(starts))
    static_cast<VORNBaseExpression*>(item)->SetFlagsOfDescendants(flag);
}

void VORNBaseExpression::SetFlagsOfAncestors(DRUVContainer* starts, int flag) {
  for (void* item : ItemsOf(starts))
    static_cast<VORNBaseExpression*>(item)->SetFlagsOfAncestors(flag);
}
