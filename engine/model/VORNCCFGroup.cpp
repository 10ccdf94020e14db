#include "engine/model/VORNCCFGroup.h"

#include <cassert>
#include <string>

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMath.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNCCFGroup";
// Members and factors rarely exceed a handful: small blocks.
constexpr int kBlockSize = 8;
// Pointer attributes carry no type code of their own.
constexpr int kPointerCode = 0;
}  // namespace

VORNCCFGroup::VORNCCFGroup(VORNModel* model, int type, const char* name)
    : model_(model),
      type_(type),
      name_(DRUVRawString::Copy(name)),
      members_(new DRUVArray(kBlockSize)),
      factors_(new DRUVArray(kBlockSize)),
      attributes_(new DRUVAttributeList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// A member that has joined another group since keeps its link to that one.
VORNCCFGroup::~VORNCCFGroup() {
  delete attributes_;
  for (int i = 0; i < members_->GetSize(); ++i) {
    auto* member = static_cast<VORNEvent*>(members_->GetItem(i));
    if (member != nullptr && member->GetCCFGroup() == this) member->SetCCFGroup(nullptr);
  }
  for (int level = 0; level < factors_->GetSize(); ++level) {
    _DeleteExpression(static_cast<VORNStochasticExpression*>(factors_->GetItem(level)));
  }
  _DeleteExpression(distribution_);
  delete members_;
  delete factors_;
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNCCFGroup::Delete(void* item) {
  delete static_cast<VORNCCFGroup*>(item);
}

void VORNCCFGroup::SetName(const char* name) {
  char* copy = DRUVRawString::Copy(name);
  DRUVRawString::Delete(name_);
  name_ = copy;
}

// Expressions are deleted by the model that made them, when there is one.
void VORNCCFGroup::_DeleteExpression(VORNStochasticExpression* expression) {
  if (expression == nullptr) return;
  if (model_ != nullptr) {
    model_->DeleteStochasticExpression(expression);
  } else {
    VORNStochasticExpression::Delete(expression->GetModel(), expression);
  }
}

// ---- Members -----------------------------------------------------------------------------

int VORNCCFGroup::GetNumberOfMembers() const {
  return members_->GetNumberOfItems();
}

VORNEvent* VORNCCFGroup::GetMember(int i) const {
  return static_cast<VORNEvent*>(members_->GetItem(i));
}

void VORNCCFGroup::SetMember(int i, VORNEvent* event) {
  if (i < 0) return;
  VORNEvent* former = GetMember(i);
  if (former != nullptr && former->GetCCFGroup() == this) former->SetCCFGroup(nullptr);
  members_->SetItem(i, event);
  if (event != nullptr) event->SetCCFGroup(this);
}

void VORNCCFGroup::AddMember(VORNEvent* event) {
  SetMember(GetNumberOfMembers(), event);
}

// ---- Factors -----------------------------------------------------------------------------

int VORNCCFGroup::GetNumberOfFactors() const {
  return factors_->GetIndexOfLastItem() + 1;
}

VORNStochasticExpression* VORNCCFGroup::GetFactor(int level) const {
  return static_cast<VORNStochasticExpression*>(factors_->GetItem(level));
}

void VORNCCFGroup::SetFactor(int level, VORNStochasticExpression* expression) {
  if (level < 0) return;
  VORNStochasticExpression* former = GetFactor(level);
  if (former == expression) return;
  factors_->SetItem(level, expression);
  _DeleteExpression(former);
}

void VORNCCFGroup::AddFactor(VORNStochasticExpression* expression) {
  SetFactor(GetNumberOfFactors(), expression);
}

void VORNCCFGroup::MoveFactor(int from, int to) {
  VORNStochasticExpression* factor = GetFactor(from);
  if (factor == nullptr || from == to) return;
  factors_->SetItem(from, nullptr);
  SetFactor(to, factor);
}

void VORNCCFGroup::SetDistribution(VORNStochasticExpression* expression) {
  if (expression == distribution_) return;
  _DeleteExpression(distribution_);
  distribution_ = expression;
}

// ---- Expansion ---------------------------------------------------------------------------

void VORNCCFGroup::Expand() {
  if (expanded_) return;
  int n = GetNumberOfMembers();
  for (int i = 0; i < n; ++i) _ExpandMember(i);
  expanded_ = true;
}

// The combinations are enumerated by counting in base two over the other
// members, member 0 being the least significant digit: the first one is
// member i alone, the next ones come in the order in which their events are
// listed under the member's "or" (G-B of A, B, C lists B, G-110, G-011,
// G-111). The flags are kept as the characters '0' and '1', which are also
// the tail of the combination's name.
template <typename Visit>
void VORNCCFGroup::_ForEachCombination(int i, Visit visit) {
  int n = GetNumberOfMembers();
  if (type_ == BETA_FACTOR) {
    visit(std::string(n, '1').c_str(), n);
    return;
  }
  std::string in(n, '0');
  in[i] = '1';
  int k = 1;
  for (;;) {
    int j = 0;
    for (; j < n; ++j) {
      if (j == i) continue;
      if (in[j] == '0') {
        in[j] = '1';
        ++k;
        break;
      }
      in[j] = '0';
      --k;
    }
    if (j == n) break;
    visit(in.c_str(), k);
  }
}

void VORNCCFGroup::_ExpandMember(int i) {
  VORNEvent* member = GetMember(i);
  if (member == nullptr) return;
  int n = GetNumberOfMembers();
  if (gates_.size() < static_cast<size_t>(n)) gates_.resize(n, nullptr);
  // A member taken over from a former expansion is already the independent
  // event under its gate.
  VORNEvent* gate = gates_[i];
  VORNEvent* independent = member;
  if (gate != nullptr) {
    _GiveDistribution(independent, 1);
  } else {
    gate = member;
    independent = _SplitMember(i);
    gates_[i] = gate;
  }
  DRUVList references;
  references.InsertItem(model_->NewEvent(independent));
  _ForEachCombination(i, [this, &references](const char* in, int k) {
    references.InsertItem(model_->NewEvent(_LookForCombination(in, k)));
  });
  gate->SetDefinition(model_->NewOr(&references));
}

VORNEvent* VORNCCFGroup::_SplitMember(int i) {
  VORNEvent* member = GetMember(i);
  char* name = DRUVRawString::Copy(member->GetName());
  char* renamed = DRUVRawString::Append(name_, "-", name);
  model_->RenameEvent(member, renamed);
  VORNEvent* independent = model_->AddEvent(name, VORNEvent::BASIC_EVENT);
  SetMember(i, independent);
  _GiveDistribution(independent, 1);
  DRUVRawString::Delete(renamed);
  DRUVRawString::Delete(name);
  return independent;
}

VORNEvent* VORNCCFGroup::_LookForCombination(const char* in, int k) {
  char* name = DRUVRawString::Append(name_, "-", in);
  VORNEvent* event = model_->LookForEvent(name);
  if (event == nullptr) event = model_->AddEvent(name, VORNEvent::BASIC_EVENT);
  DRUVRawString::Delete(name);
  _GiveDistribution(event, k);
  return event;
}

void VORNCCFGroup::_GiveDistribution(VORNEvent* event, int k) {
  if (distribution_ == nullptr) return;
  if (event->GetProbabilityDistribution() != nullptr && adopted_.count(event) == 0) return;
  event->SetProbabilityDistribution(_NewDistribution(k));
  valued_.push_back(event);
}

// The former's gates are found through its members, which after its
// expansion are the independent events, the very events that the later
// definition names. A former that was itself read over an expanded group
// and not expanded since hands on what it took over.
void VORNCCFGroup::TakeOver(VORNCCFGroup* former) {
  assert(former != this && former->model_ == model_);
  adopted_ = former->adopted_;
  adopted_.insert(former->valued_.begin(), former->valued_.end());
  for (VORNEvent* event : adopted_) event->SetProbabilityDistribution(nullptr);
  int n = GetNumberOfMembers();
  gates_.assign(n, nullptr);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < former->GetNumberOfMembers(); ++k) {
      if (GetMember(i) != nullptr && former->GetMember(k) == GetMember(i) &&
          static_cast<size_t>(k) < former->gates_.size()) {
        gates_[i] = former->gates_[k];
      }
    }
  }
  // The events this group will make again take its values at once, so that
  // the model holds the later values from now on, not only after the next
  // build (the checks, the listings of values). Nothing is made or split
  // here: the model read with this group may still change its members.
  for (int i = 0; i < n; ++i) {
    if (gates_[i] == nullptr) continue;
    _GiveDistribution(GetMember(i), 1);
    _ForEachCombination(i, [this](const char* in, int k) {
      char* name = DRUVRawString::Append(name_, "-", in);
      VORNEvent* event = model_->LookForEvent(name);
      DRUVRawString::Delete(name);
      if (event != nullptr && adopted_.count(event) != 0) _GiveDistribution(event, k);
    });
  }
}

