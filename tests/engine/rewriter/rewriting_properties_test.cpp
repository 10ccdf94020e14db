// Properties of the rewriting on random small fault trees (every connective,
// "xor", "iff" and "imply" included, negations, constants, house events,
// shared gates), checked against brute-force oracles:
//   - the top event's Boolean function, over every valuation of the basic
//     events, is the one of the original tree after each sequence of steps
//     the commands run;
//   - trees whose definitions are one level deep come out in the flat normal
//     form (unless the top event itself becomes a constant);
//   - a gate is a module exactly when no event below it is reached from the
//     top event without going through it;
//   - the justification tree's top value is the top event's value.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/rewriter/VORNJustificationNode.h"
#include "engine/rewriter/VORNJustificationTree.h"
#include "engine/rewriter/VORNModuleRecord.h"
#include "rewriter_test_support.h"

namespace vornrewritertest {
namespace {

// ---- Random trees and their own evaluation ---------------------------------------------------

// A prefix and a number: "e3", "G12".
std::string Named(const char* prefix, long number) {
  std::string name(prefix);
  return name.append(std::to_string(number));
}

struct Formula {
  std::string kind;  // "ref", "true", "false", or a connective
  std::string name;  // of a reference
  int a = 0;         // min of atleast and cardinality, max of atmost
  int b = 0;         // max of cardinality
  std::vector<Formula> children;
};

struct RandomTree {
  int basicEvents = 0;
  std::vector<Formula> gates;          // G1, G2, ...; the last one is the top
  std::map<std::string, bool> houses;  // house events with a value

  std::string GateName(size_t i) const {
    return i + 1 == gates.size() ? std::string("top") : Named("G", static_cast<long>(i + 1));
  }

  std::string Text() const {
    std::string text = "house h0; house h1 = true";
    for (size_t i = 0; i < gates.size(); ++i) {
      text.append("; ").append(GateName(i)).append(" := ").append(Text(gates[i]));
    }
    return text;
  }

  static std::string Text(const Formula& f) {
    if (f.kind == "ref") return f.name;
    if (f.kind == "true" || f.kind == "false") return f.kind;
    std::string text = f.kind;
    if (f.kind == "atleast" || f.kind == "atmost") {
      text.append("[").append(std::to_string(f.a)).append("]");
    } else if (f.kind == "cardinality") {
      text.append("[").append(std::to_string(f.a)).append(",").append(std::to_string(f.b));
      text.append("]");
    }
    text += "(";
    for (size_t i = 0; i < f.children.size(); ++i) {
      if (i > 0) text += ", ";
      text += Text(f.children[i]);
    }
    return text + ")";
  }

  // The value of the top event when basic event ei is bit i of the mask.
  bool Evaluate(unsigned mask) const {
    std::map<std::string, bool> values;
    for (int i = 0; i < basicEvents; ++i) values[Named("e", i)] = (mask >> i) & 1;
    values["h0"] = false;  // a house event without value is false
    values["h1"] = true;
    for (size_t i = 0; i < gates.size(); ++i) values[GateName(i)] = Evaluate(gates[i], values);
    return values["top"];
  }

  static bool Evaluate(const Formula& f, std::map<std::string, bool>& values) {
    if (f.kind == "ref") return values.at(f.name);
    if (f.kind == "true") return true;
    if (f.kind == "false") return false;
    int n = static_cast<int>(f.children.size());
    int count = 0;
    for (const Formula& child : f.children) count += Evaluate(child, values) ? 1 : 0;
    if (f.kind == "imply") return !Evaluate(f.children[0], values) || Evaluate(f.children[1], values);
    if (f.kind == "xor") return count == 1;
    if (f.kind == "iff") return count != 1;
    if (f.kind == "and") return count == n;
    if (f.kind == "or") return count > 0;
    if (f.kind == "nand") return count < n;
    if (f.kind == "nor") return count == 0;
    if (f.kind == "atleast") return count >= f.a;
    if (f.kind == "atmost") return count <= f.a;
    if (f.kind == "cardinality") return f.a <= count && count <= f.b;
    return count == 0;  // not
  }
};

class TreeGenerator {
 public:
  // With `binary`, gates other than the top may also be "xor", "iff" or
  // "imply", over two children.
  explicit TreeGenerator(unsigned seed, bool binary = false) : rng_(seed), binary_(binary) {}

