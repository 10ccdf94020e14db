/*
 * Turns the engine's structures and results into output: tab-separated tables on a DRUVStream for
 * options, probabilities, parameter values, importance factors, minimal cutsets, walk statistics,
 * systems, sensitivities and curves, and DRUVXMLDocument trees for a whole model or a system.
 * Which columns a table shows is decided by the printer's flags (GetFlag), and the numbers of
 * quantiles and bins come from its settings. The model export writes gates, basic events, house
 * events, parameters and CCF groups in that order, every formula going through one iterative tree
 * writer. Minimal-cutset probabilities are multiplied out along the cutset tree while the listing
 * is collected. The system writers take equations by index and, for one format, the module systems
 * reached through the dictionaries.
 */
#include "engine/printer/VORNPrinter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/mcs/VORNWalkObserver.h"
#include "engine/model/VORNCCFGroup.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNSettings.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/quantification/VORNCurveMeasures.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNImportanceAnalysis.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/quantification/VORNUncertaintyAnalysis.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVAttribute.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVStream.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/statistics/DRUVBinTable.h"
#include "support/statistics/DRUVCurve.h"
#include "support/statistics/DRUVMeasure.h"
#include "support/statistics/DRUVQuantileTable.h"
#include "support/statistics/DRUVQuantilizer.h"

namespace {

// Element names of the option listing: one "set" element holding an "option" element per setting.
const char* const kSetTag = "set";
const char* const kOptionTag = "option";
// Both the label attribute read from events, parameters and groups, and the label element written
// for them.
const char* const kLabel = "label";

// Calls f on every item of the container, in its order.
template <typename F>
void ForEachItem(DRUVContainer* container, F f) {
  // A cursor made and deleted per call; items come in the container's own order.
  DRUVCursor* cursor = container->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    f(cursor->GetItem());
  }
  delete cursor;
}

// Appends the definitions of the model's events of one kind, in the
// model's order, to the parent.
template <typename Upload>
void UploadEventsOfType(VORNModel* model, int type, DRUVXMLNode* parent, Upload upload) {
  // ForEachEvent visits every event and the filter keeps one kind; an upload that yields null adds
  // nothing to the parent.
  model->ForEachEvent([&](VORNEvent* event) {
    if (event->GetType() != type) return;
    DRUVXMLNode* node = upload(event);
    if (node != nullptr) parent->AddChild(node);
  });
}

// The writer's six digits would round most rates and factors of a model:
// a model written out must read back with the same numbers, so more digits
// are taken where six are not enough.
void AddRealAttribute(DRUVXMLNode* element, const char* name, double value) {
  char text[40];
  // The first digit count whose text reads back as the same double wins. Example: 0.1 stops at six
  // digits as "0.1", while 0.1 + 0.2 needs seventeen, "0.30000000000000004"; a value that no count
  // reproduces keeps its 17-digit text. Forty characters hold any %.17g form of a double.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  element->AddAttribute(name, text);
}

// A "label" element holding the text without its trailing blanks. The
// writer puts a line feed after every text, which the reader keeps as one
// trailing blank; without the trim every export of an export would grow.
void AddLabel(DRUVXMLNode* element, const char* label) {
  if (label == nullptr) return;
  DRUVXMLNode* node = DRUVXMLNode::NewNode(kLabel);
  // The trim writes terminators into a copy, so the event's own label is left as it is.
  char* text = DRUVRawString::Copy(label);
  int length = DRUVRawString::GetLength(text);
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' ||
                        text[length - 1] == '\n' || text[length - 1] == '\r')) {
    text[--length] = '\0';
  }
  // A label made only of blanks still gives a "label" element, just an empty one.
  if (length > 0) node->AddChild(DRUVXMLNode::NewText(text));
  DRUVRawString::Delete(text);
  element->AddChild(node);
}

// The reference element that says what kind of event it names.
const char* ReferenceTag(VORNEvent* event) {
  // A null event and every type other than the three named ones fall back to the generic "event"
  // tag.
  switch (event != nullptr ? event->GetType() : VORNEvent::UNKNOWN) {
    case VORNEvent::GATE:
      return "gate";
    case VORNEvent::BASIC_EVENT:
      return "basic-event";
    case VORNEvent::HOUSE_EVENT:
      return "house-event";
    default:
      return "event";
  }
}

// One formula node as an element, without its children.
DRUVXMLNode* NewGateElement(VORNGate* gate) {
  DRUVXMLNode* element = nullptr;
  // Constants, references and the counting gates carry their data as attributes; every other gate
  // type is written under its functor name, its meaning held by its children.
  switch (gate->GetType()) {
    case VORNGate::CONSTANT:
      element = DRUVXMLNode::NewNode("constant");
      element->AddAttribute("value", gate->GetConstantValue());
      break;
    case VORNGate::EVENT: {
      VORNEvent* event = gate->GetReferencedEvent();
      element = DRUVXMLNode::NewNode(ReferenceTag(event));
      // Without an event the reference element gets no name attribute.
      if (event != nullptr) element->AddAttribute("name", event->GetName());
      break;
    }
    case VORNGate::ATLEAST:
      element = DRUVXMLNode::NewNode("atleast");
      element->AddAttribute("min", gate->GetMin());
      break;
    case VORNGate::ATMOST:
      element = DRUVXMLNode::NewNode("atmost");
      element->AddAttribute("max", gate->GetMax());
      break;
    case VORNGate::CARDINALITY:
      element = DRUVXMLNode::NewNode("cardinality");
      element->AddAttribute("min", gate->GetMin());
      element->AddAttribute("max", gate->GetMax());
      break;
    default:
      element = DRUVXMLNode::NewNode(VORNGate::GetFunctor(gate->GetType()));
      break;
  }
  return element;
}

// One stochastic expression as an element, without its arguments; named as
// it was read ("system-mission-time" stays so).
DRUVXMLNode* NewExpressionElement(VORNStochasticExpression* expression) {
  const char* functor = VORNStochasticExpression::GetFunctor(expression->GetType());
  // The FUNCTOR attribute names the element, so a name kept from reading is written back
  // unchanged; the table name serves only when the attribute is absent.
  DRUVXMLNode* element = DRUVXMLNode::NewNode(
      expression->GetAttributeAsString(VORNStochasticExpression::FUNCTOR, functor));
  switch (expression->GetType()) {
    case VORNStochasticExpression::PARAMETER: {
      VORNStochasticVariable* parameter = expression->GetReferencedVariable();
      if (parameter != nullptr) element->AddAttribute("name", parameter->GetName());
      break;
    }
    case VORNStochasticExpression::BOOL:
      // Only constants carry a value attribute, taken from the stored value that evaluation leaves
      // unchanged for them; other types are described by their arguments, written as child
      // elements.
      element->AddAttribute("value", expression->GetValue()->ToBool());
      break;
    case VORNStochasticExpression::INT:
      element->AddAttribute("value", expression->GetValue()->ToInt());
      break;
    case VORNStochasticExpression::FLOAT:
      // Reals go through AddRealAttribute so that the document reads back the very same double.
      AddRealAttribute(element, "value", expression->GetValue()->ToDouble());
      break;
    default:
      break;
  }
  return element;
}

