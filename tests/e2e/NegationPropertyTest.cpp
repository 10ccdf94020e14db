// The whole analysis against the truth table on random small fault trees
// with negations: models written as files and run through the engine
// program (reading, rewriting, modules, grouping, the search, the module
// expansion, the listing), with "and", "or", "atleast", "nand" and "nor",
// then also "xor", "iff" and "imply", negated events and gates, shared
// gates, and cutoffs on the order and on the probability. A set S is a
// minimal cutset when the top is true with exactly S true and false with
// any one element of S removed.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SanitizedShare.h"
#include "e2e/E2ECase.h"

namespace negation_property_test {

using vorntest::kXmlHead;

struct Child {
  int index = 0;  // a basic event, or a gate when gate is set
  bool gate = false;
  bool negated = false;
};

// The connectives of two children, the first implying the second for
// "imply".
bool IsBinary(const std::string& kind) {
  return kind == "xor" || kind == "iff" || kind == "imply";
}

struct Gate {
  std::string kind;  // and, or, atleast, nand, nor, xor, iff, imply
  int k = 0;         // min of atleast
  std::vector<Child> children;
};

struct Tree {
  int basics = 0;
  std::vector<int> exponents;  // p(e) = 2^-exponent: products are exact
  std::vector<Gate> gates;     // gate 0 is the top; a gate refers to later gates only

  bool Evaluate(unsigned mask) const {
    std::vector<bool> value(gates.size());
    for (int g = static_cast<int>(gates.size()) - 1; g >= 0; --g) {
      int count = 0;
      std::vector<bool> values;
      for (const Child& c : gates[g].children) {
        bool v = c.gate ? value[c.index] : ((mask >> c.index) & 1) != 0;
        values.push_back(v != c.negated);
        count += v != c.negated;
      }
      int n = static_cast<int>(gates[g].children.size());
      const std::string& kind = gates[g].kind;
      value[g] = kind == "xor"    ? count == 1
                 : kind == "iff"  ? count != 1
                 : kind == "imply" ? !values[0] || values[1]
                 : kind == "and"  ? count == n
                 : kind == "or"   ? count >= 1
                 : kind == "nand" ? count != n
                 : kind == "nor"  ? count == 0
                                  : count >= gates[g].k;
    }
    return value[0];
  }

  std::string Name(const Child& c) const {
    return (c.gate ? (c.index == 0 ? std::string("top") : "g" + std::to_string(c.index))
                   : "e" + std::to_string(c.index));
  }

  std::string Model() const {
    std::string text = kXmlHead + "<open-psa>\n";
    for (size_t g = 0; g < gates.size(); ++g) {
      const Gate& gate = gates[g];
      text += "<define-gate name=\"" + Name({static_cast<int>(g), true, false}) + "\"><" + gate.kind;
      if (gate.kind == "atleast") text += " min=\"" + std::to_string(gate.k) + "\"";
      text += ">";
      for (const Child& c : gate.children) {
        std::string ref = std::string("<") + (c.gate ? "gate" : "basic-event") + " name=\"" +
                          Name(c) + "\"/>";
        text += c.negated ? "<not>" + ref + "</not>" : ref;
      }
      text += "</" + gate.kind + "></define-gate>\n";
    }
    for (int e = 0; e < basics; ++e) {
      std::ostringstream p;
      p.precision(17);
      p << std::ldexp(1.0, -exponents[e]);
      text += "<define-basic-event name=\"e" + std::to_string(e) + "\"><float value=\"" + p.str() +
              "\"/></define-basic-event>\n";
    }
    return text + "</open-psa>\n";
  }

