#pragma once
// Rewrites the cone of a top event, in place in the model, into the flat
// normal form that the system builder expects: every gate defined by an
// "and", an "or" or an "atleast" of literals (references to events or their
// negations), or by one literal. Also detects modules, groups children that
// always occur together and builds justification trees. One rewriter belongs
// to each interpreter. Counted as "VORNRewriter".
//
// The steps, in the order the commands apply them after model completion and
// the expansion of common cause groups:
//
//   NormalizeConnectives   no "nand", "nor", "atmost", "cardinality", "xor",
//                          "iff" or "imply" left
//   PropagateConstants     no constant left below a connective
//   DereferenceVariables   references skip aliases and negations of events
//   ModularizeSingletons   singleton flags; singleton literals gathered
//                          under new MODULE gates
//   CoalesceGates          shared child gates of the same connective merged
//                          into their parents
//   RemoveDuplicatedChildren  repeated references removed from "and"/"or"
//   DetectModules          module records (see VORNModuleRecord)
//   GroupChildren          children shared by the same parents gathered
//                          under new GROUP gates (see VORNPTManager)
//
// Each step takes the command's error flag, the model and the top event; it
// does nothing when the flag is set on entry and never sets it, except
// GroupChildren, which sets it without a message when a definition is not
// flat (the normal-form check then names the gate). A step first lists the
// events of the top event's cone in post-order (CollectCone) and treats the
// definitions in that order, so every definition is treated after those of
// the events it refers to; coalescing alone goes from the top down, through
// the cone its merging leaves (see CoalesceGates). Events made by a step are
// not treated by it. Each step is linear in the size of the cone
// (coalescing adds the size of the copies). Formulas and cones of any depth
// are walked with explicit stacks.
//
// Steps never fail: what stays outside the flat form (a "not" over a
// formula, a formula nested under a connective, a gate defined by a
// constant, a "not" over a "not") is left for the normal-form check.
//
// Generated gates are ordinary gates of the model, named from the current
// prefix and number ("XB1", "MODULE2", "GROUP1"), skipping names taken.

#include <utility>
#include <vector>

#include "engine/model/VORNModel.h"

class DRUVListCell;
class DRUVListCursor;
class DRUVStream;
class VORNEvent;
class VORNGate;
class VORNInterpreter;
class VORNJustificationNode;
class VORNJustificationTree;
class VORNModuleRecord;

class VORNRewriter {
 public:
  // The prefixes of generated gates: ordinary, singleton modules, groups.
  static constexpr const char* DEFAULT_PREFIX = "XB";
  static constexpr const char* MODULE_PREFIX = "MODULE";
  static constexpr const char* GROUP_PREFIX = "GROUP";

  // Prefix DEFAULT_PREFIX, number 0. The interpreter is not owned.
  explicit VORNRewriter(VORNInterpreter* interpreter);
  ~VORNRewriter();
  VORNRewriter(const VORNRewriter&) = delete;
  VORNRewriter& operator=(const VORNRewriter&) = delete;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