// The two formula trees are written the same way, with a stack of their
// own rather than the call stack: a formula nests as deep as the file it
// came from. Children are stacked last first, so that each element is
// appended to its parent in the formula's order.
template <typename Node, typename Make>
DRUVXMLNode* UploadTree(Node* root, Make make) {
  // A pending step pairs a formula node with the element its own element is appended to; a null
  // parent marks the root.
  struct Step {
    Node* node;
    DRUVXMLNode* parent;
  };
  DRUVXMLNode* top = nullptr;
  std::vector<Step> pending{{root, nullptr}};
  while (!pending.empty()) {
    Step step = pending.back();
    pending.pop_back();
    // Each element is made when its step is popped and appended at once. Example: for and(a, or(b,
    // c)), the steps for or and a are pushed in that order; a is popped and appended first, then
    // or, whose b and c follow under it.
    DRUVXMLNode* element = make(step.node);
    if (step.parent == nullptr) {
      top = element;
    } else {
      step.parent->AddChild(element);
    }
    // Walking the list from its last cell back pushes the first child last, so it is popped first.
    for (DRUVListCell* cell = step.node->GetChildren()->GetLastCell(); cell != nullptr;
         cell = cell->GetPreviousCell()) {
      pending.push_back({static_cast<Node*>(cell->GetItem()), element});
    }
  }
  // The root's element, which by now holds the whole formula.
  return top;
}

const char* CCFModelName(int type) {
  switch (type) {
    case VORNCCFGroup::MGL:
      return "MGL";
    case VORNCCFGroup::ALPHA_FACTOR:
      return "alpha-factor";
    case VORNCCFGroup::PHI_FACTOR:
      return "phi-factor";
    default:
      // Every type other than the three named ones is written as the beta-factor model.
      return "beta-factor";
  }
}

}  // namespace

VORNPrinter::VORNPrinter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNPrinter");
}

VORNPrinter::~VORNPrinter() { DRUVMemoryManager::TraceDelete(this, "VORNPrinter"); }

// ---- Options ---------------------------------------------------------------------------

void VORNPrinter::PrintOption(const char* name, DRUVConstant* value, DRUVStream* stream) {
  // The listing starts at depth zero whatever depth the printer was left at.
  SetDepth(0);
  PrintOpenTag(kSetTag, stream);
  _PrintOptionElement(name, value, stream);
  PrintCloseTag(kSetTag, stream);
}

void VORNPrinter::PrintOptions(DRUVStream* stream) {
  SetDepth(0);
  PrintOpenTag(kSetTag, stream);
  // One option element per setting, in the cursor order of the settings.
  DRUVCursor* cursor = settings_->NewCursorOnOptions();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* option = static_cast<DRUVAttribute*>(cursor->GetItem());
    _PrintOptionElement(option->GetName(), option->GetValue(), stream);
  }
  delete cursor;
  PrintCloseTag(kSetTag, stream);
}

void VORNPrinter::_PrintOptionElement(const char* name, DRUVConstant* value, DRUVStream* stream) {
  // The tag is opened in two steps so that the attributes can be printed between them.
  PrintOpenTagOpening(kOptionTag, stream);
  PrintAttribute("name", name, stream);
  // Booleans take the words the set command reads ("on"/"off"), not the
  // writer's "true"/"false".
  switch (value->GetType()) {
    case DRUVConstant::TYPE_BOOL:
      PrintAttribute("value", value->ToBool() ? "on" : "off", stream);
      break;
    case DRUVConstant::TYPE_INT:
      PrintAttribute("value", value->ToInt(), stream);
      break;
    case DRUVConstant::TYPE_DOUBLE:
      PrintAttribute("value", value->ToDouble(), stream);
      break;
    case DRUVConstant::TYPE_STRING:
      PrintAttribute("value", value->ToString(), stream);
      break;
    default:
      // A nil value, or any other type, gets no value attribute.
      break;  // no value
  }
  PrintOpenTagEnding(stream);
}

// ---- Tables of the model ---------------------------------------------------------------

void VORNPrinter::PrintProbabilityOfBasicEvent(VORNEvent* event, double t, DRUVStream* stream) {
  // One line per event: "Pr", its name, the date and its stored probability, tab-separated;
  // nothing is computed here.
  stream->Put("Pr\t");
  stream->Put(event->GetName());
  stream->Put('\t');
  stream->Put(t);
  stream->Put('\t');
  stream->Putln(event->GetProbability());
}

void VORNPrinter::PrintProbabilitiesOfBasicEvents(DRUVContainer* events, double t,
                                                  DRUVStream* stream) {
  ForEachItem(events, [&](void* item) {
    PrintProbabilityOfBasicEvent(static_cast<VORNEvent*>(item), t, stream);
  });
}

void VORNPrinter::PrintProbabilitiesOfBasicEvents(VORNModel* model, double t, DRUVStream* stream) {
  model->ForEachEvent([&](VORNEvent* event) {
    // Only events for which IsLeafVariable holds get a line, in the model's event order.
    if (event->IsLeafVariable()) PrintProbabilityOfBasicEvent(event, t, stream);
  });
}

void VORNPrinter::PrintValuesOfParameter(VORNStochasticVariable* parameter, double t,
                                         DRUVStream* stream) {
  stream->Put("value\t");
  stream->Put(parameter->GetName());
  stream->Put('\t');
  stream->Put(t);
  stream->Put('\t');
  // The parameter's stored constant from its last computation; t only labels the line, so
  // parameters must have been computed at t beforehand.
  stream->Putln(parameter->GetValue());
}

void VORNPrinter::PrintValuesOfParameters(DRUVContainer* parameters, double t,
                                          DRUVStream* stream) {
  ForEachItem(parameters, [&](void* item) {
    PrintValuesOfParameter(static_cast<VORNStochasticVariable*>(item), t, stream);
  });
}

void VORNPrinter::PrintValuesOfParameters(VORNModel* model, double t, DRUVStream* stream) {
  // The model's parameters in the cursor's order.
  DRUVAVLTreeCursor* cursor = model->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    PrintValuesOfParameter(static_cast<VORNStochasticVariable*>(cursor->GetItem()), t, stream);
  }
  delete cursor;
}

void VORNPrinter::PrintNumbersOfParents(DRUVContainer* events, DRUVStream* stream) {
  ForEachItem(events, [&](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    stream->Put(event->GetName());
    stream->Put('\t');
    // The event's name and its number of parents, one event per line.
    stream->Putln(event->GetNumberOfParents());
  });
}

// ---- Tables of the minimal cutsets ----------------------------------------------------------

