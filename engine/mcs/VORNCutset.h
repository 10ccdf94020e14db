#pragma once
// The cutset of the current branch of the search: the input variables set
// true, in the order they were set (entries numbered from 1), each with the
// product of the highest cutset probabilities of entries 1 to itself.
// Entry 0 holds no variable and the product 1.
//
// The installed list is the cutset whose elements are currently true in
// the cutset valuation of the system (see VORNVariable): the minimality
// check brings the valuation in line with the current cutset by changing
// only the elements that entered or left it since the last check.
//
// Elements are added and removed in stack order: Remove takes out the last
// element. Counted as "VORNCutset".

class VORNSystem;
class VORNVariable;

class VORNCutset {
 public:
  static constexpr int INITIAL_SIZE = 1024;

  explicit VORNCutset(int size = INITIAL_SIZE);
  ~VORNCutset();
  VORNCutset(const VORNCutset&) = delete;
  VORNCutset& operator=(const VORNCutset&) = delete;

  // Capacity, in entries (entry 0 included).
  int GetSize() const { return size_; }
  // Number of elements.
  int GetOrder() const { return order_; }
  // Entry i (0 to the order); null and 1 out of range.
  VORNVariable* GetVariable(int i) const { return i >= 1 && i <= order_ ? variables_[i] : nullptr; }
  double GetProduct(int i) const { return i >= 0 && i <= order_ ? products_[i] : 1.0; }
  // The product of the whole cutset.
  double GetProduct() const { return products_[order_]; }
  int GetInstalledLength() const { return installedLength_; }
  VORNVariable* GetInstalledVariable(int i) const {
    return i >= 0 && i < installedLength_ ? installed_[i] : nullptr;
  }

  VORNSystem* GetSystem() const { return system_; }
  VORNVariable* GetTopVariable() const { return top_; }
  // The walk's system (with its top variable); null between walks.
  void SetWalk(VORNSystem* system);

  // Grows the capacity to at least size entries (never shrinks).
  void Resize(int size);
  // Order 0 and an empty installed list; the valuation is not touched.
  void Empty() {
    order_ = 0;
    installedLength_ = 0;
  }

  // Grows by doubling when full (a walk sizes it to its inputs first).
  void Add(VORNVariable* variable);
  // Takes out the last element.
  void Remove() {
    if (order_ > 0) --order_;
  }

  // Installs the current cutset in the cutset valuation, then tells whether
  // the top variable becomes false without each of its elements in turn
  // (the empty cutset is minimal). The valuation ends with the current
  // cutset installed. Uses the variables' flags and clears them.
  bool CheckMinimality();
  // Falsifies every installed element in the valuation and empties the
  // installed list (the end of a walk).
  void Uninstall();

 private:
  VORNVariable** variables_ = nullptr;  // owned; entry i is element i, entry 0 null
  double* products_ = nullptr;          // owned; product of entries 1..i, products_[0] = 1
  int size_ = 0;                        // capacity of both arrays
  int order_ = 0;                       // number of elements
  VORNVariable** installed_ = nullptr;  // owned; elements true in the cutset valuation
  int installedLength_ = 0;
  VORNSystem* system_ = nullptr;        // borrowed, during a walk
  VORNVariable* top_ = nullptr;         // the system's top variable
};
