// Fuzz target: the exact probability against the truth table.
//
// The input is decoded, byte by byte (zeros once it runs out), into a small
// model written as model text: up to 10 basic events e0... with
// probabilities k/255 (0 and 1 included), a house event, maybe a
// beta-factor group over two or three of the basic events, and up to 8
// gates g0... of every connective (and, or, atleast, not, xor, iff, imply,
// nand, nor, atmost, cardinality), whose arguments are basic events, the
// house event, constants or later gates, each possibly negated (but those
// of a not and of a cardinality). g0 is the
// top event; a gate no other refers to is simply left out of its tree.
//
// The model goes into a fresh interpreter and through the scripts of an
// exact analysis: build system, then the probability and the importance
// factors with the exact method. Their figures, read from the system
// handle, must equal the sums over the truth table of the model, events of
// the group expanded as the model documentation says (each member the `or`
// of its own failure, (1 - beta) Q, and of the failure of all, beta Q):
// the probability, and for every basic event left in the rewritten tree its
// probabilities with the event certain and impossible and its marginal
// importance factor. For a coherent tree (and, or and atleast over
// arguments that are not negated), the minimal cutsets are built with no cutoff and the exact
// figure must lie under the min-cut upper bound, itself under the
// rare-event sum (clamped to 1, which keeps the order since the two others
// never pass 1).
//
// A model whose top event does not depend on its events (a constant after
// the rewriting, which the analysis refuses) is set aside. A check that
// fails prints the figures and the model on the standard error and aborts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNImportanceAnalysis.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/reader/VORNParser.h"
#include "fuzz/FuzzHarness.h"
#include "support/xml/DRUVXMLDocument.h"

