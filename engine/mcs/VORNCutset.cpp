#include "engine/mcs/VORNCutset.h"

#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "support/core/DRUVMemoryManager.h"

VORNCutset::VORNCutset(int size) {
  DRUVMemoryManager::TraceNew(this, "VORNCutset");
  Resize(size > 1 ? size : 2);
}

VORNCutset::~VORNCutset() {
  delete[] variables_;
  delete[] products_;
  delete[] installed_;
  DRUVMemoryManager::TraceDelete(this, "VORNCutset");
}

void VORNCutset::SetWalk(VORNSystem* system) {
  system_ = system;
  top_ = system != nullptr ? system->GetTopVariable() : nullptr;
}

void VORNCutset::Resize(int size) {
  if (size <= size_) return;
  auto* variables = new VORNVariable*[size];
  auto* products = new double[size];
  auto* installed = new VORNVariable*[size];
  for (int i = 0; i <= order_ && i < size_; ++i) {
    variables[i] = variables_[i];
    products[i] = products_[i];
  }
  for (int i = 0; i < installedLength_; ++i) installed[i] = installed_[i];
  variables[0] = nullptr;
  products[0] = 1.0;
  delete[] variables_;
  delete[] products_;
  delete[] installed_;
  variables_ = variables;
  products_ = products;
  installed_ = installed;
  size_ = size;
}

void VORNCutset::Add(VORNVariable* variable) {
  if (order_ + 1 >= size_) Resize(2 * size_);
  ++order_;
  variables_[order_] = variable;
  products_[order_] = products_[order_ - 1] * variable->GetHighestCutsetProbability();
}

// Flag 1 marks the elements of the current cutset while the installed list
// is compared with it; every mark is cleared before the comparison ends.
//
// The new elements are satisfied before the old ones are falsified: the
// valuation depends only on the inputs, and in this order a gate held true
// by both an old and a new element does not fall and rise again, which
// would send both changes up through everything above it.
bool VORNCutset::CheckMinimality() {
  for (int i = 1; i <= order_; ++i) variables_[i]->SetFlag(1);
  // The installed elements that leave are kept at the front of the list.
  int leaving = 0;
  for (int i = 0; i < installedLength_; ++i) {
    VORNVariable* element = installed_[i];
    if (element->GetFlag() == 0) {
      installed_[leaving++] = element;
    } else {
      element->SetFlag(0);
    }
  }
  for (int i = 1; i <= order_; ++i) {
    VORNVariable* element = variables_[i];
    if (element->GetFlag() != 0) {
      element->SatisfyInCutset();
      element->SetFlag(0);
    }
  }
  for (int i = 0; i < leaving; ++i) installed_[i]->FalsifyInCutset();
  for (int i = 1; i <= order_; ++i) installed_[i - 1] = variables_[i];
  installedLength_ = order_;

  bool minimal = true;
  for (int i = 1; i <= order_ && minimal; ++i) {
    if (system_->IsTopTrueWithout(variables_[i])) minimal = false;
  }
  return minimal;
}

void VORNCutset::Uninstall() {
  for (int i = 0; i < installedLength_; ++i) installed_[i]->FalsifyInCutset();
  installedLength_ = 0;
}
