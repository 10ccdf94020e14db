#pragma once
// The fault tree model: the events by name, the common cause failure groups
// by name, the stochastic model of parameters and mission time, and the name
// of the model format.
//
// The model owns its events (with their definitions, distributions and
// handles), its groups and its stochastic model; it creates gates and stochastic
// expressions, fills in defaults before analysis (Complete), computes the
// probabilities of basic events, draws and resets random deviates, and
// evaluates gates in three-valued logic.
//
// Events are kept in name order (VORNEventOrder, made when first walked) and
// groups in a balanced tree ordered by name; every "in name order" below is
// that order. Events are also indexed by name, so that LookForEvent takes
// constant time while every name is unique (after two events of one name, it
// searches the order, which finds the first of them).
// AddEvent and AddCCFGroup do not check for an existing name: callers look
// the name up first.
//
// Top events: the events that no formula refers to are the roots,
//   model->CollectEvents(VORNBaseVariable::CompareAsRootVariable, nullptr, list);
// collects them in name order.
//
// Counted as "VORNModel".

#include <list>
#include <string>
#include <vector>

#include "support/core/DRUVContainer.h"

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class DRUVList;
class DRUVRandomizer;
class VORNCCFGroup;
class VORNEvent;
class VORNEventIndex;
class VORNEventOrder;
class VORNGate;
class VORNStochasticExpression;
class VORNStochasticModel;
class VORNStochasticVariable;

class VORNModel {
 public:
  // The format a new model is written in.
  static constexpr const char* DEFAULT_FORMAT = "open-psa";

  VORNModel();
  ~VORNModel();
  VORNModel(const VORNModel&) = delete;
  VORNModel& operator=(const VORNModel&) = delete;

  // ---- Events ------------------------------------------------------------------
  // Creates an event of that name and type (VORNEvent::Type) and keeps it.
  VORNEvent* AddEvent(const char* name, int type);
  // Null when there is no event of that name.
  VORNEvent* LookForEvent(const char* name) const;
  int GetNumberOfEvents() const;
  // The events in name order (events of one name in the order they were
  // added); valid until an event is added or renamed.
  const std::vector<VORNEvent*>& GetEventsInNameOrder() const;
  // f(event) on every event in name order. f must not add or rename events;
  // the walk reads the order by position, so that doing so anyway cannot
  // make it read storage the order has given up.
  template <typename F>
  void ForEachEvent(F f) const {
    const std::vector<VORNEvent*>& events = GetEventsInNameOrder();
    for (std::size_t i = 0; i < events.size(); ++i) f(events[i]);
  }
  // Inserts into the target, in name order, the events for which the filter
  // returns 0 (see the filters of VORNBaseVariable).
  void CollectEvents(DRUVCompareFunction filter, void* data, DRUVContainer* target) const;
  // Gives the event a new name and keeps it reachable under that name only.
  void RenameEvent(VORNEvent* event, const char* name);

  // ---- Common cause failure groups -------------------------------------------------
  // Keeps the group (owned from then on).
  void AddCCFGroup(VORNCCFGroup* group);
  // Null when there is no group of that name.
  VORNCCFGroup* LookForCCFGroup(const char* name) const;
  // Takes the group out of the model without deleting it.
  void DeleteCCFGroup(VORNCCFGroup* group);
  // The group (owned from then on) takes the place of `former`, a group of
  // the model of the same name, which is deleted: the later definition of a
  // group replaces the former one, including what the former's expansion
  // made (see VORNCCFGroup::TakeOver).
  void ReplaceCCFGroup(VORNCCFGroup* former, VORNCCFGroup* group);
  // A cursor on the groups in name order; the caller deletes it.
  DRUVAVLTreeCursor* NewCursorOnCCFGroups() const;
  // Expands, in name order, every group not yet expanded: members become
  // gates over new basic events (see VORNCCFGroup::Expand).
  void ExpandCCFGroups();
  DRUVAVLTree* GetCCFGroups() const { return ccfGroups_; }

  // ---- Format --------------------------------------------------------------------
  const char* GetFormat() const { return format_; }
  // Stores a copy.
  void SetFormat(const char* name);

  // ---- Files read ------------------------------------------------------------------
  // A copy of the name of a file the model was read from, kept as long as
  // the model, for the events to say where they were defined; the same
  // copy for the same name.
  const char* KeepFileName(const char* name);

  // ---- Gates (see VORNGate) ------------------------------------------------------
  VORNGate* NewConstant(bool value);
  // A reference to the event, registered in its occurrences.
  VORNGate* NewEvent(VORNEvent* event);
  // Connectives over the items of the list (none when null), in order.
  VORNGate* NewAnd(DRUVContainer* list);
  VORNGate* NewOr(DRUVContainer* list);
  VORNGate* NewNand(DRUVContainer* list);
  VORNGate* NewNor(DRUVContainer* list);
  VORNGate* NewAtLeast(int min, DRUVContainer* list);
  VORNGate* NewAtMost(int max, DRUVContainer* list);
  VORNGate* NewCardinality(int min, int max, DRUVContainer* list);
  VORNGate* NewNot(VORNGate* gate);
  VORNGate* NewXor(DRUVContainer* list);
  VORNGate* NewIff(DRUVContainer* list);
  VORNGate* NewImply(DRUVContainer* list);
  VORNGate* CopyGate(VORNGate* gate);
  void DeleteGate(VORNGate* gate);
  void DeleteChildOfGate(VORNGate* gate, VORNGate* child);