namespace {

// The importance columns: header, flag, and the value of the analysis'
// basic event at a position.
struct ImportanceColumn {
  const char* header;
  VORNPrinter::Flag flag;
  double (*value)(const VORNImportanceAnalysis* analysis, int i);
};

// A minimal-cutset leaf as the listing needs it: its probability, and its
// events (as ranks in name order, sorted) at [first, first + order) of a
// shared array. Sorting and printing then never go back to the tree, whose
// parent links, followed from leaves taken in probability order, would
// cost a cache miss per step, else-steps included.
struct ListedCutset {
  // The product of the probabilities of the cutset's then-steps, as collected from the root.
  double weight;
  // Offset of the cutset's ranks in the shared array; slices are appended in walk order, so this
  // offset also grows in walk order.
  std::uint32_t first;
  std::uint32_t order;
};

// The minimal-cutset leaves below the node, depth first, then-son before
// else-son, each with its cutset's probability (x times the probabilities
// of the then-steps below the node, multiplied from the root down) and its
// events; path holds the ranks of the then-steps above the node. The
// recursion goes down then-sons only,
// so its depth is the order of the cutsets, not the length of the
// else-chains. T is the smallest type that holds every rank.
template <typename T>
void CollectCutsets(const VORNMCSManager* manager, const std::vector<std::uint32_t>& rankOfEntry,
                    VORNMCSNode* node, double x, std::vector<T>& path,
                    std::vector<ListedCutset>& cutsets, std::vector<T>& events) {
  // The else-chain is followed by this loop instead of recursion; each internal node puts its rank
  // on the path for the then-branch only and takes it off before moving to the else-son.
  while (node->IsInternal()) {
    std::size_t index = static_cast<std::size_t>(node->GetIndex());
    // An index past the table takes the last rank, the one of the empty name, like entries without
    // an event.
    path.push_back(static_cast<T>(index < rankOfEntry.size() ? rankOfEntry[index]
                                                             : rankOfEntry.back()));
    CollectCutsets(manager, rankOfEntry, node->GetThenSon(),
                   x * manager->GetProbability(node->GetIndex()), path, cutsets, events);
    path.pop_back();
    node = node->GetElseSon();
  }
  // A terminal that is not a minimal-cutset leaf adds nothing.
  if (!node->IsMinimalCutsetLeaf()) return;
  std::size_t first = events.size();
  events.insert(events.end(), path.begin(), path.end());
  // Ranks follow names, so sorting them puts the cutset's events in name order. Example: path
  // ranks 7, 2, 5 are stored as 2, 5, 7.
  std::sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end());
  // The order is the path length, the number of then-steps taken to reach this leaf.
  cutsets.push_back({x, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(path.size())});
}

void AppendNumber(std::string& line, const char* format, double value) {
  char text[64];
  int n = std::snprintf(text, sizeof text, format, value);
  // snprintf returns the length it would have written; the min keeps a longer result to the 63
  // characters the buffer holds.
  line.append(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
}

void AppendNumber(std::string& line, int value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%d", value);
  // An int needs at most eleven characters, so the buffer always holds it.
  line.append(text, static_cast<std::size_t>(n));
}

}  // namespace

void VORNPrinter::_PrintTopEventProbability(VORNEvent* top, double t, double probability,
                                            DRUVStream* stream) {
  // A header line, then one data line: the top event, the date and the probability.
  stream->Putln("top-event\tmission-time\tprobability");
  stream->Put(top->GetName());
  stream->Put('\t');
  stream->Put(t);
  stream->Put('\t');
  stream->Putln(probability);
}

void VORNPrinter::PrintTopEventProbability(const VORNProbabilityAnalysis* analysis,
                                           DRUVStream* stream) {
  _PrintTopEventProbability(analysis->GetTopEvent(), analysis->GetMissionTime(),
                            analysis->GetTopEventProbability(), stream);
}

void VORNPrinter::PrintImportanceFactorsOfBasicEvents(const VORNImportanceAnalysis* analysis,
                                                      DRUVStream* stream) {
  using A = const VORNImportanceAnalysis*;
  // One table drives the header and every row, so each value is printed under the same flag and in
  // the same position as its header; being static, it is built once.
  static const ImportanceColumn kColumns[] = {
      {"\tPr", PROBABILITY, [](A a, int i) { return a->GetProbabilityOfBasicEvent(i); }},
      {"\tPr|1", CONDITIONAL_PROBABILITY_1,
       [](A a, int i) { return a->GetConditionalProbabilityOfBasicEvent(i, true); }},
      {"\tPr|0", CONDITIONAL_PROBABILITY_0,
       [](A a, int i) { return a->GetConditionalProbabilityOfBasicEvent(i, false); }},
      {"\tMIF", MARGINAL_IMPORTANCE_FACTOR,
       [](A a, int i) { return a->GetMarginalImportanceFactorOfBasicEvent(i); }},
      {"\tCIF", CRITICAL_IMPORTANCE_FACTOR,
       [](A a, int i) { return a->GetCriticalImportanceFactorOfBasicEvent(i); }},
      {"\tDIF", DIAGNOSIS_IMPORTANCE_FACTOR,
       [](A a, int i) { return a->GetDiagnosisImportanceFactorOfBasicEvent(i); }},
      {"\tRAW", RISK_ACHIEVEMENT_WORTH,
       [](A a, int i) { return a->GetRiskAchievementWorthOfBasicEvent(i); }},
      {"\tRRW", RISK_REDUCTION_WORTH,
       [](A a, int i) { return a->GetRiskReductionWorthOfBasicEvent(i); }},
      {"\tFV", FUSSELL_VESELY_FACTOR,
       [](A a, int i) { return a->GetFussellVeselyImportanceFactorOfBasicEvent(i); }},
  };
  _PrintTopEventProbability(analysis->GetTopEvent(), analysis->GetMissionTime(),
                            analysis->GetTopEventProbability(), stream);
  stream->Put("basic-event");
  // The occurrences column, when flagged, always comes before the importance columns.
  if (GetFlag(NUMBER_OF_OCCURRENCES)) stream->Put("\toccurrences");
  for (const ImportanceColumn& column : kColumns) {
    if (GetFlag(column.flag)) stream->Put(column.header);
  }
  stream->Putln();
  // Basic events by index in the analysis; every value is read from it, nothing is recomputed
  // here.
  for (int i = 0; i < analysis->GetNumberOfBasicEvents(); ++i) {
    stream->Put(analysis->GetBasicEvent(i)->GetName());
    if (GetFlag(NUMBER_OF_OCCURRENCES)) {
      stream->Put('\t');
      stream->Put(analysis->GetNumberOfOccurrencesOfBasicEvent(i));
    }
    for (const ImportanceColumn& column : kColumns) {
      if (!GetFlag(column.flag)) continue;
      stream->Put('\t');
      stream->Put(column.value(analysis, i));
    }
    stream->Putln();
  }
}

// Millions of cutsets must cost their output, not their formatting: the
// names are turned into their written form and ranked by name once, one
// walk of the tree collects every cutset with its probability and its
// events in name order, and each line is built in one buffer and written in
// one piece. Among equal probabilities the cutsets keep the walk order; the
// tree itself is not changed.
void VORNPrinter::PrintMinimalCutsets(VORNMCSSet* set, DRUVStream* stream) {
  // A set without a root prints nothing, not even a line.
  if (set->GetRootNode() == nullptr) return;
  VORNMCSManager* manager = set->GetManager();
  // Written names by rank in name order; entries without an event share the
  // last rank, an empty name.
  int highest = std::max(manager->GetIndexOfHighestEntry(), 0);
  // Sorted by the names' order keys, whole names compared only where the
  // keys agree, the entry's index last: the order of a stable sort by name.
  struct Named {
    std::uint64_t key;
    int entry;
  };
  std::vector<Named> named;
  // highest is clamped at 0, so entry 0 is always looked at and the rank table has at least two
  // slots.
  for (int i = 0; i <= highest; ++i) {
    if (manager->GetEvent(i) != nullptr) {
      // Entries without an event get no rank here.
      named.push_back({DRUVRawString::GetOrderKey(manager->GetEvent(i)->GetName()), i});
    }
  }
  // Example: entry 4 named "B" and entry 9 named "A" get ranks 1 and 0; two entries with equal
  // names stay in index order.
  std::sort(named.begin(), named.end(), [manager](const Named& a, const Named& b) {
    int order = DRUVRawString::CompareWithOrderKeys(a.key, manager->GetEvent(a.entry)->GetName(),
                                                    b.key, manager->GetEvent(b.entry)->GetName());
    return order != 0 ? order < 0 : a.entry < b.entry;
  });
  // One more name than ranked events: the extra one, left empty, holds the last rank.
  std::vector<std::string> names(named.size() + 1);
  // Every slot, indices 0 through highest + 1, starts at the last rank, named.size(); ranked
  // entries overwrite theirs below.
  std::vector<std::uint32_t> rankOfEntry(static_cast<std::size_t>(highest) + 2,
                                         static_cast<std::uint32_t>(named.size()));
  for (std::size_t r = 0; r < named.size(); ++r) {
    rankOfEntry[static_cast<std::size_t>(named[r].entry)] = static_cast<std::uint32_t>(r);
    // Each name is turned into its written form once here, not once per cutset line it appears on.
    DRUVStream::AppendWrittenText(names[r], manager->GetEvent(named[r].entry)->GetName());
  }
  // Ranks run up to names.size() - 1, so up to 65535 names fit 16-bit ranks, halving the event
  // array. Example: 70000 names reach rank 69999, so 32-bit ranks are taken.
  if (names.size() <= 0xFFFF) {
    _PrintMinimalCutsets<std::uint16_t>(set, rankOfEntry, names, stream);
  } else {
    _PrintMinimalCutsets<std::uint32_t>(set, rankOfEntry, names, stream);
  }
}