  // ---- Rewriting steps ------------------------------------------------------------
  // "nand" becomes "or" and "nor" "and" over the negated children; "atmost" k
  // of n becomes "atleast" n - k of the negated children; "cardinality" a..b
  // of n becomes the "and" of two generated gates, "atleast" a of the
  // children and "atleast" n - b of "not" over copies of them. "imply" a b
  // becomes "or" of not a and b. "xor" a b becomes the "or" of two generated
  // gates, "and" of a and not b and "and" of not a and b; "iff" a b the same
  // with "and" of a and b and "and" of not a and not b; an argument that is
  // not a literal or a constant becomes first the definition of a generated
  // gate, referred to in both places. Negating a child inverts a constant,
  // drops a "not" and wraps anything else in a "not".
  void NormalizeConnectives(int& error, VORNModel* model, VORNEvent* top);
  // References to events defined by a constant become that constant; then
  // "and", "or", "atleast" and "not" drop their constant children and become
  // a constant when decided, or their only child when one is left (an
  // "atleast" only when its lowered threshold is 1). A single child moves to
  // the end of its grandparent's children, or becomes the event's definition.
  void PropagateConstants(int& error, VORNModel* model, VORNEvent* top);
  // A reference to E, where E is defined by a reference to F, or by a "not"
  // over a reference to F, and so on along the chain, is re-pointed at the
  // end of the chain, or becomes a "not" over a reference to it when the
  // chain holds an odd number of negations. The walk does not enter "not"
  // nodes, and a chain that meets a "not" over a formula is left alone.
  void DereferenceVariables(int& error, VORNModel* model, VORNEvent* top);
  // Recomputes the local reference counts from the top event and sets the
  // singleton flag of every event of the cone whose whole cone is referenced
  // once. In the "and", "or", "nand" and "nor" definitions that are not
  // singleton, two or more singleton literals are moved under a new gate of
  // the same connective (MODULE1, MODULE2, ...), which takes their place as
  // the last child and is itself a singleton.
  void ModularizeSingletons(int& error, VORNModel* model, VORNEvent* top);
  // In each "and" or "or" definition of the cone, a reference to a gate whose
  // definition has the same connective and that is not a singleton is
  // replaced, in place, by copies of that definition's children, merged
  // the same way first. Nested nodes are not entered; the shared gate stays
  // for its other parents. The cone is the one left by the merging: a gate
  // that only merging parents referred to leaves it, with its definition
  // untouched. Linear in the size of the definitions written.
  void CoalesceGates(int& error, VORNModel* model, VORNEvent* top);
  // In each "and" or "or" definition, a reference to an event already
  // referenced by an earlier child is deleted. Negations and nested nodes
  // are not considered.
  void RemoveDuplicatedChildren(int& error, VORNModel* model, VORNEvent* top);
  // CoalesceGates then RemoveDuplicatedChildren, with the same result, in
  // one pass that never writes the references it would then delete (what
  // Normalize runs): a gate merged twice into one definition whose merged
  // children are all references is read once.
  void CoalesceGatesWithoutDuplicates(int& error, VORNModel* model, VORNEvent* top);
  // Dates one depth-first walk of the cone and synthesizes the dates of each
  // event's cone into its module record (reset for every event of the cone
  // first). Events outside the cone keep their records.
  void DetectModules(int& error, VORNModel* model, VORNEvent* top);
  // Events that are children of exactly the same gates, with the same
  // connective ("and", "or", "nand" or "nor") and polarity everywhere, are
  // moved under a new gate of that connective (GROUP1, GROUP2, ...; "and"
  // for "nand", "or" for "nor") that their parents refer to instead; an
  // "and" or "or" parent left with nothing else is replaced by the new gate
  // wherever it is referred to. Sets the error flag,
  // without a message and without grouping, when a definition of the cone is
  // not flat.
  void GroupChildren(int& error, VORNModel* model, VORNEvent* top);
  // DetectModules, then, in every gate of the cone that is not a module,
  // two or more children that are literals of modules (or of events without
  // definition that occur once) are moved under a new gate of the same
  // connective ("and" under a "nand", "or" under a "nor"), with the current
  // prefix.
  void Modularize(int& error, VORNModel* model, VORNEvent* top);

  // Model completion, expansion of common cause groups and the six steps
  // from NormalizeConnectives to RemoveDuplicatedChildren, in that order:
  // what the normalize command does. With trace, the line of each step
  // ("Model completed", ..., "Duplicated children removed") goes to the
  // process-wide trace output (DRUVTrace) after it. Nothing when error is set. The
  // names the completion gave a default are appended to completed when it is
  // given (VORNModel::Complete).
  void Normalize(int& error, VORNModel* model, VORNEvent* top, bool trace,
                 std::vector<VORNModel::UndefinedName>* completed = nullptr);

  // ---- Other operations ----------------------------------------------------------
  // Every reference to the event is re-pointed at the replacement and moves
  // to the replacement's occurrences.
  void Substitute(VORNModel* model, VORNEvent* event, VORNEvent* replacement);
  // The model's values computed from the current values of the events
  // without definition, the tree that justifies the top event's value (see
  // VORNJustificationTree), owned by the caller. Does not use the flag.
  VORNJustificationTree* BuildJustificationTree(int& error, VORNModel* model, VORNEvent* top);
  // A new gate-type event without definition, named prefix + number after
  // the number is incremented, and incremented again while the model holds
  // an event of that name.
  VORNEvent* GenerateGate(VORNModel* model);
  const char* GetGeneratedGatePrefix() const { return prefix_; }
  // The prefix is borrowed (it must outlive its use); the number restarts
  // at 0.
  void SetGeneratedGatePrefix(const char* prefix);
  int GetGeneratedGateNumber() const { return number_; }

  // Appends to the list every event of the top event's cone, of every kind,
  // in post-order: a depth-first walk from the top event through each
  // definition's nodes, children left to right, and from each reference to
  // its event; an event comes after everything its definition reaches, so
  // the top event comes last. Uses the visit marks and clears them.
  static void CollectCone(VORNEvent* top, std::vector<VORNEvent*>& events);