VORNStochasticExpression* VORNCCFGroup::_CopyFactor(int level) {
  return model_->CopyStochasticExpression(GetFactor(level));
}

VORNStochasticExpression* VORNCCFGroup::_NewDistribution(int k) {
  int n = GetNumberOfMembers();
  DRUVList arguments;
  // The share of one combination among the C(k - 1, N - 1) combinations of
  // k members that include a given one.
  double share = 1 / DRUVMath::Binomial(k - 1, n - 1);
  switch (type_) {
    case BETA_FACTOR:
      if (k == 1) {
        arguments.InsertItem(model_->NewStochasticExpression(
            VORNStochasticExpression::SUB, model_->NewStochasticExpression(1.0), _CopyFactor(n)));
      } else {
        arguments.InsertItem(_CopyFactor(n));
      }
      break;
    case MGL:
      arguments.InsertItem(model_->NewStochasticExpression(share));
      for (int level = 2; level <= k; ++level) arguments.InsertItem(_CopyFactor(level));
      if (k < n) {
        arguments.InsertItem(model_->NewStochasticExpression(VORNStochasticExpression::SUB,
                                                             model_->NewStochasticExpression(1.0),
                                                             _CopyFactor(k + 1)));
      }
      break;
    case ALPHA_FACTOR: {
      DRUVList alphas;
      for (int level = 1; level <= n; ++level) alphas.InsertItem(_CopyFactor(level));
      arguments.InsertItem(model_->NewStochasticExpression(share));
      arguments.InsertItem(model_->NewStochasticExpression(
          VORNStochasticExpression::DIV, _CopyFactor(k),
          model_->NewStochasticExpression(VORNStochasticExpression::ADD, &alphas)));
      break;
    }
    default:  // PHI_FACTOR
      arguments.InsertItem(_CopyFactor(k));
      break;
  }
  arguments.InsertItem(model_->CopyStochasticExpression(distribution_));
  return model_->NewStochasticExpression(VORNStochasticExpression::MUL, &arguments);
}