// T is the rank type chosen by PrintMinimalCutsets; the path and the shared event array hold ranks
// of that type.
template <typename T>
void VORNPrinter::_PrintMinimalCutsets(VORNMCSSet* set, const std::vector<std::uint32_t>& rankOfEntry,
                                       const std::vector<std::string>& names, DRUVStream* stream) {
  // The counts by order size both arrays exactly: growing them would copy
  // hundreds of megabytes for the largest listings.
  int* counts = nullptr;
  int highestOrder = -1;
  int total = 0;
  // The set fills counts by order, with the highest order and the total; the array is freed here.
  set->ComputeOrdersOfMinimalCutsets(counts, highestOrder, total);
  std::size_t elements = 0;
  // Example: three cutsets of order 2 and one of order 3 reserve 4 cutsets and 3 * 2 + 1 * 3 = 9
  // event slots.
  for (int k = 1; k <= highestOrder; ++k) elements += static_cast<std::size_t>(k) * counts[k];
  delete[] counts;
  // No cutset of positive order: nothing is printed.
  if (highestOrder <= 0) return;
  std::vector<ListedCutset> cutsets;
  std::vector<T> events;
  std::vector<T> path;
  cutsets.reserve(static_cast<std::size_t>(total));
  events.reserve(elements);
  // The walk starts at the root with probability 1 and an empty path.
  CollectCutsets(set->GetManager(), rankOfEntry, set->GetRootNode(), 1.0, path, cutsets, events);
  double sum = 0;
  // The sum of the cutset probabilities, the denominator of each contribution.
  set->ComputeSumOfMinimalCutsetProbabilities(sum);
  // Decreasing probability, walk order among equal ones. The walk order is
  // the order of the cutsets' event slices, so the position of the slice
  // breaks the ties: a total order, sorted in place, which spares the
  // buffer as large as the whole table that a stable sort takes.
  // A probability that is not a number compares with nothing, which no
  // in-place sort tolerates: such a table keeps the stable sort.
  auto decreasing = [](const ListedCutset& a, const ListedCutset& b) { return a.weight > b.weight; };
  if (std::none_of(cutsets.begin(), cutsets.end(),
                   [](const ListedCutset& c) { return std::isnan(c.weight); })) {
    std::sort(cutsets.begin(), cutsets.end(), [](const ListedCutset& a, const ListedCutset& b) {
      return a.weight > b.weight || (a.weight == b.weight && a.first < b.first);
    });
  } else {
    std::stable_sort(cutsets.begin(), cutsets.end(), decreasing);
  }

  char realFormat[16];
  // Numbers take the stream's significant-digit count; 6 digits give the format "%.6g".
  std::snprintf(realFormat, sizeof realFormat, "%%.%dg", stream->GetSignificantDigitNumber());
  std::string line;
  // Sorted lines come in runs of equal probability: the texts of the last
  // probability are kept.
  double lastWeight = 0;
  std::string probabilityText;
  std::string contributionText;
  int rank = 0;
  for (const ListedCutset& cutset : cutsets) {
    // rank == 0 forces formatting on the first line, since lastWeight starts at 0 and a first
    // probability of 0 would otherwise reuse empty texts; the negated comparison also reformats
    // after a NaN, which equals nothing.
    if (rank == 0 || !(cutset.weight == lastWeight)) {
      lastWeight = cutset.weight;
      probabilityText.clear();
      contributionText.clear();
      AppendNumber(probabilityText, realFormat, cutset.weight);
      // A zero sum gives contributions of 0 instead of a division by zero.
      AppendNumber(contributionText, realFormat, sum == 0 ? 0.0 : cutset.weight / sum);
    }
    // Ranks shown start at 1.
    ++rank;
    line.clear();
    // A tab goes only between fields, so with some columns off there are neither leading nor
    // doubled tabs.
    auto separate = [&line]() {
      if (!line.empty()) line.push_back('\t');
    };
    // Rank, order, probability and contribution come in that fixed order, each only when flagged.
    if (GetFlag(MINIMAL_CUTSET_RANK)) AppendNumber(line, rank);
    if (GetFlag(MINIMAL_CUTSET_ORDER)) {
      separate();
      AppendNumber(line, static_cast<int>(cutset.order));
    }
    if (GetFlag(MINIMAL_CUTSET_PROBABILITY)) {
      separate();
      line += probabilityText;
    }
    if (GetFlag(MINIMAL_CUTSET_CONTRIBUTION)) {
      separate();
      line += contributionText;
    }
    // Names are separated by tabs, and from the numbers before them.
    bool first = line.empty();
    // A name gets a tab before it unless it is the first field of the line.
    for (std::uint32_t k = 0; k < cutset.order; ++k) {
      if (!first) line.push_back('\t');
      first = false;
      // Ranks index the written names; the empty last name stands for entries without an event.
      line += names[events[cutset.first + k]];
    }
    line.push_back('\n');
    // Each line is written in a single call.
    stream->Write(line.data(), line.size());
  }
  // The stream is flushed once, after all lines.
  stream->Flush();
}

void VORNPrinter::PrintOrdersOfMinimalCutsets(VORNMCSSet* set, DRUVStream* stream) {
  int* counts = nullptr;
  int highest = 0;
  int total = 0;
  // counts[k] is the number of cutsets of order k, for k up to highest.
  set->ComputeOrdersOfMinimalCutsets(counts, highest, total);
  stream->Putln("order\t#MCS");
  for (int k = 0; k <= highest; ++k) {
    // Orders without cutsets get no line.
    if (counts[k] == 0) continue;
    stream->Put(k);
    stream->Put('\t');
    stream->Putln(counts[k]);
  }
  stream->Put("total\t");
  stream->Putln(total);
  delete[] counts;
}

void VORNPrinter::PrintNumberOfOccurrencesOfVariablesInMinimalCutsets(VORNMCSSet* set,
                                                                      DRUVStream* stream) {
  int* counts = nullptr;
  int highest = 0;
  int total = 0;
  set->ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(counts, highest, total);
  VORNMCSManager* manager = set->GetManager();
  stream->Putln("event\t#occurrences");
  // Entries start at index 1; those without an event are skipped, and a null counts array shows 0
  // for every event.
  for (int i = 1; i <= highest; ++i) {
    VORNEvent* event = manager->GetEvent(i);
    if (event == nullptr) continue;
    stream->Put(event->GetName());
    stream->Put('\t');
    stream->Putln(counts != nullptr ? counts[i] : 0);
  }
  stream->Put("total\t");
  stream->Putln(total);
  delete[] counts;
}