namespace {

const char* const kTarget = "exact";

const char* const kExact[] = {
    "<?xml version=\"1.0\"?><vorn><set><option name=\"top-event\" value=\"g0\"/>"
    "<option name=\"output\" value=\"/dev/null\"/>"
    "<option name=\"probability-method\" value=\"exact\"/></set></vorn>",
    "<?xml version=\"1.0\"?><vorn><build><system/></build></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probability/><importance-factors/></compute></vorn>",
};

const char* const kCutsets[] = {
    "<?xml version=\"1.0\"?><vorn><build><minimal-cutsets/></build></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probability probability-method=\"mcub\"/>"
    "</compute></vorn>",
};
const char* const kRareEvent =
    "<?xml version=\"1.0\"?><vorn><compute><probability probability-method=\"rare-event\"/>"
    "</compute></vorn>";

enum Kind { OR, AND, ATLEAST, NOT, XOR, IFF, IMPLY, NAND, NOR, ATMOST, CARDINALITY, KINDS };
const char* const kKindNames[] = {"or",  "and", "atleast", "not", "xor",        "iff",
                                  "imply", "nand", "nor",  "atmost", "cardinality"};

// An argument: basic event, the house event, a constant or a later gate.
struct Argument {
  enum Source { BASIC, HOUSE, CONSTANT, GATE } source = BASIC;
  int index = 0;  // event or gate number; the constant's value
  bool negated = false;
};

struct Gate {
  Kind kind = OR;
  int low = 1;   // atleast min, atmost max, cardinality min
  int high = 1;  // cardinality max
  std::vector<Argument> arguments;
};

struct Tree {
  std::vector<double> p;  // the basic events
  bool house = false;
  int members = 0;  // the first members basic events form a group (0: none)
  double q = 0;
  double beta = 0;
  std::vector<Gate> gates;
};

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned Next() { return position_ < size_ ? data_[position_++] : 0u; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

Tree Decode(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  Tree tree;
  unsigned shape = bytes.Next();
  int basics = 1 + static_cast<int>(shape % 10);
  int gates = 1 + static_cast<int>((shape / 10) % 8);
  unsigned flags = bytes.Next();
  tree.house = (flags & 1u) != 0;
  if ((flags & 2u) != 0 && basics >= 2) tree.members = (flags & 4u) != 0 && basics >= 3 ? 3 : 2;
  for (int e = 0; e < basics; ++e) tree.p.push_back(bytes.Next() / 255.0);
  if (tree.members > 0) {
    tree.q = bytes.Next() / 255.0;
    tree.beta = bytes.Next() / 255.0;
  }
  tree.gates.resize(static_cast<size_t>(gates));
  for (int g = 0; g < gates; ++g) {
    Gate& gate = tree.gates[static_cast<size_t>(g)];
    unsigned head = bytes.Next();
    gate.kind = static_cast<Kind>(head % KINDS);
    int n = gate.kind == NOT                                        ? 1
            : gate.kind == XOR || gate.kind == IFF || gate.kind == IMPLY ? 2
                                                                    : 1 + static_cast<int>((head / KINDS) % 4);
    for (int j = 0; j < n; ++j) {
      unsigned b = bytes.Next();
      Argument argument;
      argument.negated = (b & 1u) != 0;
      unsigned choice = b >> 1;
      int later = gates - g - 1;
      if (later > 0 && (choice & 1u) != 0) {
        argument.source = Argument::GATE;
        argument.index = g + 1 + static_cast<int>((choice >> 1) % static_cast<unsigned>(later));
      } else if ((choice >> 1) % 16 == 15) {
        argument.source = tree.house ? Argument::HOUSE : Argument::CONSTANT;
        argument.index = static_cast<int>((choice >> 5) & 1u);
      } else {
        argument.source = Argument::BASIC;
        argument.index = static_cast<int>((choice >> 1) % static_cast<unsigned>(basics));
      }
      gate.arguments.push_back(argument);
    }
    // A negated argument of a "not" is a negation of a negation, a formula
    // that is not flat, which the analysis refuses. The rewriting turns a
    // cardinality into two "atleast" gates, the second over the negations
    // of the arguments as they are: a negated argument would leave the same
    // there.
    if (gate.kind == CARDINALITY || gate.kind == NOT) {
      for (Argument& argument : gate.arguments) argument.negated = false;
    }
    unsigned bounds = bytes.Next();
    gate.low = static_cast<int>(bounds % static_cast<unsigned>(n + 1));
    if (gate.kind == ATLEAST && gate.low == 0) gate.low = 1;
    gate.high = gate.low + static_cast<int>((bounds / 8) % static_cast<unsigned>(n + 1 - gate.low));
  }
  return tree;
}

std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

void WriteArgument(std::string& out, const Argument& argument) {
  if (argument.negated) out += "<not>";
  switch (argument.source) {
    case Argument::BASIC:
      out += "<basic-event name=\"e" + std::to_string(argument.index) + "\"/>";
      break;
    case Argument::HOUSE:
      out += "<house-event name=\"h\"/>";
      break;
    case Argument::CONSTANT:
      out += argument.index != 0 ? "<constant value=\"true\"/>" : "<constant value=\"false\"/>";
      break;
    case Argument::GATE:
      out += "<gate name=\"g" + std::to_string(argument.index) + "\"/>";
      break;
  }
  if (argument.negated) out += "</not>";
}

std::string WriteModel(const Tree& tree) {
  std::string out = "<?xml version=\"1.0\"?>\n<opsa-mef><define-fault-tree name=\"ft\">\n";
  for (size_t g = 0; g < tree.gates.size(); ++g) {
    const Gate& gate = tree.gates[g];
    out += "<define-gate name=\"g" + std::to_string(g) + "\"><";
    out += kKindNames[gate.kind];
    if (gate.kind == ATLEAST || gate.kind == CARDINALITY) {
      out += " min=\"" + std::to_string(gate.low) + "\"";
    }
    if (gate.kind == ATMOST) out += " max=\"" + std::to_string(gate.low) + "\"";
    if (gate.kind == CARDINALITY) out += " max=\"" + std::to_string(gate.high) + "\"";
    out += ">";
    for (const Argument& argument : gate.arguments) WriteArgument(out, argument);
    out += "</";
    out += kKindNames[gate.kind];
    out += "></define-gate>\n";
  }
  for (size_t e = static_cast<size_t>(tree.members); e < tree.p.size(); ++e) {
    out += "<define-basic-event name=\"e" + std::to_string(e) + "\"><float value=\"" +
           Number(tree.p[e]) + "\"/></define-basic-event>\n";
  }
  if (tree.house) out += "<define-house-event name=\"h\"><constant value=\"true\"/></define-house-event>\n";
  if (tree.members > 0) {
    out += "<define-CCF-group name=\"ccf\" model=\"beta-factor\"><members>";
    for (int m = 0; m < tree.members; ++m) {
      out += "<basic-event name=\"e" + std::to_string(m) + "\"/>";
    }
    out += "</members><distribution><float value=\"" + Number(tree.q) +
           "\"/></distribution><factor><float value=\"" + Number(tree.beta) +
           "\"/></factor></define-CCF-group>\n";
  }
  out += "</define-fault-tree></opsa-mef>\n";
  return out;
}

// The variables of the truth table: the basic events as the analysis sees
// them (a group's members are their independent failures), then the
// group's failure of all members.
struct Variables {
  std::vector<std::string> names;
  std::vector<double> p;
};

Variables ListVariables(const Tree& tree) {
  Variables variables;
  for (size_t e = 0; e < tree.p.size(); ++e) {
    variables.names.push_back("e" + std::to_string(e));
    variables.p.push_back(static_cast<int>(e) < tree.members ? (1 - tree.beta) * tree.q : tree.p[e]);
  }
  if (tree.members > 0) {
    variables.names.push_back(tree.members == 2 ? "ccf-11" : "ccf-111");
    variables.p.push_back(tree.beta * tree.q);
  }
  return variables;
}

bool Evaluate(const Tree& tree, unsigned mask, std::vector<char>& value) {
  int basics = static_cast<int>(tree.p.size());
  bool common = tree.members > 0 && ((mask >> basics) & 1u) != 0;
  for (int g = static_cast<int>(tree.gates.size()) - 1; g >= 0; --g) {
    const Gate& gate = tree.gates[static_cast<size_t>(g)];
    int count = 0;
    std::vector<bool> inputs;
    for (const Argument& argument : gate.arguments) {
      bool x = false;
      switch (argument.source) {
        case Argument::BASIC:
          x = ((mask >> argument.index) & 1u) != 0 || (argument.index < tree.members && common);
          break;
        case Argument::HOUSE:
          x = true;
          break;
        case Argument::CONSTANT:
          x = argument.index != 0;
          break;
        case Argument::GATE:
          x = value[static_cast<size_t>(argument.index)] != 0;
          break;
      }
      x = x != argument.negated;
      inputs.push_back(x);
      count += x ? 1 : 0;
    }
    int n = static_cast<int>(inputs.size());
    bool out = false;
    switch (gate.kind) {
      case OR: out = count >= 1; break;
      case AND: out = count == n; break;
      case ATLEAST: out = count >= gate.low; break;
      case NOT: out = !inputs[0]; break;
      case XOR: out = inputs[0] != inputs[1]; break;
      case IFF: out = inputs[0] == inputs[1]; break;
      case IMPLY: out = !inputs[0] || inputs[1]; break;
      case NAND: out = count < n; break;
      case NOR: out = count == 0; break;
      case ATMOST: out = count <= gate.low; break;
      case CARDINALITY: out = count >= gate.low && count <= gate.high; break;
      case KINDS: break;
    }
    value[static_cast<size_t>(g)] = out ? 1 : 0;
  }
  return value[0] != 0;
}

// Whether the tree under g0 has only and, or and atleast over arguments
// that are not negated.
bool IsCoherent(const Tree& tree) {
  std::vector<char> reached(tree.gates.size(), 0);
  reached[0] = 1;
  for (size_t g = 0; g < tree.gates.size(); ++g) {
    if (reached[g] == 0) continue;
    const Gate& gate = tree.gates[g];
    if (gate.kind != OR && gate.kind != AND && gate.kind != ATLEAST) return false;
    for (const Argument& argument : gate.arguments) {
      if (argument.negated) return false;
      if (argument.source == Argument::GATE) reached[static_cast<size_t>(argument.index)] = 1;
    }
  }
  return true;
}

void Check(bool ok, const std::string& model, const char* what, double value, double expected) {
  if (ok) return;
  std::fprintf(stderr, "%s: %s: %.17g, expected %.17g\nmodel:\n%s", kTarget, what, value,
               expected, model.c_str());
  FuzzHarness::Fail(kTarget, what);
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-11; }

void RunStep(int& error, VORNInterpreter* interpreter, const char* script) {
  FILE* file = FuzzHarness::OpenInput(script);
  interpreter->DownloadCommandScript(error, file);
  std::fclose(file);
}

// Returns -1 for a model set aside: one whose top event is the same
// whatever its events, which the rewriting makes a constant and the
// analysis refuses ("The current version handles flat formulas only").
int Analyse(const Tree& tree, const std::string& text, VORNInterpreter* interpreter) {
  Variables variables = ListVariables(tree);
  size_t count = variables.p.size();
  std::vector<double> ifTrue(count, 0);
  std::vector<double> ifFalse(count, 0);
  std::vector<char> value(tree.gates.size(), 0);
  double truth = 0;
  int rows = 0;
  for (unsigned mask = 0; mask < (1u << count); ++mask) {
    if (!Evaluate(tree, mask, value)) continue;
    ++rows;
    double product = 1;
    for (size_t v = 0; v < count; ++v) product *= ((mask >> v) & 1u) != 0 ? variables.p[v] : 1 - variables.p[v];
    truth += product;
    // The product without the variable's own factor, which may be 0.
    for (size_t v = 0; v < count; ++v) {
      double others = 1;
      for (size_t w = 0; w < count; ++w) {
        if (w != v) others *= ((mask >> w) & 1u) != 0 ? variables.p[w] : 1 - variables.p[w];
      }
      (((mask >> v) & 1u) != 0 ? ifTrue : ifFalse)[v] += others;
    }
  }

  int error = 0;
  for (const char* step : kExact) {
    RunStep(error, interpreter, step);
    if (error != 0) {
      if (rows == 0 || rows == 1 << count) return -1;
      std::fprintf(stderr, "%s: model:\n%s", kTarget, text.c_str());
      FuzzHarness::Fail(kTarget, "the exact analysis failed on a valid model");
    }
  }
  VORNModel* model = interpreter->GetModel();
  VORNEvent* top = model->LookForEvent("g0");
  VORNHandle* system = top != nullptr ? top->GetHandle("system") : nullptr;
  if (system == nullptr) FuzzHarness::Fail(kTarget, "no system handle on g0");
  VORNImportanceAnalysis* importance = system->GetImportanceAnalysis();
  double exact = importance->GetTopEventProbability();

  Check(exact >= 0 && exact <= 1, text, "exact probability out of [0, 1]", exact, truth);
  Check(Near(exact, truth), text, "exact probability against the truth table", exact, truth);
  Check(Near(system->GetProbabilityAnalysis()->GetTopEventProbability(), truth), text,
        "compute probability against the truth table",
        system->GetProbabilityAnalysis()->GetTopEventProbability(), truth);
  for (size_t v = 0; v < count; ++v) {
    VORNEvent* event = model->LookForEvent(variables.names[v].c_str());
    if (event == nullptr) FuzzHarness::Fail(kTarget, "a basic event is missing after the build");
    int row = importance->FindBasicEvent(event);
    if (row < 0) continue;  // rewritten away: the tree does not depend on it
    double p1 = importance->GetConditionalProbabilityOfBasicEvent(row, true);
    double p0 = importance->GetConditionalProbabilityOfBasicEvent(row, false);
    double m = importance->GetMarginalImportanceFactorOfBasicEvent(row);
    std::string name = variables.names[v];
    Check(Near(p1, ifTrue[v]), text, ("Pr|1 of " + name).c_str(), p1, ifTrue[v]);
    Check(Near(p0, ifFalse[v]), text, ("Pr|0 of " + name).c_str(), p0, ifFalse[v]);
    Check(Near(m, ifTrue[v] - ifFalse[v]), text, ("marginal importance of " + name).c_str(), m,
          ifTrue[v] - ifFalse[v]);
  }

  if (!IsCoherent(tree)) return 0;
  for (const char* step : kCutsets) {
    RunStep(error, interpreter, step);
    if (error != 0) {
      std::fprintf(stderr, "%s: model:\n%s", kTarget, text.c_str());
      FuzzHarness::Fail(kTarget, "the cutset analysis failed on a valid model");
    }
  }
  VORNHandle* cutsets = top->GetHandle("MCS");
  if (cutsets == nullptr) FuzzHarness::Fail(kTarget, "no cutset handle on g0");
  double mcub = cutsets->GetProbabilityAnalysis()->GetTopEventProbability();
  RunStep(error, interpreter, kRareEvent);
  if (error != 0) FuzzHarness::Fail(kTarget, "the rare-event sum failed on a valid model");
  double rare = cutsets->GetProbabilityAnalysis()->GetTopEventProbability();
  const double slack = 1e-12;
  Check(exact <= mcub * (1 + slack) + 1e-300, text, "exact above the min-cut upper bound", exact,
        mcub);
  Check(mcub <= rare * (1 + slack) + 1e-300, text, "min-cut upper bound above the rare-event sum",
        mcub, rare);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHarness::EnterScratchFolder();
  FuzzHarness::StartAccounting();

  Tree tree = Decode(data, size);
  std::string text = WriteModel(tree);
  auto* interpreter = new VORNInterpreter();
  FILE* input = FuzzHarness::OpenInput(text.c_str());
  auto* document = new DRUVXMLDocument();
  document->Load(input);
  std::fclose(input);
  int error = 0;
  interpreter->GetParser()->DownloadModel(error, document, interpreter->GetModel());
  if (error != 0) {
    std::fprintf(stderr, "%s: model not read:\n%s", kTarget, text.c_str());
    FuzzHarness::Fail(kTarget, "a generated model was refused");
  }
  int result = Analyse(tree, text, interpreter);
  delete document;
  delete interpreter;

  FuzzHarness::CheckAccounting(kTarget);
  return result;
}
