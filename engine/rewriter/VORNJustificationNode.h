#pragma once
// One event of a justification tree (VORNJustificationTree): the event, its
// value under the valuation being justified (VORNEvent::Value: 0 false, 1
// true, 2 undetermined) and the nodes of the events whose values make that
// value what it is, in the order they were added. A node is shared by every
// node that lists it; it counts how many do.
//
// The flag is a visit mark for walks over the tree (0 at creation); walks
// clear it again. Nodes are owned by their tree. Counted as
// "VORNJustificationNode".

class DRUVList;
class DRUVListCursor;
class VORNEvent;
class VORNJustificationTree;

class VORNJustificationNode {
 public:
  // The tree and the event are not owned.
  VORNJustificationNode(VORNJustificationTree* tree, VORNEvent* event, int value);
  ~VORNJustificationNode();
  VORNJustificationNode(const VORNJustificationNode&) = delete;
  VORNJustificationNode& operator=(const VORNJustificationNode&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* node);

  VORNJustificationTree* GetTree() const { return tree_; }
  VORNEvent* GetEvent() const { return event_; }
  int GetValue() const { return value_; }

  // ---- Children ---------------------------------------------------------------------
  // A cursor on the children; the caller deletes it.
  DRUVListCursor* NewCursorOnChildren() const;
  DRUVList* GetChildren() const { return children_; }
  int GetNumberOfChildren() const;
  // Appends the child, which gains one reference.
  void AddChild(VORNJustificationNode* child);
  // Removes the child, which loses one reference; nothing when it is not a
  // child.
  void RemoveChild(VORNJustificationNode* child);
  bool HasChild(VORNJustificationNode* child) const;
  // How many nodes list this one as a child.
  int GetNumberOfReferences() const { return numberOfReferences_; }

  // ---- Visit mark -----------------------------------------------------------------------
  int GetFlag() const { return flag_; }
  void SetFlag(int flag) { flag_ = flag; }
  // Sets the flag on this node and every node below it, not entering nodes
  // that already carry it.
  void SetFlags(int flag);

  // ---- Kind of the event --------------------------------------------------------------
  // The event is of kind gate / house event.
  bool IsGate() const;
  bool IsHouseEvent() const;
  // The event has no definition.
  bool IsBasicEvent() const;

  // ---- Order by event name (raw-string order) -------------------------------------------
  // Two nodes.
  static int CompareEvents(void* a, void* b);
  // A node against an event (look-up in the tree's set).
  static int CompareEvent(void* node, void* event);

 private:
  VORNJustificationTree* tree_ = nullptr;  // not owned
  VORNEvent* event_ = nullptr;             // not owned
  int value_ = 0;
  DRUVList* children_ = nullptr;  // owned list; nodes owned by the tree
  int numberOfReferences_ = 0;
  int flag_ = 0;
};