void VORNPrinter::PrintWalkObserver(VORNWalkObserver* observer, DRUVStream* stream) {
  // Each counter line is its label, which already ends in a tab, then the value.
  auto line = [stream](const char* label, long value) {
    stream->Put(label);
    stream->Putln(value);
  };
  stream->Putln("Model");
  stream->Put("top-event\t");
  stream->Putln(observer->GetTopEventName());
  line("#gates\t", observer->GetNumberOfGates());
  line("#basic-events\t", observer->GetNumberOfBasicEvents());
  line("#modules\t", observer->GetNumberOfModules());
  stream->Putln();
  stream->Putln("Cutoff");
  line("maximum-order\t", observer->GetMaximumOrder());
  stream->Put("minimum-probability\t");
  stream->Putln(observer->GetMinimumProbability());
  stream->Putln();
  stream->Putln("Choices");
  line("#unit\t", observer->GetNumberOfUnitPropagations());
  line("#cutoff\t", observer->GetNumberOfCutoffAssignments());
  line("#branching\t", observer->GetNumberOfBranchings());
  stream->Putln();
  stream->Putln("Branches");
  line("#dead-ends\t", observer->GetNumberOfDeadEnds());
  line("#cutoffs\t", observer->GetNumberOfCutoffs());
  line("#non-minimal-cutsets\t", observer->GetNumberOfNonMinimalCutsets());
  line("#minimal-cutsets\t", observer->GetNumberOfMinimalCutsets());
  stream->Putln();
  stream->Putln("Assignments");
  line("#assignments\t", observer->GetNumberOfAssignments());
  stream->Putln("name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments");
  VORNSystem* system = observer->GetSystem();
  // A null system lists no variables, leaving only the column header.
  int n = system != nullptr ? system->GetNumberOfVariables() : 0;
  for (int i = 0; i < n; ++i) {
    VORNVariable* variable = system->GetVariable(i);
    _PutVariableName(variable, stream);
    stream->Put('\t');
    stream->Put(variable->GetNumberOfOccurrences());
    stream->Put('\t');
    stream->Put(variable->GetHighestEventProbability());
    stream->Put('\t');
    stream->Put(variable->GetHighestCutsetProbability());
    stream->Put('\t');
    stream->Putln(variable->GetAssignmentCount());
  }
  stream->Putln();
  stream->Putln("Running Times");
  stream->Put("seconds\t");
  stream->Putln(observer->GetRunningTime());
}

// ---- Systems ----------------------------------------------------------------------------------

void VORNPrinter::PrintSystemStatistics(VORNSystem* system, DRUVStream* stream) {
  stream->Put("#gates\t");
  stream->Putln(system->GetNumberOfEquations());
  stream->Put("#basic-events\t");
  // The basic-event count is the variable count less the equation count.
  stream->Putln(system->GetNumberOfVariables() - system->GetNumberOfEquations());
}

void VORNPrinter::PrintDataOfVariables(VORNSystem* system, DRUVStream* stream, VariableRow row,
                                       const char* header, const char* footer) {
  if (header != nullptr) stream->Put(header);
  // row is a member function called on this printer once per variable, in index order, between the
  // optional header and footer.
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    (this->*row)(system->GetVariable(i), stream);
  }
  if (footer != nullptr) stream->Put(footer);
  stream->Flush();
}

void VORNPrinter::PrintValueOfVariable(VORNVariable* variable, DRUVStream* stream) {
  _PutVariableName(variable, stream);
  stream->Put('\t');
  // The variable's cutset value printed as 1 or 0.
  stream->Putln(variable->GetCutsetValue() ? 1 : 0);
}

void VORNPrinter::PrintOccurrencesOfVariable(VORNVariable* variable, DRUVStream* stream) {
  _PutVariableName(variable, stream);
  stream->Put('\t');
  stream->Put(variable->GetNumberOfOccurrences());
  // After the count come the fanouts of the variable's positive occurrences, then those of its
  // negative ones, each of the latter after a "-".
  for (int i = 0; i < variable->GetNumberOfPositiveOccurrences(); ++i) {
    stream->Put('\t');
    _PutVariableName(variable->GetPositiveOccurrence(i)->GetFanout(), stream);
  }
  for (int i = 0; i < variable->GetNumberOfNegativeOccurrences(); ++i) {
    stream->Put("\t-");
    _PutVariableName(variable->GetNegativeOccurrence(i)->GetFanout(), stream);
  }
  stream->Putln();
}

void VORNPrinter::_PutVariableName(VORNVariable* variable, DRUVStream* stream) {
  if (variable == nullptr) return;
  // An unnamed variable prints its number; a null one prints nothing.
  if (variable->GetName() != nullptr) {
    stream->Put(variable->GetName());
  } else {
    stream->Put(variable->GetNumber());
  }
}

// ---- Model export ------------------------------------------------------------------------

void VORNPrinter::UploadModel(int& error, VORNModel* model, DRUVXMLDocument*& document) {
  // A new document is created for the caller; its document type and root element are named after
  // the model's format.
  document = new DRUVXMLDocument();
  document->SetDocumentType(model->GetFormat());
  DRUVXMLNode* root = DRUVXMLNode::NewNode(model->GetFormat());
  document->AddRoot(root);
  // The sections follow in this fixed order: gates, basic events, house events, parameters, CCF
  // groups.
  UploadGateDefinitions(error, model, root);
  UploadBasicEventDefinitions(error, model, root);
  UploadHouseEventDefinitions(error, model, root);
  UploadParameterDefinitions(error, model, root);
  UploadCCFGroups(error, model, root);
}

void VORNPrinter::UploadGateDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent) {
  // The three event uploads share UploadEventDefinition and differ only in the event type they
  // keep.
  UploadEventsOfType(model, VORNEvent::GATE, parent, [&](VORNEvent* event) {
    DRUVXMLNode* node = nullptr;
    UploadEventDefinition(error, event, node);
    return node;
  });
}

void VORNPrinter::UploadBasicEventDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent) {
  UploadEventsOfType(model, VORNEvent::BASIC_EVENT, parent, [&](VORNEvent* event) {
    DRUVXMLNode* node = nullptr;
    UploadEventDefinition(error, event, node);
    return node;
  });
}

void VORNPrinter::UploadHouseEventDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent) {
  UploadEventsOfType(model, VORNEvent::HOUSE_EVENT, parent, [&](VORNEvent* event) {
    DRUVXMLNode* node = nullptr;
    UploadEventDefinition(error, event, node);
    return node;
  });
}

void VORNPrinter::UploadParameterDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent) {
  DRUVAVLTreeCursor* cursor = model->NewCursorOnParameters();
  // Parameters in the cursor's order; those with neither definition nor label yield no element.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    DRUVXMLNode* node = nullptr;
    UploadParameterDefinition(error, static_cast<VORNStochasticVariable*>(cursor->GetItem()), node);
    if (node != nullptr) parent->AddChild(node);
  }
  delete cursor;
}

void VORNPrinter::UploadCCFGroups(int& error, VORNModel* model, DRUVXMLNode* parent) {
  DRUVAVLTreeCursor* cursor = model->NewCursorOnCCFGroups();
  // Groups in the cursor's order; expanded ones yield no element.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    DRUVXMLNode* node = nullptr;
    UploadCCFGroup(error, static_cast<VORNCCFGroup*>(cursor->GetItem()), node);
    if (node != nullptr) parent->AddChild(node);
  }
  delete cursor;
}