// ---- Attributes --------------------------------------------------------------------------

void VORNCCFGroup::ResetAttribute(const char* name) {
  attributes_->ResetValueOfAttribute(name);
}

void VORNCCFGroup::SetAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter) {
  attributes_->SetValueOfAttribute(name, pointer, deleter, kPointerCode);
}

void VORNCCFGroup::SetAttribute(const char* name, double value) {
  attributes_->SetValueOfAttribute(name, value);
}

void VORNCCFGroup::SetAttribute(const char* name, int value) {
  attributes_->SetValueOfAttribute(name, value);
}

void VORNCCFGroup::SetAttribute(const char* name, bool value) {
  attributes_->SetValueOfAttribute(name, value);
}

void VORNCCFGroup::SetAttribute(const char* name, const char* value) {
  attributes_->SetValueOfAttribute(name, value);
}

void* VORNCCFGroup::GetAttributeAsPointer(const char* name, void* defaultValue) const {
  return attributes_->GetValueOfAttributeAsPointer(name, defaultValue);
}

double VORNCCFGroup::GetAttributeAsDouble(const char* name, double defaultValue) const {
  return attributes_->GetValueOfAttributeAsDouble(name, defaultValue);
}

int VORNCCFGroup::GetAttributeAsInt(const char* name, int defaultValue) const {
  return attributes_->GetValueOfAttributeAsInt(name, defaultValue);
}

bool VORNCCFGroup::GetAttributeAsBool(const char* name, bool defaultValue) const {
  return attributes_->GetValueOfAttributeAsBool(name, defaultValue);
}

const char* VORNCCFGroup::GetAttributeAsString(const char* name, const char* defaultValue) const {
  return attributes_->GetValueOfAttributeAsString(name, defaultValue);
}

// ---- Names -------------------------------------------------------------------------------

int VORNCCFGroup::CompareNames(void* a, void* b) {
  return static_cast<VORNCCFGroup*>(a)->CompareNames(static_cast<VORNCCFGroup*>(b));
}

int VORNCCFGroup::CompareNames(const VORNCCFGroup* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

int VORNCCFGroup::CompareName(void* item, void* name) {
  return static_cast<VORNCCFGroup*>(item)->CompareName(static_cast<const char*>(name));
}

int VORNCCFGroup::CompareName(const char* name) const {
  return DRUVRawString::Compare(name_, name);
}