  // The modules report of the cone, from the records of the last
  // detection, one tab-separated line each, events in post-order:
  //   module NAME FIRST SECOND LAST LOWEST HIGHEST SECOND-FIRST+1
  // for each module that is neither the top event nor without definition;
  //   parent NAME COUNT CHILDREN
  //   -- CHILD ...
  // for each "and" or "or" gate that is not a module but has two children
  // or more (COUNT, named on the second line) that are references to events
  // whose cones are reached only through the gate (lowest date above the
  // gate's first date, highest and last dates not after its second date);
  // then "basic-events N", "gates N" and "modules N" (events without and
  // with definition, modules listed).
  static void PrintModules(VORNEvent* top, DRUVStream* stream);

  // The event's module record, created, reset and attached when it has
  // none.
  VORNModuleRecord* _GetModuleRecord(VORNEvent* event);
  // The event has a definition and its record (created when missing) says
  // module.
  bool _IsModule(VORNEvent* event);

 private:
  // The events of the cone that have a definition, in post-order.
  static void _CollectDefinedCone(VORNEvent* top, std::vector<VORNEvent*>& events);

  void _NormalizeConnectives(VORNModel* model, VORNGate* root);
  void _NormalizeNode(VORNModel* model, VORNGate* node);
  void _NormalizeCardinality(VORNModel* model, VORNGate* node);
  void _NormalizeEquivalence(VORNModel* model, VORNGate* node);
  void _NormalizeImplication(VORNModel* model, VORNGate* node);
  // The child itself, or the reference to a generated gate that it now
  // defines (see _NormalizeEquivalence).
  VORNGate* _ShareArgument(VORNModel* model, VORNGate* node, VORNGate* child);
  void _NegateChildren(VORNModel* model, VORNGate* node);
  // Negates the cursor's current child of the node in place.
  void _NegateChild(VORNModel* model, VORNGate* node, DRUVListCursor& cursor);

  void _PropagateConstants(VORNGate* root);
  void _PropagateConstantsInNode(VORNGate* node);
  // Deletes the constant children, counting the true and the false ones.
  void _DetachChildren(VORNGate* node);
  void _DeleteConstantChildren(VORNGate* node, int& trueCount, int& falseCount);
  void _SubstituteUniqueChildForGate(VORNGate* node);

  void _DereferenceVariables(VORNGate* root);
  void _DereferenceEvent(VORNGate* reference);

  void _ModularizeSingletons(VORNModel* model, VORNEvent* event);
  bool _IsSingleton(VORNGate* node);
  static bool _IsSingletonLiteral(VORNGate* child);
  void _GatherSingletons(VORNModel* model, VORNGate* node);

  // CoalesceGates; with removeDuplicates, RemoveDuplicatedChildren as well,
  // in the same pass.
  void _CoalesceCone(VORNEvent* top, bool removeDuplicates);
  // Merges one "and" or "or" definition; `marked` collects the events whose
  // flags it sets (kPure stays on them until the end of the pass).
  void _CoalesceGate(VORNGate* node, bool removeDuplicates, std::vector<VORNEvent*>& marked);
  void _RemoveDuplicatedChildren(VORNGate* node);

  void _InheritModuleDates(VORNEvent* top);
  void _SynthesizeModuleDates(VORNEvent* top);
  bool _IsModularizable(VORNGate* child);
  void _GatherModules(VORNModel* model, VORNGate* node);

  // Develops the event's definition into its node (gates only).
  void _BuildJustificationNode(VORNJustificationTree* tree, VORNJustificationNode* node,
                               std::vector<VORNJustificationNode*>& pending);
  // Develops the formula into the node: the events that justify the
  // formula's value become children of the node; events met for the first
  // time get a node, which is put on the pending list to be developed.
  void _BuildJustificationNode(VORNJustificationTree* tree, VORNJustificationNode* node,
                               VORNGate* formula, std::vector<VORNJustificationNode*>& pending);

  VORNInterpreter* interpreter_ = nullptr;  // not owned
  const char* prefix_ = DEFAULT_PREFIX;     // borrowed
  int number_ = 0;
  // Scratch space of the formula walks, kept between calls so that walking
  // a definition allocates nothing once the buffers have grown: pending
  // nodes, pending (node, children done) pairs, and children set aside.
  std::vector<VORNGate*> nodes_;
  std::vector<std::pair<VORNGate*, bool>> frames_;
  std::vector<VORNGate*> children_;
  // The merged gates being read by one coalescing, the innermost last.
  struct CoalesceFrame {
    VORNEvent* gate;     // the merged gate being read
    DRUVListCell* next;  // its next child
    long othersBefore;   // children placed that were not references, when it was entered
  };
  std::vector<CoalesceFrame> coalesceFrames_;
};