void VORNPrinter::UploadEventDefinition(int& error, VORNEvent* event, DRUVXMLNode*& node) {
  node = nullptr;
  // The label attribute, null when absent.
  const char* label = event->GetAttributeAsString(kLabel, nullptr);
  const char* tag = nullptr;
  switch (event->GetType()) {
    case VORNEvent::BASIC_EVENT: {
      VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
      // A basic event without a distribution writes nothing, even when it has a label.
      if (distribution == nullptr) return;
      node = DRUVXMLNode::NewNode("define-basic-event");
      node->AddAttribute("name", event->GetName());
      const char* model = event->GetAttributeAsString("riskspectrum:model", nullptr);
      if (model != nullptr) node->AddAttribute("riskspectrum:model", model);
      AddLabel(node, label);
      DRUVXMLNode* child = nullptr;
      UploadProbabilityDistribution(error, distribution, child);
      // The distribution is the single formula child, after the label.
      node->AddChild(child);
      return;
    }
    case VORNEvent::GATE:
      // A gate with neither definition nor label is left out; a gate with only a label is written
      // without a formula.
      if (event->GetDefinition() == nullptr && label == nullptr) return;
      tag = "define-gate";
      break;
    case VORNEvent::HOUSE_EVENT:
      // House events are written whether or not they have a definition.
      tag = "define-house-event";
      break;
    default:
      // Any other event type yields no element.
      return;
  }
  node = DRUVXMLNode::NewNode(tag);
  node->AddAttribute("name", event->GetName());
  AddLabel(node, label);
  if (event->GetDefinition() != nullptr) {
    DRUVXMLNode* child = nullptr;
    UploadGate(error, event->GetDefinition(), child);
    node->AddChild(child);
  }
}

void VORNPrinter::UploadGate(int& error, VORNGate* gate, DRUVXMLNode*& node) {
  // The gate and all its arguments become one element tree.
  node = UploadTree(gate, NewGateElement);
}

void VORNPrinter::UploadProbabilityDistribution(int& error, VORNStochasticExpression* expression,
                                                DRUVXMLNode*& node) {
  node = UploadTree(expression, NewExpressionElement);
}

void VORNPrinter::UploadParameterDefinition(int& error, VORNStochasticVariable* parameter,
                                            DRUVXMLNode*& node) {
  node = nullptr;
  const char* label = parameter->GetAttributeAsString(kLabel, nullptr);
  VORNStochasticExpression* definition = parameter->GetDefinition();
  // As for gates: neither definition nor label, no element.
  if (definition == nullptr && label == nullptr) return;
  node = DRUVXMLNode::NewNode("define-parameter");
  node->AddAttribute("name", parameter->GetName());
  const char* type = parameter->GetAttributeAsString("riskspectrum:type", nullptr);
  if (type != nullptr) node->AddAttribute("riskspectrum:type", type);
  const char* unit = parameter->GetAttributeAsString("unit", nullptr);
  if (unit != nullptr) node->AddAttribute("unit", unit);
  AddLabel(node, label);
  if (definition != nullptr) {
    DRUVXMLNode* child = nullptr;
    UploadProbabilityDistribution(error, definition, child);
    node->AddChild(child);
  }
}

// An expanded group is already in the model as the gates and basic events
// it became; written out again, it would be expanded a second time over
// them when the document is read back and built.
void VORNPrinter::UploadCCFGroup(int& error, VORNCCFGroup* group, DRUVXMLNode*& node) {
  node = nullptr;
  if (group->IsExpanded()) return;
  node = DRUVXMLNode::NewNode("define-CCF-group");
  node->AddAttribute("name", group->GetName());
  node->AddAttribute("model", CCFModelName(group->GetType()));
  AddLabel(node, group->GetAttributeAsString(kLabel, nullptr));

  int n = group->GetNumberOfMembers();
  DRUVXMLNode* members = DRUVXMLNode::NewNode("members");
  for (int i = 0; i < n; ++i) {
    VORNEvent* member = group->GetMember(i);
    // Null members are skipped, so the members element can list fewer than n events.
    if (member == nullptr) continue;
    DRUVXMLNode* element = DRUVXMLNode::NewNode("basic-event");
    element->AddAttribute("name", member->GetName());
    members->AddChild(element);
  }
  node->AddChild(members);

  // Each factor is wrapped in a "factor" element holding its expression tree.
  auto newFactor = [&](VORNStochasticExpression* factor) {
    DRUVXMLNode* element = DRUVXMLNode::NewNode("factor");
    DRUVXMLNode* child = nullptr;
    UploadProbabilityDistribution(error, factor, child);
    element->AddChild(child);
    return element;
  };
  if (group->GetType() == VORNCCFGroup::BETA_FACTOR) {
    // Without a level the reader puts the factor at the level of the
    // number of members, the only one the beta-factor model uses.
    VORNStochasticExpression* beta = group->GetFactor(n);
    // Only the factor at level n is written, without a level attribute; none at all when it is
    // missing.
    if (beta != nullptr) node->AddChild(newFactor(beta));
  } else {
    DRUVXMLNode* factors = DRUVXMLNode::NewNode("factors");
    // Each level from 0 to n that has a factor gets a factor element with its level. Example: n =
    // 3 with factors at levels 1, 2 and 3 writes three elements, levels 1 to 3.
    for (int level = 0; level <= n; ++level) {
      VORNStochasticExpression* factor = group->GetFactor(level);
      if (factor == nullptr) continue;
      DRUVXMLNode* element = newFactor(factor);
      element->AddAttribute("level", level);
      factors->AddChild(element);
    }
    node->AddChild(factors);
  }

  // The distribution element appears only when the group has one.
  if (group->GetDistribution() != nullptr) {
    DRUVXMLNode* distribution = DRUVXMLNode::NewNode("distribution");
    DRUVXMLNode* child = nullptr;
    UploadProbabilityDistribution(error, group->GetDistribution(), child);
    distribution->AddChild(child);
    node->AddChild(distribution);
  }
}

// ---- System export -----------------------------------------------------------------------

namespace {

// The variable's name as the "name" attribute, or its number when it has
// none; nothing for a literal without variable.
void AddVariableName(DRUVXMLNode* element, VORNVariable* variable) {
  if (variable == nullptr) return;
  if (variable->GetName() != nullptr) {
    element->AddAttribute("name", variable->GetName());
  } else {
    element->AddAttribute("name", variable->GetNumber());
  }
}

// The system a module variable stands for: the builder stores each module's
// own system on the module event, under the handle name of the system that
// uses the module, which is also that system's name. Null for any other
// variable, and when that handle is missing or holds no system.
VORNSystem* GetModuleSystem(VORNSystem* system, VORNVariable* variable) {
  if (!VORNSystem::IsModuleVariable(variable) || system->GetName() == nullptr) return nullptr;
  VORNHandle* handle = variable->GetEvent()->GetHandle(system->GetName());
  return handle != nullptr ? handle->GetSystem() : nullptr;
}

}  // namespace

