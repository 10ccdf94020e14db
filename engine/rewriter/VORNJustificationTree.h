#pragma once
// Why a top event has its value under a valuation of the model (typically
// the basic events of one cutset true and all others false): a directed
// acyclic graph with one node per event (VORNJustificationNode), where each
// node lists the events whose values make its own value what it is. Built by
// VORNRewriter::BuildJustificationTree.
//
// The tree owns its nodes, kept in a set ordered by event name, and borrows
// the model and its events: it must be destroyed before them. Counted as
// "VORNJustificationTree".

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class DRUVStream;
class VORNEvent;
class VORNJustificationNode;
class VORNModel;

class VORNJustificationTree {
 public:
  // Makes the top node for the event with that value (VORNEvent::Value).
  VORNJustificationTree(VORNModel* model, VORNEvent* top, int value);
  // Destroys every node.
  ~VORNJustificationTree();
  VORNJustificationTree(const VORNJustificationTree&) = delete;
  VORNJustificationTree& operator=(const VORNJustificationTree&) = delete;

  VORNModel* GetModel() const { return model_; }
  VORNJustificationNode* GetTopNode() const { return top_; }
  // A cursor on every node, in order of event names; the caller deletes it.
  DRUVAVLTreeCursor* NewCursorOnNodes() const;
  int GetNumberOfNodes() const;
  // The node of the event (found by name), or null.
  VORNJustificationNode* FindNode(VORNEvent* event) const;
  // A new node for the event, kept by the tree.
  VORNJustificationNode* AddNode(VORNEvent* event, int value);

  // The tree as text, depth first from the top node, each node once: a line
  // with the node's mark and name, then, for each child, a tab and the
  // child's mark and name; then the same for each child that is a gate, in
  // order. The mark is "-" for false, "?" for undetermined and nothing for
  // true. The nodes' flags are used while printing and are 0 again after.
  void Print(DRUVStream* stream);

 private:
  VORNModel* model_ = nullptr;             // not owned
  VORNJustificationNode* top_ = nullptr;   // owned through the set
  DRUVAVLTree* nodes_ = nullptr;           // owned, with its nodes
};
