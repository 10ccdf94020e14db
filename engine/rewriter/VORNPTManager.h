#pragma once
// The parent lists of one children grouping (VORNRewriter::GroupChildren):
// made for one call, destroyed after it.
//
// BuildParentLists numbers the events of the top event's cone in post-order
// (PTINDEX) and gives each event the list of the gates whose definitions
// refer to it (PTLIST; see VORNPTNode). GroupChildren then finds the events
// that share a list of at least two parents, all "and" (or all "or", "nand",
// "nor") with the same polarity, and moves each such run of events under one
// new gate:
//
//   G1 := and(a, b, x), G2 := and(a, b, y)
//     gives GROUP1 := and(a, b), G1 := and(x, GROUP1), G2 := and(y, GROUP1);
//   a parent left with nothing but the run, say G1 := and(a, b), is replaced
//     by GROUP1 wherever it is referred to.
//
// Under "nand" and "nor" parents the new gate is the "and" (the "or") that
// they negate, and a parent is never replaced by it.
//
// Runs are grouped in the order of their lists, each against the
// definitions as the earlier runs left them. An event that occurs in one
// parent with both polarities is never grouped.
//
// The manager keeps every node of the lists in one set, which makes nodes
// unique. Reset (also run on destruction) removes the per-event attributes
// and releases every node. Counted as "VORNPTManager".

#include <vector>

class DRUVAVLTree;
class VORNEvent;
class VORNModel;
class VORNPTNode;
class VORNRewriter;

class VORNPTManager {
 public:
  // Transient boolean event attribute: the event occurs in one of its parents
  // both positively and negatively.
  static constexpr const char* PTMIXED = "PTMIXED";

  // None of the three is owned.
  VORNPTManager(VORNRewriter* rewriter, VORNModel* model, VORNEvent* top);
  ~VORNPTManager();
  VORNPTManager(const VORNPTManager&) = delete;
  VORNPTManager& operator=(const VORNPTManager&) = delete;

  // Resets, numbers the events of the cone and builds their lists. A
  // definition that is not flat (a "not" over something else than a
  // reference, or a child that is neither a reference nor a "not" over one)
  // sets the error flag, without a message, and ends the building.
  void BuildParentLists(int& error);
  // Groups the runs of events that share a groupable list (see above).
  void GroupChildren();
  // Removes PTLIST, PTINDEX and PTMIXED from the events numbered by the last
  // building and releases every node.
  void Reset();

  // The list with the parent added in front: the one-node list of the parent
  // for an empty list; a new node in front when the parent's index is above
  // that of the list's first event; the list itself when the parent is the
  // list's first event.
  VORNPTNode* AddNode(VORNEvent* parent, int type, bool polarity, VORNPTNode* list);
  // The node of the set with those fields, made and entered when there is
  // none. The event must carry its PTINDEX.
  VORNPTNode* NewNode(VORNEvent* event, int type, bool polarity, VORNPTNode* next);

  int GetNumberOfNodes() const;

 private:
  // Adds the parent to the list of the child event.
  void _AddParent(VORNEvent* child, VORNEvent* parent, int type, bool polarity);
  // The first node's kind is "and", "or", "nand" or "nor", and every node of
  // the list has that kind and the first node's polarity.
  bool _AreOccurrencesGroupable(VORNPTNode* list) const;
  // Moves the run of events (sharing one groupable list) under a new gate.
  void _GroupChildren(const std::vector<VORNEvent*>& run);

  VORNRewriter* rewriter_ = nullptr;  // not owned
  VORNModel* model_ = nullptr;        // not owned
  VORNEvent* top_ = nullptr;          // not owned
  DRUVAVLTree* nodes_ = nullptr;      // owned; holds one reference to each node
  std::vector<VORNEvent*> events_;    // the cone as numbered, in post-order
};