void VORNPrinter::UploadSystem(int& error, VORNSystem* system, DRUVXMLDocument*& document) {
  document = new DRUVXMLDocument();
  document->SetDocumentType("open-psa");
  DRUVXMLNode* root = DRUVXMLNode::NewNode("open-psa");
  // The root carries the numbers of gates, basic events and modules as attributes.
  root->AddAttribute("gates", system->GetNumberOfEquations());
  root->AddAttribute("basic-events", system->GetNumberOfAtomicVariables());
  root->AddAttribute("modules", system->GetNumberOfModules());
  document->AddRoot(root);
  for (int i = 0; i < system->GetNumberOfEquations(); ++i) {
    VORNEquation* equation = system->GetEquation(i);
    // An equation without a fanout has no name to define and is skipped.
    if (equation->GetFanout() == nullptr) continue;
    DRUVXMLNode* gate = DRUVXMLNode::NewNode("define-gate");
    AddVariableName(gate, equation->GetFanout());
    // Every equation is written as an "atleast" formula over its fanins, with the equation's min
    // as its threshold.
    DRUVXMLNode* formula = DRUVXMLNode::NewNode("atleast");
    formula->AddAttribute("min", equation->GetMin());
    for (int j = 0; j < equation->GetSize(); ++j) {
      VORNVariable* variable = nullptr;
      bool polarity = true;
      equation->GetFanin(j, variable, polarity);
      // Input variables are referenced as basic events, every other variable, a null one included,
      // as a gate.
      bool input = variable != nullptr && variable->IsInputVariable();
      DRUVXMLNode* fanin = DRUVXMLNode::NewNode(input ? "basic-event" : "gate");
      AddVariableName(fanin, variable);
      // A negated fanin is wrapped in a "not" element.
      if (!polarity) {
        DRUVXMLNode* negation = DRUVXMLNode::NewNode("not");
        negation->AddChild(fanin);
        fanin = negation;
      }
      formula->AddChild(fanin);
    }
    gate->AddChild(formula);
    root->AddChild(gate);
  }
}

void VORNPrinter::PrintSystemAtExcelFormat(VORNSystem* system, DRUVStream* stream) {
  stream->Put("system\t");
  // Header lines give the top variable and three counts; one line per equation follows.
  _PutVariableName(system->GetTopVariable(), stream);
  stream->Putln();
  stream->Put("gates\t");
  stream->Putln(system->GetNumberOfEquations());
  stream->Put("basic-events\t");
  stream->Putln(system->GetNumberOfAtomicVariables());
  stream->Put("modules\t");
  stream->Putln(system->GetNumberOfModules());
  for (int i = 0; i < system->GetNumberOfEquations(); ++i) {
    PrintEquationAtExcelFormat(system->GetEquation(i), stream);
  }
  stream->Flush();
}

void VORNPrinter::PrintEquationAtExcelFormat(VORNEquation* equation, DRUVStream* stream) {
  _PutVariableName(equation->GetFanout(), stream);
  stream->Put('\t');
  // Fields: fanout, min, size, then each fanin with "-" before a negated one. Example:
  // "G\t2\t3\tA\t-B\tC".
  stream->Put(equation->GetMin());
  stream->Put('\t');
  stream->Put(equation->GetSize());
  for (int i = 0; i < equation->GetSize(); ++i) {
    VORNVariable* variable = nullptr;
    bool polarity = true;
    equation->GetFanin(i, variable, polarity);
    stream->Put('\t');
    if (!polarity) stream->Put('-');
    _PutVariableName(variable, stream);
  }
  stream->Putln();
}

// Module systems are written depth first, each right after its
// "/* Module NAME */" line, with a stack of our own: one frame per system
// being written, holding its cursor on the dictionary. A system already on
// the stack is skipped, so handles that lead back to a system being
// written cannot loop.
void VORNPrinter::PrintSystemAtVarloFormat(VORNSystem* system, DRUVStream* stream) {
  struct Frame {
    VORNSystem* system;
    DRUVAVLTreeCursor* cursor;
  };
  std::vector<Frame> frames;
  auto writeSystem = [&](VORNSystem* written) {
    for (int i = 0; i < written->GetNumberOfEquations(); ++i) {
      PrintEquationAtVarloFormat(written->GetEquation(i), stream);
    }
    stream->Flush();
    // The cursor is reset before its frame is pushed, so the system's dictionary is scanned from
    // its first entry.
    DRUVAVLTreeCursor* cursor = written->NewCursorOnDictionary();
    cursor->ResetOnFirstItem();
    frames.push_back({written, cursor});
  };
  writeSystem(system);
  while (!frames.empty()) {
    // The frame is copied because writeSystem may push and so reallocate frames; the cursor is a
    // pointer, so the Increment below still advances the frame on the stack.
    Frame frame = frames.back();
    // An exhausted dictionary deletes its cursor and takes its system off the stack, so a module
    // reached again later from another system is written again.
    if (frame.cursor->IsAfterLastItem()) {
      delete frame.cursor;
      frames.pop_back();
      continue;
    }
    auto* variable = static_cast<VORNVariable*>(frame.cursor->GetItem());
    frame.cursor->Increment();
    VORNSystem* module = GetModuleSystem(frame.system, variable);
    if (module == nullptr) continue;
    // Only systems still on the stack stop the descent; the check is linear in the stack's depth.
    bool open = std::any_of(frames.begin(), frames.end(),
                            [module](const Frame& f) { return f.system == module; });
    if (open) continue;
    // The comment line names the module's event; the module's equations follow, then its own
    // modules.
    stream->Put("/* Module ");
    stream->Put(variable->GetEvent()->GetName());
    stream->Putln(" */");
    writeSystem(module);
  }
}

void VORNPrinter::PrintEquationAtVarloFormat(VORNEquation* equation, DRUVStream* stream) {
  _PutVariableName(equation->GetFanout(), stream);
  // Example: "G := @(2,[A,-B,C]);".
  stream->Put(" := @(");
  stream->Put(equation->GetMin());
  stream->Put(",[");
  for (int i = 0; i < equation->GetSize(); ++i) {
    VORNVariable* variable = nullptr;
    bool polarity = true;
    equation->GetFanin(i, variable, polarity);
    if (i > 0) stream->Put(',');
    if (!polarity) stream->Put('-');
    _PutVariableName(variable, stream);
  }
  stream->Put("]);\n");
}

// ---- Sensitivity tables --------------------------------------------------------------

void VORNPrinter::_PrintSensitivityHeader(const char* word, DRUVStream* stream) {
  stream->Put(word);
  if (GetFlag(MEAN)) stream->Put("\tmean");
  if (GetFlag(STANDARD_DEVIATION)) stream->Put("\tstandard-deviation");
  // The confidence range fills two columns, lower then upper; the trailing tab leaves the second
  // header empty.
  if (GetFlag(CONFIDENCE_RANGE)) stream->Put("\tconfidence-range\t");
  if (GetFlag(ERROR_FACTOR)) stream->Put("\terror-factor");
  stream->Putln();
}

void VORNPrinter::PrintMoments(DRUVMeasure* measure, DRUVStream* stream) {
  stream->Put(measure->GetName());
  // The mean is computed even when its column is off, since the confidence range is centred on it.
  double mean = measure->ComputeMean();
  if (GetFlag(MEAN)) {
    stream->Put('\t');
    stream->Put(mean);
  }
  if (GetFlag(STANDARD_DEVIATION)) {
    stream->Put('\t');
    stream->Put(measure->ComputeStandardDeviation());
  }
  if (GetFlag(CONFIDENCE_RANGE)) {
    double slack = measure->ComputeNinetyFivePercentConfidenceSlack();
    stream->Put('\t');
    // The range is the mean minus then plus the slack.
    stream->Put(mean - slack);
    stream->Put('\t');
    stream->Put(mean + slack);
  }
  if (GetFlag(ERROR_FACTOR)) {
    stream->Put('\t');
    stream->Put(measure->ComputeNinetyFivePercentErrorFactor());
  }
  stream->Putln();
}

