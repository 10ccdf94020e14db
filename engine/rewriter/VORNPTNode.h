#pragma once
// One element of a parent list, as children grouping builds them: the list
// of an event names the gates whose definitions refer to it.
//
// An element holds the parent event, the kind of the parent's definition
// (VORNGate::Type; EVENT when the definition is a reference or a "not" over
// one), the polarity of the occurrence (true when positive, false under a
// "not") and the rest of the list. Lists are kept in decreasing order of the
// parents' indices (see PTINDEX below), so they share their tails.
//
// Nodes are unique (the manager, VORNPTManager, keeps them in one set): two
// lists with equal elements are the same object. The identity of an element
// is its event, its polarity and the rest of its list; the kind does not take
// part. So two events have equal lists exactly when their lists are the same
// pointer.
//
// Nodes are reference counted: 1 at creation (the manager's set), +1 for the
// node that takes it as its rest and for each event that takes it as its
// list. Dropping the last reference destroys the node and drops its
// reference to the rest of the list; long lists are released without
// recursion.
//
// Per-event data, kept as event attributes for the duration of one grouping:
//   PTINDEX: the event's position (from 1) in the post-order of the cone;
//   PTLIST: the event's list; replacing or removing the attribute drops the
//           event's reference to it.
//
// Counted as "VORNPTNode".

class VORNEvent;

class VORNPTNode {
 public:
  static constexpr const char* PTLIST = "PTLIST";
  static constexpr const char* PTINDEX = "PTINDEX";

  // The fields of an element without a node: the key of look-ups in the
  // manager's set (index: the event's PTINDEX).
  struct Key {
    VORNEvent* event;
    int index;
    bool polarity;
    VORNPTNode* next;
  };

  // A node with one reference; it takes a reference to next (may be null).
  // The event must carry its PTINDEX already.
  VORNPTNode(VORNEvent* event, int type, bool polarity, VORNPTNode* next);
  ~VORNPTNode();
  VORNPTNode(const VORNPTNode&) = delete;
  VORNPTNode& operator=(const VORNPTNode&) = delete;
  // Drops one reference (nothing for null); see DecrementReferenceCount.
  static void Delete(void* node);

  VORNEvent* GetEvent() const { return event_; }
  int GetType() const { return type_; }
  bool GetPolarity() const { return polarity_; }
  VORNPTNode* GetNext() const { return next_; }
  // 1 for a last node, the next node's length + 1 otherwise.
  int GetLength() const { return length_; }
  int GetReferenceCount() const { return referenceCount_; }
  void IncrementReferenceCount() { ++referenceCount_; }
  // At 0 the node is destroyed and drops its reference to the next node, and
  // so on down the list.
  void DecrementReferenceCount();

  // ---- Per-event data ---------------------------------------------------------
  // Null when unset.
  static VORNPTNode* GetPTList(const VORNEvent* event);
  // The event takes a reference to the node (null removes the list); its
  // former list loses the event's reference.
  static void SetPTList(VORNEvent* event, VORNPTNode* node);
  // 0 when unset.
  static int GetPTIndex(const VORNEvent* event);
  static void SetPTIndex(VORNEvent* event, int index);
  // Index of a minus index of b.
  static int ComparePTIndices(const VORNEvent* a, const VORNEvent* b);

  // ---- Order of lists --------------------------------------------------------------
  // Element by element: the index of the event, then the polarity (negative
  // first), then the rest; a list that ends first comes first. Equal lists
  // compare 0.
  int Compare(const VORNPTNode* other) const;
  // The same, with null as the empty list.
  static int Compare(const VORNPTNode* a, const VORNPTNode* b);
  // Container forms: two nodes; a node against a Key; two events' lists.
  static int CompareNodes(void* a, void* b);
  static int CompareNodeWithKey(void* node, void* key);
  static int ComparePTLists(void* eventA, void* eventB);

 private:
  VORNEvent* event_ = nullptr;  // not owned
  int type_ = 0;
  bool polarity_ = true;
  VORNPTNode* next_ = nullptr;  // one reference held
  int length_ = 1;
  int referenceCount_ = 1;
  int index_ = 0;  // the event's PTINDEX, read once at creation
};