  // Definitions one level deep (children are references or constants, "not"
  // only over a reference) unless nested.
  RandomTree Generate(bool nested) {
    RandomTree tree;
    tree.basicEvents = Uniform(2, 5);
    int gates = Uniform(2, 7);
    for (int i = 0; i < gates; ++i) {
      tree.gates.push_back(Connective(tree, i, nested ? 2 : 1, i + 1 == gates));
    }
    return tree;
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  Formula Leaf(const RandomTree& tree, int gate) {
    Formula f;
    int pick = Uniform(0, 19);
    if (pick == 0) {
      f.kind = Uniform(0, 1) ? "true" : "false";
    } else if (pick == 1) {
      f.kind = "ref";
      f.name = Named("h", Uniform(0, 1));
    } else if (pick < 9 && gate > 0) {
      f.kind = "ref";
      f.name = Named("G", Uniform(1, gate));  // an earlier, shared gate
    } else {
      f.kind = "ref";
      f.name = Named("e", Uniform(0, tree.basicEvents - 1));
    }
    return f;
  }

  Formula Connective(const RandomTree& tree, int gate, int depth, bool top) {
    static const char* const kKinds[] = {"and",         "or",  "nand", "nor", "atleast", "atmost",
                                          "cardinality", "not", "xor",  "iff", "imply"};
    Formula f;
    f.kind = kKinds[Uniform(0, binary_ && !top ? 10 : 7)];
    bool two = f.kind == "xor" || f.kind == "iff" || f.kind == "imply";
    int n = f.kind == "not" ? 1 : two ? 2 : Uniform(top ? 2 : 0, 4);
    for (int i = 0; i < n; ++i) {
      bool inner = depth > 1 && Uniform(0, 2) == 0;
      if (inner) {
        f.children.push_back(Connective(tree, gate, depth - 1, false));
      } else if (f.kind == "not" && depth == 1) {
        Formula leaf = Leaf(tree, gate);
        while (leaf.kind != "ref") leaf = Leaf(tree, gate);
        f.children.push_back(leaf);
      } else {
        f.children.push_back(Leaf(tree, gate));
      }
    }
    // The top refers to every gate, so that the cone holds them all.
    if (top) {
      for (int g = 1; g <= gate; ++g) {
        Formula reference;
        reference.kind = "ref";
        reference.name = Named("G", g);
        f.children.push_back(reference);
      }
      if (f.kind == "not") f.kind = "nor";
    }
    // Thresholds from 0 to one past the number of children.
    n = static_cast<int>(f.children.size());
    f.a = Uniform(0, n + 1);
    f.b = Uniform(f.a, n + 1);
    return f;
  }

  std::mt19937 rng_;
  bool binary_ = false;
};

// ---- Reading the rewritten model -------------------------------------------------------------

bool EvaluateGate(const VORNGate* gate, unsigned mask, int basicEvents);

bool EvaluateEvent(const VORNEvent* event, unsigned mask, int basicEvents) {
  if (event->GetDefinition() != nullptr) return EvaluateGate(event->GetDefinition(), mask, basicEvents);
  std::string name = event->GetName();
  EXPECT_EQ(name[0], 'e') << "an event without definition that is no basic event: " << name;
  return (mask >> std::stoi(name.substr(1))) & 1;
}

bool EvaluateGate(const VORNGate* gate, unsigned mask, int basicEvents) {
  switch (gate->GetType()) {
    case VORNGate::CONSTANT:
      return gate->GetConstantValue();
    case VORNGate::EVENT:
      return EvaluateEvent(gate->GetReferencedEvent(), mask, basicEvents);
    default:
      break;
  }
  int n = gate->GetNumberOfChildren();
  int count = 0;
  for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    count += EvaluateGate(static_cast<VORNGate*>(cell->GetItem()), mask, basicEvents) ? 1 : 0;
  }
  switch (gate->GetType()) {
    case VORNGate::XOR: return count % 2 == 1;
    case VORNGate::IFF: return (n - count) % 2 == 0;
    case VORNGate::IMPLY:
      return !EvaluateGate(gate->GetChild(1), mask, basicEvents) ||
             EvaluateGate(gate->GetChild(2), mask, basicEvents);
    case VORNGate::AND: return count == n;
    case VORNGate::OR: return count > 0;
    case VORNGate::NAND: return count < n;
    case VORNGate::NOR: return count == 0;
    case VORNGate::ATLEAST: return count >= gate->GetAttributeAsInt(VORNGate::MIN, 0);
    case VORNGate::ATMOST: return count <= gate->GetAttributeAsInt(VORNGate::MAX, 0);
    case VORNGate::CARDINALITY:
      return gate->GetAttributeAsInt(VORNGate::MIN, 0) <= count &&
             count <= gate->GetAttributeAsInt(VORNGate::MAX, 0);
    default: return count == 0;  // not
  }
}

bool IsLiteral(const VORNGate* gate) {
  return gate->IsEvent() || (gate->IsNegation() && gate->GetNumberOfChildren() == 1 &&
                             gate->GetChild(1)->IsEvent());
}

// A definition the system builder accepts: a reference, a "not" over one,
// or an "and", "or" or "atleast" of such literals.
bool IsFlat(const VORNGate* definition) {
  if (IsLiteral(definition)) return true;
  int type = definition->GetType();
  if (type != VORNGate::AND && type != VORNGate::OR && type != VORNGate::ATLEAST) return false;
  for (DRUVListCell* cell = definition->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    if (!IsLiteral(static_cast<VORNGate*>(cell->GetItem()))) return false;
  }
  return true;
}

// The events reached from the event's definition, the event itself left
// out unless reached again; `avoid` is never entered.
void Reach(VORNEvent* from, VORNEvent* avoid, std::set<VORNEvent*>& reached) {
  std::vector<VORNGate*> pending;
  if (from->GetDefinition() != nullptr) pending.push_back(from->GetDefinition());
  while (!pending.empty()) {
    VORNGate* gate = pending.back();
    pending.pop_back();
    if (gate->IsEvent()) {
      VORNEvent* event = gate->GetReferencedEvent();
      if (event == avoid || !reached.insert(event).second) continue;
      if (event->GetDefinition() != nullptr) pending.push_back(event->GetDefinition());
      continue;
    }
    for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      pending.push_back(static_cast<VORNGate*>(cell->GetItem()));
    }
  }
}

// ---- The properties --------------------------------------------------------------------------

class RewritingPropertiesTest : public RewriterTest {
 protected:
  void ExpectSameFunction(const RandomTree& tree, const std::string& when) {
    for (unsigned mask = 0; mask < (1u << tree.basicEvents); ++mask) {
      ASSERT_EQ(EvaluateEvent(Ev("top"), mask, tree.basicEvents), tree.Evaluate(mask))
          << when << ", valuation " << mask << " of\n  " << tree.Text() << "\nrewritten:\n"
          << Definitions();
    }
  }