  std::string Describe() const {
    std::string text;
    for (size_t g = 0; g < gates.size(); ++g) {
      text += "\n" + Name({static_cast<int>(g), true, false}) + " := " + gates[g].kind;
      if (gates[g].kind == "atleast") text += " " + std::to_string(gates[g].k);
      for (const Child& c : gates[g].children) text += (c.negated ? " -" : " ") + Name(c);
    }
    return text;
  }
};

// With `binary`, gates other than the top may be "xor", "iff" or "imply"
// over their first two children.
Tree Generate(std::mt19937& rng, bool binary = false) {
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto chance = [&](double x) { return std::uniform_real_distribution<double>(0, 1)(rng) < x; };
  Tree tree;
  tree.basics = uniform(2, 7);
  for (int e = 0; e < tree.basics; ++e) tree.exponents.push_back(uniform(1, 5));
  int gates = uniform(1, 5);
  tree.gates.resize(gates);
  static const char* const kinds[] = {"and", "or", "or", "atleast", "nand", "nor"};
  for (int g = 0; g < gates; ++g) {
    Gate& gate = tree.gates[g];
    int n = uniform(2, 4);
    for (int tries = 0; static_cast<int>(gate.children.size()) < n && tries < 20; ++tries) {
      Child c;
      c.gate = g + 1 < gates && chance(0.4);
      c.index = c.gate ? uniform(g + 1, gates - 1) : uniform(0, tree.basics - 1);
      c.negated = chance(0.3);
      bool present = std::any_of(gate.children.begin(), gate.children.end(), [&](const Child& d) {
        return d.gate == c.gate && d.index == c.index;
      });
      if (!present) gate.children.push_back(c);
    }
    gate.kind = kinds[uniform(0, 5)];
    int size = static_cast<int>(gate.children.size());
    if (gate.kind == "atleast" && size < 3) gate.kind = "or";
    if (gate.kind == "atleast") gate.k = uniform(2, size - 1);
    if (binary && g > 0 && size >= 2 && chance(0.5)) {
      static const char* const twos[] = {"xor", "iff", "imply"};
      gate.kind = twos[uniform(0, 2)];
      gate.children.resize(2);
    }
  }
  // Every gate but the top gets a parent.
  for (int j = 1; j < gates; ++j) {
    bool referenced = false;
    for (int i = 0; i < j; ++i) {
      for (const Child& c : tree.gates[i].children) referenced = referenced || (c.gate && c.index == j);
    }
    if (referenced) continue;
    int parent = uniform(0, j - 1);
    while (binary && IsBinary(tree.gates[parent].kind)) parent = uniform(0, j - 1);
    tree.gates[parent].children.push_back({j, true, chance(0.3)});
  }
  return tree;
}

// The oracle's cutsets under the cutoff, each as its names joined by tabs in
// name order, the list sorted.
std::vector<std::string> Oracle(const Tree& tree, int order, double probability) {
  unsigned size = 1u << tree.basics;
  std::vector<bool> top(size);
  for (unsigned mask = 0; mask < size; ++mask) top[mask] = tree.Evaluate(mask);
  std::vector<std::string> cutsets;
  for (unsigned mask = 0; mask < size; ++mask) {
    bool minimal = top[mask];
    for (int e = 0; e < tree.basics && minimal; ++e) {
      if ((mask >> e) & 1) minimal = !top[mask & ~(1u << e)];
    }
    if (!minimal) continue;
    double p = 1;
    std::vector<std::string> names;
    for (int e = 0; e < tree.basics; ++e) {
      if (!((mask >> e) & 1)) continue;
      p *= std::ldexp(1.0, -tree.exponents[e]);
      names.push_back("e" + std::to_string(e));
    }
    if (static_cast<int>(names.size()) > order || p < probability) continue;
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "\t") + name;
    cutsets.push_back(text);
  }
  std::sort(cutsets.begin(), cutsets.end());
  return cutsets;
}

// The listing without rank, probability and contribution: a line per
// cutset, its names. The empty cutset alone lists nothing; the orders then
// tell it from no cutset at all.
std::vector<std::string> Listed(const std::string& listing, const std::string& orders) {
  std::vector<std::string> cutsets;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) cutsets.push_back(line);
  if (cutsets.empty() && orders.find("\n0\t1\n") != std::string::npos) cutsets.push_back("");
  std::sort(cutsets.begin(), cutsets.end());
  return cutsets;
}

// Runs the analysis on that many random trees and compares its cutsets with
// the oracle's.
void ExpectTheCutsetsOfTheTruthTable(std::mt19937& rng, int trees, bool binary) {
  for (int t = 0; t < trees; ++t) {
    Tree tree = Generate(rng, binary);
    // No cutoff, an order of 0 to 2, or a probability that some cutset may
    // have exactly (a power of 2: kept) or just miss.
    int order = 2147483647;
    double probability = 0;
    std::string cutoff;
    if (t % 3 == 1) {
      order = t % 9 / 3;
      cutoff = " maximum-order=\"" + std::to_string(order) + "\"";
    } else if (t % 3 == 2) {
      probability = std::ldexp(t % 2 == 0 ? 1.0 : 1.5, -(t % 7) - 1);
      std::ostringstream text;
      text.precision(17);
      text << probability;
      cutoff = " minimum-probability=\"" + text.str() + "\"";
    }
    vorntest::ScratchDirectory work;
    work.Write("m.xml", tree.Model());
    work.Write("s.xml", vorntest::Script(
                            "m.xml", "  <build><minimal-cutsets top-event=\"top\"" + cutoff +
                                         "/></build>\n"
                                         "  <print><minimal-cutsets top-event=\"top\" output=\"c.txt\""
                                         " print-minimal-cutset-rank=\"off\""
                                         " print-minimal-cutset-probability=\"off\""
                                         " print-minimal-cutset-contribution=\"off\"/>"
                                         "<orders top-event=\"top\" output=\"o.txt\"/></print>\n"));
    vorntest::ProgramResult result =
        vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
    std::string context = "tree " + std::to_string(t) + cutoff + tree.Describe();
    // A top that is a constant is refused by the normal-form check; such a
    // tree has nothing to compare.
    if (result.status != 0 &&
        result.err.find("handles flat formulas only") != std::string::npos) {
      continue;
    }
    ASSERT_EQ(result.status, 0) << context << "\n" << result.err;
    EXPECT_EQ(Listed(work.Read("c.txt"), work.Read("o.txt")), Oracle(tree, order, probability))
        << context;
    EXPECT_FALSE(work.Has("druv-dump.txt")) << context;
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(NegationProperty, TheAnalysisListsTheCutsetsOfTheTruthTable) {
  std::mt19937 rng(20261217);
  ExpectTheCutsetsOfTheTruthTable(rng, vorntest::Share(150), false);
}

// "xor", "iff" and "imply" are rewritten into "and", "or" and negations
// over generated gates: the cutsets are still those of the truth table.
TEST(NegationProperty, XorIffAndImplyListTheCutsetsOfTheTruthTable) {
  std::mt19937 rng(20250307);
  ExpectTheCutsetsOfTheTruthTable(rng, vorntest::Share(150), true);
}

}  // namespace negation_property_test