// Line i shows entry i - 1 of the extracted table, whose capacity is the
// number of lines.
void VORNPrinter::PrintQuantiles(DRUVMeasure* measure, DRUVStream* stream) {
  DRUVQuantilizer* quantilizer = measure->GetQuantilizer();
  if (quantilizer == nullptr) return;
  stream->Putln("quantile\tvalue");
  // The number of lines comes from the printer's settings; the header is printed even without
  // values.
  int n = GetNumberOfQuantiles();
  if (measure->GetNumberOfValues() > 0 && n > 0) {
    // The extracted table has n entries and is deleted after printing.
    DRUVQuantileTable* table = quantilizer->ExtractQuantiles(n);
    for (int i = 1; i <= n; ++i) {
      stream->Put(i);
      stream->Put('\t');
      stream->Putln(table->GetQuantile(i - 1));
    }
    delete table;
  }
  stream->Flush();
}

// Without samples there is no bin to show: the shrink would leave none, and
// zeros would read as samples.
void VORNPrinter::PrintBins(DRUVMeasure* measure, DRUVStream* stream) {
  DRUVBinTable* bins = measure->GetBinTable();
  if (bins == nullptr) return;
  int n = GetNumberOfBins();
  // The measure's own bin table is shrunk, so the change outlasts this call.
  bins->Shrink(n);
  stream->Putln("bin\tvalue");
  if (measure->GetNumberOfValues() > 0) {
    // No more bins are shown than the table holds after the shrink.
    int shown = std::min(n, bins->GetTop());
    for (int i = 1; i <= shown; ++i) {
      stream->Put(i);
      stream->Put('\t');
      stream->Putln(bins->GetValue(i - 1));
    }
  }
  stream->Flush();
}

void VORNPrinter::PrintSensitivityOfTopEvent(const VORNUncertaintyAnalysis* analysis,
                                             DRUVStream* stream) {
  // The header is printed even when the analysis has no top-event measure.
  _PrintSensitivityHeader("top-event", stream);
  DRUVMeasure* measure = analysis->GetTopEventMeasure();
  if (measure == nullptr) return;
  PrintMoments(measure, stream);
  PrintQuantiles(measure, stream);
  PrintBins(measure, stream);
}

void VORNPrinter::PrintSensitivitiesOfParameters(const VORNUncertaintyAnalysis* analysis,
                                                 DRUVStream* stream) {
  _PrintSensitivityHeader("parameter", stream);
  for (int i = 0; i < analysis->GetNumberOfParameterMeasures(); ++i) {
    // One moments line per parameter measure, by index; parameters get no quantiles or bins.
    PrintMoments(analysis->GetParameterMeasure(i), stream);
  }
}

void VORNPrinter::PrintSensitivitiesOfBasicEvents(const VORNUncertaintyAnalysis* analysis,
                                                  DRUVStream* stream) {
  _PrintSensitivityHeader("basic-event", stream);
  for (int i = 0; i < analysis->GetNumberOfBasicEventMeasures(); ++i) {
    PrintMoments(analysis->GetBasicEventMeasure(i), stream);
  }
}

// ---- Curve and safety-integrity tables -------------------------------------------------

void VORNPrinter::PrintUnavailability(DRUVCurve* curve, DRUVStream* stream) {
  // A curve with fewer than two points prints nothing, not even a header.
  if (curve->GetNumberOfPoints() < 2) return;
  stream->Put("date");
  if (GetFlag(UNAVAILABILITY)) stream->Put("\tPr/PFD");
  if (GetFlag(AVERAGE_UNAVAILABILITY)) stream->Put("\tPFDavg");
  stream->Putln();
  // Rows come from VORNCurveMeasures through the callback and are printed as they come, under the
  // same flags as the header.
  VORNCurveMeasures::ComputeUnavailability(
      curve, [this, stream](const VORNCurveMeasures::UnavailabilityRow& row) {
        stream->Put(row.date);
        if (GetFlag(UNAVAILABILITY)) {
          stream->Put('\t');
          stream->Put(row.unavailability);
        }
        if (GetFlag(AVERAGE_UNAVAILABILITY)) {
          stream->Put('\t');
          stream->Put(row.averageUnavailability);
        }
        stream->Putln();
      });
}

void VORNPrinter::PrintFailureIntensity(VORNFailureIntensityCurve* curve, DRUVStream* stream) {
  if (curve->GetNumberOfPoints() < 2) return;
  stream->Put("date");
  if (GetFlag(CONDITIONAL_FAILURE_INTENSITY)) stream->Put("\tCFI");
  if (GetFlag(AVERAGE_CONDITIONAL_FAILURE_INTENSITY)) stream->Put("\tCFIavg");
  if (GetFlag(UNRELIABILITY)) stream->Put("\tF");
  if (GetFlag(PROBABILITY_OF_FAILURE_PER_HOUR)) stream->Put("\tPFH");
  stream->Putln();
  VORNCurveMeasures::ComputeFailureIntensity(
      curve, [this, stream](const VORNCurveMeasures::FailureIntensityRow& row) {
        stream->Put(row.date);
        // The columns are listed in the header's order, so each value lands under its heading.
        const std::pair<Flag, double> columns[] = {
            {CONDITIONAL_FAILURE_INTENSITY, row.conditionalFailureIntensity},
            {AVERAGE_CONDITIONAL_FAILURE_INTENSITY, row.averageConditionalFailureIntensity},
            {UNRELIABILITY, row.unreliability},
            {PROBABILITY_OF_FAILURE_PER_HOUR, row.probabilityOfFailurePerHour},
        };
        for (const auto& [flag, value] : columns) {
          if (!GetFlag(flag)) continue;
          stream->Put('\t');
          stream->Put(value);
        }
        stream->Putln();
      });
}

void VORNPrinter::_PrintSafetyIntegrityLevels(
    const VORNCurveMeasures::SafetyIntegrityLevels& levels, DRUVStream* stream) {
  stream->Putln("SIL\tlower-bound\tupper-bound\tsojourn-time\tratio");
  // One row per level index from 0, then the average.
  for (int i = 0; i < VORNCurveMeasures::NUMBER_OF_SAFETY_INTEGRITY_LEVELS; ++i) {
    const VORNCurveMeasures::SafetyIntegrityBand& band = levels.bands[i];
    stream->Put(i);
    stream->Put('\t');
    stream->Put(band.lowerBound);
    stream->Put('\t');
    stream->Put(band.upperBound);
    stream->Put('\t');
    stream->Put(band.sojourn);
    stream->Put('\t');
    stream->Putln(band.ratio);
  }
  stream->Put("average\t");
  stream->Putln(levels.average);
}

void VORNPrinter::PrintSafetyIntegrityLevelLowDemandMode(DRUVCurve* curve, DRUVStream* stream) {
  // Low-demand levels are read from the unavailability curve, high-demand ones below from the
  // failure-intensity curve; both print the same table.
  _PrintSafetyIntegrityLevels(VORNCurveMeasures::ComputeLowDemandSafetyIntegrityLevels(curve),
                              stream);
}

void VORNPrinter::PrintSafetyIntegrityLevelHighDemandMode(VORNFailureIntensityCurve* curve,
                                                          DRUVStream* stream) {
  _PrintSafetyIntegrityLevels(VORNCurveMeasures::ComputeHighDemandSafetyIntegrityLevels(curve),
                              stream);
}