  void ExpectFlatCone(const RandomTree& tree) {
    if (Ev("top")->GetDefinition()->IsConstant()) return;
    std::vector<VORNEvent*> cone;
    VORNRewriter::CollectCone(Ev("top"), cone);
    for (VORNEvent* event : cone) {
      if (event->GetDefinition() == nullptr) continue;
      EXPECT_TRUE(IsFlat(event->GetDefinition()))
          << event->GetName() << " := " << Text(event->GetDefinition()) << " from\n  "
          << tree.Text();
    }
  }

  void ExpectModulesAsReached(const RandomTree& tree) {
    VORNEvent* top = Ev("top");
    std::vector<VORNEvent*> cone;
    VORNRewriter::CollectCone(top, cone);
    for (VORNEvent* gate : cone) {
      if (gate->GetDefinition() == nullptr) continue;
      bool module = true;
      if (gate != top) {
        std::set<VORNEvent*> below;
        std::set<VORNEvent*> outside;
        Reach(gate, nullptr, below);
        Reach(top, gate, outside);
        for (VORNEvent* event : below) module = module && outside.count(event) == 0;
      }
      EXPECT_EQ(VORNModuleRecord::IsModuleEvent(gate), module)
          << gate->GetName() << " in\n" << Definitions();
    }
  }