  // ---- Stochastic expressions and parameters (see VORNStochasticModel) -----------
  VORNStochasticModel* GetStochasticModel() const { return stochasticModel_; }
  VORNStochasticExpression* NewStochasticExpression(int type, VORNStochasticExpression* a,
                                                    VORNStochasticExpression* b,
                                                    VORNStochasticExpression* c);
  VORNStochasticExpression* NewStochasticExpression(int type, VORNStochasticExpression* a,
                                                    VORNStochasticExpression* b);
  VORNStochasticExpression* NewStochasticExpression(int type, VORNStochasticExpression* a);
  VORNStochasticExpression* NewStochasticExpression(int type, DRUVContainer* list);
  VORNStochasticExpression* NewStochasticExpression(double value);
  VORNStochasticExpression* NewStochasticExpression(int value);
  VORNStochasticExpression* NewStochasticExpression(bool value);
  VORNStochasticExpression* NewStochasticExpression(VORNStochasticVariable* parameter);
  VORNStochasticExpression* CopyStochasticExpression(VORNStochasticExpression* expression);
  void DeleteStochasticExpression(VORNStochasticExpression* expression);
  void DeleteChildOfStochasticExpression(VORNStochasticExpression* expression,
                                         VORNStochasticExpression* child);
  VORNStochasticVariable* AddParameter(const char* name);
  VORNStochasticVariable* LookForParameter(const char* name) const;
  // Parameters in name order; the caller deletes the cursor.
  DRUVAVLTreeCursor* NewCursorOnParameters() const;
  void CollectParameters(DRUVCompareFunction filter, void* data, DRUVContainer* target) const;
  int GetNumberOfParameters() const;
  // Each parameter without definition is defined as the real constant.
  void SetDefaultValueToParameters(double value);
  // Every parameter (in name order) or those of the container (in its order).
  void ComputeValuesOfParameters(double t);
  void ComputeValuesOfParameters(double t, DRUVContainer* parameters);
  void DrawRandomDeviatesOfParameters(DRUVRandomizer* randomizer, DRUVContainer* parameters);
  void ResetRandomDeviatesOfParameters(DRUVContainer* parameters);
  double GetMissionTime() const;
  void SetMissionTime(double t);

  // ---- Defaults and completion -----------------------------------------------------
  // Events of unknown type become basic events.
  void TurnUnspecifiedEventsToBasicEvents();
  // Gate-type events without definition are defined as the constant.
  void SetDefaultValueToGates(bool value);
  // Basic events without distribution get the real constant.
  void SetDefaultValueToBasicEvents(double probability);
  // House events without definition are defined as the constant (and so
  // become gate-type events).
  void SetDefaultValueToHouseEvents(bool value);
  // A name the model uses without defining it: a gate without formula, a
  // basic event (or an event of unknown kind) without distribution, a house
  // event without value, a parameter without definition.
  enum UndefinedKind : int {
    UNDEFINED_GATE = 0,
    UNDEFINED_BASIC_EVENT = 1,
    UNDEFINED_HOUSE_EVENT = 2,
    UNDEFINED_PARAMETER = 3,
  };
  struct UndefinedName {
    UndefinedKind kind;
    std::string name;
  };
  // Appends the undefined names: the events in name order, then the
  // parameters in name order. A member of a common cause failure group is
  // not one: its group gives it its probability when it is expanded.
  void CollectUndefinedNames(std::vector<UndefinedName>& names) const;
  // Before analysis: unknown events become basic events; gates and house
  // events without definition become false; basic events without
  // distribution and parameters without definition get 0.0; every random
  // deviate is reset to its central value. The names so completed are
  // appended to completed when it is given (see CollectUndefinedNames).
  void Complete(std::vector<UndefinedName>* completed = nullptr);

  // ---- Quantities ------------------------------------------------------------------
  // Sets the mission time to t and computes the events without definition.
  void ComputeProbabilitiesOfBasicEvents(double t);
  // Computes the parameters the events' distributions reach (in post-order,
  // so each after those it refers to), then stores each event's distribution
  // value at t as its probability, unclamped (1 without a distribution).
  void ComputeProbabilitiesOfBasicEvents(double t, DRUVContainer* events);

  // ---- Random deviates ---------------------------------------------------------------
  // The parameters reached by the events' distributions first (in post-order,
  // once per event that reaches them), then the distributions themselves.
  void DrawRandomDeviatesOfBasicEvents(DRUVRandomizer* randomizer, DRUVContainer* events);
  void ResetRandomDeviatesOfBasicEvents(DRUVContainer* events);
  // The same over every event without definition.
  void DrawRandomDeviatesOfModel(DRUVRandomizer* randomizer);
  void ResetRandomDeviatesOfModel();

  // ---- Three-valued evaluation ---------------------------------------------------------
  // Events without definition take the first value, events with one the
  // second (VORNEvent::Value).
  void ResetValues(int leafValue, int internalValue);
  // Appends to the list, for the filter's selection, every event reachable
  // from the roots (in name order), each after the events its definition
  // refers to. Uses the visit marks and clears them.
  void BuildPostOrderedListOfEvents(DRUVCompareFunction filter, void* data, DRUVList* list);
  // Evaluates every event with a definition after those it refers to.
  void ComputeValues();
  // Evaluates the events of the container in its order.
  void ComputeValues(DRUVContainer* events);

 private:
  // The parameters reached by each event's distribution, in post-order, one
  // segment per event.
  void _CollectParametersOfBasicEvents(DRUVContainer* events, DRUVList* parameters);

  VORNStochasticModel* stochasticModel_ = nullptr;  // owned
  VORNEventOrder* events_ = nullptr;                // owned, with its events
  VORNEventIndex* index_ = nullptr;                 // owned; the events of events_
  bool repeatedNames_ = false;                      // two events ever shared a name
  DRUVAVLTree* ccfGroups_ = nullptr;                // owned, with its groups
  char* format_ = nullptr;                          // owned raw string
  std::list<std::string> fileNames_;                // KeepFileName; stable addresses
};
