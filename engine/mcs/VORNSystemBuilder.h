#pragma once
// Turns the normalized cone of a top event into Boolean systems of
// equations (VORNSystem), one per module, and stores each as a system
// handle on its event. Owned by the interpreter, which gives it the way to
// store a system (SetSystemKeeper): the handles belong to the
// quantification, which the builder does not know.
//
// The cone must be in the flat normal form accepted by the model checks:
// every gate an "and", "or" or "atleast" of literals (references, or "not"
// over references), or a single literal. The builder does not check it:
// another definition gives an equation without literals (k = 0), and a
// child that is not a literal leaves its literal without variable.
//
// Events are visited with their flags, which are clear again on return.
// Counted as "VORNSystemBuilder".

#include <unordered_set>
#include <vector>

class VORNEquation;
class VORNEvent;
class VORNVariable;
class VORNGate;
class VORNInterpreter;
class VORNModel;
class VORNSystem;

class VORNSystemBuilder {
 public:
  explicit VORNSystemBuilder(VORNInterpreter* interpreter);
  ~VORNSystemBuilder();
  VORNSystemBuilder(const VORNSystemBuilder&) = delete;
  VORNSystemBuilder& operator=(const VORNSystemBuilder&) = delete;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

  // Stores the system as the handle `name` of the event, replacing a
  // handle of that name; the handle owns the system from then on. The
  // quantification gives one (VORNHandle::KeepSystem); it must be set
  // before a system is built.
  using SystemKeeper = void (*)(VORNEvent* event, const char* name, VORNSystem* system);
  void SetSystemKeeper(SystemKeeper keeper) { keeper_ = keeper; }

  // Builds the system of the top event's cone and stores it as the system
  // handle `name` of the top event (replacing a handle of that name).
  //
  // The target is the top after following references to gates (a top
  // defined as a reference to a gate G gets the equations of G). Variables
  // are the events of the target's cone in depth-first post-order, children
  // in order, each once; the target's variable is named after the top event
  // and linked to it; gates defined as a reference to another gate get no
  // variable (literals reach the gate they alias). Basic events (no
  // definition) are input variables; so are, with `modules`, the module
  // events of the cone other than the top and target (as module detection
  // left them), each of which first gets a system of its own, built without
  // modules and stored as the handle `name` on the module event. Every
  // other event is the fanout of one equation, numbered in the same order.
  //
  // Variables keep their events; the events' links to variables are
  // cleared before returning. The system's occurrence tables are built and
  // its walk valuations reset.
  void BuildSystem(VORNModel* model, VORNEvent* top, const char* name, bool modules);

  // Copies the probabilities of the basic events into the system's input
  // variables: an input variable without event gets probability and highest
  // cutset probability 1, one standing for a basic event gets the event's
  // current probability for both; module variables are left as they are.
  // The events' probabilities must already have been computed for the
  // mission time, which is not used here.
  void LoadProbabilities(VORNModel* model, VORNSystem* system, double missionTime);

 private:
  // Follows definitions that are a reference to a gate-type event.
  static VORNEvent* _Dereference(VORNEvent* event);
  // A definition that is a reference to a gate-type event.
  static bool _IsAlias(const VORNEvent* event);
  // No definition; or, when modules are built, a module other than the
  // current top and target that no formula of the cone negates.
  bool _IsAtomicEvent(VORNEvent* event) const;
  // Fills negated_ with the events of the target's cone (dereferenced) that
  // some formula of the cone refers to under a "not", and nonCoherent_ with
  // the events of the cone below which (or in whose formula) a negation
  // stands.
  void _CollectNegatedAndNonCoherentEvents(VORNEvent* target);
  // The events of the target's cone, in post-order (see BuildSystem).
  void _CollectEvents(VORNEvent* target, std::vector<VORNEvent*>& events);
  // Appends, in order, the events referenced inside a formula.
  static void _CollectReferences(VORNGate* node, std::vector<VORNEvent*>& references);
  // The equation of a non-atomic event from its definition.
  void _BuildEquation(VORNEquation* equation, VORNEvent* event);
  // Sets literal i from a child node: a reference (positive), a "not"
  // over a reference (negative); any other node leaves the literal as is.
  // The variable a reference to the event reads: an alias stands for the
  // event it names unless it is an input of this system.
  VORNVariable* _VariableOf(VORNEvent* event) const;
  void _SetLiteral(VORNEquation* equation, int i, VORNGate* child) const;

  VORNInterpreter* interpreter_ = nullptr;  // not owned
  SystemKeeper keeper_ = nullptr;           // stores each system built
  VORNEvent* top_ = nullptr;                // the top of the build in progress
  VORNEvent* target_ = nullptr;             // its dereferenced target
  bool modules_ = false;                    // whether modules become input variables
  std::unordered_set<const VORNEvent*> negated_;  // events negated in the cone of a build with modules
  // Events of that cone with a negation anywhere in their own cone.
  std::unordered_set<const VORNEvent*> nonCoherent_;
};