  void ExpectJustifiedTopValue(const RandomTree& tree, unsigned mask) {
    model->ResetValues(VORNEvent::VALUE_FALSE, VORNEvent::VALUE_UNDETERMINED);
    for (int i = 0; i < tree.basicEvents; ++i) {
      VORNEvent* event = model->LookForEvent(Named("e", i).c_str());
      if (event != nullptr && (mask >> i) & 1) event->SetValue(VORNEvent::VALUE_TRUE);
    }
    int error = 0;
    VORNJustificationTree* justification = rewriter->BuildJustificationTree(error, model, Ev("top"));
    EXPECT_EQ(justification->GetTopNode()->GetValue(),
              tree.Evaluate(mask) ? VORNEvent::VALUE_TRUE : VORNEvent::VALUE_FALSE);
    delete justification;
  }

  // One fresh model per tree.
  void Restart() {
    TearDown();
    SetUp();
  }

  // The rounds of the test below, on the generator's trees.
  void RunTheCommands(TreeGenerator& generator, int rounds);
};

TEST_F(RewritingPropertiesTest, TheCommandsKeepTheTopEventsFunction) {
  TreeGenerator generator(20240611);
  RunTheCommands(generator, 400);
}

// The same with "xor", "iff" and "imply" gates, which the normalization of
// connectives rewrites into "and", "or" and "not" over generated gates.
TEST_F(RewritingPropertiesTest, TheCommandsKeepTheFunctionOfXorIffAndImply) {
  TreeGenerator generator(20250307, true);
  RunTheCommands(generator, 400);
}

void RewritingPropertiesTest::RunTheCommands(TreeGenerator& generator, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    bool nested = round % 2 == 1;
    RandomTree tree = generator.Generate(nested);
    for (int sequence = 0; sequence < 3; ++sequence) {
      Restart();
      Read(tree.Text());
      int error = 0;
      VORNEvent* top = Ev("top");
      rewriter->Normalize(error, model, top, false);
      ExpectSameFunction(tree, "normalize");
      if (!nested) ExpectFlatCone(tree);
      // Grouping refuses definitions that are not flat (nested trees may
      // keep some); detection then runs on its own flag here.
      int groupingError = 0;
      int detectionError = 0;
      if (sequence == 1) {  // build system: modules, then groups
        rewriter->DetectModules(detectionError, model, top);
        ExpectModulesAsReached(tree);
        rewriter->GroupChildren(groupingError, model, top);
        ExpectSameFunction(tree, "build system");
      } else if (sequence == 2) {  // build minimal-cutsets: groups, then modules
        rewriter->GroupChildren(groupingError, model, top);
        rewriter->DetectModules(detectionError, model, top);
        ExpectSameFunction(tree, "build minimal-cutsets");
        ExpectModulesAsReached(tree);
        if (!nested) ExpectFlatCone(tree);
        ExpectJustifiedTopValue(tree, round % (1u << tree.basicEvents));
      }
      EXPECT_EQ(error + detectionError, 0);
      if (!nested) {
        EXPECT_EQ(groupingError, 0) << tree.Text();
      }
      EXPECT_TRUE(NoTraceLeft());
      if (HasFailure()) return;
    }
  }
}

// Gathering modules, and grouping, straight on the trees as read (flat ones:
// grouping needs flat definitions), "nand" and "nor" included.
TEST_F(RewritingPropertiesTest, ModularizingAndGroupingKeepTheFunction) {
  TreeGenerator generator(77);
  for (int round = 0; round < 300; ++round) {
    RandomTree tree = generator.Generate(false);
    Restart();
    Read(tree.Text());
    model->Complete();
    int error = 0;
    rewriter->Modularize(error, model, Ev("top"));
    ExpectSameFunction(tree, "modularize");
    rewriter->GroupChildren(error, model, Ev("top"));
    if (error == 0) ExpectSameFunction(tree, "grouping");
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vornrewritertest
